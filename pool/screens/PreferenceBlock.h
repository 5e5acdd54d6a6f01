// The preference block: 148 bytes of program-wide choices kept raw as "pref.dat", each field
// little-endian at a fixed offset. Values out of range are replaced by their defaults when the
// file is read (the reserved bytes are kept as they are); the Guarded* helpers also keep values
// set in memory safe at the point of use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PreferenceBlock {
public:
    static constexpr std::size_t Size = 148;
    static constexpr const char* FileName = "pref.dat";

    // Byte offsets of the fields; the gaps (28, 33-34, 38-39, 48-147) are reserved and kept.
    enum Offset : std::size_t {
        GameTypeAt = 0,          // int32: 0..10, the game-type code
        RoomAt = 4,              // int32: 1..3
        BallSetAt = 8,           // int32: 1 or 2
        CueAt = 12,              // int32: 1 or 2
        TableColourAt = 16,      // int32: 0..3
        LevelAt = 20,            // int32: 0 "Basic" .. 4 "Champion"
        GameModeAt = 24,         // int32: 0 computer, 1 two players, 2 network
        SoundAt = 32,            // 8-bit: 0 or 1
        LightMapsAt = 35,        // 8-bit: mirrors "Light Maps"
        BackgroundAt = 36,       // 8-bit: mirrors "Background"
        HighTessellationAt = 37, // 8-bit: mirrors "High Tessellations"
        BallSpeedAt = 40,        // int32: 0 "Normal", 1 "Fast"
        DisplayModeAt = 44,      // int32: chooser index of the resolution (57..60, 78, 79)
    };

    // All zero, as before the application object sets its defaults.
    PreferenceBlock() = default;

    // The application object's start values: cue 1, table colour 3, level 1, game mode 0.
    void SetStartDefaults();

    // Reads up to Size bytes of "pref.dat" (user folder first, then the data root) over the
    // block; a short file fills only the bytes it holds. Every value the file gives is checked
    // against its range (ReplaceOutOfRange). False, block unchanged, when there is no readable
    // file.
    bool Load();
    // Writes the whole block to "pref.dat" in the user folder through a temporary file. False,
    // and nothing written, when that fails or when the player's own copy was read with values
    // out of range: that copy is kept as it is, not saved over; no message is shown.
    bool Save() const;

    // Fills the block from the first bytes given (at most Size); the rest keeps its values.
    void Overlay(const std::uint8_t* bytes, std::size_t count);
    // Puts the default in place of every value, among the fields that start in the first
    // `count` bytes, that lies outside its range; returns one line per value replaced
    // ("room 9 replaced by 1"). The reserved bytes are kept as they are.
    std::vector<std::string> ReplaceOutOfRange(std::size_t count = Size);
    // Whether the player's copy last loaded held values out of range (and is not saved over).
    bool UserCopyDamaged() const { return userCopyDamaged_; }
    const std::array<std::uint8_t, Size>& Bytes() const { return bytes_; }

    std::int32_t GameType() const { return ReadInt(GameTypeAt); }
    std::int32_t Room() const { return ReadInt(RoomAt); }
    std::int32_t BallSet() const { return ReadInt(BallSetAt); }
    std::int32_t Cue() const { return ReadInt(CueAt); }
    std::int32_t TableColour() const { return ReadInt(TableColourAt); }
    std::int32_t Level() const { return ReadInt(LevelAt); }
    std::int32_t GameMode() const { return ReadInt(GameModeAt); }
    std::int32_t BallSpeed() const { return ReadInt(BallSpeedAt); }
    std::int32_t DisplayModeEntry() const { return ReadInt(DisplayModeAt); }
    std::uint8_t SoundByte() const { return bytes_[SoundAt]; }
    std::uint8_t LightMapsByte() const { return bytes_[LightMapsAt]; }
    std::uint8_t BackgroundByte() const { return bytes_[BackgroundAt]; }
    std::uint8_t HighTessellationByte() const { return bytes_[HighTessellationAt]; }

    void SetGameType(std::int32_t value) { WriteInt(GameTypeAt, value); }
    void SetRoom(std::int32_t value) { WriteInt(RoomAt, value); }
    void SetBallSet(std::int32_t value) { WriteInt(BallSetAt, value); }
    void SetCue(std::int32_t value) { WriteInt(CueAt, value); }
    void SetTableColour(std::int32_t value) { WriteInt(TableColourAt, value); }
    void SetLevel(std::int32_t value) { WriteInt(LevelAt, value); }
    void SetGameMode(std::int32_t value) { WriteInt(GameModeAt, value); }
    void SetBallSpeed(std::int32_t value) { WriteInt(BallSpeedAt, value); }
    void SetDisplayModeEntry(std::int32_t value) { WriteInt(DisplayModeAt, value); }
    void SetSoundByte(std::uint8_t value) { bytes_[SoundAt] = value; }
    void SetLightMapsByte(std::uint8_t value) { bytes_[LightMapsAt] = value; }
    void SetBackgroundByte(std::uint8_t value) { bytes_[BackgroundAt] = value; }
    void SetHighTessellationByte(std::uint8_t value) { bytes_[HighTessellationAt] = value; }

private:
    std::int32_t ReadInt(std::size_t offset) const;
    void WriteInt(std::size_t offset, std::int32_t value);

    std::array<std::uint8_t, Size> bytes_{};
    bool userCopyDamaged_ = false;
};

// Guards for the places that use the block's values. Each maps anything outside the range the
// game needs to a safe choice and leaves the stored value alone.

// Index into the game-type table: 0..10, nearer end for values outside.
int GuardedRulesIndex(std::int32_t gameType);
// Computer skill 0..4; anything else plays as 1 ("Normal"), as the level chooser shows it.
int GuardedLevel(std::int32_t level);
// The resolution chooser entry: 57, 58, 59, 60, 78 or 79; anything else is 57 ("Window Mode").
int GuardedDisplayModeEntry(std::int32_t entry);

// Full-screen size of a resolution entry; {0, 0} for the window mode (57) and unknown entries.
struct DisplaySize {
    int width = 0;
    int height = 0;
};
DisplaySize FullscreenSizeOf(int displayModeEntry);

// Seconds between shot frames for a ball speed: 0.025 for 0, 1/60 for 1; nothing for any other
// value, which keeps the interval in force.
std::optional<double> ShotFrameIntervalFor(std::int32_t ballSpeed);
