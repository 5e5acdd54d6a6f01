// The application's side of online play without a server: a lobby match and its ending, a lost
// connection in each network mode, the chat keys, and network messages of a socket that is gone.
#include "AppTestSupport.h"

#include "WindowMessages.h"

#include <functional>

using namespace platform;

namespace {

RoomMatchInfo Match(bool localBreaks)
{
    RoomMatchInfo info;
    info.gameType = 7;
    info.localBreaks = localBreaks;
    info.localName = "alice";
    info.opponentName = "bob";
    return info;
}

} // namespace

TEST_F(AppFixture, ALobbyMatchStartsInTheGameViewWithTheRoomsGameAndTheBreakersTurn)
{
    struct Case {
        bool localBreaks;
        int one;
        int two;
        int control;
    };
    for (const Case& c : {Case{true, 1, 0, 0}, Case{false, 0, 1, 2}}) {
        StartUp();
        app.leftGame = true;
        app.StartLobbyMatch(Match(c.localBreaks));
        EXPECT_EQ(app.prefs.GameMode(), 2);
        EXPECT_EQ(app.prefs.GameType(), 7);
        EXPECT_EQ(app.shotResult.playerOneName, "alice");
        EXPECT_EQ(app.shotResult.playerTwoName, "bob");
        EXPECT_EQ(app.turn.one, c.one);
        EXPECT_EQ(app.turn.two, c.two);
        EXPECT_EQ(app.control, c.control);
        EXPECT_EQ(app.ballCount, 10);
        EXPECT_TRUE(app.playActive);
        EXPECT_EQ(app.modalPage, nullptr);
        EXPECT_FALSE(app.leftGame);
    }
}

// The shot that pots the nine ends the match: the player who potted it sees "You win!" and
// reports the win to the lobby; the other sees "You lose!" and reports nothing.
TEST_F(AppFixture, TheWinnerOfALobbyMatchReportsTheWinAndTheLoserALoss)
{
    struct Case {
        const char* what;
        bool localShoots; // the local player breaks, so the winning shot is the local one
        bool won;
    };
    for (const Case& c : {Case{"the local player pots the nine", true, true},
                          Case{"the opponent pots the nine", false, false}}) {
        SCOPED_TRACE(c.what);
        StartUp();
        app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
        app.StartLobbyMatch(Match(c.localShoots));
        ASSERT_TRUE(app.LobbyGame());
        int reports = 0;
        const std::function<void()> report = app.lobbyReportWin; // the application's own hook
        ASSERT_TRUE(report);
        app.lobbyReportWin = [&] {
            ++reports;
            report();
        };
        // The shooter hits the one first and the nine drops: a legal combination.
        app.balls[0].firstContact = 1;
        app.balls[0].firstContactForRules = 1;
        app.balls[9].onTable = 0;
        ASSERT_TRUE(app.currentRules->AddPocketed(9));
        app.EndOfShot();
        EXPECT_TRUE(app.resultBannerShown);
        EXPECT_EQ(app.resultBannerWin, c.won);
        EXPECT_EQ(reports, c.won ? 1 : 0);
        EXPECT_FALSE(app.playRunning) << "the banner holds the game until a key";
    }
}

TEST_F(AppFixture, TheRoomStateInTheGameViewEndsTheMatchAndReturnsToTheFrontEnd)
{
    for (const bool leftGame : {false, true}) {
        StartUp();
        app.StartLobbyMatch(Match(true));
        app.leftGame = leftGame;
        app.OnOpponentLeft();
        EXPECT_FALSE(app.playActive);
        EXPECT_FALSE(app.playRunning);
        EXPECT_EQ(app.modalPage, &app.frontEnd);
    }
}

// The result banner pauses play as Tab does; a match ended from that pause must leave the
// framework unpaused, or the front end (the room) never draws or polls again.
TEST_F(AppFixture, AMatchEndedWhilePausedLeavesTheFrontEndRunning)
{
    for (const bool byDisconnection : {false, true}) {
        StartUp();
        app.StartLobbyMatch(Match(true));
        app.OnKeyDown(VK_TAB);
        ASSERT_FALSE(app.playRunning);
        ASSERT_FALSE(app.ready);
        if (byDisconnection)
            app.OnDisconnected();
        else
            app.OnOpponentLeft();
        EXPECT_EQ(app.modalPage, &app.frontEnd) << byDisconnection;
        EXPECT_EQ(app.pauseCount, 0) << byDisconnection;
        EXPECT_TRUE(app.ready) << byDisconnection;
    }
}

TEST_F(AppFixture, TheLobbysTournamentGameRacksTheReceivedPositions)
{
    StartUp();
    ContestRack rack{};
    for (std::size_t i = 0; i < rack.size(); ++i) {
        rack[i] = {-14.5f + 2.5f * static_cast<float>(i), static_cast<float>(i % 3) - 1.0f};
    }
    app.lobbyClient.Inbox().SetContestRack(rack);
    app.StartContestGame();
    EXPECT_EQ(app.prefs.GameType(), 2);
    EXPECT_EQ(app.prefs.GameMode(), 0);
    EXPECT_TRUE(app.playActive);
    ASSERT_EQ(app.ballCount, 10);
    for (std::size_t i = 0; i < rack.size(); ++i) {
        EXPECT_FLOAT_EQ(app.balls[i].position.x, rack[i].x) << i;
        EXPECT_FLOAT_EQ(app.balls[i].position.z, rack[i].z) << i;
    }

    // A rack with two balls on one spot is refused: the game keeps the rack it had.
    ContestRack overlapping = rack;
    overlapping[3] = overlapping[2];
    app.lobbyClient.Inbox().SetContestRack(overlapping);
    app.StartContestGame();
    EXPECT_FLOAT_EQ(app.balls[3].position.x, rack[3].x);
}

