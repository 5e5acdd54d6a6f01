/*
 * Tests XFile's line reading, open failures, reopening, whole-file and block reads, open modes,
 * and backslash paths, along with WildcardMatch and XDirectoryList for finding files. Each test
 * writes its input into the scratch folder from test_files, then opens it through XFile or lists
 * it through XDirectoryList. The log-checking test restarts XLogManager with console output off,
 * and FileFixture shuts the log down afterwards so the next test gets a fresh one.
 */
#include "XDirectoryList.h"
#include "XFile.h"
#include "XLogManager.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The outcome of one ReadSingleLine call: the text left in the output string, the return value,
// and GetLastError afterwards.
struct Line {
    std::string text;
    bool result;
    int error;
};

struct LineCase {
    const char* name;
    std::string content;
    std::vector<Line> lines; // what successive ReadSingleLine calls give
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadSingleLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadSingleLine, ReturnsEachLineWithoutItsEnd)
{
    const std::filesystem::path path = testfiles::Scratch() / "lines.txt";
    testfiles::Write(path, GetParam().content);
    XFile file(path.string(), XFile::kModeRead);
    ASSERT_TRUE(file.IsOpen());
    for (const Line& expected : GetParam().lines) {
        // The output is preset to "stale" to show that every call overwrites it, even a failing
        // one that leaves it empty.
        std::string line = "stale";
        EXPECT_EQ(file.ReadSingleLine(line), expected.result);
        EXPECT_EQ(line, expected.text);
        EXPECT_EQ(file.GetLastError(), expected.error);
    }
}

const std::string kLongLine(3000, 'q');

// A last line with no line end still comes back with true, but GetLastError is already 38; the
// next call returns false with an empty line. A lone carriage return ends the line, and the rest
// up to the newline is dropped. The 3000-character line must come back whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSingleLine,
    testing::Values(
        LineCase{
            "CrLfWithoutFinalEnd", "a\r\nb", {{"a", true, 0}, {"b", true, 38}, {"", false, 38}}},
        LineCase{"EmptyLineBetween",
                 "a\n\nb\n",
                 {{"a", true, 0}, {"", true, 0}, {"b", true, 0}, {"", false, 38}}},
        LineCase{"LongLine", kLongLine + "\r\nz", {{kLongLine, true, 0}, {"z", true, 38}}},
        LineCase{
            "TextAfterCarriageReturnDropped", "a\rjunk\nb\r", {{"a", true, 0}, {"b", true, 38}}},
        LineCase{"EmptyFile", "", {{"", false, 38}}}),
    [](const auto& info) { return std::string(info.param.name); });

class FileFixture : public testing::Test {
protected:
    void TearDown() override { XLogManager::Shutdown(); }
    std::filesystem::path folder = testfiles::Scratch();
};

TEST_F(FileFixture, OpenOfAMissingFileFailsAndLogsNameModeAndError)
{
    // The log is restarted with console output off so its file holds only this test's lines. The
    // expected message gives the name, the C mode string "rb" and errno in hex, where ENOENT is
    // 0x2.
    XLogManager::Shutdown();
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    XFile file;
    const std::string missing = (folder / "missing.xml").string();
    EXPECT_FALSE(file.Open(missing, XFile::kModeRead));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetLastError(), ENOENT);
    const std::string log = testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    EXPECT_NE(log.find("XFile::Open - Error opening file " + missing + " with flags \"rb\" - 0x2"),
              std::string::npos)
        << log;
    // Read-write mode does not create a missing file either, and a mode value of 4 is expected to
    // fail.
    EXPECT_FALSE(file.Open((folder / "missing.xml").string(), XFile::kModeReadWrite));
    EXPECT_FALSE(file.Open((folder / "bad-mode").string(), 4));
}

TEST_F(FileFixture, ReopeningClosesTheOldStreamFirst)
{
    XFile file((folder / "first.txt").string(), XFile::kModeWrite);
    ASSERT_TRUE(file.WriteString("kept"));
    ASSERT_TRUE(file.Open((folder / "second.txt").string(), XFile::kModeWrite));
    // The first file's buffered bytes reached it when it was closed by the second Open.
    EXPECT_EQ(testfiles::Read(folder / "first.txt"), "kept");
}

TEST_F(FileFixture, ReadsWholeFilesAndBlocksByteForByte)
{
    // The data holds CR LF and a NUL byte, so the check shows that ReadAll does no line-end
    // translation and does not stop at NUL.
    const std::string bytes("a\r\nb\0c", 6);
    testfiles::Write(folder / "data.bin", bytes);
    XFile file((folder / "data.bin").string(), XFile::kModeRead);
    EXPECT_EQ(file.GetFileLength(), 6u);
    EXPECT_EQ(file.ReadAll(), bytes);
    EXPECT_EQ(file.GetLastError(), 0);

    // After Seek(2), ReadRest(out, 2) gives bytes 2 and 3, "\nb", and leaves Tell at 4 without
    // changing the length.
    ASSERT_TRUE(file.Seek(2));
    std::string out;
    EXPECT_TRUE(file.ReadRest(out, 2));
    EXPECT_EQ(out, "\nb");
    EXPECT_EQ(file.GetFileLength(), 6u);
    EXPECT_EQ(file.Tell(), 4);
    // Asking for more than is left gives what is left and reports the end.
    EXPECT_FALSE(file.ReadRest(out, 1000000000));
    // From position 4 only bytes 4 and 5 remain, so out gets "\0c" even though the call returns
    // false.
    EXPECT_EQ(out, std::string("\0c", 2));
    EXPECT_EQ(file.GetLastError(), XFile::kErrorEndOfBlock);

    // An empty file gives "" with no error, and an XFile that was never opened also gives "".
    testfiles::Write(folder / "empty.bin", "");
    XFile empty((folder / "empty.bin").string(), XFile::kModeRead);
    EXPECT_EQ(empty.ReadAll(), "");
    EXPECT_EQ(empty.GetLastError(), 0);
    XFile closed;
    EXPECT_EQ(closed.ReadAll(), "");
}

