// The test lobby server's matches as a client sees them: the rooms it offers, how a match ends
// for the opponent of a player who leaves or drops, a match cut off after some relayed records,
// a burst of game records behind the match start, and the result in the next profile.
#include "net/LobbyTestPlayers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr std::int32_t MatchTable = 5;

// Pops room events (bounded) until one of `type`, optionally with the table sub-code; empty when
// none came.
std::vector<std::uint8_t> NextRoomEventOf(Player& player, std::uint32_t type,
                                          std::int32_t subCode = -1)
{
    for (int i = 0; i < 32; ++i) {
        std::vector<std::uint8_t> record = player.NextRoomEvent();
        if (record.empty()) {
            return record;
        }
        if (TypeOf(record) == type &&
            (subCode < 0 || ParseTableActionEvent(record).subCode == subCode)) {
            return record;
        }
    }
    return {};
}

// Logs alice and bob in, seats them at one table of the nine-ball room and starts their match.
// Alice waits at the table, bob joins it, alice accepts and so breaks.
::testing::AssertionResult StartMatch(int port, Player& breaker, Player& joiner)
{
    if (!breaker.Login(port, "alice", "alpha") || !joiner.Login(port, "bob", "bravo")) {
        return ::testing::AssertionFailure() << "login";
    }
    for (Player* player : {&breaker, &joiner}) {
        if (!player->Send(BuildTableAction(player->ids, TableEnterRoom, NineBallRoom)) ||
            !player->posts.WaitFor(WM_NET_ROOM_STATE)) {
            return ::testing::AssertionFailure() << "entering the room";
        }
    }
    if (!breaker.Send(BuildTableAction(breaker.ids, TableSit, MatchTable)) ||
        NextRoomEventOf(breaker, MsgTableAction, TableSit).empty() ||
        !joiner.Send(BuildTableAction(joiner.ids, TableSit, MatchTable)) ||
        NextRoomEventOf(breaker, MsgTableAction, TableInvite).empty() ||
        !breaker.Send(BuildTableAction(breaker.ids, TableAcceptInvite, MatchTable))) {
        return ::testing::AssertionFailure() << "sitting and the invitation";
    }
    for (Player* player : {&breaker, &joiner}) {
        const std::vector<std::uint8_t> record = NextRoomEventOf(*player, MsgMatchStart);
        if (record.empty()) {
            return ::testing::AssertionFailure() << "no match start";
        }
        const MatchStartEvent start = ParseMatchStart(record);
        player->match = {start.matchId, start.otherId};
    }
    return ::testing::AssertionSuccess();
}

float YawOf(const std::vector<std::uint8_t>& record)
{
    const std::optional<CueAimData> aim = ParseCueAim(record);
    return aim ? aim->yaw : -1.0f;
}

TEST(LobbyServerMatchTest, TheLoginReplyOffersTwoPlayerRoomsAndTheTournamentRoom)
{
    ServerThread server;
    Player player;
    ASSERT_TRUE(player.Login(server.Port(), "alice", "alpha"));
    const LoginReply reply = player.inbox.GetLoginReply();
    ASSERT_EQ(reply.roomCount, 4);
    const int expected[] = {7, 5, 2, 9};
    for (int room = 0; room < 4; ++room) {
        EXPECT_EQ(reply.roomGameType[static_cast<std::size_t>(room)], expected[room]) << room;
        EXPECT_EQ(reply.roomOpen[static_cast<std::size_t>(room)], 1) << room;
    }
}

