// Level references and the level file: the split of "N:file", every value of a full fixture
// read into the record, the defaults of a minimal one, and a table of malformed files that are
// refused with a log line naming what is wrong.
#include "XXMLNode.h"
#include "level/LevelFile.h"
#include "level/LevelRef.h"

#include "game_files_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the split table: the reference text, the start id SplitLevelRef returns and the file
// part it writes back.
struct SplitCase {
    const char* reference;
    int startId;
    const char* file;
};

class SplitLevelRefCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLevelRefCases, GivesStartIdAndFile)
{
    // The output starts with other text, so each row also shows that the old content is
    // overwritten rather than appended to.
    std::string file = "stale";
    EXPECT_EQ(SplitLevelRef(file, GetParam().reference), GetParam().startId);
    EXPECT_EQ(file, GetParam().file);
}

// The number is read from the text before the first colon. Leading blanks are skipped and "-1"
// stays negative. "x" reads as 0 and "3x" as 3, yet the prefix is still dropped. A later colon
// stays in the file part. Text with no colon is all file, with start id 0.
INSTANTIATE_TEST_SUITE_P(Table, SplitLevelRefCases,
                         testing::Values(SplitCase{"2:maps\\z1_3.lvl", 2, "maps\\z1_3.lvl"},
                                         SplitCase{"maps\\z1_3.lvl", 0, "maps\\z1_3.lvl"},
                                         SplitCase{"0:", 0, ""}, SplitCase{"", 0, ""},
                                         SplitCase{"7:maps\\a.lvl", 7, "maps\\a.lvl"},
                                         SplitCase{"x:maps\\a.lvl", 0, "maps\\a.lvl"},
                                         SplitCase{"  12:maps\\a.lvl", 12, "maps\\a.lvl"},
                                         SplitCase{"-1:maps\\a.lvl", -1, "maps\\a.lvl"},
                                         SplitCase{"3x:maps\\a:b.lvl", 3, "maps\\a:b.lvl"},
                                         SplitCase{"7maps\\a.lvl", 0, "7maps\\a.lvl"}));

// Every element the reader knows, with repeated ids and keys to show which one wins.
const char* const kFullLevel = R"(<?xml version="1.0" ?>
<level friendlyname="Test Deck" music="song.ogg" messagefont="fnt_x" ignorepudifficulty="1">
	<completionkey>key_test.xml</completionkey>
	<borderobject>wall.xml</borderobject>
	<index>
		<object id="1" file="wall.xml" />
		<object id="2" file="crate.xml" />
		<object id="2" file="chest.xml" />
		<object id="255" file="exit.xml" />
	</index>
	<map width="10" height="8" tilesize="32" regionsize="4" layers="2">maps\test.map</map>
	<exits>
		<exit pos="9,7">maps\next.lvl</exit>
		<exit pos="1,1" startid="2">maps\other.lvl</exit>
		<exit pos="9,7">maps\ignored.lvl</exit>
		<exit pos="3, 4">maps\blank.lvl</exit>
	</exits>
	<infoitems>
		<string pos="2,2">10</string>
		<string pos="2,2">11</string>
	</infoitems>
	<dropindex>
		<drop pos="5, 6">health.xml</drop>
		<drop pos="5,6">ignored.xml</drop>
	</dropindex>
	<timelimit>100</timelimit>
	<startpos>
		<pos p1="1,2" p2="3,4" />
		<pos p1="0,0" p2="9,7" />
	</startpos>
</level>
)";

// Parses the document text and reads it as the level named by reference, whose "N:" prefix gives
// the start id and whose rest gives the file.
bool Read(const std::string& document, const std::string& reference, LevelFile& out)
{
    const XXMLNode root(document);
    return ReadLevelDocument(root, reference, out);
}

