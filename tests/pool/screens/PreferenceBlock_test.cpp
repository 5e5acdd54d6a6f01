/*
 * Tests `PreferenceBlock`, a fixed-size byte image that the tests expect to be 148 bytes long. It
 * holds little-endian 32-bit fields at multiples of four and single-byte flags from offset 32,
 * with reserved bytes between them. `Load` reads "pref.dat" from the user folder, or else from the
 * data root, and then repairs values outside their ranges through `ReplaceOutOfRange`, logging
 * each one to "debug.txt". `Save` writes only to the user folder, and refuses while the user's own
 * copy was found damaged. The free guard functions map stored numbers to rules, level, display
 * mode, fullscreen size and shot interval. The fixture points `CORVANTA_DATA_DIR` at a scratch
 * folder so each test controls which files exist.
 */
#include "PreferenceBlock.h"

#include "Folders.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A block image whose every byte differs from its neighbours, reserved bytes included.
std::string PatternBytes(std::size_t size)
{
    // Byte i is (i * 37 + 11) mod 256, so byte 0 is 11 and byte 1 is 48. Neighbours always differ
    // by 37 modulo 256, so a byte copied to the wrong offset shows up as a mismatch.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xff);
    return bytes;
}

std::string BlockBytes(const PreferenceBlock& block)
{
    // Copies the block's bytes into a string so they can be compared with file contents and
    // written with `testfiles::Write`.
    return std::string(block.Bytes().begin(), block.Bytes().end());
}

// The pattern with each value brought into its range (a file read keeps it as it is); the
// reserved bytes keep the pattern. Longer than the block: the pattern goes on.
std::string ValidPatternBytes(std::size_t size)
{
    // At least `Size` bytes are needed because `Overlay` below reads exactly `Size` bytes from the
    // pattern.
    const std::string pattern = PatternBytes(std::max(size, PreferenceBlock::Size));
    PreferenceBlock block;
    block.Overlay(reinterpret_cast<const std::uint8_t*>(pattern.data()), PreferenceBlock::Size);
    // Brings each value into range while the reserved bytes keep the pattern. The image then
    // passes through `Load` unchanged, since `Load` repairs the same fields.
    block.ReplaceOutOfRange();
    // Appends the pattern beyond the block and cuts the result to `size`. Size 10 gives the first
    // 10 repaired bytes; size 400 gives 148 repaired bytes followed by 252 pattern bytes.
    return (BlockBytes(block) + pattern.substr(PreferenceBlock::Size)).substr(0, size);
}

// A block whose every value lies in its range.
PreferenceBlock Good()
{
    // Every value is in range, and later tests spoil one field at a time from here. The display
    // entry 78 is one the guard keeps as it is.
    PreferenceBlock block;
    block.SetGameType(7);
    block.SetRoom(2);
    block.SetBallSet(2);
    block.SetCue(2);
    block.SetTableColour(1);
    block.SetLevel(3);
    block.SetGameMode(1);
    block.SetSoundByte(1);
    block.SetLightMapsByte(0);
    block.SetBackgroundByte(1);
    block.SetHighTessellationByte(0);
    block.SetBallSpeed(1);
    block.SetDisplayModeEntry(78);
    return block;
}

// Keeps the data root in a scratch folder so the bundled data never leaks in.
class PreferenceBlockTest : public testing::Test {
protected:
    // `dataRoot_` is declared before `env_`, so it is already built when `env_` takes its
    // `c_str()`. Reordering the members would pass an unbuilt path.
    PreferenceBlockTest()
        : dataRoot_(testfiles::Scratch() / "data"), env_("CORVANTA_DATA_DIR", dataRoot_.c_str())
    {
        fs::create_directories(dataRoot_);
    }

    static fs::path UserPrefs() { return platform::UserFilePath("pref.dat"); }
    // The `ASSERT` returns only from this helper on failure, so callers run on. The parent folder
    // is created first because the user folder may not exist yet in the scratch root.
    static void Write(const fs::path& path, const PreferenceBlock& block)
    {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(testfiles::Write(path, BlockBytes(block)));
    }

    fs::path dataRoot_;
    testfiles::ScopedEnv env_;
};

} // namespace

