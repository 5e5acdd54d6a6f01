// Save games apart from the session: file names made from player names (unsafe characters,
// collisions between one- and two-player saves, exact case), and the document written,
// replaced and read back, with the saves a session cannot use refused.
#include "SaveGameFile.h"
#include "SaveGameName.h"
#include "XPaths.h"

#include "game_files_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// One row of the file name table: each player's name with whether that player takes part, and the
// exact file name expected, where an empty string means no name can be made. The label names the
// test instance.
struct NameCase {
    const char* label;
    std::string player1;
    bool present1;
    std::string player2;
    bool present2;
    std::string file;
};

// Found by argument-dependent lookup, gtest uses this to print a parameter in failure output; only
// the label is printed, so names holding control bytes or 200 characters don't fill the log.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.label;
}

class SaveNames : public testing::TestWithParam<NameCase> {};

// Beyond the exact match, every row, including those expecting an empty name, is checked for what
// a name in the player folder must keep: no separators, no '..', no glob characters and no control
// bytes.
TEST_P(SaveNames, GiveSafeFileNames)
{
    const NameCase& c = GetParam();
    const std::string file = SaveGameFileName(c.player1, c.present1, c.player2, c.present2);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_EQ(file.find('\\'), std::string::npos);
    EXPECT_EQ(file.find(".."), std::string::npos);
    EXPECT_EQ(file.find_first_of("*?[]"), std::string::npos);
    for (const char ch : file) {
        // The cast to unsigned char matters: where char is signed, a byte such as 0xE9 reads as
        // negative and would fail this check although it is no control character.
        EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "no control characters";
        EXPECT_NE(ch, '\x7f');
    }
}

// Escapes are '%' plus two uppercase hex digits. Per the rows, a dot is escaped when it would
// begin or end a name or follow a literal dot, so 'a..b' becomes 'a.%2Eb' and '../' becomes
// '%2E.%2F'. A lone player's underscore is escaped, so 'Ann_Bo' alone gives 'Ann%5FBo.sav', never
// the two-player 'Ann_Bo.sav'. The length rows bound the result: 251 + 4 = 255 characters fits,
// while 200 + 1 + 60 + 4 = 265 gives no name.
const NameCase kNames[] = {
    {"OnePlayer", "Ann", true, "Bo", false, "Ann.sav"},
    {"TwoPlayers", "Ann", true, "Bo", true, "Ann_Bo.sav"},
    {"OnlyPlayerTwo", "Ann", false, "Bo", true, "Bo.sav"},
    {"NoPlayer", "Ann", false, "Bo", false, ""},
    {"EmptyNameOfAPresentPlayer", "", true, "Bo", true, ""},
    {"CaseKept", "aNN", true, "", false, "aNN.sav"},
    {"SpacesAndMarksKept", "Dr. Who-2 (x)", true, "", false, "Dr. Who-2 (x).sav"},
    {"UnderscoreOfOnePlayerEscaped", "Ann_Bo", true, "", false, "Ann%5FBo.sav"},
    {"UnderscoreInsideTwoPlayers", "A_B", true, "C", true, "A%5FB_C.sav"},
    {"PercentEscaped", "100%", true, "", false, "100%25.sav"},
    {"Slash", "../../etc/passwd", true, "", false, "%2E.%2F.%2E%2Fetc%2Fpasswd.sav"},
    {"Backslash", "a\\b", true, "", false, "a%5Cb.sav"},
    {"DotDotInside", "a..b", true, "", false, "a.%2Eb.sav"},
    {"DotFirstOrLast", ".a.", true, "", false, "%2Ea%2E.sav"},
    {"DotAlone", ".", true, ".", true, "%2E_%2E.sav"},
    {"Wildcards", "*?[x]", true, "", false, "%2A%3F%5Bx%5D.sav"},
    {"ControlCharacters", std::string("a\tb\nc\x7f", 6), true, "", false, "a%09b%0Ac%7F.sav"},
    {"Latin1Byte", "Jos\xe9", true, "", false, "Jos%E9.sav"},
    {"TooLongForAFileName", std::string(200, 'a'), true, std::string(60, 'b'), true, ""},
    {"LongestThatFits", std::string(251, 'a'), true, "", false, std::string(251, 'a') + ".sav"},
};

// The generator turns each label into the instance name, so labels must stay letters, digits or
// underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(Table, SaveNames, testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.label); });

