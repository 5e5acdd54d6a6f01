// The lobby operations against the test lobby server on loopback, with their network messages
// travelling as real SDL events: statistics then close, login, a refused or failed connection
// followed by a login, events of an old socket, rooms and sitting, a whole match between two
// clients with chat, result and leave, the burst behind the match start, and a server that
// closes mid-match.
#include "LobbyMatch.h"
#include "RoomScreenModel.h"
#include "net/LobbyClient.h"
#include "net/LobbyTestPlayers.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class RecordingServices : public LobbyClientServices {
public:
    void LobbyMessageBox(const std::string& text, const std::string& caption) override
    {
        shown.push_back(caption + ": " + text);
    }
    void LobbyWait(int ms) override { waits.push_back(ms); }
    void ShowNetworkNotice(const std::string& text) override { notices.push_back(text); }
    void LobbyNotice(const std::string& text, int ms) override
    {
        shown.push_back(text);
        waits.push_back(ms);
    }

    std::vector<std::string> shown;
    std::vector<int> waits;
    std::vector<std::string> notices; // the in-window messages
};

// One client with its own inbox, as one program would hold it.
struct Client {
    explicit Client(int port) : client(services, {"127.0.0.1", port}, inbox) {}

    RecordingServices services;
    LobbyInbox inbox;
    LobbyClient client;
    std::vector<std::uint32_t> heard; // messages after the client handled them
    int closes = 0;
    RoomScreenModel room;
    std::optional<RoomMatchInfo> match; // the match start the room screen took
};

class LobbyClientTest : public ::testing::Test {
public:
    static bool PumpBoth(Client& a, Client& b, const std::function<bool()>& done)
    {
        return Pump({&a, &b}, done);
    }
    static bool HeardOf(const Client& c, std::uint32_t message) { return Heard(c, message); }
    static bool LogInAs(Client& c, const char* login, const char* password, Client& other)
    {
        return LogIn(c, login, password, {&other});
    }

protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Hands SDL's events to the clients as the application does, each frame checking the close
    // state, until `done` (bounded).
    static bool Pump(const std::vector<Client*>& clients, const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return WaitUntil(
            [&] {
                SDL_Event event;
                for (int n = 0; n < 64 && SDL_PollEvent(&event) == 1; ++n) {
                    for (Client* c : clients) {
                        if (const auto message = c->client.TakeEvent(event)) {
                            c->client.Handle(*message);
                            c->heard.push_back(message->message);
                            break;
                        }
                    }
                }
                for (Client* c : clients) {
                    if (c->client.PollClosed()) {
                        ++c->closes;
                    }
                    // The room screen's frame: the queued room events.
                    if (c->room.RoomIndex() >= 0) {
                        const RoomEventOutcome outcome = c->room.PollEvents(c->inbox);
                        c->client.SetTableIndex(c->room.OwnTable());
                        if (outcome.match) {
                            c->match = outcome.match;
                            c->client.SetMatch({outcome.match->matchId, outcome.match->opponentId});
                        }
                    }
                }
                return done();
            },
            timeout);
    }
    static bool Heard(const Client& c, std::uint32_t message)
    {
        return std::find(c.heard.begin(), c.heard.end(), message) != c.heard.end();
    }
    // Every client in `others` is served meanwhile: an event left untaken would hold back the
    // next of its kind.
    static bool LogIn(Client& c, const char* login, const char* password,
                      std::vector<Client*> others = {})
    {
        const auto replies = std::count(c.heard.begin(), c.heard.end(), WM_NET_LOGIN_REPLY);
        others.push_back(&c);
        if (c.client.Lobin(login, password) != SocketOk || !Pump(others, [&] {
                return std::count(c.heard.begin(), c.heard.end(), WM_NET_LOGIN_REPLY) > replies;
            })) {
            return false;
        }
        const LoginReply reply = c.inbox.GetLoginReply();
        c.client.SetIds({reply.header.userId, reply.header.session});
        return true;
    }
};