// Replaces only the first match; a missing pattern fails the calling test and returns the text
// unchanged, so a mistyped pattern cannot pass unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(LevelFile, FullFixtureReadsEveryValue)
{
    const gamefiles::LogCapture log;
    LevelFile level;
    ASSERT_TRUE(Read(kFullLevel, "1:maps\\test.lvl", level)) << log.Text();
    EXPECT_EQ(level.file, "maps\\test.lvl");
    EXPECT_EQ(level.startId, 1);
    // Start id 1 selects the second of the fixture's two start positions.
    EXPECT_EQ(level.StartIndex(), 1);
    EXPECT_EQ(level.friendlyName, "Test Deck");
    EXPECT_EQ(level.music, "song.ogg");
    EXPECT_EQ(level.messageFont, "fnt_x");
    EXPECT_FALSE(level.hub);
    EXPECT_TRUE(level.ignorePowerUpDifficulty);
    EXPECT_EQ(level.completionKey, "key_test.xml");
    EXPECT_TRUE(level.borderWanted);
    EXPECT_EQ(level.borderObject, "wall.xml");

    // The object table is indexed by id 0..255; an id the index never names holds no file.
    EXPECT_EQ(level.objectTable[0], "");
    EXPECT_EQ(level.objectTable[1], "wall.xml");
    EXPECT_EQ(level.objectTable[2], "chest.xml") << "a later id replaces the earlier file";
    EXPECT_EQ(level.objectTable[3], "");
    EXPECT_EQ(level.objectTable[255], "exit.xml");

    EXPECT_EQ(level.mapFile, "maps\\test.map");
    EXPECT_EQ(level.width, 10);
    EXPECT_EQ(level.height, 8);
    // The grid is two cells wider and higher than the map: 10 x 8 gives 12 x 10.
    EXPECT_EQ(level.GridWidth(), 12);
    EXPECT_EQ(level.GridHeight(), 10);
    EXPECT_EQ(level.tileSize, 32);
    EXPECT_EQ(level.regionSize, 4);
    EXPECT_EQ(level.layers, 2);
    EXPECT_EQ(level.floor, "");
    EXPECT_EQ(level.MapFileLength(), 3u * 10 * 8) << "two object layers and the floor layer";

    // Exit values are stored as references: the exit's startid, 0 when absent, is put before the
    // file as "N:".
    const LevelKeyedList exits = {
        {"9,7", "0:maps\\next.lvl"}, {"1,1", "2:maps\\other.lvl"}, {"3, 4", "0:maps\\blank.lvl"}};
    EXPECT_EQ(level.exits, exits) << "first of a key wins; a blank stays in the key text";
    EXPECT_EQ(level.infoItems, (LevelKeyedList{{"2,2", "10"}}));
    EXPECT_EQ(level.drops, (LevelKeyedList{{"5,6", "health.xml"}}))
        << "a drop position is read as a point, so the blank goes";
    EXPECT_TRUE(level.hasTimeLimit);
    EXPECT_EQ(level.timeLimit, 100);
    // Start positions keep their document order, one per pos element, each holding its p1 and p2
    // cells.
    const std::vector<LevelStartPosition> starts = {{{1, 2}, {3, 4}}, {{0, 0}, {9, 7}}};
    EXPECT_EQ(level.startPositions, starts);
    // No refusal may be logged, even though the fixture repeats ids and keys.
    EXPECT_EQ(log.Text().find("refused"), std::string::npos) << log.Text();
}

const char* const kMinimalLevel = R"(<level>
	<index><object id="1" file="wall.xml" /></index>
	<map width="4" height="2" tilesize="16" floor="floor.tga">maps\min.map</map>
	<exits><exit pos="0,0">maps\back.lvl</exit></exits>
	<dropindex />
	<startpos><player x="1" y="0" /><player x="3" y="1" /></startpos>
</level>)";

// The optional parts are left out here: no name, music, completion key, border, regionsize, layers
// or time limit, and an empty dropindex, while the map names a floor picture.
TEST(LevelFile, MinimalFixtureTakesTheDefaults)
{
    LevelFile level;
    ASSERT_TRUE(Read(kMinimalLevel, "maps\\min.lvl", level));
    EXPECT_EQ(level.friendlyName, "maps\\min.lvl") << "the file stands in for the name";
    EXPECT_EQ(level.music, "");
    EXPECT_EQ(level.completionKey, "");
    EXPECT_FALSE(level.borderWanted);
    // Without regionsize the size is 4; without layers there is one layer.
    EXPECT_EQ(level.regionSize, 4);
    EXPECT_EQ(level.layers, 1);
    EXPECT_EQ(level.floor, "floor.tga");
    EXPECT_EQ(level.MapFileLength(), 4u * 2) << "a floor picture needs no floor layer";
    EXPECT_FALSE(level.hasTimeLimit);
    EXPECT_TRUE(level.infoItems.empty());
    EXPECT_TRUE(level.drops.empty());
    const std::vector<LevelStartPosition> starts = {{{1, 0}, {3, 1}}};
    EXPECT_EQ(level.startPositions, starts) << "two player children make one start position";
}