TEST_F(PreferenceBlockTest, FieldsSitAtTheirOffsetsLittleEndian)
{
    struct Field {
        const char* name;
        void (*set)(PreferenceBlock&);
        std::size_t offset;
        std::vector<std::uint8_t> expected;
    };
    // The 32-bit fields sit at 0, 4, …, 24, 40 and 44, least significant byte first; for example
    // 0x01020304 is stored as 04 03 02 01, -1 as ff ff ff ff and 0x100 as 00 01 00 00. The flag
    // bytes sit at 32, 35, 36 and 37. Bytes 28–31, 33–34 and 38–39 are written by no setter here.
    const Field fields[] = {
        {"game type", [](PreferenceBlock& b) { b.SetGameType(0x01020304); }, 0, {4, 3, 2, 1}},
        {"room", [](PreferenceBlock& b) { b.SetRoom(3); }, 4, {3, 0, 0, 0}},
        {"ball set", [](PreferenceBlock& b) { b.SetBallSet(2); }, 8, {2, 0, 0, 0}},
        {"cue", [](PreferenceBlock& b) { b.SetCue(-1); }, 12, {0xff, 0xff, 0xff, 0xff}},
        {"table colour", [](PreferenceBlock& b) { b.SetTableColour(0x100); }, 16, {0, 1, 0, 0}},
        {"level", [](PreferenceBlock& b) { b.SetLevel(4); }, 20, {4, 0, 0, 0}},
        {"game mode", [](PreferenceBlock& b) { b.SetGameMode(2); }, 24, {2, 0, 0, 0}},
        {"sound", [](PreferenceBlock& b) { b.SetSoundByte(1); }, 32, {1}},
        {"light maps", [](PreferenceBlock& b) { b.SetLightMapsByte(1); }, 35, {1}},
        {"background", [](PreferenceBlock& b) { b.SetBackgroundByte(1); }, 36, {1}},
        {"tessellation", [](PreferenceBlock& b) { b.SetHighTessellationByte(1); }, 37, {1}},
        {"ball speed", [](PreferenceBlock& b) { b.SetBallSpeed(1); }, 40, {1, 0, 0, 0}},
        {"display mode", [](PreferenceBlock& b) { b.SetDisplayModeEntry(79); }, 44, {79, 0, 0, 0}},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        PreferenceBlock block;
        field.set(block);
        // Every other byte is expected to be zero, so this also checks that a new block is all
        // zeros and that each setter touches only its own bytes.
        std::vector<std::uint8_t> expected(PreferenceBlock::Size, 0);
        std::copy(field.expected.begin(), field.expected.end(), expected.begin() + field.offset);
        EXPECT_EQ(std::vector<std::uint8_t>(block.Bytes().begin(), block.Bytes().end()), expected);
    }

    PreferenceBlock block;
    // Negative and display values must come back unchanged through the getters; the setters do no
    // range checking.
    block.SetGameType(-7);
    block.SetDisplayModeEntry(60);
    EXPECT_EQ(block.GameType(), -7);
    EXPECT_EQ(block.DisplayModeEntry(), 60);
}

TEST_F(PreferenceBlockTest, StartDefaultsSetOnlyCueTableLevelAndMode)
{
    PreferenceBlock block;
    // The mode is set to 2 first so the test shows the defaults overwrite it with 0. Game type,
    // room and display entry stay at the zero of a new block.
    block.SetGameMode(2);
    block.SetStartDefaults();
    EXPECT_EQ(block.Cue(), 1);
    EXPECT_EQ(block.TableColour(), 3);
    EXPECT_EQ(block.Level(), 1);
    EXPECT_EQ(block.GameMode(), 0);
    EXPECT_EQ(block.GameType(), 0);
    EXPECT_EQ(block.Room(), 0);
    EXPECT_EQ(block.DisplayModeEntry(), 0);
}

TEST_F(PreferenceBlockTest, AFullFileRoundTripsByteForByte)
{
    const std::string image = ValidPatternBytes(PreferenceBlock::Size);
    ASSERT_TRUE(testfiles::Write(UserPrefs(), image));

    PreferenceBlock block;
    // Defaults are set first, so any byte not taken from the file would differ from the image.
    block.SetStartDefaults();
    ASSERT_TRUE(block.Load());
    EXPECT_EQ(BlockBytes(block), image);
    // With the file removed, `Save` must create it rather than overwrite it.
    fs::remove(UserPrefs());
    ASSERT_TRUE(block.Save());
    EXPECT_EQ(testfiles::Read(UserPrefs()), image);
}

