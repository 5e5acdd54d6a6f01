/*
 * Checks where files are looked for and written: the user folder under XDG_DATA_HOME, the data
 * root named by CORVANTA_DATA_DIR, lookups that prefer the user folder, bounded reads and atomic
 * writes. The fixture points CORVANTA_DATA_DIR at a data-root folder under XDG_DATA_HOME for each
 * test.
 */
#include "Folders.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so tests can write to nested paths in one call.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    testfiles::Write(path, text);
}

// A data root of our own, put back as it was when the test ends.
class FoldersTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dataRoot_); }

    // Declared before dataDir_ so it is built first; dataDir_ reads its c_str during its own
    // construction.
    const fs::path dataRoot_ = fs::path(std::getenv("XDG_DATA_HOME")) / "data-root";
    const testfiles::ScopedEnv dataDir_{"CORVANTA_DATA_DIR", dataRoot_.c_str()};
};

} // namespace

TEST_F(FoldersTest, UserFolderSitsUnderXdgDataHome)
{
    EXPECT_EQ(platform::UserFolder(), fs::path(std::getenv("XDG_DATA_HOME")) / "corvanta");
    EXPECT_FALSE(fs::exists(platform::UserFolder())); // only made when something is written
    // EnsureUserFolder creates the folder and returns the same path UserFolder gives.
    EXPECT_EQ(platform::EnsureUserFolder(), platform::UserFolder());
    EXPECT_TRUE(fs::is_directory(platform::UserFolder()));
    EXPECT_EQ(platform::DataRoot(), dataRoot_);
}

TEST_F(FoldersTest, ReadsPreferTheUserFolderAndAcceptBackslashes)
{
    WriteText(dataRoot_ / "wav" / "hit.wav", "bundled");
    // Backslash separators in a data name are resolved as folder separators.
    ASSERT_EQ(platform::FindDataFile("wav\\hit.wav"), dataRoot_ / "wav" / "hit.wav");
    WriteText(platform::UserFolder() / "wav" / "hit.wav", "player's");
    // Once the same name exists in the user folder, that copy wins over the data root.
    EXPECT_EQ(platform::FindDataFile("wav\\hit.wav"), platform::UserFolder() / "wav" / "hit.wav");
    EXPECT_FALSE(platform::FindDataFile("wav\\none.wav").has_value());
    EXPECT_FALSE(platform::FindDataFile("wav").has_value()); // a folder is not a data file
    EXPECT_EQ(platform::ToSlashes("3df\\table\\a.3df"), "3df/table/a.3df");
}

TEST_F(FoldersTest, ReadWholeFileRefusesFilesOverTheLimit)
{
    const fs::path path = dataRoot_ / "five.txt";
    WriteText(path, "12345");
    // The limit is inclusive: a five-byte file is read with limit 5 and refused with limit 4.
    ASSERT_TRUE(platform::ReadWholeFile(path, 5).has_value());
    EXPECT_EQ(platform::ReadWholeFile(path, 5)->size(), 5u);
    EXPECT_FALSE(platform::ReadWholeFile(path, 4).has_value());
    EXPECT_FALSE(platform::ReadWholeFile(dataRoot_ / "missing", 100).has_value());
    // A folder is refused like a missing file.
    EXPECT_FALSE(platform::ReadWholeFile(dataRoot_, 100).has_value());
}

TEST_F(FoldersTest, AtomicWriteReplacesAndAFailedOneKeepsTheOldFile)
{
    const fs::path path = platform::UserFilePath("pref.cvf");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old", 3));
    // A second write replaces the first.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "newer", 5));
    EXPECT_EQ(testfiles::Read(path), "newer");

    // A destination that is a non-empty folder cannot be replaced: nothing changes, no litter.
    const fs::path blocked = platform::UserFilePath("blocked");
    WriteText(blocked / "inside", "kept");
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(blocked, "x", 1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testfiles::Read(blocked / "inside"), "kept");
    // Counting entries in the user folder shows that no temporary file was left behind by the
    // failed write.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(platform::UserFolder()))
        ++entries;
    EXPECT_EQ(entries, 2); // pref.cvf and blocked only

    // A destination whose parent folders do not exist fails.
    EXPECT_FALSE(platform::WriteFileAtomically(dataRoot_ / "no" / "such" / "folder", "x", 1));
}
