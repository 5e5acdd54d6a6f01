// Texts and numbers from a hostile lobby server stay inside their panes and cells: the fitting
// of a text to a width, and the lobby, room and network-play screens drawn with the longest
// texts and the most negative numbers a server can send, each drawn text measured where it ends.
#include "FakeScreenServices.h"
#include "LobbyRoomList.h"
#include "LobbyScreen.h"
#include "NetPlayScreen.h"
#include "Recording2D.h"
#include "RecordingFont.h"
#include "RoomScreen.h"
#include "RoomScreenModel.h"
#include "Widgets.h"
#include "net/LobbyClient.h"

#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int TextCx = 512; // client centre of the fake application's 1024 x 768 window
constexpr int TextCy = 384;
constexpr std::uint32_t LocalUser = 1001;
constexpr std::uint32_t Inviter = 1002;
const std::string WideName(16, 'W'); // a full name field of the widest letter

class QuietLobbyServices : public LobbyClientServices {
public:
    void LobbyMessageBox(const std::string&, const std::string&) override {}
    void LobbyWait(int) override {}
    void LobbyNotice(const std::string&, int) override {}
};

using Pane = TextPane<LayoutRect>;

class NetworkTextTest : public testing::Test {
protected:
    NetworkTextTest()
    {
        device = MakeRecordingDevice(&backend);
        font = std::make_unique<RecordingFont>(device.get());
        app.device = device.get();
        app.font = font.get();
        app.lobby = &lobby;
        lobby.SetIds({LocalUser, 1});
    }

    void ExpectEveryTextInside(const std::vector<Pane>& panes) const
    {
        font->ExpectEveryTextInside(panes);
    }

    std::string DrawnStartingWith(const std::string& start) const
    {
        return font->DrawnStartingWith(start);
    }

    Recording2DBackend* backend = nullptr;
    std::unique_ptr<Device> device;
    std::unique_ptr<RecordingFont> font;
    FakeScreenServices app;
    QuietLobbyServices lobbyServices;
    LobbyInbox inbox;
    LobbyClient lobby{lobbyServices, {"127.0.0.1", 1}, inbox};
};

std::vector<std::uint8_t> InvitationFrom(std::uint32_t user)
{
    RecordWriter writer(28);
    writer.Header({MsgTableAction, 28, LocalUser, 1});
    writer.I32(16, 4);
    writer.I32(20, static_cast<std::int32_t>(user));
    writer.I32(24, 0);
    return writer.Take();
}

// A text fitted into a width, and what must come out.
struct FitCase {
    std::string text;
    int width;
    TextKeep keep;
    std::string fitted;
};

// Each case fits as given, and what comes out is no wider than the room.
template <std::size_t N> void ExpectFitted(const RecordingFont& font, const FitCase (&cases)[N])
{
    for (const FitCase& c : cases) {
        const std::string fitted = FitTextToWidth(font, c.text, c.width, c.keep);
        EXPECT_EQ(fitted, c.fitted) << c.text << " in " << c.width;
        EXPECT_LE(font.Width(fitted), std::max(c.width, 0)) << c.text << " in " << c.width;
    }
}

} // namespace

TEST_F(NetworkTextTest, FittingKeepsWhatFitsBesideAnEllipsis)
{
    // Glyphs are 7 pixels wide, 'W' 12; a cut text ends 3 pixels short of the edge.
    const FitCase cases[] = {
        {"abcdefghij", 70, TextKeep::Start, "abcdefghij"}, // exactly as wide as the room
        {"abcdefghij", 69, TextKeep::Start, "abcdef..."},
        {"abcdefghij", 69, TextKeep::End, "...efghij"},
        {"abcdefghij", 66, TextKeep::Start, "abcdef..."},
        {"abcdefghij", 65, TextKeep::Start, "abcde..."}, // "abcdef..." would end 2 short
        {"WWWWWW", 63, TextKeep::Start, "WWW..."},
        {"WWWWW", 59, TextKeep::Start, "WW..."},
        {"abcdefghij", 20, TextKeep::Start, ".."}, // too narrow for the whole ellipsis
        {"abcdefghij", 0, TextKeep::Start, ""},
        {"abcdefghij", -5, TextKeep::Start, ""},
        {"", 0, TextKeep::Start, ""},
        {"abc\nabcdefghij", 38, TextKeep::Start, "abc\nab..."}, // each line on its own
    };
    ExpectFitted(*font, cases);
}