TEST_F(PreferenceBlockTest, FileSizesFillOnlyTheBytesTheyHold)
{
    struct Case {
        std::size_t fileSize;
        bool loads;
        std::size_t bytesTaken;
    };
    // `Load` succeeds whenever a file is found, even an empty one. It copies `min(file size, 148)`
    // bytes and leaves the rest as they were.
    const Case cases[] = {
        {0, true, 0},   // an empty file changes nothing
        {10, true, 10}, // short: cue (12) and what follows keep their values
        {147, true, 147}, {148, true, 148}, {400, true, 148}, // longer: the first 148 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSize);
        const std::string image = ValidPatternBytes(c.fileSize);
        ASSERT_TRUE(testfiles::Write(UserPrefs(), image));
        PreferenceBlock block;
        block.SetStartDefaults();
        const std::string before = BlockBytes(block);
        EXPECT_EQ(block.Load(), c.loads);
        const std::string after = BlockBytes(block);
        EXPECT_EQ(after.substr(0, c.bytesTaken), image.substr(0, c.bytesTaken));
        // The bytes past what the file held must equal the defaults taken before loading.
        EXPECT_EQ(after.substr(c.bytesTaken), before.substr(c.bytesTaken));
    }
}

TEST_F(PreferenceBlockTest, UserFolderFirstThenDataRootThenNothing)
{
    PreferenceBlock block;
    block.SetStartDefaults();
    const std::string defaults = BlockBytes(block);
    // With no file in either folder, `Load` fails and the block keeps its defaults.
    EXPECT_FALSE(block.Load());
    EXPECT_EQ(BlockBytes(block), defaults);

    std::string bundled = BlockBytes(Good());
    // Byte 0 is the low byte of the game type, so the bundled copy reads as game type 7 and the
    // user copy below as 9.
    bundled[0] = 7;
    ASSERT_TRUE(testfiles::Write(dataRoot_ / "pref.dat", bundled));
    ASSERT_TRUE(block.Load());
    EXPECT_EQ(block.GameType(), 7);

    std::string own = BlockBytes(Good());
    own[0] = 9;
    ASSERT_TRUE(testfiles::Write(UserPrefs(), own));
    // Once a user copy exists it is read in place of the bundled one.
    ASSERT_TRUE(block.Load());
    EXPECT_EQ(block.GameType(), 9);

    // Saving never writes into the data root.
    block.SetGameType(3);
    ASSERT_TRUE(block.Save());
    // The bundled file is byte-for-byte unchanged, while the user copy's first byte now holds the
    // new game type 3.
    EXPECT_EQ(testfiles::Read(dataRoot_ / "pref.dat"), bundled);
    EXPECT_EQ(testfiles::Read(UserPrefs())[0], 3);
}

TEST_F(PreferenceBlockTest, AFailedSaveWritesNothingAndSaysSo)
{
    // A non-empty folder where the file should be cannot be replaced.
    fs::create_directories(UserPrefs());
    ASSERT_TRUE(testfiles::Write(UserPrefs() / "inside", "kept"));
    PreferenceBlock block;
    EXPECT_FALSE(block.Save());
    EXPECT_TRUE(fs::is_directory(UserPrefs()));
    EXPECT_EQ(testfiles::Read(UserPrefs() / "inside"), "kept");
}

TEST(PreferenceGuards, OddValuesMapToSafeChoices)
{
    struct Case {
        std::int32_t value;
        int rulesIndex;
        int level;
        int displayEntry;
    };
    // The rules index is clamped to 0..10 (-1 becomes 0, 11 becomes 10). The level keeps 0..4 and
    // otherwise becomes 1. The display entry keeps 58, 59, 60, 78 and 79 and otherwise becomes 57.
    const Case cases[] = {
        {0, 0, 0, 57},          {2, 2, 2, 57},   {4, 4, 4, 57},   {5, 5, 1, 57},
        {10, 10, 1, 57},        {11, 10, 1, 57}, {-1, 0, 1, 57},  {57, 10, 1, 57},
        {58, 10, 1, 58},        {59, 10, 1, 59}, {60, 10, 1, 60}, {61, 10, 1, 57},
        {78, 10, 1, 78},        {79, 10, 1, 79}, {80, 10, 1, 57}, {INT32_MIN, 0, 1, 57},
        {INT32_MAX, 10, 1, 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GuardedRulesIndex(c.value), c.rulesIndex);
        EXPECT_EQ(GuardedLevel(c.value), c.level);
        EXPECT_EQ(GuardedDisplayModeEntry(c.value), c.displayEntry);
    }
}

