// Settings files: the bytes a change leaves behind, the lookups, and the refusals that keep a
// user's file intact.
#include "XIniFile.h"
#include "XLogManager.h"
#include "XPaths.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One SetString call. The environment is empty for the part of the file before any <<<name>>>
// line.
struct Change {
    const char* environment;
    const char* section;
    const char* key;
    const char* value;
};

// The starting bytes (nullopt means no file at all), whether Clear runs first, the changes in
// order, and the exact bytes the file must hold afterwards.
struct GoldenCase {
    const char* label;
    std::optional<std::string> before; // nothing: no file
    bool clearFirst;
    std::vector<Change> changes;
    std::string after;
};

void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.label;
}

// Names match without regard to case. A replaced line takes the caller's spelling and a CR LF end,
// while other lines keep their LF. A key line matches only when the name starts the line with '='
// right after it, so an indented key, "key =", a longer name, or a line starting with ';' or '//'
// gets a second line added. A header followed by other text still counts as a header, but a header
// after ';' does not. A replaced value drops the old line's trailing blanks.
class IniGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(IniGolden, LeavesExactBytes)
{
    const fs::path path = PlayerDataFolder() / "quellbay.cfg";
    if (GetParam().before) {
        testfiles::Write(path, *GetParam().before);
    }
    XIniFile ini(path.string());
    if (GetParam().clearFirst) {
        ini.Clear();
        // Clear leaves a zero-byte file, after which lookups fall back to the default.
        EXPECT_EQ(testfiles::Read(path), "");
        EXPECT_EQ(ini.GetString("", "s", "a", "default"), "default");
    }
    for (const Change& c : GetParam().changes) {
        // Each change is read back at once, so the written line must also be one that GetString
        // finds.
        EXPECT_TRUE(ini.SetString(c.environment, c.section, c.key, c.value));
        EXPECT_EQ(ini.GetString(c.environment, c.section, c.key, "?"), c.value);
    }
    EXPECT_EQ(testfiles::Read(path), GetParam().after);
}

// Two environments, each with its own [s] and k, so a change can be shown to touch only the
// environment it names.
const std::string kTwoEnvironments = "<<<one>>>\r\n[s]\r\nk=1\r\n<<<two>>>\r\n[s]\r\nk=2\r\n";