TEST(LevelFile, HubNeedsNoExitsAndIgnoresThem)
{
    // The hub attribute is given with no value and still marks the level as a hub.
    const std::string hub = Replaced(kMinimalLevel, "<level>", "<level hub=\"\">");
    LevelFile level;
    ASSERT_TRUE(Read(hub, "", level));
    EXPECT_TRUE(level.hub);
    EXPECT_EQ(level.file, kHubLevelFile) << "an empty file part names the hub";
    EXPECT_TRUE(level.exits.empty()) << "a hub's exits come from the hub's exit table";

    const std::string withoutExits =
        Replaced(hub, "<exits><exit pos=\"0,0\">maps\\back.lvl</exit></exits>", "");
    // Read into the same LevelFile again, the hub without an exits element is still accepted,
    // where a level that is not a hub is refused (NoExitsOutsideAHub).
    EXPECT_TRUE(Read(withoutExits, "", level));
}

TEST(LevelFile, StartIdBeyondThePositionsSelectsTheFirst)
{
    struct Case {
        const char* reference;
        int index;
    };
    // The full fixture has two start positions, so start ids 0 and 1 select themselves, while 2
    // and 5 fall back to index 0; std::stoi reads the id from the text before the colon.
    for (const Case c : {Case{"0:maps\\t.lvl", 0}, Case{"1:maps\\t.lvl", 1},
                         Case{"2:maps\\t.lvl", 0}, Case{"5:maps\\t.lvl", 0}}) {
        LevelFile level;
        ASSERT_TRUE(Read(kFullLevel, c.reference, level));
        EXPECT_EQ(level.startId, std::stoi(c.reference)) << c.reference;
        EXPECT_EQ(level.StartIndex(), c.index) << c.reference;
    }
}

TEST(LevelFile, ObjectIdZeroIsIgnoredWithALogLine)
{
    const gamefiles::LogCapture log;
    // Changing the wall's id from 1 to 0 leaves both entries empty: id 0 is skipped with a log
    // line, yet the read still succeeds.
    const std::string text =
        Replaced(kFullLevel, "id=\"1\" file=\"wall.xml\"", "id=\"0\" file=\"wall.xml\"");
    LevelFile level;
    ASSERT_TRUE(Read(text, "maps\\test.lvl", level));
    EXPECT_EQ(level.objectTable[0], "");
    EXPECT_EQ(level.objectTable[1], "");
    EXPECT_TRUE(log.Has("object id 0 (wall.xml) ignored")) << log.Text();
}

TEST(LevelFile, BrokenInfoItemKeepsTheOnesBeforeIt)
{
    const gamefiles::LogCapture log;
    // An info string without pos ends the list: 10 is kept, while 12 and the 13 after it are
    // dropped. The read still succeeds, unlike an exit or drop without pos, which refuses the
    // whole file.
    const std::string text = Replaced(kFullLevel, "<string pos=\"2,2\">11</string>",
                                      "<string>12</string><string pos=\"4,4\">13</string>");
    LevelFile level;
    ASSERT_TRUE(Read(text, "maps\\test.lvl", level));
    EXPECT_EQ(level.infoItems, (LevelKeyedList{{"2,2", "10"}}));
    EXPECT_TRUE(log.Has("Failed to load infoitems: ")) << log.Text();
}

// One refused variant of the full fixture, named by its label in the test name.
struct MalformedCase {
    const char* label;
    const char* from; // replaced in the full fixture ("" = the reference alone is bad)
    const char* to;
    const char* reference;
    const char* logged; // part of the refusal's log line
};

// Lets googletest print a case by its label.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.label;
}

class MalformedLevel : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedLevel, IsRefusedWithALogLine)
{
    const gamefiles::LogCapture log;
    const MalformedCase& c = GetParam();
    const std::string text = *c.from == '\0' ? kFullLevel : Replaced(kFullLevel, c.from, c.to);
    LevelFile level;
    EXPECT_FALSE(Read(text, c.reference, level));
    EXPECT_TRUE(log.Has("Level file 'resources\\maps\\test.lvl' refused: ")) << log.Text();
    EXPECT_TRUE(log.Has(c.logged)) << log.Text();
}