// On a device whose largest texture is half the font's atlas, the atlas is drawn at half size
// and each glyph twice as wide on screen: 14 pixels, 'W' 24. The width is in screen pixels.
TEST(ScaledFontFitting, FittingMeasuresTheGlyphsAsDrawn)
{
    DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 128;
    PresentParameters parameters;
    parameters.BackBufferWidth = 1024;
    parameters.BackBufferHeight = 768;
    parameters.Windowed = true;
    const auto device =
        std::make_unique<Device>(std::make_unique<Recording2DBackend>(), parameters, caps);
    const RecordingFont font(device.get());
    ASSERT_FLOAT_EQ(font.textScale, 0.5f);
    const FitCase cases[] = {
        {"abcdefghij", 140, TextKeep::Start, "abcdefghij"}, // exactly as wide as the room
        {"abcdefghij", 139, TextKeep::Start, "abcdef..."},
        {"abcdefghij", 139, TextKeep::End, "...efghij"},
        {"abcdefghij", 129, TextKeep::Start, "abcdef..."}, // ends 3 short of the edge
        {"abcdefghij", 128, TextKeep::Start, "abcde..."},
        {"abcdefghij", 70, TextKeep::Start, "a..."}, // the whole text at half size would fit
        {"WWWWW", 120, TextKeep::Start, "WWWWW"},
        {"WWWWW", 117, TextKeep::Start, "WWW..."},
        {"WWWWW", 116, TextKeep::Start, "WW..."},
    };
    ExpectFitted(font, cases);
}

TEST_F(NetworkTextTest, WidgetsCutTheirTextAtTheirRightEdgeAndKeepWhatTheyStore)
{
    Widget cell;
    cell.SetRect(100, 100, 180, 120); // 60 pixels from the text's start
    cell.SetText("-2147483648");
    cell.DrawBox(device.get(), font.get(), true);
    ASSERT_EQ(font->drawn.size(), 1u);
    EXPECT_EQ(font->drawn[0].text, "-2147...");
    EXPECT_EQ(cell.text, "-2147483648") << "only the drawing is cut";

    // A focused edit box shows the end of a long entry, where the caret is.
    EditBox box;
    box.Attach(device.get(), font.get(), 150, 20);
    box.SetRect(10, 10, 160, 30);
    box.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(50, 20));
    for (const char c : std::string(30, 'x') + "yz")
        box.HandleMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
    box.Draw(10, 10);
    box.DrawMasked(10, 40);
    ASSERT_EQ(font->drawn.size(), 3u);
    EXPECT_EQ(font->drawn[1].text, "..." + std::string(12, 'x') + "yz_");
    EXPECT_EQ(font->drawn[2].text, "..." + std::string(14, '*') + "_");
    EXPECT_EQ(box.Value(), std::string(30, 'x') + "yz");
}