TEST(PreferenceGuards, FullscreenSizesAndShotIntervals)
{
    struct Size {
        int entry;
        int width;
        int height;
    };
    // 58 gives 640 x 480, 59 and 78 give 800 x 600, and 60 and 79 give 1024 x 768. Every other
    // entry, 57 included, gives 0 x 0.
    const Size sizes[] = {{57, 0, 0},      {58, 640, 480},  {59, 800, 600}, {78, 800, 600},
                          {60, 1024, 768}, {79, 1024, 768}, {0, 0, 0},      {61, 0, 0}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.entry);
        EXPECT_EQ(FullscreenSizeOf(s.entry).width, s.width);
        EXPECT_EQ(FullscreenSizeOf(s.entry).height, s.height);
    }
    // `value_or(-1.0)` turns an empty optional into a value that fails the comparison. Only 0
    // (0.025 s) and 1 (1/60 s) give an interval.
    EXPECT_DOUBLE_EQ(ShotFrameIntervalFor(0).value_or(-1.0), 0.025);
    EXPECT_DOUBLE_EQ(ShotFrameIntervalFor(1).value_or(-1.0), 1.0 / 60.0);
    EXPECT_FALSE(ShotFrameIntervalFor(2).has_value());
    EXPECT_FALSE(ShotFrameIntervalFor(-1).has_value());
}

// "pref.dat" as it is read: every value the file gives is checked against its range, the
// default takes the place of one outside it and the log names it; the player's damaged copy is
// kept and never saved over.
TEST_F(PreferenceBlockTest, EachValueOutOfRangeTakesItsDefaultAndIsLogged)
{
    using Setter = void (*)(PreferenceBlock&);
    // Each row pushes one field just outside its range and names the value `Load` must put in its
    // place. For sound and background the fallback equals the value in `Good()`, so for those rows
    // only the log lines show that a replacement happened.
    const struct {
        const char* field;
        Setter damage;
        std::int32_t (*read)(const PreferenceBlock&);
        std::int32_t fallback;
    } rows[] = {
        {"game type", [](PreferenceBlock& b) { b.SetGameType(11); },
         [](const PreferenceBlock& b) { return b.GameType(); }, 5},
        {"room", [](PreferenceBlock& b) { b.SetRoom(0); },
         [](const PreferenceBlock& b) { return b.Room(); }, 1},
        {"ball set", [](PreferenceBlock& b) { b.SetBallSet(3); },
         [](const PreferenceBlock& b) { return b.BallSet(); }, 1},
        {"cue", [](PreferenceBlock& b) { b.SetCue(-1); },
         [](const PreferenceBlock& b) { return b.Cue(); }, 1},
        {"table colour", [](PreferenceBlock& b) { b.SetTableColour(4); },
         [](const PreferenceBlock& b) { return b.TableColour(); }, 0},
        {"level", [](PreferenceBlock& b) { b.SetLevel(5); },
         [](const PreferenceBlock& b) { return b.Level(); }, 1},
        {"game mode", [](PreferenceBlock& b) { b.SetGameMode(3); },
         [](const PreferenceBlock& b) { return b.GameMode(); }, 0},
        {"sound", [](PreferenceBlock& b) { b.SetSoundByte(2); },
         [](const PreferenceBlock& b) { return std::int32_t{b.SoundByte()}; }, 1},
        {"light maps", [](PreferenceBlock& b) { b.SetLightMapsByte(255); },
         [](const PreferenceBlock& b) { return std::int32_t{b.LightMapsByte()}; }, 1},
        {"background", [](PreferenceBlock& b) { b.SetBackgroundByte(7); },
         [](const PreferenceBlock& b) { return std::int32_t{b.BackgroundByte()}; }, 1},
        {"high tessellation", [](PreferenceBlock& b) { b.SetHighTessellationByte(2); },
         [](const PreferenceBlock& b) { return std::int32_t{b.HighTessellationByte()}; }, 1},
        {"ball speed", [](PreferenceBlock& b) { b.SetBallSpeed(2); },
         [](const PreferenceBlock& b) { return b.BallSpeed(); }, 0},
        {"display mode", [](PreferenceBlock& b) { b.SetDisplayModeEntry(61); },
         [](const PreferenceBlock& b) { return b.DisplayModeEntry(); }, 57},
    };
    const std::filesystem::path userCopy = UserPrefs();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        PreferenceBlock damaged = Good();
        row.damage(damaged);
        Write(userCopy, damaged);
        const std::string written = testfiles::Read(userCopy);

        PreferenceBlock loaded;
        // The defaults are overwritten because the damaged file covers the whole block.
        loaded.SetStartDefaults();
        ASSERT_TRUE(loaded.Load());
        EXPECT_EQ(row.read(loaded), row.fallback);
        // Every other value is the file's.
        PreferenceBlock repaired = damaged;
        // Repairing a copy of the damaged block gives the expected image, so every field except
        // the spoiled one must keep the file's value.
        repaired.ReplaceOutOfRange();
        EXPECT_EQ(loaded.Bytes(), repaired.Bytes());
        EXPECT_TRUE(loaded.UserCopyDamaged());
        const std::string log = testfiles::Read(platform::UserFilePath("debug.txt"));
        // The log must name the field followed by a space, and the replacement value, e.g.
        // "replaced by 57" for the display mode.
        EXPECT_NE(log.find(std::string(row.field) + " "), std::string::npos) << log;
        EXPECT_NE(log.find("replaced by " + std::to_string(row.fallback)), std::string::npos)
            << log;

        // The player's damaged copy is not saved over.
        EXPECT_FALSE(loaded.Save());
        EXPECT_EQ(testfiles::Read(userCopy), written);
        // The log is removed so the next row's search cannot match lines left by this row.
        std::filesystem::remove(platform::UserFilePath("debug.txt"));
    }
}

