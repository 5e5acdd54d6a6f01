// The level compiler: a small source compiles into a level file the game's XML reader
// understands and a map whose bytes name the legend's objects at the right cells; sources the
// game could not use are refused with a message that says why.
#include "LevelSource.h"
#include "XXMLNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 6 x 2 map: plus the border 8 x 4, a multiple of the default region size 4.
const char* const kSmall = R"(// a test level
[level]
friendlyname = Test & "Trial"
tilesize = 32
timelimit = 90
floor = floor_plate.xml
completionkey = key_test.xml
borderobject = wall_metal.xml

[legend]
# = wall_metal.xml
c = crate.xml drop=health.xml
i = infocentre.xml info=12
E = exit.xml exit=maps\thehub.lvl startid=2
, = - floor=floor_grate.xml

[map]
1#c.iE
2,#...
)";

// Parses and then compiles under the name "small", which gives the map path maps\small.map;
// compiling runs only when parsing succeeded, and error holds the first failure.
bool Compile(const std::string& text, levelc::CompiledLevel& out, std::string& error)
{
    levelc::LevelSource source;
    return levelc::ParseLevelSource(text, source, error) &&
           levelc::CompileLevel(source, "small", out, error);
}

// Looks up the file of the index object carrying the given id, the number a map byte holds.
std::string FileOfId(const XXMLNode& level, int id)
{
    const XXMLNode* index = level.GetChild("index");
    const XXMLNode* object = index->FindChildByAttribute("object", "id", std::to_string(id));
    return object->GetAttribute("file")->value;
}

TEST(LevelCompiler, RoundTripPutsEveryObjectAndFloorWhereTheMapShowsIt)
{
    levelc::CompiledLevel out;
    std::string error;
    ASSERT_TRUE(Compile(kSmall, out, error)) << error;
    const XXMLNode level(out.levelXml);
    // The ampersand and the quotes come back unchanged once the level XML is read again.
    EXPECT_EQ(level.GetAttribute("friendlyname")->value, "Test & \"Trial\"");
    EXPECT_FALSE(level.HasAttribute("hub"));
    const XXMLNode* map = level.GetChild("map");
    EXPECT_EQ(map->text, "maps\\small.map");
    // Width and height are the map as written, 6 x 2, without the border.
    EXPECT_EQ(map->GetAttribute("width")->value, "6");
    EXPECT_EQ(map->GetAttribute("height")->value, "2");
    EXPECT_EQ(map->GetAttribute("tilesize")->value, "32");
    EXPECT_EQ(level.GetChild("timelimit")->text, "90");
    EXPECT_EQ(level.GetChild("completionkey")->text, "key_test.xml");
    EXPECT_EQ(level.GetChild("borderobject")->text, "wall_metal.xml");
    // The map is two layers of 6 * 2 bytes each, objects first and floors second, 24 bytes in all.
    ASSERT_EQ(out.mapBytes.size(), 2u * 6 * 2);

    struct Cell {
        int x, y;
        const char* object; // empty: no object
        const char* floor;
    };
    // The starts '1' and '2' and the dots leave a cell empty; the ',' entry has no object ("-")
    // but changes the floor to the grate.
    const Cell cells[] = {
        {0, 0, "", "floor_plate.xml"},
        {1, 0, "wall_metal.xml", "floor_plate.xml"},
        {2, 0, "crate.xml", "floor_plate.xml"},
        {3, 0, "", "floor_plate.xml"},
        {4, 0, "infocentre.xml", "floor_plate.xml"},
        {5, 0, "exit.xml", "floor_plate.xml"},
        {0, 1, "", "floor_plate.xml"},
        {1, 1, "", "floor_grate.xml"},
        {2, 1, "wall_metal.xml", "floor_plate.xml"},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
        // The object layer is row-major, so (4, 0) is byte 4 and (2, 1) is byte 8.
        const int objectId = static_cast<unsigned char>(out.mapBytes[cell.y * 6 + cell.x]);
        // The floor layer starts after the 12 object bytes, so (1, 1) is byte 12 + 7 = 19.
        const int floorId = static_cast<unsigned char>(out.mapBytes[12 + cell.y * 6 + cell.x]);
        // Id 0 marks a cell with no object, so it is never looked up in the index.
        if (*cell.object == '\0')
            EXPECT_EQ(objectId, 0);
        else
            EXPECT_EQ(FileOfId(level, objectId), cell.object);
        EXPECT_EQ(FileOfId(level, floorId), cell.floor);
    }

    const XXMLNode* exit = level.GetChild("exits")->GetChild("exit");
    // The exit cell is the 'E' in column 5 of row 0.
    EXPECT_EQ(exit->GetAttribute("pos")->value, "5,0");
    EXPECT_EQ(exit->GetAttribute("startid")->value, "2");
    EXPECT_EQ(exit->text, "maps\\thehub.lvl");
    const XXMLNode* drop = level.GetChild("dropindex")->GetChild("drop");
    EXPECT_EQ(drop->GetAttribute("pos")->value, "2,0");
    EXPECT_EQ(drop->text, "health.xml");
    const XXMLNode* info = level.GetChild("infoitems")->GetChild("string");
    EXPECT_EQ(info->GetAttribute("pos")->value, "4,0");
    EXPECT_EQ(info->text, "12");
    const XXMLNode* start = level.GetChild("startpos")->GetChild("pos");
    // Player starts come from the '1' at (0, 0) and the '2' at (0, 1).
    EXPECT_EQ(start->GetAttribute("p1")->value, "0,0");
    EXPECT_EQ(start->GetAttribute("p2")->value, "0,1");
}