TEST_F(LobbyClientTest, StatisticsArriveAndTheirConnectionCloses)
{
    ServerThread server;
    Client c(server.Port());
    ASSERT_EQ(c.client.Stats(), SocketOk);
    EXPECT_TRUE(c.client.StatsWanted());
    ASSERT_TRUE(Pump({&c}, [&] { return Heard(c, WM_NET_STATS); }));
    EXPECT_FALSE(c.client.Connected());
    EXPECT_FALSE(c.client.StatsWanted());
    const ServerStats stats = c.inbox.GetServerStats();
    EXPECT_EQ(stats.gameServers, 1);
    EXPECT_EQ(stats.gameRooms, 4);
    // The next activation asks again over a new connection.
    ASSERT_EQ(c.client.Stats(), SocketOk);
    ASSERT_TRUE(Pump({&c}, [&] { return c.heard.size() >= 4 && !c.client.Connected(); }));
}

// The statistics close the short connection opened for them; arriving on the login connection
// (the server answers a statistics request there too) they leave it open and usable.
TEST_F(LobbyClientTest, AStatisticsReplyOnTheLoginConnectionLeavesItOpen)
{
    ServerThread server;
    Client c(server.Port());
    ASSERT_TRUE(LogIn(c, "alice", "alpha"));
    ASSERT_EQ(c.client.SendRecord(BuildServerStatsRequest()), SocketOk);
    ASSERT_TRUE(Pump({&c}, [&] { return Heard(c, WM_NET_STATS); }));
    EXPECT_TRUE(c.client.Connected());
    EXPECT_EQ(c.inbox.GetServerStats().gameServers, 1);
    ASSERT_EQ(c.client.RequestRooms(), SocketOk);
    ASSERT_TRUE(Pump(
        {&c}, [&] { return std::count(c.heard.begin(), c.heard.end(), WM_NET_LOGIN_REPLY) == 2; }));
    EXPECT_TRUE(c.client.Connected());
    EXPECT_EQ(c.closes, 0);
}

TEST_F(LobbyClientTest, LoginSendsOneLoginWithTheTextsCutToTheirFields)
{
    LobbyServerOptions options;
    options.accounts = {{"abcdefghijklmno", "pqrstuvwxyzabcd"}};
    ServerThread server(options);
    Client c(server.Port());
    // The boxes take up to 100 characters; only the first 15 reach the server.
    ASSERT_TRUE(LogIn(c, "abcdefghijklmnoXYZ", "pqrstuvwxyzabcd-and-more"));
    EXPECT_FALSE(c.client.MayLogin());
    EXPECT_FALSE(c.client.LoginWanted());
    EXPECT_EQ(c.services.waits, std::vector<int>{LobbyClient::LoginSentWaitMs});
    EXPECT_TRUE(c.client.Connected());
    EXPECT_NE(c.client.Ids().userId, 0u);

    // Pressing login again on the open connection logs out and opens nothing; the server
    // then closes, which allows the next login.
    ASSERT_EQ(c.client.Lobin("abcdefghijklmno", "pqrstuvwxyzabcd"), SocketOk);
    ASSERT_TRUE(Pump({&c}, [&] { return !c.client.Connected(); }));
    EXPECT_TRUE(c.client.MayLogin());
    EXPECT_EQ(std::count(c.heard.begin(), c.heard.end(), WM_NET_LOGIN_REPLY), 1);
    ASSERT_TRUE(LogIn(c, "abcdefghijklmno", "pqrstuvwxyzabcd"));
}

