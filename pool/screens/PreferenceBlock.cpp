/*
 * Holds the 148-byte preference block and moves it to and from the preferences file. Load finds
 * the file, reads at most 64 KiB of it and copies its first bytes over the block. It then puts
 * defaults in place of out-of-range fields that the file reached and logs each one. When such
 * values came from the player's own copy, Save refuses to write until a later Load finds no
 * damage. The free functions check or convert single values where they are used, and never touch
 * the block.
 */
#include "PreferenceBlock.h"

#include "DebugLog.h"
#include "Folders.h"

#include "GameTypeTable.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A larger file is not a preference block; its first bytes are still taken, up to this size.
constexpr std::size_t MaxReadBytes = 64 * 1024;

} // namespace

// Only these four fields change; every other byte keeps what it held, which is zero for a block
// just constructed.
void PreferenceBlock::SetStartDefaults()
{
    SetCue(1);
    SetTableColour(3);
    SetLevel(1);
    SetGameMode(0);
}

bool PreferenceBlock::Load()
{
    // The search result decides the damage check below: only a copy that is the user-folder file
    // can block Save.
    const std::optional<std::filesystem::path> found = platform::FindDataFile(FileName);
    if (!found)
        return false;
    const std::optional<std::vector<std::uint8_t>> bytes =
        platform::ReadWholeFile(*found, MaxReadBytes);
    if (!bytes)
        return false;
    // The copy stops at the file's length or Size, whichever is smaller, so the range check below
    // is told the real file length.
    Overlay(bytes->data(), bytes->size());
    const std::vector<std::string> replaced = ReplaceOutOfRange(bytes->size());
    for (const std::string& line : replaced)
        DebugLog(found->string() + ": " + line);
    // With an error code, equivalent returns false instead of throwing, for example when the user
    // file does not exist, so a damaged copy from the data root never blocks saving.
    std::error_code ec;
    userCopyDamaged_ = !replaced.empty() &&
                       std::filesystem::equivalent(*found, platform::UserFilePath(FileName), ec);
    if (userCopyDamaged_)
        DebugLog(found->string() + ": values out of range; the file is kept and not saved over");
    return true;
}

bool PreferenceBlock::Save() const
{
    if (userCopyDamaged_)
        return false;
    return platform::WriteFileAtomically(platform::UserFilePath(FileName), bytes_.data(),
                                         bytes_.size());
}

// The fields are checked in table order, so the returned lines come in that order.
std::vector<std::string> PreferenceBlock::ReplaceOutOfRange(std::size_t count)
{
    // Ranges the game needs; the defaults are those of the shipped file.
    struct Field {
        const char* name;
        std::size_t offset;
        bool wide; // int32, else one byte
        std::int32_t low, high, fallback;
    };
    static constexpr Field Fields[] = {
        {"game type", GameTypeAt, true, 0, 10, 5},
        {"room", RoomAt, true, 1, 3, 1},
        {"ball set", BallSetAt, true, 1, 2, 1},
        {"cue", CueAt, true, 1, 2, 1},
        {"table colour", TableColourAt, true, 0, 3, 0},
        {"level", LevelAt, true, 0, 4, 1},
        {"game mode", GameModeAt, true, 0, 2, 0},
        {"sound", SoundAt, false, 0, 1, 1},
        {"light maps", LightMapsAt, false, 0, 1, 1},
        {"background", BackgroundAt, false, 0, 1, 1},
        {"high tessellation", HighTessellationAt, false, 0, 1, 1},
        {"ball speed", BallSpeedAt, true, 0, 1, 0},
        {"display mode", DisplayModeAt, true, 57, 79, 57},
    };
    std::vector<std::string> replaced;
    for (const Field& f : Fields) {
        // A field whose first byte the file never reached keeps its earlier value unchecked; a
        // wide field that starts inside the file but runs past its end is read with its later
        // bytes from the earlier contents.
        if (f.offset >= count)
            continue;
        const std::int32_t value = f.wide ? ReadInt(f.offset) : bytes_[f.offset];
        bool valid = f.low <= value && value <= f.high;
        // The display mode is valid only as a listed entry, not anywhere in 57..79: 61 passes the
        // range test but GuardedDisplayModeEntry gives 57, so 61 is replaced by 57.
        if (f.offset == DisplayModeAt)
            valid = GuardedDisplayModeEntry(value) == value;
        if (valid)
            continue;
        if (f.wide)
            WriteInt(f.offset, f.fallback);
        else
            bytes_[f.offset] = static_cast<std::uint8_t>(f.fallback);
        // For example, a ball speed of 7 gives the line "ball speed 7 replaced by 0".
        replaced.push_back(std::string(f.name) + " " + std::to_string(value) + " replaced by " +
                           std::to_string(f.fallback));
    }
    return replaced;
}

void PreferenceBlock::Overlay(const std::uint8_t* bytes, std::size_t count)
{
    if (bytes != nullptr)
        std::memcpy(bytes_.data(), bytes, std::min(count, Size));
}

std::int32_t PreferenceBlock::ReadInt(std::size_t offset) const
{
    // Little-endian: the bytes 01 00 00 00 give 1, and ff ff ff ff give -1 after the signed cast.
    const std::uint32_t value = static_cast<std::uint32_t>(bytes_[offset]) |
                                static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
                                static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
                                static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

void PreferenceBlock::WriteInt(std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Whatever the game-type table's clamp returns is used as is.
int GuardedRulesIndex(std::int32_t gameType)
{
    return corvanta::GameTypeTable::ClampType(gameType);
}

int GuardedLevel(std::int32_t level)
{
    return level >= 0 && level <= 4 ? level : 1;
}

int GuardedDisplayModeEntry(std::int32_t entry)
{
    switch (entry) {
    case 57:
    case 58:
    case 59:
    case 60:
    case 78:
    case 79:
        return entry;
    default:
        return 57;
    }
}

// Entries 59 and 78 share a size, and so do 60 and 79.
DisplaySize FullscreenSizeOf(int displayModeEntry)
{
    switch (displayModeEntry) {
    case 58:
        return {640, 480};
    case 59:
    case 78:
        return {800, 600};
    case 60:
    case 79:
        return {1024, 768};
    default:
        return {};
    }
}

// 0.025 seconds is 40 frames a second; speed 1 gives about 0.0167 seconds, 60 a second.
std::optional<double> ShotFrameIntervalFor(std::int32_t ballSpeed)
{
    if (ballSpeed == 0)
        return 0.025;
    if (ballSpeed == 1)
        return 1.0 / 60.0;
    return std::nullopt;
}
