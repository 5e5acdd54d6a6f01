// The campaign file and its strings, and the playlist's rotation: line breaks as a table,
// first id wins, campaigns lacking a part refused, and the songs handed out call by call.
#include "Campaign.h"
#include "Playlist.h"
#include "StringTable.h"
#include "XXMLNode.h"

#include "game_files_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each entry pairs text as it is written in a file with the text stored from it. The escape \n
// becomes a newline and a single trailing newline is dropped. A backslash before anything else
// stays as it is. For "back\\n" the first backslash stays, the following \n becomes a newline, and
// that newline is then dropped as trailing, which leaves "back\".
TEST(StringTable, LineBreaks)
{
    struct Case {
        const char* written;
        const char* stored;
    };
    const Case cases[] = {
        {"a\\nb", "a\nb"},
        {"ab\\n", "ab"},
        {"\\n", ""},
        {"", ""},
        {"\\n\\nx", "\n\nx"},
        {"x\\n\\n", "x\n"},
        {"a\\b\\n", "a\\b"},
        {"back\\\\n", "back\\"},
        {"no breaks", "no breaks"},
        {"\\nx", "\nx"},
        {"a\\", "a\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringTable::ConvertLineBreaks(c.written), c.stored) << c.written;
    }
}

TEST(StringTable, FirstTextOfAnIdWinsAndUnknownIdsAreEmpty)
{
    // Has two texts with id 5, an id that is not a number, and an element that is not <string>.
    const XXMLNode strings(R"(<strings>
        <string id="5">first\nline</string>
        <string id="5">second</string>
        <string id="x7">no number reads as 0</string>
        <note id="9">not a string</note>
    </strings>)");
    StringTable table;
    table.Load(strings);
    EXPECT_EQ(table.GetString(5), "first\nline");
    // The id "x7" reads as 0, so its text is filed under 0.
    EXPECT_EQ(table.GetString(0), "no number reads as 0");
    EXPECT_EQ(table.GetString(9), "");
    EXPECT_EQ(table.GetString(-3), "");
    // Two entries remain: id 5 with its first text, and id 0. The second text for 5 and the <note>
    // are not counted.
    EXPECT_EQ(table.Size(), 2u);
}

// A whole campaign: a hub reference and two strings. The \n in the welcome text tests line-break
// conversion when the campaign is read.
const char* const kCampaign = R"(<?xml version="1.0" ?>
<campaign>
	<hub>0:maps\thehub.lvl</hub>
	<strings>
		<string id="5">Welcome\nhome</string>
		<string id="100">All done.</string>
	</strings>
</campaign>)";

TEST(Campaign, ReadsHubAndStringsFromTheDataRoot)
{
    // The file written through data is what ReadCampaign finds under Campaign::kFileName while
    // data lives.
    const gamefiles::ScratchDataRoot data;
    ASSERT_TRUE(data.Write("campaign.xml", kCampaign));
    Campaign campaign;
    ASSERT_TRUE(ReadCampaign(Campaign::kFileName, campaign));
    EXPECT_EQ(campaign.hub, "0:maps\\thehub.lvl");
    EXPECT_EQ(campaign.strings.GetString(Campaign::kWelcomeString), "Welcome\nhome");
    EXPECT_EQ(campaign.strings.GetString(Campaign::kCampaignCompleteString), "All done.");
}

