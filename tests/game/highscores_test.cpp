// High-score tables: the insert rule as a table of cases, the defaults of a fresh install, and
// "scores.xml" written, read back and kept safe when it is damaged.
#include "HighScores.h"
#include "XLogManager.h"
#include "XPaths.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// googletest prints a ScoreRecord in failure messages as score:id:name:zone through this overload.
void PrintTo(const ScoreRecord& r, std::ostream* out)
{
    *out << r.score << ":" << r.scoreId << ":" << r.name << ":" << r.zone;
}

namespace {

// "score:id" of each entry, in table order.
std::string Describe(const std::vector<ScoreRecord>& table)
{
    std::string out;
    for (const ScoreRecord& r : table) {
        // The separator goes only between entries, so an empty table gives an empty string.
        out.append(out.empty() ? "" : " ").append(std::to_string(r.score));
        out.append(":").append(std::to_string(r.scoreId));
    }
    return out;
}

// before is the table the setup must produce, recorded is the single Record call under test, and
// after is the table expected once it has run.
struct RecordCase {
    const char* label;
    std::vector<ScoreRecord> before;
    ScoreRecord recorded;
    std::vector<ScoreRecord> after;
};

// Only the label is printed, so failures name the case instead of dumping its tables.
void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.label;
}

class HighScoresRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(HighScoresRecord, KeepsTableOrdered)
{
    HighScores scores;
    scores.Clear();
    // Recorded lowest first, since an equal score goes in front.
    for (auto r = GetParam().before.rbegin(); r != GetParam().before.rend(); ++r) {
        scores.Record(ScoreTable::TwoPlayer, r->scoreId, r->score, r->name, r->zone);
    }
    // Confirms the setup built the table as listed before the recorded entry is added.
    ASSERT_EQ(scores.GetTable(ScoreTable::TwoPlayer), GetParam().before);
    const ScoreRecord& r = GetParam().recorded;
    EXPECT_TRUE(scores.Record(ScoreTable::TwoPlayer, r.scoreId, r.score, r.name, r.zone));
    EXPECT_EQ(scores.GetTable(ScoreTable::TwoPlayer), GetParam().after)
        << Describe(scores.GetTable(ScoreTable::TwoPlayer));
    // Recording into the two-player table leaves the one-player table empty after Clear.
    EXPECT_TRUE(scores.GetTable(ScoreTable::OnePlayer).empty());
}

// Worked cases: a new 200 with id 9 goes before the existing 200 of id 2; id 2 rescored 250 keeps
// the name B but takes zone2; a lower 100 for id 1 adds a second entry instead of lowering its
// 300.
const RecordCase kRecordCases[] = {
    {"IntoEmptyTable", {}, {50, 1, "A", "z1"}, {{50, 1, "A", "z1"}}},
    {"TieGoesInFront",
     {{300, 1, "A", ""}, {200, 2, "B", ""}, {100, 3, "C", ""}},
     {200, 9, "N", ""},
     {{300, 1, "A", ""}, {200, 9, "N", ""}, {200, 2, "B", ""}, {100, 3, "C", ""}}},
    {"LowestGoesLast",
     {{300, 1, "A", ""}, {200, 2, "B", ""}},
     {5, 9, "N", ""},
     {{300, 1, "A", ""}, {200, 2, "B", ""}, {5, 9, "N", ""}}},
    {"SameIdInPlaceUpdatesScoreAndZoneKeepsName",
     {{300, 1, "A", ""}, {200, 2, "B", "zone1"}, {100, 3, "C", ""}},
     {250, 2, "Renamed", "zone2"},
     {{300, 1, "A", ""}, {250, 2, "B", "zone2"}, {100, 3, "C", ""}}},
    {"SameIdEqualScoreStaysInPlace",
     {{300, 1, "A", ""}, {200, 2, "B", ""}},
     {200, 2, "B", "z"},
     {{300, 1, "A", ""}, {200, 2, "B", "z"}}},
    {"OvertakingMovesEntryUp",
     {{300, 1, "A", ""}, {200, 2, "B", ""}, {100, 3, "C", "old"}},
     {350, 3, "C", "new"},
     {{350, 3, "C", "new"}, {300, 1, "A", ""}, {200, 2, "B", ""}}},
    {"OvertakingOneOfEqualScores",
     {{300, 1, "A", ""}, {200, 2, "B", ""}, {200, 3, "C", ""}},
     {250, 3, "C", ""},
     {{300, 1, "A", ""}, {250, 3, "C", ""}, {200, 2, "B", ""}}},
    {"LowerScoreOfSameIdAddsSecondEntry",
     {{300, 1, "A", ""}, {200, 2, "B", ""}},
     {100, 1, "A", ""},
     {{300, 1, "A", ""}, {200, 2, "B", ""}, {100, 1, "A", ""}}},
};