// A new key goes at the end of its section, just before the next header and after any blank line
// there. In SeveralChangesInTurn, depth=16 therefore lands after the blank line that adding
// [audio] put in. A new section gets a blank line before it unless it starts the file or the last
// line lacked its end; in that case only the missing CR LF is added. A new environment starts with
// CR LF, then <<<name>>>, a blank line, and its section.
const GoldenCase kGoldenCases[] = {
    {"NewFile",
     std::nullopt,
     false,
     {{"", "video", "fullscreen", "0"}},
     "[video]\r\nfullscreen=0\r\n"},
    {"NewFileInEnvironment",
     std::nullopt,
     false,
     {{"env", "s", "k", "v"}},
     "\r\n<<<env>>>\r\n\r\n[s]\r\nk=v\r\n"},
    {"NewSectionAfterBlankLine",
     "[video]\r\nwidth=640\r\n",
     false,
     {{"", "audio", "music", "200"}},
     "[video]\r\nwidth=640\r\n\r\n[audio]\r\nmusic=200\r\n"},
    {"KeyMissingInFirstOfTwoSections",
     "[a]\r\nx=1\r\n[b]\r\ny=2\r\n",
     false,
     {{"", "a", "z", "3"}},
     "[a]\r\nx=1\r\nz=3\r\n[b]\r\ny=2\r\n"},
    {"SectionMissingInFirstEnvironment",
     kTwoEnvironments,
     false,
     {{"one", "t", "k", "3"}},
     "<<<one>>>\r\n[s]\r\nk=1\r\n\r\n[t]\r\nk=3\r\n<<<two>>>\r\n[s]\r\nk=2\r\n"},
    {"ReplaceInSecondEnvironment",
     kTwoEnvironments,
     false,
     {{"TWO", "S", "K", "9"}},
     "<<<one>>>\r\n[s]\r\nk=1\r\n<<<two>>>\r\n[s]\r\nK=9\r\n"},
    {"NewEnvironmentAtEnd",
     kTwoEnvironments,
     false,
     {{"three", "s", "k", "4"}},
     kTwoEnvironments + "\r\n<<<three>>>\r\n\r\n[s]\r\nk=4\r\n"},
    {"SectionMissingBeforeFirstEnvironment",
     "<<<e>>>\r\n[s]\r\n",
     false,
     {{"", "s", "k", "1"}},
     "[s]\r\nk=1\r\n<<<e>>>\r\n[s]\r\n"},
    {"ShorterValueLeavesNoRemains",
     "[s]\r\nname=abcdef\r\nnext=1\r\n",
     false,
     {{"", "s", "name", "x"}},
     "[s]\r\nname=x\r\nnext=1\r\n"},
    {"LongerValue",
     "[s]\r\nname=abc\r\nnext=1\r\n",
     false,
     {{"", "s", "name", "abcdefghijkl"}},
     "[s]\r\nname=abcdefghijkl\r\nnext=1\r\n"},
    {"ReplacementTakesCallersCaseAndCrLf",
     "[S]\nName=1\nz=2\n",
     false,
     {{"", "s", "NAME", "5"}},
     "[S]\nNAME=5\r\nz=2\n"},
    {"HeaderFollowedByOtherTextStillMatches",
     "[s] ; note\r\na=1 \t\r\n",
     false,
     {{"", "s", "a", "2"}},
     "[s] ; note\r\na=2\r\n"},
    {"IndentedKeyGetsSecondLine",
     "[s]\r\n key=1\r\n",
     false,
     {{"", "s", "key", "2"}},
     "[s]\r\n key=1\r\nkey=2\r\n"},
    {"BlankBeforeEqualsGetsSecondLine",
     "[s]\r\nkey =1\r\n[t]\r\n",
     false,
     {{"", "s", "key", "2"}},
     "[s]\r\nkey =1\r\nkey=2\r\n[t]\r\n"},
    {"LongerNameDoesNotMatch",
     "[s]\r\nkeyx=1\r\n",
     false,
     {{"", "s", "key", "2"}},
     "[s]\r\nkeyx=1\r\nkey=2\r\n"},
    {"CommentedOutKeyGetsSecondLine",
     "[s]\r\n;key=1\r\n//key=1\r\n",
     false,
     {{"", "s", "key", "2"}},
     "[s]\r\n;key=1\r\n//key=1\r\nkey=2\r\n"},
    {"CommentedSectionIsNoSection",
     ";[s]\r\nkey=1\r\n",
     false,
     {{"", "s", "key", "2"}},
     ";[s]\r\nkey=1\r\n\r\n[s]\r\nkey=2\r\n"},
    {"NoFinalLineEndGetsOneBeforeInsert",
     "[s]\r\na=1",
     false,
     {{"", "s", "b", "2"}},
     "[s]\r\na=1\r\nb=2\r\n"},
    {"FinalCarriageReturnCompleted",
     "[s]\r\na=1\r",
     false,
     {{"", "s", "b", "2"}},
     "[s]\r\na=1\r\nb=2\r\n"},
    {"NoFinalLineEndReplaced", "[s]\r\na=1", false, {{"", "s", "a", "5"}}, "[s]\r\na=5\r\n"},
    {"NoFinalLineEndNewSection",
     "[s]\r\na=1",
     false,
     {{"", "t", "b", "2"}},
     "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
    {"ClearThenSetWritesAsNewFile",
     "[s]\r\na=1\r\n",
     true,
     {{"", "video", "k", "v"}},
     "[video]\r\nk=v\r\n"},
    {"SeveralChangesInTurn",
     std::nullopt,
     false,
     {{"", "video", "width", "640"},
      {"", "audio", "sound", "255"},
      {"", "video", "depth", "16"},
      {"", "video", "width", "800"}},
     "[video]\r\nwidth=800\r\n\r\ndepth=16\r\n[audio]\r\nsound=255\r\n"},
};

// Each case is named by its label, so a failure points straight at the case.
INSTANTIATE_TEST_SUITE_P(Changes, IniGolden, testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(IniLookup, RulesOfTheFormat)
{
    const fs::path path = PlayerDataFolder() / "settings.ini";
    // Entries that look like keys but are written in ways the format does not accept, set beside
    // normal ones, so each lookup below shows one rule.
    testfiles::Write(path, "// top comment\r\n"
                           "[video]\r\n"
                           "fullscreen=0\r\n"
                           "name=  a b \t \r\n"
                           "blank= \t\r\n"
                           " indented=1\r\n"
                           "spaced =1\r\n"
                           ";commented=1\r\n"
                           "cut=7\rjunk\r\n"
                           "word=abc\r\n"
                           "[audio]\r\n"
                           "music=128\r\n"
                           "<<<other>>>\r\n"
                           "[video]\r\n"
                           "fullscreen=1\n");
    const XIniFile ini(path.string());
    // Section and key names ignore case, and the top-level [video] is found even though
    // <<<other>>> has its own [video] further down.
    EXPECT_EQ(ini.GetInt("", "VIDEO", "FULLSCREEN", 1), 0);
    // Trailing blanks and tabs are cut from a value but leading spaces are kept, and a value of
    // only blanks gives "", not the default.
    EXPECT_EQ(ini.GetString("", "video", "name", "?"), "  a b");
    EXPECT_EQ(ini.GetString("", "video", "blank", "?"), "");
    // An indented key, a blank before '=', and a ';' comment all fail to match, so each gives the
    // default 5. A carriage return ends the value, so cut gives 7.
    EXPECT_EQ(ini.GetInt("", "video", "indented", 5), 5);
    EXPECT_EQ(ini.GetInt("", "video", "spaced", 5), 5);
    EXPECT_EQ(ini.GetInt("", "video", "commented", 5), 5);
    EXPECT_EQ(ini.GetInt("", "video", "cut", 5), 7);
    // The key exists but its text is not a number, so GetInt gives 0 rather than the default.
    EXPECT_EQ(ini.GetInt("", "video", "word", 5), 0);
    EXPECT_EQ(ini.GetInt("", "video", "music", 5), 5) << "a section ends at the next header";
    EXPECT_EQ(ini.GetInt("", "audio", "music", 5), 128);
    // Environment names ignore case and hold only the sections written under them, and an unknown
    // environment falls back to the default.
    EXPECT_EQ(ini.GetInt("Other", "video", "fullscreen", 5), 1);
    EXPECT_EQ(ini.GetInt("other", "audio", "music", 5), 5) << "an environment has its own sections";
    EXPECT_EQ(ini.GetInt("none", "video", "fullscreen", 5), 5);
    // A name holding a line break, an empty path, or a missing file each give the default.
    EXPECT_EQ(ini.GetString("", "video", "name\n", "?"), "?");
    EXPECT_EQ(XIniFile("").GetString("", "video", "fullscreen", "d"), "d");
    EXPECT_EQ(XIniFile((PlayerDataFolder() / "none.ini").string()).GetInt("", "a", "b", 3), 3);
}

class IniSafety : public testing::Test {
protected:
    // The log is restarted for each test so LogTexts sees only lines written during it.
    void SetUp() override
    {
        XLogManager::Shutdown();
        XLogManager::Instance();
        folder = PlayerDataFolder();
    }
    void TearDown() override { XLogManager::Shutdown(); }

    // The texts of the log's lines, without their stamps and names.
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> texts;
        std::istringstream log(testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath()));
        for (std::string line; std::getline(log, line);) {
            // Keeps the text after the first ": " and drops the line's last character.
            const std::size_t colon = line.find(": ");
            texts.push_back(line.substr(colon + 2, line.size() - colon - 3));
        }
        return texts;
    }

    fs::path folder;
};

