/*
 * Tests path helpers: backslash-to-slash conversion, the running program's name and folder, the
 * choice of data root, and the player data folder under XDG_DATA_HOME or HOME. It also tests the
 * two whole-file writers, which put the new bytes in a temporary beside the target and replace the
 * target only on success. Tests change environment variables through scoped guards and build their
 * folders and links under a scratch folder, checking afterwards that no temporary is left behind.
 */
#include "XPaths.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

TEST(NativePath, TurnsEveryBackslashIntoASlash)
{
    EXPECT_EQ(ToNativePath("resources\\maps\\thehub.lvl"), "resources/maps/thehub.lvl");
    // Doubled backslashes become doubled slashes; nothing is collapsed.
    EXPECT_EQ(ToNativePath("a/b\\\\c"), "a/b//c");
    EXPECT_EQ(ToNativePath(""), "");
}

TEST(ProgramFile, NameAndFolderComeFromTheRunningProgram)
{
    // /proc/self/exe is the kernel's link to the running program, which gives an independent
    // answer to compare against.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(GetExeFileName(), exe.filename().string());
    EXPECT_EQ(GetExeDirectory(), exe.parent_path().string());
}

TEST(DataRootFolder, EnvironmentThenSharedFolderThenProgramFolder)
{
    const fs::path scratch = testfiles::Scratch();
    {
        // The variable wins over any folder search, and its backslashes are converted too.
        testfiles::ScopedEnv env("QUELLBAY_DATA_DIR", "/opt/data\\quellbay");
        EXPECT_EQ(DataRoot(), fs::path("/opt/data/quellbay"));
    }
    {
        // An empty value counts as unset, so the search from the program folder decides.
        testfiles::ScopedEnv env("QUELLBAY_DATA_DIR", "");
        EXPECT_EQ(DataRoot(), DataRootFrom(GetExeDirectory()));
    }
    const fs::path program = scratch / "bin";
    fs::create_directories(program);
    // With no share folder one level up, the program folder itself is the root. Once that share
    // folder exists, it is chosen instead.
    EXPECT_EQ(DataRootFrom(program), program);
    fs::create_directories(scratch / "share" / "quellbay");
    EXPECT_EQ(DataRootFrom(program), scratch / "share" / "quellbay");
}

TEST(PlayerData, FolderFollowsXdgDataHomeAndIsCreated)
{
    // Relies on the harness setting this variable for every test.
    const fs::path xdg = std::getenv("XDG_DATA_HOME");
    const fs::path folder = PlayerDataFolder();
    EXPECT_EQ(folder, xdg / "quellbay");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(PlayerDataFolder(), folder); // an existing folder is fine too
}

TEST(PlayerData, FallsBackToHomeWhenXdgIsUnsetOrRelative)
{
    const fs::path home = testfiles::Scratch() / "home";
    testfiles::ScopedEnv homeEnv("HOME", home.c_str());
    // A null value unsets the variable. Empty and relative values are ignored in the same way, and
    // HOME/.local/share is used.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        testfiles::ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        EXPECT_EQ(PlayerDataFolder(), home / ".local" / "share" / "quellbay");
    }
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "quellbay"));
}

TEST(PlayerData, EmptyWhenTheFolderCannotBeMade)
{
    const fs::path blocker = testfiles::Scratch() / "file";
    testfiles::Write(blocker, "x");
    testfiles::ScopedEnv xdgEnv("XDG_DATA_HOME", blocker.c_str());
    // A file in the way gives an empty path instead of a fallback to HOME, and so does having
    // neither variable set.
    EXPECT_TRUE(PlayerDataFolder().empty());
    testfiles::ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    testfiles::ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(PlayerDataFolder().empty());
}

// EntriesInFolder counts everything in the folder, so a count of 1 after a write means the target
// alone and no leftover temporary.
class ReplacingWrite : public testing::Test {
protected:
    // Only the target itself may be left in the folder: no temporary files.
    int EntriesInFolder() const
    {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
            ++count;
        }
        return count;
    }
    fs::path folder = testfiles::Scratch() / "user";
    fs::path target = folder / "scores.xml";
    void SetUp() override { fs::create_directories(folder); }
};