// Each of the 13 names alone and each ordered pair, the same name twice included, goes through
// SaveGameFileName: 13 + 13 × 13 = 182 calls. The set keeps only distinct results, so its size
// reaches 182 only if no two player sets share a file, and (A, B) must differ from (B, A).
TEST(SaveNames, DifferentPlayerSetsNeverShareAFile)
{
    // Names chosen to collide under a plain "name1_name2" join or a lossy clean-up.
    const std::string names[] = {"A", "B",  "A_B", "B_A",  "A_", "_B", "A%5FB",
                                 "a", "A.", "A/B", "A\\B", "A*", "A?"};
    std::set<std::string> files;
    int made = 0;
    for (const std::string& first : names) {
        files.insert(SaveGameFileName(first, true, "", false));
        ++made;
        for (const std::string& second : names) {
            files.insert(SaveGameFileName(first, true, second, true));
            ++made;
        }
    }
    EXPECT_EQ(files.size(), static_cast<std::size_t>(made));
    // One refused input would still pass the size check, so an empty result is ruled out
    // separately.
    EXPECT_EQ(files.count(""), 0u);
}

TEST(SaveNames, ExistsMatchesExactCase)
{
    // A file of the two-player name and a folder named like a save are set up; only the file may
    // count.
    ASSERT_TRUE(WriteFileReplacing(PlayerDataFolder() / "Ann_Bo.sav", "<savegame />"));
    fs::create_directories(PlayerDataFolder() / "Dir.sav");
    EXPECT_TRUE(SaveGameExists(SaveGameFileName("Ann", true, "Bo", true)));
    // Differs from the stored file only in case and must be reported absent wherever the test
    // runs, so exact case decides.
    EXPECT_FALSE(SaveGameExists(SaveGameFileName("ann", true, "Bo", true)));
    EXPECT_FALSE(SaveGameExists(SaveGameFileName("Ann", true, "", false)));
    // 'A*' becomes '%2A.sav', a name no file here has.
    EXPECT_FALSE(SaveGameExists(SaveGameFileName("A*", true, "", false)))
        << "a wildcard in a name matches no other save";
    EXPECT_FALSE(SaveGameExists("Dir.sav")) << "folders are no saves";
    EXPECT_FALSE(SaveGameExists(""));
}

TEST(SaveGameFile, WrittenAndReadBack)
{
    // The campaign holds all four XML-special characters, so the written text must carry their
    // entities and the loaded value must come back unescaped.
    SaveGameFile save(4, 1, "camp & \"main\" <1>.xml");
    save.AddPlayer(0)->AddChild("name", "Ann & <Bo>");
    save.AddPlayer(1)->AddChild("name", "Cy");
    const std::string file = SaveGameFileName("Ann & <Bo>", true, "Cy", true);
    ASSERT_TRUE(save.Save(file));

    const std::string text = testfiles::Read(PlayerDataFolder() / file);
    EXPECT_NE(text.find("<campaign>camp &amp; &quot;main&quot; &lt;1&gt;.xml</campaign>"),
              std::string::npos)
        << text;
    // Slots are written as the attribute value, counting from 0.
    EXPECT_NE(text.find("<player slot=\"1\">"), std::string::npos) << text;

    SaveGameFile loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetDifficulty(), 4);
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_EQ(loaded.GetCampaign(), "camp & \"main\" <1>.xml");
    ASSERT_NE(loaded.GetPlayer(0), nullptr);
    ASSERT_NE(loaded.GetPlayer(1), nullptr);
    EXPECT_EQ(loaded.GetPlayer(0)->GetChild("name")->text, "Ann & <Bo>");
    EXPECT_EQ(loaded.GetPlayer(1)->GetChild("name")->text, "Cy");
}

TEST(SaveGameFile, SaveReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string file = "Ann.sav";
    // The old content runs past 4000 bytes, far longer than the new save, so a write that kept the
    // old length would leave trailing bytes and the Load below would fail.
    ASSERT_TRUE(testfiles::Write(PlayerDataFolder() / file,
                                 "old save, longer than the new one" + std::string(4000, ' ')));
    SaveGameFile save(2, 0, "campaign.xml");
    save.AddPlayer(0);
    ASSERT_TRUE(save.Save(file));
    SaveGameFile loaded;
    EXPECT_TRUE(loaded.Load(file));
    std::set<std::string> entries;
    // Only the save may remain in the folder afterwards; a 'Logs' entry is dropped before
    // comparing, so any other file left behind by the replace fails the test.
    for (const auto& entry : fs::directory_iterator(PlayerDataFolder())) {
        entries.insert(entry.path().filename().string());
    }
    entries.erase("Logs");
    EXPECT_EQ(entries, std::set<std::string>{file});
}

TEST(SaveGameFile, WriteIntoAFolderInTheWayFailsAndSaysSo)
{
    const gamefiles::LogCapture log;
    // A non-empty folder named Ann.sav blocks the write; it must survive the failed save, and the
    // log must name the file.
    fs::create_directories(PlayerDataFolder() / "Ann.sav" / "inside");
    SaveGameFile save(2, 0, "campaign.xml");
    save.AddPlayer(0);
    EXPECT_FALSE(save.Save("Ann.sav"));
    EXPECT_TRUE(fs::is_directory(PlayerDataFolder() / "Ann.sav" / "inside"));
    EXPECT_TRUE(log.Has("Save game 'Ann.sav' could not be written")) << log.Text();
    // A name with a path part, or no name at all, is refused too.
    EXPECT_FALSE(save.Save("../Ann.sav"));
    EXPECT_FALSE(save.Save(""));
}