TEST_F(LobbyClientTest, AFailedOrClosedConnectionLeavesTheLoginFreeToTryAgain)
{
    struct Case {
        const char* name;
        bool serverUpFirst; // false: the first attempt is refused, the server comes up after
        const char* firstPassword;
    };
    const Case cases[] = {
        {"refused", false, "alpha"},
        {"wrong password, closed by the server", true, "wrong"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<ServerThread> server;
        const int port = k.serverUpFirst ? 0 : ClosedPort();
        if (k.serverUpFirst) {
            server = std::make_unique<ServerThread>();
        }
        Client c(k.serverUpFirst ? server->Port() : port);
        ASSERT_EQ(c.client.Lobin("alice", k.firstPassword), SocketOk);
        ASSERT_TRUE(c.client.LoginWanted());
        ASSERT_TRUE(Pump({&c}, [&] { return !c.client.Connected(); }));
        EXPECT_FALSE(c.client.LoginWanted());
        EXPECT_TRUE(c.client.MayLogin());
        EXPECT_FALSE(Heard(c, WM_NET_LOGIN_REPLY));
        if (!server) {
            server = std::make_unique<ServerThread>(LobbyServerOptions{},
                                                    static_cast<std::uint16_t>(port));
            ASSERT_TRUE(server->Listening());
        }
        // The same client's next press opens a new connection and logs in.
        ASSERT_TRUE(LogIn(c, "alice", "alpha"));
        EXPECT_TRUE(c.client.Connected());
    }
}

TEST_F(LobbyClientTest, AFailedSocketCreationIsReportedAndLeavesNoSocketBehind)
{
    RecordingServices services;
    LobbyInbox inbox;
    LobbyClient client(services, {"127.0.0.1", ClosedPort()}, inbox);
    // One refused attempt first, so every path below has run once before descriptors run out
    // (the sanitizers' first checks of a path need descriptors of their own).
    ASSERT_EQ(client.Lobin("alice", "alpha"), SocketOk);
    ASSERT_TRUE(WaitUntil([&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (const auto message = client.TakeEvent(event)) {
                client.Handle(*message);
            }
        }
        return !client.Connected();
    }));
    static_cast<LobbyClientServices&>(services).LobbyMessageBox("warm-up", "");
    services.shown.clear();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit exhausted = saved;
    // One descriptor number below the limit is free: the socket's stop event takes it, the
    // socket itself cannot be made.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    const int first = client.Lobin("alice", "alpha");
    const bool connectedAfterFirst = client.Connected();
    const int second = client.Lobin("alice", "alpha"); // tries again instead of a Logout
    const int stats = client.Stats();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_NE(first, SocketOk);
    EXPECT_FALSE(connectedAfterFirst);
    EXPECT_NE(second, SocketOk);
    EXPECT_NE(stats, SocketOk);
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.LoginWanted());
    // The statistics fail silently.
    EXPECT_EQ(services.shown,
              std::vector<std::string>(2, "Pool: Create socket error in lobby_lobin()"));
}

TEST_F(LobbyClientTest, AnAddressThatIsNoAddressFailsAtTheConnectEvent)
{
    Client c(0);
    LobbyClient badAddress(c.services, {"not an address", 5556}, c.inbox);
    ASSERT_EQ(badAddress.Lobin("alice", "alpha"), SocketOk);
    ASSERT_TRUE(badAddress.LoginWanted());
    ASSERT_TRUE(WaitUntil([&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (const auto message = badAddress.TakeEvent(event)) {
                badAddress.Handle(*message);
            }
        }
        return !badAddress.Connected();
    }));
    EXPECT_FALSE(badAddress.LoginWanted());
    EXPECT_TRUE(badAddress.MayLogin());
}

TEST_F(LobbyClientTest, EventsOfAnEarlierSocketAreDropped)
{
    ServerThread server;
    Client c(server.Port());
    ASSERT_EQ(c.client.Stats(), SocketOk);
    ASSERT_TRUE(Pump({&c}, [&] { return Heard(c, WM_NET_CONNECTED); }));
    // The statistics reply is now on its way as an event of the statistics socket; it stays
    // queued while that socket is given up and the login opens a new one.
    ASSERT_TRUE(WaitUntil([] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, NetEventType(), NetEventType()) > 0;
    }));
    c.client.Close();
    ASSERT_EQ(c.client.Lobin("alice", "alpha"), SocketOk);
    // Handled as the new socket's, the old reply would close the login connection.
    ASSERT_TRUE(Pump({&c}, [&] { return Heard(c, WM_NET_LOGIN_REPLY); }));
    EXPECT_FALSE(Heard(c, WM_NET_STATS));
    EXPECT_TRUE(c.client.Connected());
}

TEST_F(LobbyClientTest, RequestsWithoutAConnectionSendNothing)
{
    RecordingServices services;
    LobbyInbox inbox;
    LobbyClient client(services, {"127.0.0.1", ClosedPort()}, inbox);
    const std::vector<std::function<int()>> requests = {
        [&] { return client.EnterRoom(0); },
        [&] { return client.LeaveRoom(0); },
        [&] { return client.Sit(3); },
        [&] { return client.Stand(3); },
        [&] { return client.AcceptInvite(3); },
        [&] { return client.RequestRooms(); },
        [&] { return client.RequestContest(); },
        [&] { return client.ReportWin(); },
        [&] { return client.SubmitContestScore(10, "1 2"); },
        [&] { return client.LeaveGame(true); },
        [&] { return client.SendChat("hi"); },
        [&] { return client.Logout(); },
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i](), SocketNoHandle) << i;
    }
    EXPECT_TRUE(services.shown.empty()); // no forfeit notice without a connection
    EXPECT_FALSE(client.LeftGame());
}