// The rows check the ranges the reader enforces: tilesize 1..256, object id 0..255, width 1..1024,
// layers 1..8, and region size 1..10 for this 10 x 8 map. They also check start cells inside the
// map, time limits, numbers too large for 32 bits, and the required elements and attributes. A
// "to" left empty deletes the attribute or text.
const MalformedCase kMalformed[] = {
    {"TileSizeZero", "tilesize=\"32\"", "tilesize=\"0\"", "maps\\test.lvl",
     "\"tilesize\" of \"map\" is \"0\", not in 1..256"},
    {"TileSizeText", "tilesize=\"32\"", "tilesize=\"big\"", "maps\\test.lvl", "\"tilesize\""},
    {"TileSizeMissing", "tilesize=\"32\"", "", "maps\\test.lvl", "tilesize"},
    {"ObjectId256", "id=\"255\"", "id=\"256\"", "maps\\test.lvl",
     "object id \"256\" (exit.xml) is not in 0..255"},
    {"ObjectId300", "id=\"255\"", "id=\"300\"", "maps\\test.lvl",
     "object id \"300\" (exit.xml) is not in 0..255"},
    {"ObjectIdNegative", "id=\"255\"", "id=\"-1\"", "maps\\test.lvl", "object id \"-1\""},
    {"ObjectWithoutFile", "file=\"crate.xml\"", "", "maps\\test.lvl", "file"},
    {"HugeWidth", "width=\"10\"", "width=\"100000\"", "maps\\test.lvl",
     "\"width\" of \"map\" is \"100000\", not in 1..1024"},
    {"WidthBeyond32Bits", "width=\"10\"", "width=\"99999999999\"", "maps\\test.lvl", "\"width\""},
    {"WidthZero", "width=\"10\"", "width=\"0\"", "maps\\test.lvl", "\"width\""},
    {"WidthMissing", "width=\"10\"", "", "maps\\test.lvl", "width"},
    {"HeightNegative", "height=\"8\"", "height=\"-8\"", "maps\\test.lvl", "\"height\""},
    {"NoLayers", "layers=\"2\"", "layers=\"0\"", "maps\\test.lvl", "\"layers\""},
    {"TooManyLayers", "layers=\"2\"", "layers=\"9\"", "maps\\test.lvl", "not in 1..8"},
    {"RegionSizeZero", "regionsize=\"4\"", "regionsize=\"0\"", "maps\\test.lvl", "\"regionsize\""},
    {"RegionWiderThanTheGrid", "regionsize=\"4\"", "regionsize=\"11\"", "maps\\test.lvl",
     "not in 1..10"},
    {"ExitStartIdNegative", "startid=\"2\"", "startid=\"-1\"", "maps\\test.lvl", "start id \"-1\""},
    {"ReferenceStartIdNegative", "", "", "-1:maps\\test.lvl", "negative start id"},
    {"StartCellPastTheMap", "p2=\"9,7\"", "p2=\"10,7\"", "maps\\test.lvl",
     "start cell 10,7 is outside the 10 x 8 map"},
    {"StartCellNegative", "p1=\"0,0\"", "p1=\"0,-1\"", "maps\\test.lvl", "start cell 0,-1"},
    {"StartPosWithoutP2", "p2=\"3,4\"", "", "maps\\test.lvl", "p2"},
    {"TimeLimitNegative", "<timelimit>100", "<timelimit>-5", "maps\\test.lvl",
     "\"timelimit\" is \"-5\""},
    {"TimeLimitHuge", "<timelimit>100", "<timelimit>3000000", "maps\\test.lvl", "\"timelimit\""},
    {"NoIndex", "<index>", "<notindex>", "maps\\test.lvl", "index"},
    {"NoMap", "<map ", "<plan ", "maps\\test.lvl", "map"},
    {"NoDropIndex", "<dropindex>", "<drops>", "maps\\test.lvl", "dropindex"},
    {"NoStartPos", "<startpos>", "<starts>", "maps\\test.lvl", "startpos"},
    {"NoExitsOutsideAHub", "<exits>", "<ways>", "maps\\test.lvl", "exits"},
    {"ExitWithoutPos", "pos=\"1,1\" startid", "startid", "maps\\test.lvl", "pos"},
    {"DropWithoutPos", "<drop pos=\"5, 6\">", "<drop>", "maps\\test.lvl", "pos"},
};

// The label becomes the test name, so each label must stay a valid googletest name made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MalformedLevel, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.label); });

// ReadLevelFile resolves the reference against the data root, reading maps/test.lvl for
// "1:maps\test.lvl". Unparsable text is refused with its own log line, and a missing file is
// refused too.
TEST(LevelFile, ReadsFromTheDataRootAndRefusesAnUnparsableFile)
{
    const gamefiles::LogCapture log;
    const gamefiles::ScratchDataRoot data;
    ASSERT_TRUE(data.Write("maps/test.lvl", kFullLevel));
    // The text stops inside index, so it is not well-formed XML.
    ASSERT_TRUE(data.Write("maps/broken.lvl", "<level><index>"));
    LevelFile level;
    EXPECT_TRUE(ReadLevelFile("1:maps\\test.lvl", level));
    EXPECT_EQ(level.friendlyName, "Test Deck");
    EXPECT_FALSE(ReadLevelFile("maps\\broken.lvl", level));
    EXPECT_TRUE(log.Has("Level file 'resources\\maps\\broken.lvl' could not be read or parsed"))
        << log.Text();
    EXPECT_FALSE(ReadLevelFile("maps\\missing.lvl", level));
}

} // namespace