TEST_F(PreferenceBlockTest, ADamagedShippedFileIsRepairedAndTheRepairSavedToThePlayersCopy)
{
    PreferenceBlock damaged = Good();
    // Room 40 and cue 9 are both out of range; both are expected to come back as 1.
    damaged.SetRoom(40);
    damaged.SetCue(9);
    Write(dataRoot_ / "pref.dat", damaged);

    PreferenceBlock loaded;
    loaded.SetStartDefaults();
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.Room(), 1);
    EXPECT_EQ(loaded.Cue(), 1);
    EXPECT_EQ(loaded.GameType(), 7);
    // The damage was in the bundled file, not in the player's copy, so `Save` is allowed and
    // writes the repaired block to the user folder.
    EXPECT_FALSE(loaded.UserCopyDamaged());
    ASSERT_TRUE(loaded.Save());
    PreferenceBlock saved;
    // This load now finds the user copy first, and since it holds only repaired values it loads
    // undamaged.
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.Bytes(), loaded.Bytes());
    EXPECT_FALSE(saved.UserCopyDamaged());
}

TEST_F(PreferenceBlockTest, AShortFileIsCheckedAsFarAsItGoes)
{
    const std::filesystem::path userCopy = UserPrefs();
    fs::create_directories(userCopy.parent_path());
    // Eight bytes: game type 7 and room 9; the ball set beyond the end keeps its start value.
    ASSERT_TRUE(testfiles::Write(userCopy, std::string("\x07\0\0\0\x09\0\0\0", 8)));
    PreferenceBlock partial;
    partial.SetStartDefaults();
    ASSERT_TRUE(partial.Load());
    EXPECT_EQ(partial.GameType(), 7);
    // The room 9 read from the file lies outside its range and takes its fallback of 1. The fields
    // past the eighth byte are never checked and keep the start defaults.
    EXPECT_EQ(partial.Room(), 1);
    EXPECT_EQ(partial.BallSet(), 0);
    EXPECT_EQ(partial.TableColour(), 3);
}
