// A lobby match, however it ends, leaves nothing to continue: the server ended it for both
// players, so the network tab in peer-to-peer mode must not offer it, and a click where its
// Continue would be must not reopen it. The application plays against a raw lobby client at the
// test lobby server, both in this process; the application is driven through its screens as the
// player clicks them.
#include "PeerHostSupport.h"

#include "LobbyRoomList.h"
#include "RoomScreenModel.h"
#include "net/LobbyTestPlayers.h"

#include "WindowMessages.h"

#include <SDL.h>

#include <functional>
#include <ostream>
#include <string>

using namespace platform;

namespace {

// How the match ends for the application's player.
enum class Ending {
    ForfeitWithEsc,       // it presses Esc during the match
    OpponentForfeits,     // the opponent leaves during the match
    EscAfterTheWin,       // it pots the nine, then presses Esc at the result
    OpponentLeavesAtLoss, // it pots the nine; the loser leaves
    ConnectionLost,       // the server closes both connections after a relayed record
};

struct EndingCase {
    const char* name;
    Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

// The server on an ephemeral port, named to the application before the application is built.
struct LobbyServerFirst {
    LobbyServerFirst()
    {
        setenv("CORVANTA_LOBBY_HOST", "127.0.0.1", 1);
        setenv("CORVANTA_LOBBY_PORT", std::to_string(server.Port()).c_str(), 1);
    }
    ~LobbyServerFirst()
    {
        unsetenv("CORVANTA_LOBBY_HOST");
        unsetenv("CORVANTA_LOBBY_PORT");
    }
    // Both connections close after one relayed game record (only the lost-connection case
    // sends one).
    ServerThread server{ClosingAfterOneRecord()};

private:
    static LobbyServerOptions ClosingAfterOneRecord()
    {
        LobbyServerOptions options;
        options.closeAfterRecords = 1;
        return options;
    }
};

class LobbyContinueFixture : public LobbyServerFirst,
                             public AppFixture,
                             public testing::WithParamInterface<EndingCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    int Cx() const { return (app.clientRect.right - app.clientRect.left) / 2; }
    int Cy() const { return (app.clientRect.bottom - app.clientRect.top) / 2; }
    bool GameViewShown() const { return app.modalPage == nullptr && app.playActive; }
    Screen* Current() const { return app.frontEnd.current; }

