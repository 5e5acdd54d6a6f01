#include "PreferenceBlock.h"

#include "Folders.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A block image whose every byte differs from its neighbours, reserved bytes included.
std::string PatternBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xff);
    return bytes;
}

std::string BlockBytes(const PreferenceBlock& block)
{
    return std::string(block.Bytes().begin(), block.Bytes().end());
}

// Keeps the data root in a scratch folder so the bundled data never leaks in.
class PreferenceBlockTest : public testing::Test {
protected:
    PreferenceBlockTest()
        : dataRoot_(testfiles::Scratch() / "data"), env_("CORVANTA_DATA_DIR", dataRoot_.c_str())
    {
        fs::create_directories(dataRoot_);
    }

    static fs::path UserPrefs() { return platform::UserFilePath("pref.dat"); }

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
        std::vector<std::uint8_t> expected(PreferenceBlock::Size, 0);
        std::copy(field.expected.begin(), field.expected.end(), expected.begin() + field.offset);
        EXPECT_EQ(std::vector<std::uint8_t>(block.Bytes().begin(), block.Bytes().end()), expected);
    }

    PreferenceBlock block;
    block.SetGameType(-7);
    block.SetDisplayModeEntry(60);
    EXPECT_EQ(block.GameType(), -7);
    EXPECT_EQ(block.DisplayModeEntry(), 60);
}

TEST_F(PreferenceBlockTest, StartDefaultsSetOnlyCueTableLevelAndMode)
{
    PreferenceBlock block;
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
    const std::string image = PatternBytes(PreferenceBlock::Size);
    ASSERT_TRUE(testfiles::Write(UserPrefs(), image));

    PreferenceBlock block;
    block.SetStartDefaults();
    ASSERT_TRUE(block.Load());
    EXPECT_EQ(BlockBytes(block), image);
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
    const Case cases[] = {
        {0, true, 0},   // an empty file changes nothing
        {10, true, 10}, // short: cue (12) and what follows keep their values
        {147, true, 147}, {148, true, 148}, {400, true, 148}, // longer: the first 148 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSize);
        const std::string image = PatternBytes(c.fileSize);
        ASSERT_TRUE(testfiles::Write(UserPrefs(), image));
        PreferenceBlock block;
        block.SetStartDefaults();
        const std::string before = BlockBytes(block);
        EXPECT_EQ(block.Load(), c.loads);
        const std::string after = BlockBytes(block);
        EXPECT_EQ(after.substr(0, c.bytesTaken), image.substr(0, c.bytesTaken));
        EXPECT_EQ(after.substr(c.bytesTaken), before.substr(c.bytesTaken));
    }
}

TEST_F(PreferenceBlockTest, UserFolderFirstThenDataRootThenNothing)
{
    PreferenceBlock block;
    block.SetStartDefaults();
    const std::string defaults = BlockBytes(block);
    EXPECT_FALSE(block.Load());
    EXPECT_EQ(BlockBytes(block), defaults);

    std::string bundled(PreferenceBlock::Size, '\0');
    bundled[0] = 7;
    ASSERT_TRUE(testfiles::Write(dataRoot_ / "pref.dat", bundled));
    ASSERT_TRUE(block.Load());
    EXPECT_EQ(block.GameType(), 7);

    std::string own(PreferenceBlock::Size, '\0');
    own[0] = 9;
    ASSERT_TRUE(testfiles::Write(UserPrefs(), own));
    ASSERT_TRUE(block.Load());
    EXPECT_EQ(block.GameType(), 9);

    // Saving never writes into the data root.
    block.SetGameType(3);
    ASSERT_TRUE(block.Save());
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
    const Size sizes[] = {{57, 0, 0},      {58, 640, 480},  {59, 800, 600}, {78, 800, 600},
                          {60, 1024, 768}, {79, 1024, 768}, {0, 0, 0},      {61, 0, 0}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.entry);
        EXPECT_EQ(FullscreenSizeOf(s.entry).width, s.width);
        EXPECT_EQ(FullscreenSizeOf(s.entry).height, s.height);
    }
    EXPECT_DOUBLE_EQ(ShotFrameIntervalFor(0).value_or(-1.0), 0.025);
    EXPECT_DOUBLE_EQ(ShotFrameIntervalFor(1).value_or(-1.0), 1.0 / 60.0);
    EXPECT_FALSE(ShotFrameIntervalFor(2).has_value());
    EXPECT_FALSE(ShotFrameIntervalFor(-1).has_value());
}