TEST_F(AppFixture, ALostConnectionLeadsWhereTheNetworkModeSays)
{
    struct Case {
        int mode;      // network mode entry
        int hostJoin;  // host-or-join entry
        bool frontEnd; // back in the front end afterwards
    };
    for (const Case& c : {Case{MenuBar::InternetLobby, MenuBar::HostGame, true},
                          Case{MenuBar::PeerToPeer, MenuBar::JoinGame, true},
                          Case{MenuBar::PeerToPeer, MenuBar::HostGame, false}}) {
        StartUp();
        app.menuBar.Check(ChooserGroup::NetworkMode, c.mode);
        app.menuBar.Check(ChooserGroup::HostJoin, c.hostJoin);
        app.StartLobbyMatch(Match(false));
        app.savedGameMode = 2;
        app.OnDisconnected();
        EXPECT_EQ(app.shotResult.playerTwoName, "???");
        EXPECT_EQ(app.turn.one, 1);
        EXPECT_EQ(app.turn.two, 0);
        EXPECT_EQ(app.modalPage == &app.frontEnd, c.frontEnd) << c.mode << " " << c.hostJoin;
        EXPECT_EQ(app.playActive, !c.frontEnd);
        EXPECT_EQ(app.savedGameMode, c.frontEnd ? -1 : 2);
    }
}

TEST_F(AppFixture, ChatKeysEditTheLineEscKeepsItEnterClearsIt)
{
    StartUp();
    app.chatBox.SetValue("");
    app.chatTyping = true;
    for (const char c : std::string("gg")) {
        app.OnChatKey(WM_CHAR, static_cast<std::uintptr_t>(c), 0);
    }
    app.OnChatKey(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(app.chatTyping);
    EXPECT_EQ(app.chatBox.Value(), "gg");
    app.chatTyping = true;
    app.OnChatKey(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(app.chatTyping);
    EXPECT_EQ(app.chatBox.Value(), " ");
}

// While the chat line takes the keys the game still sees them: a Shift released while typing
// ends elevation, Tab pauses and resumes, F1 hides the help and the mouse still aims. Esc only
// ends the typing: it must not forfeit the match.
TEST_F(AppFixture, ChatTypingLeavesTheGamesOwnKeysAndMouseWorking)
{
    StartUp();
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
    std::vector<int> leaves;
    app.StartLobbyMatch(Match(true));
    app.lobbyLeaveGame = [&](int forfeit) { leaves.push_back(forfeit); };
    app.camera.flightActive = false;

    app.MsgProc(WM_KEYDOWN, VK_SHIFT, 0);
    ASSERT_TRUE(app.chatTyping);
    ASSERT_TRUE(app.elevationMode);
    app.MsgProc(WM_KEYUP, VK_SHIFT, 0);
    EXPECT_FALSE(app.elevationMode);

    app.MsgProc(WM_KEYDOWN, VK_TAB, 0);
    ASSERT_FALSE(app.playRunning);
    ASSERT_TRUE(app.chatTyping);
    app.MsgProc(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(app.playRunning);
    EXPECT_EQ(app.pauseCount, 0);

    app.helpShown = true;
    app.MsgProc(WM_KEYDOWN, VK_F1, 0);
    EXPECT_FALSE(app.helpShown);

    ASSERT_TRUE(app.chatTyping);
    app.rebaseDrag = false;
    app.mouseX = app.previousMouseX = 300;
    app.mouseY = app.previousMouseY = 200;
    const Vector3 eye = app.camera.eye;
    app.MsgProc(WM_MOUSEMOVE, 0, MakePointParam(340, 200));
    EXPECT_EQ(app.mouseX, 340);
    app.HumanTurn();
    EXPECT_NE(app.camera.eye.x, eye.x);

    app.MsgProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(app.chatTyping);
    EXPECT_TRUE(leaves.empty());
    EXPECT_TRUE(app.playActive);
    // Without typing, Esc forfeits as before.
    app.MsgProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(leaves, std::vector<int>{1});
}

TEST_F(AppFixture, NetworkMessagesOfNoCurrentConnectionReachNoScreen)
{
    StartUp();
    const Screen* before = app.frontEnd.current;
    // A login reply of a socket that no longer exists must not open the lobby.
    for (const std::uint32_t message : {WM_NET_LOGIN_REPLY, WM_NET_ROOM_STATE, WM_NET_CLOSED}) {
        EXPECT_TRUE(app.RouteNetMessage(message, 0, 12345));
        EXPECT_EQ(app.frontEnd.current, before);
        EXPECT_EQ(app.modalPage, &app.frontEnd);
    }
    EXPECT_FALSE(app.RouteNetMessage(WM_MOUSEMOVE, 0, 0));
}

// The opponent's last line belongs to the game it was said in; the player's own unsent line
// stays for the next Enter.
TEST_F(AppFixture, ANewGameClearsTheReceivedChatLineAndKeepsTheOwnOne)
{
    StartUp();
    app.StartLobbyMatch(Match(true));
    app.receivedChat = "good game";
    app.chatBox.SetValue("rematch?");
    app.NewGame(app.prefs.GameType());
    EXPECT_EQ(app.receivedChat, " ");
    EXPECT_EQ(app.chatBox.Value(), "rematch?");
}