TEST(Campaign, RefusedWhenAPartIsMissingOrTheFileDoesNotParse)
{
    struct Case {
        const char* label;
        std::string document;
        const char* logged;
    };
    // Each case names the log text its refusal must leave. The first three parse but lack a part,
    // and the last one does not parse at all.
    const Case cases[] = {
        {"NoHub", "<campaign><strings /></campaign>", "Campaign refused: "},
        {"NoStrings", "<campaign><hub>0:</hub></campaign>", "Campaign refused: "},
        {"StringWithoutId", "<campaign><hub /><strings><string>x</string></strings></campaign>",
         "Campaign refused: "},
        {"Unterminated", "<campaign><hub>0:</hub>", "could not be read or parsed"},
    };
    for (const Case& c : cases) {
        // A new capture and a new scratch root for each case keep one case's log and file from
        // reaching the next.
        const gamefiles::LogCapture log;
        const gamefiles::ScratchDataRoot data;
        ASSERT_TRUE(data.Write("campaign.xml", c.document));
        Campaign campaign;
        EXPECT_FALSE(ReadCampaign(Campaign::kFileName, campaign)) << c.label;
        EXPECT_TRUE(log.Has(c.logged)) << c.label << log.Text();
    }
    // An empty scratch root: the file does not exist. Only the refusal is checked here, not the
    // log.
    const gamefiles::ScratchDataRoot empty;
    Campaign campaign;
    EXPECT_FALSE(ReadCampaign(Campaign::kFileName, campaign)) << "missing file";
}

// Calls NextSong count times and returns the songs in the order they came.
std::vector<std::string> Calls(Playlist& playlist, int count)
{
    std::vector<std::string> songs;
    for (int i = 0; i < count; ++i) {
        songs.push_back(playlist.NextSong());
    }
    return songs;
}

struct RotationCase {
    const char* label;
    // Written without the enclosing <playlist>, which the test adds around them.
    const char* songs; // the playlist's children
    std::vector<std::string> handedOut;
};

// googletest uses this to show a case by its label instead of its raw bytes.
void PrintTo(const RotationCase& c, std::ostream* out)
{
    *out << c.label;
}

class PlaylistRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(PlaylistRotation, HandsOutSongsInOrder)
{
    Playlist playlist;
    // Read takes a node that has already been parsed, so no file or data root is involved.
    playlist.Read(XXMLNode(std::string("<playlist>") + GetParam().songs + "</playlist>"));
    EXPECT_EQ(Calls(playlist, static_cast<int>(GetParam().handedOut.size())), GetParam().handedOut);
}

// The first call gives the second song, and the rotation wraps. Songs carrying a norot attribute
// are skipped even when its value is empty, unless they are the only songs. A list with no <song>
// gives empty strings.
const RotationCase kRotations[] = {
    {"StartsAtTheSecondAndWraps",
     "<song>A</song><song>B</song><song>C</song>",
     {"B", "C", "A", "B"}},
    {"SkipsNorot", "<song>A</song><song norot=\"\">B</song>", {"A", "A", "A"}},
    {"SkipsNorotAcrossTheWrap",
     "<song norot=\"1\">intro</song><song>x</song><song>y</song><song norot=\"1\">hub</song>",
     {"x", "y", "x", "y"}},
    {"OnlyNorotSongGivesIt", "<song norot=\"1\">A</song>", {"A", "A"}},
    {"SingleSong", "<song>A</song>", {"A", "A"}},
    {"NoSongsGiveNothing", "<other>A</other>", {"", ""}},
};

INSTANTIATE_TEST_SUITE_P(Table, PlaylistRotation, testing::ValuesIn(kRotations),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Playlist, UnparsableFileLeavesItEmpty)
{
    const gamefiles::LogCapture log;
    const gamefiles::ScratchDataRoot data;
    ASSERT_TRUE(data.Write("playlist.pl", "<playlist><song>A</song><song>B</song></playlist>"));
    Playlist playlist;
    ASSERT_TRUE(playlist.Load(Playlist::kFileName));
    // A good load rotates as Read does, starting at the second song.
    EXPECT_EQ(playlist.NextSong(), "B");
    ASSERT_TRUE(data.Write("playlist.pl", "<playlist><song>A</song>"));
    // A file that does not parse is refused, and the songs from the earlier load are cleared
    // instead of kept.
    EXPECT_FALSE(playlist.Load(Playlist::kFileName));
    EXPECT_TRUE(playlist.GetSongs().empty());
    EXPECT_EQ(playlist.GetPosition(), 0);
    EXPECT_EQ(playlist.NextSong(), "") << "an empty playlist plays nothing";
    EXPECT_TRUE(log.Has("Playlist 'resources\\playlist.pl' could not be read or parsed"))
        << log.Text();
}

} // namespace