    void Click(int x, int y)
    {
        app.MsgProc(WM_LBUTTONDOWN, 0, static_cast<std::intptr_t>(x | (y << 16)));
    }
    void ClickCentre(const LayoutRect& r) { Click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void ClickNetworkTab()
    {
        app.Render(); // places the tabs
        Click(Cx() - 360 + 145, Cy() - 270 + 200);
    }
    // The network messages and the frames of the window, until `done` (bounded).
    bool Pump(const std::function<bool()>& done)
    {
        return WaitUntil([&] {
            DeliverNetMessages(app);
            app.Render();
            return done();
        });
    }

    // Logs in as alice from the network tab and takes table 1 in the nine-ball room; bob joins
    // it, alice accepts, so alice breaks.
    void StartMatch(Player& bob)
    {
        StartUp();
        ClickNetworkTab();
        ASSERT_EQ(Current(), &app.frontEnd.netPlay);
        ASSERT_TRUE(Pump([&] { return !app.lobbyClient.Connected(); })) << "the counters' link";
        app.frontEnd.netPlay.loginIdBox.SetValue("alice");
        app.frontEnd.netPlay.passwordBox.SetValue("alpha");
        Click(Cx() + 220, Cy() + 186);
        LobbyScreen& lobby = app.frontEnd.netPlay.lobby;
        ASSERT_TRUE(Pump([&] { return Current() == &lobby; }));
        ClickCentre(LobbyRoomList(lobby.loginReply).Row(NineBallRoom, Cx(), Cy()).button);
        ASSERT_TRUE(Pump([&] { return Current() == &lobby.room; }));
        ClickCentre(TableCell(0, Cx(), Cy()));
        ASSERT_TRUE(Pump([&] { return app.lobbyClient.TableIndex() == 0; }));

        ASSERT_TRUE(bob.Login(server.Port(), "bob", "bravo"));
        ASSERT_TRUE(bob.Send(BuildTableAction(bob.ids, TableEnterRoom, NineBallRoom)));
        ASSERT_TRUE(bob.posts.WaitFor(WM_NET_ROOM_STATE));
        ASSERT_TRUE(bob.Send(BuildTableAction(bob.ids, TableSit, 0)));
        ASSERT_TRUE(Pump([&] { return lobby.room.model.InvitationButtonsShown(); }));
        ClickCentre(RoomYesButton(Cx(), Cy()));
        ASSERT_TRUE(Pump([&] { return GameViewShown(); }));
        ASSERT_EQ(app.prefs.GameMode(), 2);
        ASSERT_EQ(app.control, LocalControl) << "alice breaks";
        std::vector<std::uint8_t> start;
        ASSERT_TRUE(WaitUntil(
            [&] { return bob.inbox.PopRoomEvent(start) && TypeOf(start) == MsgMatchStart; }));
        const MatchStartEvent started = ParseMatchStart(start);
        bob.match = {started.matchId, started.otherId};
    }

    // Alice breaks and pots the nine: the match is won and the result shown.
    void WinTheMatch()
    {
        app.balls[0].firstContact = 1;
        app.balls[0].firstContactForRules = 1;
        app.balls[9].onTable = 0;
        ASSERT_TRUE(app.currentRules->AddPocketed(9));
        app.EndOfShot();
        ASSERT_TRUE(app.resultBannerShown);
        ASSERT_TRUE(app.resultBannerWin);
    }

    void EndTheMatch(Player& bob, Ending ending)
    {
        switch (ending) {
        case Ending::ForfeitWithEsc:
            app.OnKeyDown(VK_ESCAPE);
            break;
        case Ending::OpponentForfeits:
            ASSERT_TRUE(
                bob.Send(BuildLeaveGame(bob.ids, bob.match, NineBallRoom, 0, /*forfeit=*/true)));
            break;
        case Ending::EscAfterTheWin:
            WinTheMatch();
            app.OnKeyDown(VK_ESCAPE);
            break;
        case Ending::OpponentLeavesAtLoss:
            WinTheMatch();
            ASSERT_TRUE(
                bob.Send(BuildLeaveGame(bob.ids, bob.match, NineBallRoom, 0, /*forfeit=*/false)));
            break;
        case Ending::ConnectionLost:
            ASSERT_TRUE(bob.Send(BuildCueAim(bob.ids, bob.match, CueAimData{0.5f, 0.1f, {}})));
            break;
        }
        ASSERT_TRUE(Pump([&] { return !GameViewShown(); }));
    }
};

const EndingCase kEndings[] = {
    {"forfeit with Esc", Ending::ForfeitWithEsc},
    {"left by a forfeiting opponent", Ending::OpponentForfeits},
    {"Esc at the result of a won match", Ending::EscAfterTheWin},
    {"left at the result by the loser", Ending::OpponentLeavesAtLoss},
    {"lobby connection lost", Ending::ConnectionLost},
};

} // namespace

TEST_P(LobbyContinueFixture, AnEndedLobbyMatchIsNotOfferedOnThePeerToPeerTab)
{
    Player bob;
    ASSERT_NO_FATAL_FAILURE(StartMatch(bob));
    ASSERT_NO_FATAL_FAILURE(EndTheMatch(bob, GetParam().ending));
    EXPECT_NE(app.SavedGameMode(), 2) << "the match is over; nothing to continue";

    // Back out of the room and the lobby, as the player does.
    LobbyScreen& lobby = app.frontEnd.netPlay.lobby;
    if (Current() == &lobby.room) {
        ClickCentre(RoomLeaveButton(Cx(), Cy()));
        ASSERT_TRUE(Pump([&] { return Current() == &lobby; }));
    }
    if (Current() == &lobby) {
        Click(Cx() + 250, Cy() + 206);
        ASSERT_EQ(Current(), &app.frontEnd.netPlay);
    }
    ASSERT_TRUE(app.frontEnd.tabBarEnabled);

    // Peer to peer on the network tab: no Continue, whatever the saved mode says, and a click
    // where it would be stays on the front end.
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
    for (const bool forcedSavedMode : {false, true}) {
        SCOPED_TRACE(forcedSavedMode ? "saved mode forced to 2" : "saved mode as left");
        if (forcedSavedMode)
            app.savedGameMode = 2;
        ClickNetworkTab();
        ASSERT_EQ(Current(), &app.frontEnd.netPlay);
        EXPECT_FALSE(app.frontEnd.netPlay.continueAvailable);
        app.Render();
        Click(Cx(), Cy() + 186);
        EXPECT_FALSE(GameViewShown()) << "a dead lobby match was continued";
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, LobbyContinueFixture, testing::ValuesIn(kEndings));