TEST(SaveGameFile, MissingModeReadsAsZeroAndTheFirstPlayerOfASlotCounts)
{
    // No <mode> element, and two players of slot 1 in document order.
    ASSERT_TRUE(testfiles::Write(PlayerDataFolder() / "A.sav",
                                 "<savegame><difficulty>6</difficulty><campaign>c</campaign>"
                                 "<players><player slot=\"1\"><n>first</n></player>"
                                 "<player slot=\"1\"><n>second</n></player></players>"
                                 "</savegame>"));
    SaveGameFile loaded;
    ASSERT_TRUE(loaded.Load("A.sav"));
    EXPECT_EQ(loaded.GetMode(), 0);
    EXPECT_EQ(loaded.GetDifficulty(), 6);
    // No slot 0 here, yet the load succeeds: a player of slot 0 or 1 is enough, per the refusal
    // table below.
    EXPECT_EQ(loaded.GetPlayer(0), nullptr);
    ASSERT_NE(loaded.GetPlayer(1), nullptr);
    EXPECT_EQ(loaded.GetPlayer(1)->GetChild("n")->text, "first");
}

// A document to write as A.sav and a piece of text the refusal must put in the log.
struct CorruptCase {
    const char* label;
    const char* document;
    const char* logged;
};

class CorruptSave : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptSave, IsRefusedWithALogLine)
{
    const gamefiles::LogCapture log;
    ASSERT_TRUE(testfiles::Write(PlayerDataFolder() / "A.sav", GetParam().document));
    SaveGameFile loaded;
    // A refused load must leave no player behind.
    EXPECT_FALSE(loaded.Load("A.sav"));
    EXPECT_EQ(loaded.GetPlayer(0), nullptr);
    EXPECT_TRUE(log.Has(GetParam().logged)) << log.Text();
}

// Both arguments join by literal concatenation, so only string literals fit; the macros are
// undefined after the table so they stay local to it.
#define SAVE_WITH(difficulty, rest)                                                                \
    "<savegame><difficulty>" difficulty "</difficulty><mode>0</mode>" rest "</savegame>"
#define PLAYERS "<campaign>c</campaign><players><player slot=\"0\" /></players>"

// Per the logged texts, a difficulty other than 1, 2, 4 or 6 is refused, text included; a missing
// difficulty, campaign or players list is refused with a generic line; players of other slots
// count as none; broken or empty XML fails the parse.
const CorruptCase kCorrupt[] = {
    {"DifficultyZero", SAVE_WITH("0", PLAYERS), "difficulty \"0\" is not 1, 2, 4 or 6"},
    {"DifficultyThree", SAVE_WITH("3", PLAYERS), "difficulty \"3\""},
    {"DifficultyFive", SAVE_WITH("5", PLAYERS), "difficulty \"5\""},
    {"DifficultyText", SAVE_WITH("hard", PLAYERS), "difficulty \"hard\""},
    {"NoDifficulty", "<savegame>" PLAYERS "</savegame>", "refused: "},
    {"NoCampaign", SAVE_WITH("2", "<players><player slot=\"0\" /></players>"), "refused: "},
    {"NoPlayers", SAVE_WITH("2", "<campaign>c</campaign>"), "refused: "},
    {"NoPlayerOfASlot",
     SAVE_WITH("2", "<campaign>c</campaign><players><player slot=\"2\" /></players>"),
     "holds no player of slot 0 or 1"},
    {"Unterminated", "<savegame><difficulty>2</difficulty>", "could not be read or parsed"},
    {"Empty", "", "could not be read or parsed"},
};

#undef SAVE_WITH
#undef PLAYERS

INSTANTIATE_TEST_SUITE_P(Table, CorruptSave, testing::ValuesIn(kCorrupt),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SaveGameFile, OnlyBareFileNamesAreRead)
{
    const gamefiles::LogCapture log;
    // A valid save placed beside the player data folder, so only the name check can stop the load.
    ASSERT_TRUE(testfiles::Write(PlayerDataFolder().parent_path() / "Outside.sav",
                                 "<savegame><difficulty>2</difficulty><campaign>c</campaign>"
                                 "<players><player slot=\"0\" /></players></savegame>"));
    SaveGameFile loaded;
    EXPECT_FALSE(loaded.Load("../Outside.sav"));
    EXPECT_FALSE(loaded.Load(".."));
    EXPECT_FALSE(loaded.Load(""));
    // Every refused name shares this one log line; the test checks only that it appeared.
    EXPECT_TRUE(log.Has("refused: not a file name of the player data folder")) << log.Text();
}

} // namespace