// Both clients log in and enter the nine-ball room; `waiter` sits at the table first, `joiner`
// joins it, the waiter accepts the invitation and the match starts on both.
::testing::AssertionResult MeetAtTable(Client& waiter, Client& joiner, std::int32_t table)
{
    const auto pump = [&](const std::function<bool()>& done) {
        return LobbyClientTest::PumpBoth(waiter, joiner, done);
    };
    for (Client* c : {&waiter, &joiner}) {
        Client& other = c == &waiter ? joiner : waiter;
        if (!LobbyClientTest::LogInAs(*c, c == &waiter ? "alice" : "bob",
                                      c == &waiter ? "alpha" : "bravo", other) ||
            c->client.EnterRoom(NineBallRoom) != SocketOk ||
            !pump([&] { return LobbyClientTest::HeardOf(*c, WM_NET_ROOM_STATE); })) {
            return ::testing::AssertionFailure() << "login and room";
        }
        c->client.SetRoomIndex(NineBallRoom);
        c->room.EnterRoom(NineBallRoom, c->inbox.GetLoginReply().roomGameType[NineBallRoom],
                          c->client.Ids().userId, c->inbox.GetRoomState());
    }
    const auto waiterId = static_cast<std::int32_t>(waiter.client.Ids().userId);
    const auto joinerId = static_cast<std::int32_t>(joiner.client.Ids().userId);
    if (waiter.client.Sit(table) != SocketOk ||
        !pump([&] { return joiner.room.Seat(table, 1) == waiterId; }) ||
        joiner.client.Sit(table) != SocketOk ||
        // Each client's own seat arrives as a room event of its own, possibly after the
        // invitation: wait for both.
        !pump([&] {
            return waiter.room.Inviter() == joinerId && waiter.client.TableIndex() == table &&
                   joiner.client.TableIndex() == table;
        })) {
        return ::testing::AssertionFailure() << "sitting and the invitation";
    }
    if (waiter.client.TableIndex() != table || joiner.client.TableIndex() != table) {
        return ::testing::AssertionFailure() << "table index " << waiter.client.TableIndex();
    }
    if (waiter.client.AcceptInvite(table) != SocketOk ||
        !pump([&] { return waiter.match && joiner.match; })) {
        return ::testing::AssertionFailure() << "no match start";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(LobbyClientTest, TwoClientsMeetPlayChatAndReturnToTheRoomWithTheResult)
{
    ServerThread server;
    Client alice(server.Port());
    Client bob(server.Port());
    ASSERT_TRUE(MeetAtTable(alice, bob, 5));
    const PlayerProfile aliceBefore = alice.inbox.GetProfile();
    const PlayerProfile bobBefore = bob.inbox.GetProfile();

    // The waiter accepted, so the waiter breaks; the room's code is the game type.
    const MatchSetup aliceSetup = LobbyMatchSetup(*alice.match);
    const MatchSetup bobSetup = LobbyMatchSetup(*bob.match);
    EXPECT_EQ(aliceSetup.gameType, 7);
    EXPECT_EQ(bobSetup.gameType, 7);
    EXPECT_EQ(aliceSetup.gameMode, NetworkGameMode);
    EXPECT_TRUE(aliceSetup.turnOne && !aliceSetup.turnTwo);
    EXPECT_EQ(aliceSetup.control, LocalControl);
    EXPECT_TRUE(!bobSetup.turnOne && bobSetup.turnTwo);
    EXPECT_EQ(bobSetup.control, RemoteControl);
    EXPECT_EQ(aliceSetup.ownName, "alice");
    EXPECT_EQ(aliceSetup.opponentName, "bob");
    EXPECT_EQ(bobSetup.ownName, "bob");
    EXPECT_EQ(bobSetup.opponentName, "alice");
    EXPECT_EQ(alice.client.Match().opponentId, bob.client.Ids().userId);
    EXPECT_EQ(bob.client.Match().opponentId, alice.client.Ids().userId);
    EXPECT_EQ(alice.client.Match().matchId, bob.client.Match().matchId);

    // A shot each way and a chat line.
    GameShotData shot;
    shot.velocity = {2.5f, 0.0f, -1.0f};
    const Record sent = BuildGameShot(alice.client.Ids(), alice.client.Match(), shot);
    ASSERT_EQ(alice.client.SendRecord(sent), SocketOk);
    std::vector<std::uint8_t> received;
    ASSERT_TRUE(PumpBoth(alice, bob, [&] { return bob.inbox.PopGameMessage(received); }));
    EXPECT_EQ(received, sent);
    ASSERT_EQ(bob.client.SendChat("good shot"), SocketOk);
    ASSERT_TRUE(PumpBoth(alice, bob, [&] { return HeardOf(alice, WM_NET_CHAT); }));
    EXPECT_EQ(alice.inbox.GetChat().text, "good shot");
    EXPECT_EQ(alice.inbox.GetChat().opponentId, alice.client.Ids().userId);

    // Alice wins, reports it and leaves with Esc: no forfeit, no notice.
    ASSERT_EQ(alice.client.ReportWin(), SocketOk);
    ASSERT_EQ(alice.client.LeaveGame(false), SocketOk);
    EXPECT_TRUE(alice.client.LeftGame());
    EXPECT_TRUE(alice.services.shown.empty());
    const auto roomStates = [](const Client& c) {
        return std::count(c.heard.begin(), c.heard.end(), WM_NET_ROOM_STATE);
    };
    ASSERT_TRUE(
        PumpBoth(alice, bob, [&] { return roomStates(alice) == 2 && roomStates(bob) == 2; }));
    EXPECT_EQ(OpponentLeftNotice(alice.client.LeftGame(), "bob"), std::nullopt);
    EXPECT_EQ(OpponentLeftNotice(bob.client.LeftGame(), "alice"),
              std::optional<std::string>("alice quitted the game!"));
    // Back in the room: both stood up.
    for (Client* c : {&alice, &bob}) {
        c->room.Reload(c->inbox.GetRoomState());
        EXPECT_EQ(c->room.Seat(5, 1), -1);
        EXPECT_EQ(c->room.Players().size(), 2u);
    }
    // The result shows with the next room list.
    for (Client* c : {&alice, &bob}) {
        ASSERT_EQ(c->client.RequestRooms(), SocketOk);
    }
    const auto replies = [](const Client& c) {
        return std::count(c.heard.begin(), c.heard.end(), WM_NET_LOGIN_REPLY);
    };
    ASSERT_TRUE(PumpBoth(alice, bob, [&] {
        return replies(alice) == 2 && replies(bob) == 2 &&
               alice.inbox.GetProfile().wins == aliceBefore.wins + 1 &&
               bob.inbox.GetProfile().losses == bobBefore.losses + 1;
    }));
}

TEST_F(LobbyClientTest, ABurstOfGameMessagesBehindTheMatchStartIsKept)
{
    LobbyServerOptions options;
    options.burstRecords = 6;
    ServerThread server(options);
    Client alice(server.Port());
    Client bob(server.Port());
    ASSERT_TRUE(MeetAtTable(alice, bob, 9));
    // Bob took the start after the burst had arrived, and nothing of the burst is gone.
    std::vector<std::uint8_t> record;
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(bob.inbox.PopGameMessage(record)) << k;
        const std::optional<CueAimData> aim = ParseCueAim(record);
        ASSERT_TRUE(aim.has_value());
        EXPECT_EQ(aim->yaw, 0.25f * static_cast<float>(k));
    }
    EXPECT_FALSE(bob.inbox.PopGameMessage(record));
    EXPECT_FALSE(alice.inbox.PopGameMessage(record));
}

TEST_F(LobbyClientTest, AServerClosingMidMatchFreesBothClientsForTheNextLogin)
{
    LobbyServerOptions options;
    options.closeAfterRecords = 2;
    ServerThread server(options);
    Client alice(server.Port());
    Client bob(server.Port());
    ASSERT_TRUE(MeetAtTable(alice, bob, 0));
    CueAimData aim;
    ASSERT_EQ(alice.client.SendRecord(BuildCueAim(alice.client.Ids(), alice.client.Match(), aim)),
              SocketOk);
    ASSERT_EQ(bob.client.SendRecord(BuildCueAim(bob.client.Ids(), bob.client.Match(), aim)),
              SocketOk);
    ASSERT_TRUE(
        PumpBoth(alice, bob, [&] { return !alice.client.Connected() && !bob.client.Connected(); }));
    for (Client* c : {&alice, &bob}) {
        EXPECT_TRUE(c->client.MayLogin());
        EXPECT_FALSE(c->client.LoginWanted());
        // Seen once: by the frame's check or by its event, never both.
        EXPECT_LE(c->closes + std::count(c->heard.begin(), c->heard.end(), WM_NET_CLOSED), 1);
    }
    ASSERT_TRUE(LogInAs(alice, "alice", "alpha", bob));
}

TEST_F(LobbyClientTest, ClosingTheWindowDuringAMatchForfeitsIt)
{
    ServerThread server;
    Client alice(server.Port());
    Client bob(server.Port());
    ASSERT_TRUE(MeetAtTable(alice, bob, 3));
    bob.client.OnWindowClose(true, true);
    EXPECT_FALSE(bob.client.Connected());
    EXPECT_EQ(bob.services.shown,
              std::vector<std::string>{"Quitting the game... (Ranking -2, Coins -5)"});
    EXPECT_EQ(bob.services.waits,
              (std::vector<int>{LobbyClient::LoginSentWaitMs, LobbyClient::ForfeitNoticeMs,
                                LobbyClient::CloseForfeitWaitMs}));
    // The opponent's match ends with the room state.
    const auto roomStates = [](const Client& c) {
        return std::count(c.heard.begin(), c.heard.end(), WM_NET_ROOM_STATE);
    };
    ASSERT_TRUE(PumpBoth(alice, bob, [&] { return roomStates(alice) == 2; }));
    // Outside the game view the window closes without a forfeit.
    alice.client.OnWindowClose(true, false);
    EXPECT_TRUE(alice.services.shown.empty());
    EXPECT_FALSE(alice.client.Connected());
}

// A forfeit with Esc leaves the game view up until the room state comes; closing the window
// then must not forfeit the match a second time.
TEST_F(LobbyClientTest, ClosingTheWindowAfterLeavingAMatchForfeitsNothingMore)
{
    ServerThread server;
    Client alice(server.Port());
    Client bob(server.Port());
    ASSERT_TRUE(MeetAtTable(alice, bob, 4));
    const std::string notice = "Quitting the game... (Ranking -2, Coins -5)";
    ASSERT_EQ(bob.client.LeaveGame(true), SocketOk);
    EXPECT_EQ(bob.services.shown, std::vector<std::string>{notice});
    bob.client.OnWindowClose(true, true);
    EXPECT_FALSE(bob.client.Connected());
    EXPECT_EQ(bob.services.shown, std::vector<std::string>{notice}) << "one forfeit notice";
    EXPECT_EQ(bob.services.waits,
              (std::vector<int>{LobbyClient::LoginSentWaitMs, LobbyClient::ForfeitNoticeMs}))
        << "no second forfeit and no wait for one";
    // The opponent's match ends with the room state all the same.
    const auto roomStates = [](const Client& c) {
        return std::count(c.heard.begin(), c.heard.end(), WM_NET_ROOM_STATE);
    };
    ASSERT_TRUE(PumpBoth(alice, bob, [&] { return roomStates(alice) == 2; }));
}

TEST_F(LobbyClientTest, AHostileServerLeavesTheClientUsable)
{
    struct Case {
        const char* name;
        std::function<void(LobbyServerOptions&)> set;
    };
    const Case cases[] = {
        {"random fragments",
         [](LobbyServerOptions& o) { o.split = LobbyServerOptions::Split::Random; }},
        {"wrong length words", [](LobbyServerOptions& o) { o.wrongLength = true; }},
        {"oversized counts", [](LobbyServerOptions& o) { o.oversizedCounts = true; }},
        {"unterminated texts", [](LobbyServerOptions& o) { o.unterminatedTexts = true; }},
        {"close mid-record", [](LobbyServerOptions& o) { o.closeMidRecord = true; }},
        {"stops reading", [](LobbyServerOptions& o) { o.stopReading = true; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LobbyServerOptions options;
        k.set(options);
        ServerThread server(options);
        Client c(server.Port());
        ASSERT_TRUE(LogIn(c, "alice", "alpha"));
        const LoginReply reply = c.inbox.GetLoginReply();
        EXPECT_LE(reply.roomCount, static_cast<std::int32_t>(MaxRoomCount));
        EXPECT_LE(LobbyRoomList(reply).Count(), LobbyRoomList::RoomButtonCount);
        ASSERT_EQ(c.client.EnterRoom(NineBallRoom), SocketOk);
        // A room state, the connection's end or silence: the client is never stuck.
        Pump(
            {&c}, [&] { return HeardOf(c, WM_NET_ROOM_STATE) || !c.client.Connected(); },
            std::chrono::seconds(2));
        if (HeardOf(c, WM_NET_ROOM_STATE)) {
            c.room.EnterRoom(NineBallRoom, 7, c.client.Ids().userId, c.inbox.GetRoomState());
            EXPECT_LE(c.room.Players().size(), MaxRoomPlayers);
        }
        // Leaving ends the connection, whether or not the server still listens.
        c.client.OnWindowClose(true, false);
        EXPECT_FALSE(c.client.Connected());
        EXPECT_EQ(c.client.Lobin("alice", "alpha"), SocketOk);
        EXPECT_TRUE(c.client.LoginWanted());
    }
}

} // namespace

// A server that takes the login and never answers: the time-out frees the socket and says so in
// the window, and the next press logs in again instead of only sending a Logout.
TEST_F(LobbyClientTest, AnUnansweredLoginTimesOutAndTheNextPressLogsIn)
{
    RawListener silent;
    Client c(silent.Port());
    double now = 1000.0;
    c.client.SetClock([&] { return now; });
    ASSERT_EQ(c.client.Lobin("alice", "alpha"), SocketOk);
    ASSERT_TRUE(Pump({&c}, [&] { return c.client.AwaitingLoginReply(); }));
    const int server = silent.AcceptOne();
    ASSERT_GE(server, 0);
    now += LobbyClient::LoginReplyTimeoutSeconds - 0.5;
    EXPECT_FALSE(c.client.PollLoginTimeout());
    EXPECT_TRUE(c.client.Connected());
    now += 1.0;
    EXPECT_TRUE(c.client.PollLoginTimeout());
    EXPECT_FALSE(c.client.PollLoginTimeout()) << "once";
    EXPECT_FALSE(c.client.Connected()) << "the socket is freed";
    EXPECT_TRUE(c.client.MayLogin());
    ASSERT_EQ(c.services.notices.size(), 1u);
    EXPECT_NE(c.services.notices[0].find("did not answer"), std::string::npos);
    // The next press opens a new connection that sends a Login, not a Logout.
    ASSERT_EQ(c.client.Lobin("alice", "alpha"), SocketOk);
    EXPECT_TRUE(c.client.LoginWanted());
    ASSERT_TRUE(Pump({&c}, [&] { return c.client.AwaitingLoginReply(); }));
    ::close(server);
}

// A login that was answered is never given up, however long the player then stays in the lobby.
TEST_F(LobbyClientTest, AnAnsweredLoginOutlivesTheLoginTimeOut)
{
    ServerThread server;
    Client c(server.Port());
    double now = 1000.0;
    c.client.SetClock([&] { return now; });
    ASSERT_TRUE(LogIn(c, "alice", "alpha"));
    EXPECT_FALSE(c.client.AwaitingLoginReply());
    for (const double later : {LobbyClient::LoginReplyTimeoutSeconds + 0.5, 3600.0}) {
        now += later;
        EXPECT_FALSE(c.client.PollLoginTimeout()) << later << " s later";
    }
    EXPECT_TRUE(c.client.Connected());
    EXPECT_FALSE(c.client.MayLogin()) << "the login stays in force";
    EXPECT_TRUE(c.services.notices.empty());
    EXPECT_EQ(c.client.EnterRoom(0), SocketOk) << "the connection still carries requests";
}

// A failed connection and a server that closes before answering the login are said in the
// window, not only in the log.
TEST_F(LobbyClientTest, AFailedConnectionOrLoginIsShownInTheWindow)
{
    Client refused(ClosedPort());
    ASSERT_EQ(refused.client.Lobin("alice", "alpha"), SocketOk);
    ASSERT_TRUE(Pump({&refused}, [&] { return !refused.client.Connected(); }));
    ASSERT_EQ(refused.services.notices.size(), 1u);
    EXPECT_NE(refused.services.notices[0].find("Could not connect"), std::string::npos);

    ServerThread server;
    Client wrong(server.Port());
    ASSERT_EQ(wrong.client.Lobin("alice", "wrong"), SocketOk);
    ASSERT_TRUE(Pump({&wrong}, [&] { return !wrong.client.Connected(); }));
    ASSERT_EQ(wrong.services.notices.size(), 1u);
    EXPECT_NE(wrong.services.notices[0].find("without a login"), std::string::npos);
}