// Each test instance is named after the label of its case.
INSTANTIATE_TEST_SUITE_P(Cases, HighScoresRecord, testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HighScores, FreshInstallHasDefaultTables)
{
    const HighScores scores;
    EXPECT_EQ(scores.GetNextId(), 20u);
    const auto& one = scores.GetTable(ScoreTable::OnePlayer);
    const auto& two = scores.GetTable(ScoreTable::TwoPlayer);
    ASSERT_EQ(one.size(), 10u);
    ASSERT_EQ(two.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        // The defaults run from 200000 down to 110000 in steps of 10000, with ids 0 to 9 and 10 to
        // 19, so the next id is 20; the two-player names are the one-player names in reverse.
        EXPECT_EQ(one[i].score, 200000 - static_cast<int>(i) * 10000);
        EXPECT_EQ(two[i].score, one[i].score);
        EXPECT_EQ(one[i].scoreId, i);
        EXPECT_EQ(two[i].scoreId, 10 + i);
        EXPECT_EQ(two[i].name, one[9 - i].name);
        EXPECT_EQ(one[i].zone, "");
    }
    EXPECT_FALSE(fs::exists(PlayerDataFolder() / "scores.xml")) << "loading writes nothing";
}

TEST(HighScores, TakeNextIdCounts)
{
    HighScores scores;
    // TakeNextId hands out the current value and then raises it by one.
    EXPECT_EQ(scores.TakeNextId(), 20u);
    EXPECT_EQ(scores.TakeNextId(), 21u);
    EXPECT_EQ(scores.GetNextId(), 22u);
}

TEST(HighScores, SaveAndLoadRoundTrip)
{
    HighScores scores;
    scores.Record(ScoreTable::OnePlayer, 255, 500000, "Ann & \"Bo\" <3>", "zone 4");
    scores.TakeNextId();
    ASSERT_TRUE(scores.Save("scores.xml"));
    const std::string file = testfiles::Read(PlayerDataFolder() / "scores.xml");
    // Ids are written in hex: next id 20 taken once gives 21, written as "15", and id 255 is
    // written as "ff".
    EXPECT_NE(file.find("<scores nextid=\"15\">"), std::string::npos) << file;
    // The ampersand, quotes and angle brackets in the name must come out as XML entities.
    EXPECT_NE(file.find("<score id=\"ff\" name=\"Ann &amp; &quot;Bo&quot; &lt;3&gt;\" "
                        "zone=\"zone 4\">500000</score>"),
              std::string::npos)
        << file;

    const HighScores loaded;
    // On load the next id is raised to one past the highest stored id, 255.
    EXPECT_EQ(loaded.GetNextId(), 0x100u) << "raised past the stored id 255";
    EXPECT_EQ(loaded.GetTable(ScoreTable::OnePlayer), scores.GetTable(ScoreTable::OnePlayer));
    EXPECT_EQ(loaded.GetTable(ScoreTable::TwoPlayer), scores.GetTable(ScoreTable::TwoPlayer));
    EXPECT_EQ(loaded.GetTable(ScoreTable::OnePlayer)[0].scoreId, 255u);
}

TEST(HighScores, OnlyFirstHundredEntriesAreSaved)
{
    HighScores scores;
    scores.Clear();
    // Scores 1000 to 1149 take ids 20 to 169, leaving 170 as the next id.
    for (int i = 0; i < 150; ++i) {
        scores.Record(ScoreTable::OnePlayer, scores.TakeNextId(), 1000 + i, "p", "");
    }
    ASSERT_EQ(scores.GetTable(ScoreTable::OnePlayer).size(), 150u);
    ASSERT_TRUE(scores.Save("scores.xml"));
    const HighScores loaded;
    const auto& table = loaded.GetTable(ScoreTable::OnePlayer);
    // Only the best 100, 1149 down to 1050, come back from the file.
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(table.front().score, 1149);
    EXPECT_EQ(table.back().score, 1050);
    EXPECT_TRUE(loaded.GetTable(ScoreTable::TwoPlayer).empty());
    EXPECT_EQ(loaded.GetNextId(), 170u);
}

TEST(HighScores, LoadKeepsTheFileOrderAndRaisesNextId)
{
    testfiles::Write(PlayerDataFolder() / "scores.xml",
                     "<scores nextid=\"3\">"
                     "<1p><score id=\"1\" name=\"low\" zone=\"\">10</score>"
                     "<score id=\"1a\" name=\"high\" zone=\"\">90</score>"
                     "<score id=\"2\" name=\"tie\" zone=\"\">10</score></1p>"
                     "<2p/></scores>");
    const HighScores scores;
    // Entries keep the file's order, not sorted by score; id "1a" is hex 26, so the stored next id
    // of 3 rises to 27.
    EXPECT_EQ(Describe(scores.GetTable(ScoreTable::OnePlayer)), "10:1 90:26 10:2");
    EXPECT_EQ(scores.GetNextId(), 27u);
}