TEST_F(ReplacingWrite, CreatesAndReplacesTheTarget)
{
    EXPECT_TRUE(WriteFileReplacing(target, "first"));
    EXPECT_EQ(testfiles::Read(target), "first");
    // The embedded null byte checks that all six bytes are written, not just the text up to the
    // null.
    EXPECT_TRUE(WriteFileReplacing(target, std::string("sec\0nd", 6)));
    EXPECT_EQ(testfiles::Read(target), std::string("sec\0nd", 6));
    // A target given with a backslash is converted and reaches the same file.
    EXPECT_TRUE(WriteFileReplacing(folder.string() + "\\scores.xml", ""));
    EXPECT_EQ(testfiles::Read(target), "");
    EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(ReplacingWrite, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    testfiles::Write(target, "old scores");
    // Cap the size of files this process may write, so the write itself fails half-way.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A limit of 4 bytes is below the new content's length, so the write stops part way.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteFileReplacing(target, "new scores that do not fit");
    // Limit and handler are restored right after the call, before any check reads files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(testfiles::Read(target), "old scores");
    EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(ReplacingWrite, FailedRenameOrMissingFolderLeavesEverythingAsItWas)
{
    // A folder with an entry inside sits at the target's name, so the final replacement cannot
    // succeed.
    fs::create_directories(target / "inside"); // a non-empty folder cannot be replaced
    EXPECT_FALSE(WriteFileReplacing(target, "data"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(EntriesInFolder(), 1);
    // A missing parent folder makes the write fail.
    EXPECT_FALSE(WriteFileReplacing(folder / "missing" / "x.sav", "data"));
}

TEST(Folders, CreateFolderMakesOneLevelAndRefusesAnExistingOne)
{
    const fs::path scratch = testfiles::Scratch();
    EXPECT_TRUE(CreateFolder((scratch / "made").string()));
    EXPECT_TRUE(fs::is_directory(scratch / "made"));
    // An existing folder is refused, and so is a path whose parent is missing, because only one
    // level is made.
    EXPECT_FALSE(CreateFolder((scratch / "made").string()));
    EXPECT_FALSE(CreateFolder((scratch / "a" / "b").string()));
    // The backslash form is converted, so it creates scratch/back.
    EXPECT_TRUE(CreateFolder(scratch.string() + "\\back"));
    EXPECT_TRUE(fs::is_directory(scratch / "back"));
}

} // namespace

TEST_F(ReplacingWrite, WriterByNameFillsTheTemporaryAndOnlySuccessReplaces)
{
    testfiles::Write(target, "old picture");
    std::string named;
    // The callback receives the temporary's name and its return value decides: false leaves the
    // old file and the temporary gone.
    EXPECT_FALSE(WriteFileThroughTemporary(target, [&](const std::string& temporary) {
        named = temporary;
        testfiles::Write(temporary, "half a pict");
        return false;
    }));
    // The temporary is a distinct file in the target's own folder.
    EXPECT_NE(named, target.string());
    EXPECT_EQ(fs::path(named).parent_path(), folder);
    EXPECT_EQ(testfiles::Read(target), "old picture");
    EXPECT_EQ(EntriesInFolder(), 1);

    EXPECT_TRUE(WriteFileThroughTemporary(target, [](const std::string& temporary) {
        return testfiles::Write(temporary, "new picture");
    }));
    EXPECT_EQ(testfiles::Read(target), "new picture");
    EXPECT_EQ(EntriesInFolder(), 1);
}

namespace {

// A user file reached through a link (or not) with private permission bits, replaced by either
// writer: the link must stay a link, the file it names gets the bytes and keeps its bits.
struct KeptFileCase {
    // Used by PrintTo and by the name generator to label each instance.
    const char* label;
    const char* link;  // "" = the file itself is written; else the link's text (relative or not)
    fs::perms mode;    // of the file before the write
    bool writerByName; // WriteFileThroughTemporary instead of WriteFileReplacing
};

// Lets the test framework print a case by its label instead of dumping its bytes.
void PrintTo(const KeptFileCase& c, std::ostream* out)
{
    *out << c.label;
}

class KeptFile : public testing::TestWithParam<KeptFileCase> {};

TEST_P(KeptFile, LinkStaysALinkAndTheFileKeepsItsMode)
{
    const KeptFileCase& c = GetParam();
    const fs::path folder = testfiles::Scratch() / "kept";
    const fs::path real = folder / "real" / "settings.ini";
    fs::create_directories(real.parent_path());
    ASSERT_TRUE(testfiles::Write(real, "old"));
    // The mode is set after "old" is written, so the writer under test has to carry it over to the
    // new file.
    fs::permissions(real, c.mode);
    fs::path written = real;
    if (c.link[0] != '\0') {
        written = folder / "settings.ini";
        // The text "absolute" asks for a link to the real file's full path; any other text becomes
        // a relative link, resolved from the link's own folder.
        fs::create_symlink(std::string(c.link) == "absolute" ? real : fs::path(c.link), written);
    }
    const bool ok = c.writerByName
                        ? WriteFileThroughTemporary(written,
                                                    [](const std::string& temporary) {
                                                        return testfiles::Write(temporary, "new");
                                                    })
                        : WriteFileReplacing(written, "new");
    ASSERT_TRUE(ok);
    EXPECT_EQ(testfiles::Read(real), "new");
    // The permission bits are compared exactly, so group_read must survive as well as the owner
    // bits.
    EXPECT_EQ(fs::status(real).permissions(), c.mode);
    if (c.link[0] != '\0') {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(written)));
    }
    int entries = 0;
    // The count is taken in the real file's folder, where a temporary placed beside the resolved
    // file would remain.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(real.parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary left beside the file";
}

const KeptFileCase kKeptFileCases[] = {
    {"PrivateFile", "", fs::perms::owner_read | fs::perms::owner_write, false},
    {"GroupReadableFile", "",
     fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, false},
    {"RelativeLink", "real/settings.ini", fs::perms::owner_read | fs::perms::owner_write, false},
    {"AbsoluteLink", "absolute", fs::perms::owner_read | fs::perms::owner_write, false},
    {"PrivateFileWrittenByName", "", fs::perms::owner_read | fs::perms::owner_write, true},
    {"RelativeLinkWrittenByName", "real/settings.ini",
     fs::perms::owner_read | fs::perms::owner_write, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeptFile, testing::ValuesIn(kKeptFileCases),
                         [](const testing::TestParamInfo<KeptFileCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(KeptFileLoop, ALinkLoopIsRefusedAndLeavesTheLinks)
{
    const fs::path folder = testfiles::Scratch() / "loop";
    fs::create_directories(folder);
    // The two links point at each other, so resolving never reaches a file; the writer returns
    // false and leaves both links in place.
    fs::create_symlink("b", folder / "a");
    fs::create_symlink("a", folder / "b");
    EXPECT_FALSE(WriteFileReplacing(folder / "a", "new"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "a")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "b")));
}

} // namespace
