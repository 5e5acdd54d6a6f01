/*
 * Runs the test lobby server on its own thread and drives it through Player clients. Plain cases
 * cover a statistics request without login and a refused password. They also follow a full
 * two-player session: room entry, sitting, invitation, match start, relayed game records, chat,
 * leaving and logout. Further cases set server options that split, delay or mislabel what the
 * server writes, or damage its content. Under those options the client must still log in whole,
 * bound counts and texts, drop a NaN rack, and treat a close inside a record as a plain close. A
 * send must also fail rather than hang once the server stops reading.
 */
#include "net/LobbyTestPlayers.h"
#include "net/NetLog.h"

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>

namespace {

using namespace std::chrono_literals;

// The player only connects and never logs in, so playersOnline stays 0. The statistics request
// alone is enough for a reply.
TEST(LobbyServerTest, StatisticsRoundTrip)
{
    ServerThread server;
    ASSERT_TRUE(server.Listening());
    Player player;
    ASSERT_TRUE(player.Connect(server.Port()));
    ASSERT_TRUE(player.Send(BuildServerStatsRequest()));
    ASSERT_TRUE(player.posts.WaitFor(WM_NET_STATS));
    const ServerStats stats = player.inbox.GetServerStats();
    EXPECT_EQ(stats.gameServers, 1);
    EXPECT_EQ(stats.gameRooms, LobbyServer::RoomCount);
    EXPECT_EQ(stats.playersOnline, 0);
}

TEST(LobbyServerTest, ABadPasswordClosesTheConnection)
{
    ServerThread server;
    Player player;
    ASSERT_TRUE(player.Connect(server.Port()));
    ASSERT_TRUE(player.Send(BuildLogin("alice", "wrong")));
    // The refusal shows as a close with no login reply posted before it.
    ASSERT_TRUE(player.posts.WaitFor(WM_NET_CLOSED));
    EXPECT_EQ(player.posts.Count(WM_NET_LOGIN_REPLY), 0);
}

TEST(LobbyServerTest, TwoPlayersMeetAtATablePlayAndChat)
{
    ServerThread server;
    Player alice;
    Player bob;
    ASSERT_TRUE(alice.Login(server.Port(), "alice", "alpha"));
    ASSERT_TRUE(bob.Login(server.Port(), "bob", "bravo"));
    EXPECT_EQ(alice.inbox.GetLoginReply().roomCount, LobbyServer::RoomCount);
    // The news arrives after the login reply, so it is polled for instead of checked once.
    ASSERT_TRUE(WaitUntil([&] { return alice.inbox.GetNews() == "Welcome to the test lobby."; }));
    EXPECT_EQ(alice.inbox.GetProfile().nickName, "alice");
    EXPECT_NE(alice.ids.userId, bob.ids.userId);

    ASSERT_TRUE(alice.Send(BuildTableAction(alice.ids, TableEnterRoom, 1)));
    ASSERT_TRUE(alice.posts.WaitFor(WM_NET_ROOM_STATE));
    ASSERT_TRUE(bob.Send(BuildTableAction(bob.ids, TableEnterRoom, 1)));
    ASSERT_TRUE(bob.posts.WaitFor(WM_NET_ROOM_STATE));
    EXPECT_EQ(bob.inbox.GetRoomState().players.size(), 2u);
    // Once bob enters, alice's next room event announces him.
    const RoomPlayer entered = ParsePlayerEntered(alice.NextRoomEvent());
    EXPECT_EQ(entered.name, "bob");
    EXPECT_EQ(entered.userId, bob.ids.userId);

    ASSERT_TRUE(alice.Send(BuildTableAction(alice.ids, TableSit, 5)));
    const TableActionEvent aliceSat = ParseTableActionEvent(alice.NextRoomEvent());
    EXPECT_EQ(aliceSat.subCode, TableSit);
    EXPECT_EQ(aliceSat.table, 5);
    // Each sit is announced to both players. When bob sits at the table where alice waits, alice
    // gets his sit and then an invitation carrying his id, while bob gets only the sit.
    EXPECT_EQ(ParseTableActionEvent(bob.NextRoomEvent()).subCode, TableSit);
    ASSERT_TRUE(bob.Send(BuildTableAction(bob.ids, TableSit, 5)));
    EXPECT_EQ(ParseTableActionEvent(alice.NextRoomEvent()).subCode, TableSit);
    const TableActionEvent invitation = ParseTableActionEvent(alice.NextRoomEvent());
    EXPECT_EQ(invitation.subCode, TableInvite);
    EXPECT_EQ(invitation.userId, static_cast<std::int32_t>(bob.ids.userId));
    EXPECT_EQ(ParseTableActionEvent(bob.NextRoomEvent()).subCode, TableSit);

    ASSERT_TRUE(alice.Send(BuildTableAction(alice.ids, TableAcceptInvite, 5)));
    const MatchStartEvent aliceStart = ParseMatchStart(alice.NextRoomEvent());
    const MatchStartEvent bobStart = ParseMatchStart(bob.NextRoomEvent());
    // Alice accepted, so she breaks. Each side's otherId names its opponent, and bob's copy
    // carries bob's own id in the header.
    EXPECT_EQ(aliceStart.breakerId, alice.ids.userId);
    EXPECT_EQ(aliceStart.otherId, bob.ids.userId);
    EXPECT_EQ(bobStart.breakerId, alice.ids.userId);
    EXPECT_EQ(bobStart.otherId, alice.ids.userId);
    EXPECT_EQ(bobStart.headerUserId, bob.ids.userId);
    EXPECT_EQ(aliceStart.matchId, bobStart.matchId);
    alice.match = {aliceStart.matchId, aliceStart.otherId};
    bob.match = {bobStart.matchId, bobStart.otherId};

    GameShotData shot;
    shot.velocity = {1.5f, 0.0f, -0.25f};
    shot.spin = {0.0f, 0.2f, 0.0f};
    shot.balls = {{-14.5f, 0.0f}, {14.5f, 0.5f}};
    const Record sentShot = BuildGameShot(alice.ids, alice.match, shot);
    ASSERT_TRUE(alice.Send(BuildCueAim(alice.ids, alice.match, {2.0f, 0.1f, {1, 1.3f, 0}})));
    ASSERT_TRUE(alice.Send(sentShot));
    // The aim and the shot reach bob in the order sent, and the shot arrives byte for byte as
    // built.
    EXPECT_EQ(TypeOf(bob.NextGameMessage()), MsgCueAim);
    EXPECT_EQ(bob.NextGameMessage(), sentShot);

    ASSERT_TRUE(bob.Send(BuildChatMessage(bob.ids, bob.match, "good break")));
    ASSERT_TRUE(alice.posts.WaitFor(WM_NET_CHAT));
    const ChatMessage chat = alice.inbox.GetChat();
    EXPECT_EQ(chat.text, "good break");
    EXPECT_EQ(chat.matchId, aliceStart.matchId);

    // Leaving gives bob a left-game post and a second room state. Alice's second room state then
    // shows nobody seated.
    ASSERT_TRUE(bob.Send(BuildLeaveGame(bob.ids, bob.match, 1, 5, true)));
    ASSERT_TRUE(bob.posts.WaitFor(WM_NET_LEFT_GAME));
    ASSERT_TRUE(bob.posts.WaitFor(WM_NET_ROOM_STATE, 2));
    ASSERT_TRUE(alice.posts.WaitFor(WM_NET_ROOM_STATE, 2));
    for (const RoomPlayer& player : alice.inbox.GetRoomState().players) {
        EXPECT_EQ(player.table, -1) << player.name;
    }

    // Logging out ends with the server closing alice's connection.
    ASSERT_TRUE(alice.Send(BuildLogout(alice.ids)));
    EXPECT_TRUE(alice.posts.WaitFor(WM_NET_CLOSED));
}

// Damage the server does to what it sends, and what the client must still make of it.
struct FaultCase {
    const char* name;
    // The server settings that inject the fault.
    LobbyServerOptions options;
};

// The name alone: the options would print as bytes, pointers included, in every test name.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class LobbyServerFaultTest : public testing::TestWithParam<FaultCase> {};

// Whatever the fault, the login reply, profile and news must arrive whole with no close. The empty
// sink silences any log lines the faults cause.
TEST_P(LobbyServerFaultTest, LoginArrivesWhole)
{
    const ScopedNetLogSink quiet([](std::string_view) {});
    ServerThread server(GetParam().options);
    Player player;
    ASSERT_TRUE(player.Login(server.Port(), "carol", "charlie"));
    ASSERT_TRUE(WaitUntil([&] { return !player.inbox.GetNews().empty(); }));
    EXPECT_EQ(player.inbox.GetLoginReply().roomCount, LobbyServer::RoomCount);
    EXPECT_EQ(player.inbox.GetProfile().nickName, "carol");
    EXPECT_EQ(player.inbox.GetNews(), "Welcome to the test lobby.");
    EXPECT_EQ(player.posts.Count(WM_NET_CLOSED), 0);
}

// Starts from default options and applies one change, so each case lists only what differs.
LobbyServerOptions With(void (*change)(LobbyServerOptions&))
{
    LobbyServerOptions options;
    change(options);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LobbyServerFaultTest,
    testing::Values(
        FaultCase{"bytes", With([](auto& o) { o.split = LobbyServerOptions::Split::Bytes; })},
        FaultCase{"fragments", With([](auto& o) { o.split = LobbyServerOptions::Split::Random; })},
        FaultCase{"delays", With([](auto& o) {
                      o.split = LobbyServerOptions::Split::Random;
                      // Random fragments, each written after a 1 ms delay.
                      o.delayMs = 1;
                  })},
        FaultCase{"lengths", With([](auto& o) { o.wrongLength = true; })}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Counts are clipped to MaxRoomCount and MaxRoomPlayers, and the unterminated news is cut to 200
// bytes. The repeated nickname is cut to its 16-byte field.
TEST(LobbyServerTest, OversizedCountsAndUnterminatedTextsAreBounded)
{
    const ScopedNetLogSink quiet([](std::string_view) {});
    LobbyServerOptions options;
    options.oversizedCounts = true;
    options.unterminatedTexts = true;
    ServerThread server(options);
    Player player;
    ASSERT_TRUE(player.Login(server.Port(), "alice", "alpha"));
    EXPECT_EQ(player.inbox.GetLoginReply().roomCount, static_cast<std::int32_t>(MaxRoomCount));
    ASSERT_TRUE(WaitUntil([&] { return !player.inbox.GetNews().empty(); }));
    EXPECT_EQ(player.inbox.GetNews().size(), 200u);
    EXPECT_EQ(player.inbox.GetProfile().nickName, "alicealicealicea");
    ASSERT_TRUE(player.Send(BuildTableAction(player.ids, TableEnterRoom, 0)));
    ASSERT_TRUE(player.posts.WaitFor(WM_NET_ROOM_STATE));
    EXPECT_EQ(player.inbox.GetRoomState().players.size(), MaxRoomPlayers);
}

TEST(LobbyServerTest, ANaNRackIsNotAnnounced)
{
    std::vector<std::string> lines;
    std::mutex linesLock;
    // The sink may be called from the network thread, so lines are guarded by a mutex. The test
    // only needs some line to have been logged for the dropped rack.
    const ScopedNetLogSink capture([&](std::string_view line) {
        const std::lock_guard lock(linesLock);
        lines.emplace_back(line);
    });
    LobbyServerOptions options;
    options.nanFloats = true;
    ServerThread server(options);
    Player player;
    ASSERT_TRUE(player.Login(server.Port(), "alice", "alpha"));
    ASSERT_TRUE(player.Send(BuildInfoRequest(player.ids, MsgContestInfo)));
    // The answer to a later request is handled after the rack, so the rack has been seen.
    ASSERT_TRUE(player.Send(BuildInfoRequest(player.ids, MsgLoginReply)));
    ASSERT_TRUE(player.posts.WaitFor(WM_NET_LOGIN_REPLY, 2));
    EXPECT_EQ(player.posts.Count(WM_NET_CONTEST_RACK), 0);
    const std::lock_guard lock(linesLock);
    EXPECT_FALSE(lines.empty());
}

// The room state is cut off by the close, so nothing is posted for it and the inbox room state
// stays empty.
TEST(LobbyServerTest, ACloseInsideARoomStateIsAPlainClose)
{
    LobbyServerOptions options;
    options.closeMidRecord = true;
    ServerThread server(options);
    Player player;
    ASSERT_TRUE(player.Login(server.Port(), "alice", "alpha"));
    ASSERT_TRUE(player.Send(BuildTableAction(player.ids, TableEnterRoom, 2)));
    ASSERT_TRUE(player.posts.WaitFor(WM_NET_CLOSED));
    EXPECT_EQ(player.posts.Count(WM_NET_ROOM_STATE), 0);
    EXPECT_TRUE(player.inbox.GetRoomState().players.empty());
}

TEST(LobbyServerTest, AServerThatStopsReadingNeverBlocksTheSender)
{
    const ScopedNetLogSink quiet([](std::string_view) {});
    LobbyServerOptions options;
    options.stopReading = true;
    ServerThread server(options);
    Player player;
    ASSERT_TRUE(player.Login(server.Port(), "alice", "alpha"));
    // With a 200 ms timeout, a send into buffers the server never drains fails instead of
    // blocking. The loop bound keeps the test finite if no send ever fails.
    player.socket->SetSendTimeout(200ms);
    const Record chat = BuildChatMessage(player.ids, {}, std::string(79, 'x'));
    bool failed = false;
    for (int i = 0; i < 1000000 && !failed; ++i) {
        failed = !player.Send(chat);
    }
    EXPECT_TRUE(failed);
}

} // namespace