TEST_F(IniSafety, CreatingAFileLogsEachStep)
{
    // The last seven log lines must be SetString's steps for a new file, in this order. Each text
    // runs straight into its value, as in "Added the sectionvideo".
    XIniFile ini((folder / "new.cfg").string());
    ASSERT_TRUE(ini.SetString("", "video", "fullscreen", "0"));
    const std::vector<std::string> expected = {
        "Opened File In Write Mode",     "Added the Environment",
        "Seek From Beginning0",          "Try to read the rest of the file",
        "Attempting to add the section", "Added the sectionvideo",
        "Added the keyfullscreen=0"};
    const std::vector<std::string> texts = LogTexts();
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - expected.size(), texts.end()), expected);
}

TEST_F(IniSafety, LineBreaksAreRefused)
{
    const fs::path path = folder / "a.cfg";
    const std::string before = "[s]\r\nk=1\r\n";
    testfiles::Write(path, before);
    XIniFile ini(path.string());
    // A CR or LF in the value, key, section or environment makes SetString fail before the file
    // changes, so a value cannot add a line such as [evil].
    EXPECT_FALSE(ini.SetString("", "s", "k", "2\r\n[evil]"));
    EXPECT_FALSE(ini.SetString("", "s", "k\n", "2"));
    EXPECT_FALSE(ini.SetString("", "s\r", "k", "2"));
    EXPECT_FALSE(ini.SetString("e\n", "s", "k", "2"));
    EXPECT_EQ(testfiles::Read(path), before);
}