// How the first player leaves a running match, and what the second is then told.
struct LeaveCase {
    const char* name;
    enum class How { LeaveGame, Logout, Disconnect } how;
    bool stillInRoom; // the leaver is still listed in the opponent's room state
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class LobbyServerLeaveTest : public testing::TestWithParam<LeaveCase> {};

TEST_P(LobbyServerLeaveTest, TheOpponentGetsTheMatchEndingRoomState)
{
    ServerThread server;
    Player alice;
    Player bob;
    ASSERT_TRUE(StartMatch(server.Port(), alice, bob));
    ASSERT_EQ(bob.posts.Count(WM_NET_ROOM_STATE), 1);

    switch (GetParam().how) {
    case LeaveCase::How::LeaveGame:
        ASSERT_TRUE(
            alice.Send(BuildLeaveGame(alice.ids, alice.match, NineBallRoom, MatchTable, true)));
        break;
    case LeaveCase::How::Logout:
        ASSERT_TRUE(alice.Send(BuildLogout(alice.ids)));
        break;
    case LeaveCase::How::Disconnect:
        alice.socket.reset();
        break;
    }
    ASSERT_TRUE(bob.posts.WaitFor(WM_NET_ROOM_STATE, 2));
    bool aliceListed = false;
    bool bobListed = false;
    for (const RoomPlayer& player : bob.inbox.GetRoomState().players) {
        EXPECT_EQ(player.table, -1) << player.name;
        aliceListed = aliceListed || player.userId == alice.ids.userId;
        bobListed = bobListed || player.userId == bob.ids.userId;
    }
    EXPECT_TRUE(bobListed);
    EXPECT_EQ(aliceListed, GetParam().stillInRoom);
    if (!GetParam().stillInRoom) {
        const TableActionEvent left =
            ParseTableActionEvent(NextRoomEventOf(bob, MsgTableAction, TableLeaveRoom));
        EXPECT_EQ(left.userId, static_cast<std::int32_t>(alice.ids.userId));
    }
    // The stayer is free again: it can take another table and is still connected.
    ASSERT_TRUE(bob.Send(BuildTableAction(bob.ids, TableSit, MatchTable + 1)));
    const TableActionEvent sat =
        ParseTableActionEvent(NextRoomEventOf(bob, MsgTableAction, TableSit));
    EXPECT_EQ(sat.table, MatchTable + 1);
    EXPECT_EQ(bob.posts.Count(WM_NET_CLOSED), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LobbyServerLeaveTest,
    testing::Values(LeaveCase{"LeaveGame", LeaveCase::How::LeaveGame, true},
                    LeaveCase{"Logout", LeaveCase::How::Logout, false},
                    LeaveCase{"Disconnect", LeaveCase::How::Disconnect, false}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// Whole writes, and one byte per write, where the close waits for many wakes.
class LobbyServerCloseAfterTest : public testing::TestWithParam<LobbyServerOptions::Split> {};

TEST_P(LobbyServerCloseAfterTest, BothPlayersAreClosedAfterTheGivenNumberOfRelayedGameRecords)
{
    LobbyServerOptions options;
    options.closeAfterRecords = 3;
    options.split = GetParam();
    ServerThread server(options);
    Player alice;
    Player bob;
    ASSERT_TRUE(StartMatch(server.Port(), alice, bob));

    // Two records one way, chat (not counted) the other: the match goes on.
    ASSERT_TRUE(alice.Send(BuildCueAim(alice.ids, alice.match, {0.5f, 0.1f, {}})));
    ASSERT_TRUE(alice.Send(BuildCueAim(alice.ids, alice.match, {1.0f, 0.1f, {}})));
    EXPECT_EQ(YawOf(bob.NextGameMessage()), 0.5f);
    EXPECT_EQ(YawOf(bob.NextGameMessage()), 1.0f);
    ASSERT_TRUE(bob.Send(BuildChatMessage(bob.ids, bob.match, "still here")));
    ASSERT_TRUE(alice.posts.WaitFor(WM_NET_CHAT));
    EXPECT_EQ(alice.inbox.GetChat().text, "still here");
    EXPECT_EQ(alice.posts.Count(WM_NET_CLOSED), 0);
    EXPECT_EQ(bob.posts.Count(WM_NET_CLOSED), 0);

    // The third, from the other side, still arrives; then both connections close.
    ASSERT_TRUE(bob.Send(BuildCueAim(bob.ids, bob.match, {2.0f, 0.1f, {}})));
    EXPECT_EQ(YawOf(alice.NextGameMessage()), 2.0f);
    EXPECT_TRUE(alice.posts.WaitFor(WM_NET_CLOSED));
    EXPECT_TRUE(bob.posts.WaitFor(WM_NET_CLOSED));
}

INSTANTIATE_TEST_SUITE_P(Writes, LobbyServerCloseAfterTest,
                         testing::Values(LobbyServerOptions::Split::None,
                                         LobbyServerOptions::Split::Bytes),
                         [](const testing::TestParamInfo<LobbyServerOptions::Split>& info) {
                             return info.param == LobbyServerOptions::Split::None ? "Whole"
                                                                                  : "Bytes";
                         });

TEST(LobbyServerMatchTest, ABurstOfGameRecordsFollowsTheMatchStartOfThePlayerWhoDoesNotBreak)
{
    LobbyServerOptions options;
    options.burstRecords = 5;
    ServerThread server(options);
    Player alice;
    Player bob;
    ASSERT_TRUE(StartMatch(server.Port(), alice, bob));

    for (int i = 1; i <= 5; ++i) {
        const std::vector<std::uint8_t> record = bob.NextGameMessage();
        ASSERT_EQ(TypeOf(record), MsgCueAim) << i;
        const RecordReader reader(record);
        EXPECT_EQ(reader.Header().userId, alice.ids.userId);
        EXPECT_EQ(reader.U32(16), bob.match.matchId);
        EXPECT_EQ(reader.U32(20), bob.ids.userId);
        EXPECT_EQ(YawOf(record), 0.25f * static_cast<float>(i));
    }
    // Nothing more behind the burst, and nothing of it for the breaker: the next record each
    // side gets is the other's.
    GameShotData shot;
    shot.velocity = {3.0f, 0.0f, 0.0f};
    const Record sentShot = BuildGameShot(alice.ids, alice.match, shot);
    ASSERT_TRUE(alice.Send(sentShot));
    EXPECT_EQ(bob.NextGameMessage(), sentShot);
    ASSERT_TRUE(bob.Send(BuildCueAim(bob.ids, bob.match, {9.0f, 0.0f, {}})));
    EXPECT_EQ(YawOf(alice.NextGameMessage()), 9.0f);
}

TEST(LobbyServerMatchTest, TheResultShowsInBothProfilesWithTheNextRoomList)
{
    ServerThread server;
    Player alice;
    Player bob;
    ASSERT_TRUE(StartMatch(server.Port(), alice, bob));
    const PlayerProfile aliceBefore = alice.inbox.GetProfile();
    const PlayerProfile bobBefore = bob.inbox.GetProfile();

    ASSERT_TRUE(alice.Send(BuildMatchWon(alice.ids, NineBallRoom, MatchTable)));
    ASSERT_TRUE(
        alice.Send(BuildLeaveGame(alice.ids, alice.match, NineBallRoom, MatchTable, false)));
    for (Player* player : {&alice, &bob}) {
        ASSERT_TRUE(player->posts.WaitFor(WM_NET_ROOM_STATE, 2));
        ASSERT_TRUE(player->Send(BuildInfoRequest(player->ids, MsgLoginReply)));
        ASSERT_TRUE(player->posts.WaitFor(WM_NET_LOGIN_REPLY, 2));
        // Records are handled in order: once the statistics are in, so is the profile before.
        ASSERT_TRUE(player->Send(BuildServerStatsRequest()));
        ASSERT_TRUE(player->posts.WaitFor(WM_NET_STATS));
    }
    const PlayerProfile winner = alice.inbox.GetProfile();
    const PlayerProfile loser = bob.inbox.GetProfile();
    EXPECT_EQ(winner.wins, aliceBefore.wins + 1);
    EXPECT_EQ(winner.losses, aliceBefore.losses);
    EXPECT_GT(winner.rate, aliceBefore.rate);
    EXPECT_EQ(loser.wins, bobBefore.wins);
    EXPECT_EQ(loser.losses, bobBefore.losses + 1);
    EXPECT_LT(loser.rate, bobBefore.rate);
}

} // namespace