TEST(LevelCompiler, HubNeedsNoExitAndIsMarked)
{
    // This source has no 'E' anywhere, which a level that is not a hub may not have.
    const std::string hub = "[level]\nhub = yes\ntilesize = 32\n[legend]\n# = w.xml\n"
                            "[map]\n12#...\n......\n";
    levelc::CompiledLevel out;
    std::string error;
    ASSERT_TRUE(Compile(hub, out, error)) << error;
    const XXMLNode level(out.levelXml);
    EXPECT_EQ(level.GetAttribute("hub")->value, "1");
    // A hub level still gets exits and dropindex elements, even with no exits or drops in it.
    EXPECT_TRUE(level.HasChild("exits"));
    EXPECT_TRUE(level.HasChild("dropindex"));
}

// One refused source: its test name, the text and a part of the error it must produce.
struct Refused {
    const char* what;
    std::string source;
    const char* message; // a part of the error
};

// The shared head gives each refused source a tile size and an exit, so it fails for the reason
// under test and not for lacking these.
const std::string kHead = "[level]\ntilesize = 32\n[legend]\nE = exit.xml exit=maps\\thehub.lvl\n";

class LevelCompilerRefuses : public testing::TestWithParam<Refused> {};

TEST_P(LevelCompilerRefuses, SourceTheGameCouldNotUse)
{
    levelc::CompiledLevel out;
    std::string error;
    EXPECT_FALSE(Compile(GetParam().source, out, error));
    // Only a part of the message is checked, so the rest of the wording may change freely.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// "ragged" has a second row of 5 against 6; "region" is 7 wide, which with the border gives 9 x 4,
// and 9 is no multiple of 4.
INSTANTIATE_TEST_SUITE_P(
    Sources, LevelCompilerRefuses,
    testing::Values(Refused{"ragged", kHead + "[map]\n12E...\n.....\n", "wide"},
                    Refused{"unknown char", kHead + "[map]\n12E..x\n......\n", "'x'"},
                    Refused{"no second start", kHead + "[map]\n1.E...\n......\n", "start"},
                    Refused{"two first starts", kHead + "[map]\n12E..1\n......\n", "twice"},
                    Refused{"region", kHead + "[map]\n12E....\n.......\n", "region"},
                    Refused{"no exit", "[level]\ntilesize = 32\n[map]\n12....\n......\n", "exit"},
                    Refused{"no tilesize",
                            "[legend]\nE = e.xml exit=a.lvl\n[map]\n12E...\n......\n", "tilesize"},
                    Refused{"bad timelimit",
                            "[level]\ntilesize = 32\ntimelimit = soon\n[map]\n12....\n",
                            "timelimit"},
                    Refused{"empty map", kHead + "[map]\n", "empty"},
                    Refused{"unknown setting", "[level]\ntilesize = 32\ncolour = red\n", "colour"},
                    Refused{"twice setting", "[level]\ntilesize = 32\ntilesize = 16\n", "twice"},
                    Refused{"unknown section", "[levels]\n", "section"},
                    Refused{"reserved char", "[legend]\n. = wall.xml\n", "reserved"},
                    Refused{"legend twice", "[legend]\nw = a.xml\nw = b.xml\n", "twice"},
                    Refused{"legend option", "[legend]\nw = a.xml colour=red\n", "colour"},
                    Refused{"legend without object", "[legend]\nw =\n", "object"},
                    Refused{"drop without object", kHead + "c = - drop=health.xml\n[map]\n12E...\n",
                            "need an object"},
                    Refused{"info not a number", kHead + "i = info.xml info=hello\n[map]\n12E...\n",
                            "string id"},
                    Refused{"text outside", "tilesize = 32\n", "outside"}),
    [](const testing::TestParamInfo<Refused>& info) {
        // Spaces in the case name become underscores so it can serve as a test name.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(LevelCompiler, MoreThan255ObjectFilesAreRefused)
{
    std::string source = kHead;
    // 90 characters with an object and a floor each, 94 more with an object: 275 files.
    int made = 0;
    // Walks the printable ASCII codes 33 to 126 until 90 legend lines are made.
    for (int c = 33; c < 127 && made < 90; ++c) {
        // The dot, the start digits and 'E' already mean something in this source; '[' and '/'
        // begin section and comment lines in kSmall.
        if (c == '.' || c == '1' || c == '2' || c == 'E' || c == '[' || c == '/')
            continue;
        source += std::string(1, static_cast<char>(c)) + " = o" + std::to_string(c) +
                  ".xml floor=f" + std::to_string(c) + ".xml\n";
        ++made;
    }
    // Codes 161 to 254 add 94 more single-byte characters, each with an object; 180 + 94 files
    // plus exit.xml make 275.
    for (int c = 161; c < 255; ++c)
        source += std::string(1, static_cast<char>(c)) + " = p" + std::to_string(c) + ".xml\n";
    source += "[map]\n12E...\n......\n";
    levelc::CompiledLevel out;
    std::string error;
    EXPECT_FALSE(Compile(source, out, error));
    // The error must mention the 255 limit.
    EXPECT_NE(error.find("255"), std::string::npos) << error;
}

} // namespace