// Runs SetString in a child process that cannot open the file: as root the child first becomes
// "nobody", since root opens a file whatever its permission bits. The folder is writable by
// everyone, so nothing but the "create only when missing" rule keeps the file in place.
TEST(IniUnreadable, FileThatExistsButCannotBeOpenedIsNeverReplaced)
{
    // mkdtemp fills in the XXXXXX in place, so pattern then names the new folder.
    char pattern[] = "/tmp/quellbay-ini-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    fs::permissions(folder, fs::perms::all);
    const fs::path path = folder / "settings.cfg";
    const std::string before = "[video]\r\nfullscreen=1\r\nname=Mara\r\n";
    ASSERT_TRUE(testfiles::Write(path, before));
    // With no permission bits, only root can still open the file, which is why the child drops
    // root below.
    fs::permissions(path, fs::perms::none);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The order matters: setgroups and setgid must run before setuid, because after setuid the
        // process can no longer change its groups.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(3);
        }
        // Exit 3 or 4 means the case could not be set up, 1 means SetString reported success, and
        // 0 is the pass. _exit skips the atexit handlers and stdio buffers the child shares with
        // the parent.
        if (::open(path.c_str(), O_RDONLY) >= 0) {
            _exit(4); // the case needs a file this process cannot open
        }
        _exit(XIniFile(path.string()).SetString("", "video", "fullscreen", "0") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Permissions are restored and the file read before any ASSERT can return early, so the parent
    // can read it and remove_all can clear the folder.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const std::string after = testfiles::Read(path);
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write reported success; 3, 4: no unprivileged "
                                         "process to run the case in";
    EXPECT_EQ(after, before);
}

TEST_F(IniSafety, WriteFailureReported)
{
    // A file in a folder that does not exist cannot be created, and an empty path fails as well.
    XIniFile ini((folder / "missing-folder" / "a.cfg").string());
    EXPECT_FALSE(ini.SetString("", "s", "k", "1"));
    EXPECT_FALSE(XIniFile("").SetString("", "s", "k", "1"));
}

TEST_F(IniSafety, ChangeGoesThroughTemporaryFile)
{
    // The old file is replaced, not rewritten: a hard link to it keeps the old bytes.
    const fs::path path = folder / "a.cfg";
    testfiles::Write(path, "[s]\r\nk=1\r\n");
    // Both names now point at the same file, so a change written in place would show up in old.cfg
    // too.
    fs::create_hard_link(path, folder / "old.cfg");
    ASSERT_TRUE(XIniFile(path.string()).SetString("", "s", "k", "2"));
    EXPECT_EQ(testfiles::Read(path), "[s]\r\nk=2\r\n");
    EXPECT_EQ(testfiles::Read(folder / "old.cfg"), "[s]\r\nk=1\r\n");
}

} // namespace
