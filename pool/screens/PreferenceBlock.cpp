#include "PreferenceBlock.h"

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

void PreferenceBlock::SetStartDefaults()
{
    SetCue(1);
    SetTableColour(3);
    SetLevel(1);
    SetGameMode(0);
}

bool PreferenceBlock::Load()
{
    const std::optional<std::filesystem::path> found = platform::FindDataFile(FileName);
    if (!found)
        return false;
    const std::optional<std::vector<std::uint8_t>> bytes =
        platform::ReadWholeFile(*found, MaxReadBytes);
    if (!bytes)
        return false;
    Overlay(bytes->data(), bytes->size());
    return true;
}

bool PreferenceBlock::Save() const
{
    return platform::WriteFileAtomically(platform::UserFilePath(FileName), bytes_.data(),
                                         bytes_.size());
}

void PreferenceBlock::Overlay(const std::uint8_t* bytes, std::size_t count)
{
    if (bytes != nullptr)
        std::memcpy(bytes_.data(), bytes, std::min(count, Size));
}

std::int32_t PreferenceBlock::ReadInt(std::size_t offset) const
{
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

std::optional<double> ShotFrameIntervalFor(std::int32_t ballSpeed)
{
    if (ballSpeed == 0)
        return 0.025;
    if (ballSpeed == 1)
        return 1.0 / 60.0;
    return std::nullopt;
}