class DamagedScores : public testing::Test {
protected:
    // Each test gets a new log, so LogText holds only that test's lines.
    void SetUp() override
    {
        XLogManager::Shutdown();
        XLogManager::Instance();
    }
    void TearDown() override { XLogManager::Shutdown(); }

    std::string LogText() const
    {
        return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    }

    const fs::path file = PlayerDataFolder() / "scores.xml";
    const fs::path aside = PlayerDataFolder() / "scores.xml.bad";
};

TEST_F(DamagedScores, MissingFileIsReportedByTheFileLayerAndGivesDefaults)
{
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    const HighScores scores;
    EXPECT_EQ(scores.GetTable(ScoreTable::OnePlayer).size(), 10u);
    EXPECT_EQ(scores.GetNextId(), 20u);
    const std::string expected =
        "XFile::Open - Error opening file " + file.string() + " with flags \"rb\" - 0x2\r\n";
    EXPECT_NE(LogText().find(expected), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("HighScores"), std::string::npos) << "no line of its own";
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(DamagedScores, UnparsableFileIsKeptAside)
{
    // The text lacks the closing scores tag, so loading fails, defaults are used and the file is
    // moved to scores.xml.bad.
    const std::string damaged = "<scores nextid=\"40\"><1p><score id=\"30\" name=\"Mine\" "
                                "zone=\"\">999999</score></1p><2p></2p>";
    testfiles::Write(file, damaged);
    HighScores scores;
    EXPECT_EQ(scores.GetTable(ScoreTable::OnePlayer).size(), 10u) << "defaults";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(testfiles::Read(aside), damaged);

    ASSERT_TRUE(scores.Save("scores.xml"));
    EXPECT_EQ(testfiles::Read(aside), damaged) << "the next save leaves the damaged file alone";
    EXPECT_NE(LogText().find("scores.xml.bad"), std::string::npos);
}

TEST_F(DamagedScores, EachDamagedFileIsKeptUnderANameOfItsOwn)
{
    const std::vector<std::string> damaged = {"<scores nextid=\"1\"><1p>first",
                                              "<scores nextid=\"2\"><1p>second",
                                              "<scores nextid=\"3\"><1p>third"};
    // Each load of a damaged file moves it aside; three loads give .bad, .bad1 and .bad2, and the
    // log names the last one.
    for (const std::string& text : damaged) {
        testfiles::Write(file, text);
        HighScores scores;
        ASSERT_TRUE(scores.Save("scores.xml"));
    }
    EXPECT_EQ(testfiles::Read(aside), damaged[0]);
    EXPECT_EQ(testfiles::Read(PlayerDataFolder() / "scores.xml.bad1"), damaged[1]);
    EXPECT_EQ(testfiles::Read(PlayerDataFolder() / "scores.xml.bad2"), damaged[2]);
    EXPECT_NE(LogText().find("kept the unreadable file as " +
                             (PlayerDataFolder() / "scores.xml.bad2").string()),
              std::string::npos)
        << LogText();
}

TEST_F(DamagedScores, MissingAttributeKeepsEntriesReadAndFileAside)
{
    // The second entry lacks zone, so reading stops there: the first entry is kept and the rest is
    // dropped.
    const std::string damaged = "<scores nextid=\"40\"><1p>"
                                "<score id=\"30\" name=\"Mine\" zone=\"\">999999</score>"
                                "<score id=\"31\" name=\"NoZone\">5</score>"
                                "</1p><2p/></scores>";
    testfiles::Write(file, damaged);
    const HighScores scores;
    const auto& one = scores.GetTable(ScoreTable::OnePlayer);
    ASSERT_EQ(one.size(), 11u);
    EXPECT_EQ(one[0].name, "Mine");
    // Ten one-player and ten two-player defaults take ids 0x40 to 0x53, so the next id ends at
    // 0x54.
    EXPECT_EQ(one[1].scoreId, 0x40u) << "defaults take ids from the next id on";
    EXPECT_EQ(scores.GetNextId(), 0x54u);
    EXPECT_EQ(testfiles::Read(aside), damaged);
    EXPECT_NE(LogText().find("Improperly formatted scores file: The attribute 'zone' does not "
                             "exist\r\n"),
              std::string::npos)
        << LogText();
}

TEST_F(DamagedScores, SaveWithoutDataFolderFails)
{
    // XDG_DATA_HOME is pointed at a regular file, so no data folder can be made there and Save
    // must return false.
    const fs::path blocker = PlayerDataFolder().parent_path() / "not-a-folder";
    testfiles::Write(blocker, "x");
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    const HighScores scores;
    EXPECT_FALSE(scores.Save("scores.xml"));
}

} // namespace