TEST_F(NetworkTextTest, TheLobbyKeepsLongNewsAndExtremeNumbersInTheirPanesAndCells)
{
    LoginReply reply;
    reply.roomCount = 4;
    reply.roomPlayers = {INT_MIN, INT_MIN, INT_MIN, INT_MAX};
    reply.roomGameType = {7, 5, 2, 9};
    reply.roomOpen = {1, 0, 1, 1};
    inbox.SetLoginReply(reply);
    PlayerProfile profile;
    profile.rate = profile.coins = profile.wins = profile.losses = INT_MIN;
    profile.nickName = WideName;
    inbox.SetProfile(profile);
    inbox.SetNews(std::string(199, 'W'));

    LobbyScreen screen;
    screen.Init(app);
    screen.Activate();
    screen.Render();

    const int x = TextCx - 320; // the profile side
    const int y = TextCy - 270;
    const LayoutPoint list = LobbyRoomList::Origin(TextCx, TextCy);
    std::vector<Pane> panes = {
        {{list.x, list.y, list.x + 60, list.y + 20}, "the Room header"},
        {{list.x + 60, list.y, list.x + 200, list.y + 20}, "the Game Type header"},
        {{list.x + 200, list.y, list.x + 280, list.y + 20}, "the Players header"},
        {{list.x + 280, list.y, list.x + 360, list.y + 20}, "the Status header"},
        {{list.x, list.y + 110, list.x + 360, list.y + 130}, "the club members' caption"},
        {{list.x, list.y + 330, list.x + 360, list.y + 350}, "the lobby message"},
        {{TextCx - 160, TextCy + 140, TextCx - 90, TextCy + 160}, "the lower link"},
        {{TextCx - 160, TextCy - 50, TextCx - 90, TextCy - 30}, "the upper link"},
        {{x + 30, y + 100, x + 240, y + 250}, "the news pane"},
        {{x + 30, y + 260, x + 240, y + 440}, "the profile pane"},
    };
    const LobbyRoomList rooms(reply);
    for (int r = 0; r < rooms.Count(); ++r) {
        const RoomRow row = rooms.Row(r, TextCx, TextCy);
        panes.push_back({row.numberCell, "a room number cell"});
        panes.push_back({row.typeCell, "a game type cell"});
        panes.push_back({row.playersCell, "a Players cell"});
        panes.push_back({row.statusCell, "a Status cell"});
    }
    ExpectEveryTextInside(panes);
    EXPECT_EQ(DrawnStartingWith("WWW").substr(0, 10), std::string(10, 'W'))
        << "the news shows its start";
    EXPECT_EQ(inbox.GetNews(), std::string(199, 'W')) << "what was received is kept";
}

TEST_F(NetworkTextTest, TheRoomKeepsLongNamesAndTheInvitationInTheirBoxes)
{
    RoomState state;
    state.players = {{"local", LocalUser, 1500, -1},
                     {WideName, Inviter, INT_MIN, 0},
                     {WideName, 1003, INT_MAX, 0},
                     {WideName, 1004, INT_MIN, 17}};
    inbox.SetRoomState(state);
    ASSERT_TRUE(inbox.PushRoomEvent(InvitationFrom(Inviter)));

    RoomScreen screen;
    screen.Init(app);
    screen.EnterRoom(0, 7);
    screen.Render();

    ASSERT_TRUE(screen.model.InvitationButtonsShown());
    std::vector<Pane> panes = {
        {RoomYesButton(TextCx, TextCy), "YES"},
        {RoomNoButton(TextCx, TextCy), "NO"},
        {{TextCx - 278, TextCy + 110, TextCx + 172, TextCy + 220}, "the message box"},
    };
    for (int cell = 0; cell < RoomScreenModel::TablesPerPage; ++cell) {
        const LayoutRect table = TableCell(cell, TextCx, TextCy);
        panes.push_back({{table.left + 54, table.top, table.right, table.top + 20}, "seat 1"});
        panes.push_back({{table.left + 54, table.top + 20, table.right, table.bottom}, "seat 2"});
        panes.push_back({{table.left - 16, table.top, table.left, table.top + 20}, "a number"});
    }
    ExpectEveryTextInside(panes);
    EXPECT_NE(DrawnStartingWith(WideName + " ( Rate = -2147"), "") << "the invitation is drawn";
}

TEST_F(NetworkTextTest, TheServerCountsStayInTheirColumnsOnTheNetworkPlayPage)
{
    inbox.SetServerStats({INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    NetPlayScreen screen;
    screen.Init(app);
    ASSERT_TRUE(app.menu.IsChecked(MenuBar::InternetLobby));
    screen.Render();

    struct Column {
        const char* caption;
        int right; // where the next column or the page begins
    };
    const Column columns[] = {
        {"Game Servers: ", TextCx + 100},
        {"Game Rooms: ", TextCx + 100},
        {"Running Contests: ", TextCx + 360},
        {"Players Online: ", TextCx + 360},
    };
    for (const Column& column : columns) {
        bool found = false;
        for (const DrawnText& drawn : font->drawn) {
            if (drawn.text.rfind(column.caption, 0) != 0)
                continue;
            found = true;
            EXPECT_LE(drawn.x + font->Width(drawn.text), column.right) << drawn.text;
        }
        EXPECT_TRUE(found) << column.caption;
    }
}