// The expected behaviour matches fopen's modes. Append creates the file. Read-write keeps the
// contents, so Truncate cuts at the position, leaving 3 of the 6 bytes. Write mode empties an
// existing file when it opens.
TEST_F(FileFixture, ModesAndTruncateBehaveAsTheCRuntimeModes)
{
    const std::string name = (folder / "modes.txt").string();
    {
        XFile append(name, XFile::kModeAppend); // creates the file
        ASSERT_TRUE(append.WriteString("abcdef"));
    }
    {
        XFile edit(name, XFile::kModeReadWrite);
        ASSERT_TRUE(edit.Seek(3));
        EXPECT_TRUE(edit.Truncate());
        EXPECT_EQ(edit.GetFileLength(), 3u);
    }
    EXPECT_EQ(testfiles::Read(name), "abc");
    XFile rewrite(name, XFile::kModeWrite);
    EXPECT_EQ(rewrite.GetFileLength(), 0u);
}

TEST_F(FileFixture, BackslashPathsReachTheFile)
{
    std::filesystem::create_directories(folder / "resources" / "maps");
    testfiles::Write(folder / "resources" / "maps" / "hub.lvl", "hub");
    // The path mixes the scratch folder with backslash separators, and XFile is expected to
    // resolve them to the file on disk.
    XFile file(folder.string() + "\\resources\\maps\\hub.lvl", XFile::kModeRead);
    EXPECT_EQ(file.ReadAll(), "hub");
}

// '*' matches any run of characters, including none, and '?' matches exactly one; letters compare
// without case. The whole name must match, so "*.sav" rejects "anna.sav2" and "*a*b" rejects a
// name ending in 'a'. An empty pattern does not match "x".
TEST(WildcardMatch, MatchesStarAndQuestionMarkIgnoringCase)
{
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.sav", "anna.sav", true},
        {"*.sav", "ANNA.SAV", true},
        {"*.sav", "anna.sav2", false},
        {"*", "", true},
        {"*", "x", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*a*b", "xxaxxb", true},
        {"*a*b", "xxbxxa", false},
        {"controls.xml", "Controls.XML", true},
        {"c*s.xml", "controls.xml", true},
        {"", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

class DirectoryListFixture : public testing::Test {
protected:
    // The folder sub.sav matches *.sav itself, which lets the tests show that a matching folder is
    // never listed as a file. The two .sav files differ in case.
    void SetUp() override
    {
        std::filesystem::create_directories(folder / "sub.sav");
        testfiles::Write(folder / "b.sav", "");
        testfiles::Write(folder / "A.SAV", "");
        testfiles::Write(folder / "c.txt", "");
    }
    // Collects names from NextFile until it returns the empty string that ends the list.
    // withFolder asks for each name joined to the listing folder.
    std::vector<std::string> All(XDirectoryList& list, bool withFolder)
    {
        std::vector<std::string> names;
        for (std::string name = list.NextFile(withFolder); !name.empty();
             name = list.NextFile(withFolder)) {
            names.push_back(name);
        }
        return names;
    }
    std::filesystem::path folder = testfiles::Scratch() / "saves";
};

TEST_F(DirectoryListFixture, ListsMatchingFilesSortedAndNotesFolders)
{
    // With withFolder false only bare names come back, and once the list has ended NextFile keeps
    // returning "".
    XDirectoryList filesOnly(folder.string(), "*.sav", XDirectoryList::kModeFilesOnly);
    EXPECT_EQ(All(filesOnly, false), (std::vector<std::string>{"A.SAV", "b.sav"}));
    EXPECT_TRUE(filesOnly.GetFolderNames().empty());
    EXPECT_EQ(filesOnly.NextFile(false), "");

    // An empty pattern takes every file, and the trailing slash on the folder is not doubled in
    // the joined names. Folders come only through GetFolderNames, never through NextFile.
    XDirectoryList everything(folder.string() + "/", "", XDirectoryList::kModeFilesAndFolders);
    EXPECT_EQ(All(everything, true),
              (std::vector<std::string>{folder.string() + "/A.SAV", folder.string() + "/b.sav",
                                        folder.string() + "/c.txt"}));
    EXPECT_EQ(everything.GetFolderNames(), std::vector<std::string>{"sub.sav"});
}

TEST_F(DirectoryListFixture, MissingFolderAndSubFolderPatterns)
{
    // A missing folder gives an empty list rather than an error.
    XDirectoryList missing((folder / "nope").string(), "*", XDirectoryList::kModeFilesOnly);
    EXPECT_EQ(missing.NextFile(true), "");

    testfiles::Write(folder / "sub.sav" / "inner.lvl", "");
    // A pattern may reach into a subfolder with a backslash, and ".LVL" still finds inner.lvl. The
    // result keeps the pattern's folder part as written, joined to the base by a slash.
    XDirectoryList nested(folder.string(), "sub.sav\\*.LVL", XDirectoryList::kModeFilesOnly);
    EXPECT_EQ(nested.NextFile(true), folder.string() + "/sub.sav\\inner.lvl");
}

} // namespace
