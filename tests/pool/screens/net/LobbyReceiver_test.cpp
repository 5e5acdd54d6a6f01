/*
 * Tests that the lobby receiver turns the server's byte stream into inbox state and window posts,
 * and that the framer cuts each known record by its own size. ServerRecord builds one record (a
 * 16-byte header followed by the payload), and AppendRecord joins records into a stream. Feed
 * pushes a stream through a fresh LobbyReceiver in chosen chunk sizes and sums up the result as an
 * Outcome: the inbox text dump and the posted message ids in order. The tests compare outcomes
 * across splits, check each field at its offset, feed malformed or cut-off input, check how a
 * match start prunes queued game messages, and check that shown texts lose control characters.
 */
#include "LobbyServer.h"
#include "net/LobbyFramer.h"
#include "net/LobbyReceiver.h"
#include "net/NetLog.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites bytes 4 to 7 of a built record with length, lowest byte first, so the length word can
// disagree with the record's real size; for example, 20 writes 20, 0, 0, 0. The record must
// already be at least 8 bytes long, which every header is.
Bytes WithLengthWord(Bytes record, std::uint32_t length)
{
    for (std::size_t i = 0; i < 4; ++i) {
        record[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return record;
}

// Builds a login reply for header user 1001 and session 77 with roomCount as its count word. Each
// of the 32 room slots holds its own index as player count, game type 1 and open flag 1. The
// payload offsets are 0 for the count, 4 to 131 for player counts, 132 to 163 for game types and
// 164 to 195 for open flags, which fills the 196-byte payload. The malformed cases pass counts
// outside 0 to 32 to this builder.
Bytes LoginReplyRecord(std::uint32_t roomCount)
{
    ServerRecord reply(3779, 196, 1001, 77);
    reply.U32(0, roomCount);
    for (std::size_t room = 0; room < 32; ++room) {
        reply.U32(4 + 4 * room, static_cast<std::uint32_t>(room))
            .U8(132 + room, 1)
            .U8(164 + room, 1);
    }
    return reply.Take();
}

// Builds a room state with the count word at payload offset 4 and 28-byte player slots from offset
// 12, of which the payload holds 200. Filled slot i gets the name "player<i>" in a 16-byte field,
// user id 2000+i, rate 1500 and table i%7. With unterminated set, the expectations below show that
// Text repeats the text across the whole field with no terminator, so slot 0 reads
// "player0player0pl".
Bytes RoomStateRecord(std::uint32_t count, std::size_t filled, bool unterminated = false)
{
    ServerRecord state(3785, 12 + 200 * 28);
    state.U32(4, count);
    for (std::size_t i = 0; i < filled; ++i) {
        state.Text(12 + 28 * i, 16, "player" + std::to_string(i), unterminated)
            .U32(12 + 28 * i + 16, 2000 + static_cast<std::uint32_t>(i))
            .U32(12 + 28 * i + 20, 1500)
            .U32(12 + 28 * i + 24, static_cast<std::uint32_t>(i % 7));
    }
    return state.Take();
}

// Builds a contest rack of 20 floats across 80 bytes: the first float is first and float i is i.
// The dump shows the first two as "rack -14.5 1" when first is -14.5, so the NaN and infinity
// cases can be told apart from a good rack.
Bytes RackRecord(float first)
{
    ServerRecord rack(3791, 80);
    for (std::size_t i = 0; i < 20; ++i) {
        rack.F32(4 * i, i == 0 ? first : static_cast<float>(i));
    }
    return rack.Take();
}

// Builds a game shot for header user 1002 and session 5 with match id 9, user 1001 and velocityX
// at payload offset 8. GameMessagesLeftAfter reads velocityX back to tell queued shots apart.
Bytes ShotRecord(float velocityX)
{
    ServerRecord shot(3795, 176, 1002, 5);
    shot.U32(0, 9).U32(4, 1001).F32(8, velocityX).F32(16, -1.0f).F32(48, 1.25f);
    return shot.Take();
}

// A stream with every record type the lobby sends, in an order a session could see them.
Bytes MixedStream()
{
    Bytes stream;
    // The stream opens and closes with a statistics reply, so the dump's "stats ... 13" proves the
    // later reply replaced the earlier one.
    AppendRecord(stream, StatsRecord(12));
    AppendRecord(stream, LoginReplyRecord(4));
    AppendRecord(stream, ServerRecord(3781, 80)
                             .U32(4, 1510)
                             .U32(8, 3)
                             .U32(12, 2)
                             .U32(16, 90)
                             .Text(28, 16, "alice")
                             .Text(44, 16, "Harbour")
                             .Text(60, 16, "a@b")
                             .U8(76, 1)
                             .Take());
    AppendRecord(stream, ServerRecord(3782, 200).Text(0, 200, "Tables open all night").Take());
    AppendRecord(stream, RoomStateRecord(3, 3));
    AppendRecord(stream, ServerRecord(3784, 28)
                             .Text(0, 16, "bob")
                             .U32(16, 1002)
                             .U32(20, 1490)
                             .U32(24, 0xFFFFFFFF)
                             .Take());
    // Two table actions with sub codes 2 and 4 go to the room event queue and post nothing.
    AppendRecord(stream, ServerRecord(3783, 12).U32(0, 2).U32(4, 1002).U32(8, 5).Take());
    AppendRecord(stream, ServerRecord(3783, 12).U32(0, 4).U32(4, 1002).U32(8, 5).Take());
    AppendRecord(stream, ServerRecord(3786, 12, 1001).U32(0, 1001).U32(4, 1002).U32(8, 9).Take());
    AppendRecord(stream, ServerRecord(3801, 28).U32(0, 9).F32(8, 2.0f).F32(12, 0.1f).Take());
    AppendRecord(stream, ShotRecord(0.75f));
    AppendRecord(stream, ServerRecord(3796, 20).U32(0, 9).F32(8, 3.0f).F32(12, 1.2f).Take());
    AppendRecord(stream,
                 ServerRecord(3797, 92).U32(0, 9).U32(4, 1001).Text(8, 80, "nice shot").Take());
    AppendRecord(stream, ServerRecord(3780, 40).Take()); // unknown here: skipped by its length
    // The leave acknowledgement has an empty payload, so the framer must emit a record that is
    // only a header (records[14] in the framer test).
    AppendRecord(stream, ServerRecord(3787, 0).Take());
    AppendRecord(stream, RackRecord(-14.5f));
    AppendRecord(stream, ServerRecord(3799, 40).U32(0, 3).Text(8, 32, "host").Take());
    AppendRecord(stream, StatsRecord(13));
    return stream;
}

// Summary of one Feed run: healthy turns false once any chunk's Feed returns false and stays
// false.
struct Outcome {
    std::string inbox;
    std::vector<std::uint32_t> posts;
    bool healthy = true;
};

// Feeds stream in consecutive chunks whose sizes are listed in cuts, each chunk to the same
// receiver. The sizes must add up to no more than stream.size(), because subspan reads past the
// end otherwise.
Outcome Feed(const Bytes& stream, const std::vector<std::size_t>& cuts)
{
    LobbyInbox inbox;
    RecordingPost posts;
    LobbyReceiver receiver(inbox, posts.Poster());
    Outcome outcome;
    std::size_t at = 0;
    for (const std::size_t size : cuts) {
        // receiver.Feed stands left of && so it runs for every chunk, even after an earlier chunk
        // failed.
        outcome.healthy = receiver.Feed(std::span(stream).subspan(at, size)) && outcome.healthy;
        at += size;
    }
    outcome.inbox = DescribeInbox(inbox);
    for (const PostedMessage& post : posts.All()) {
        outcome.posts.push_back(post.message);
    }
    return outcome;
}

// Feeding the whole stream in one call is the reference. Byte-at-a-time feeding and 20 random
// splits must then give the same dump and the same posts, which shows that record state carries
// across chunk edges.
TEST(LobbyReceiverTest, EverySplitOfAStreamGivesTheSameResult)
{
    // Keeps the receiver's log lines out of the test output for this stream.
    const ScopedNetLogSink quiet([](std::string_view) {});
    const Bytes stream = MixedStream();
    const Outcome whole = Feed(stream, {stream.size()});
    ASSERT_TRUE(whole.healthy);
    // Only 7 of the 18 records post. Profile, news, table action, player entered, match start,
    // game messages and the ignored settings record update the inbox or its queues without
    // posting.
    const std::vector<std::uint32_t> expectedPosts = {
        WM_NET_STATS,     WM_NET_LOGIN_REPLY,  WM_NET_ROOM_STATE, WM_NET_CHAT,
        WM_NET_LEFT_GAME, WM_NET_CONTEST_RACK, WM_NET_STATS};
    EXPECT_EQ(whole.posts, expectedPosts);
    EXPECT_NE(whole.inbox.find("news [Tables open all night]"), std::string::npos);
    EXPECT_NE(whole.inbox.find("chat 9 1001 [nice shot] 0"), std::string::npos);
    EXPECT_NE(whole.inbox.find("stats 2 4 1 13"), std::string::npos);

    std::vector<std::size_t> bytes(stream.size(), 1);
    EXPECT_EQ(Feed(stream, bytes).inbox, whole.inbox);
    EXPECT_EQ(Feed(stream, bytes).posts, whole.posts);

    // A fixed seed makes the splits repeatable. Each chunk is 1 to 300 bytes, and the last one is
    // trimmed to what is left, so the sizes add up to exactly stream.size().
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::size_t> cuts;
        for (std::size_t left = stream.size(); left > 0;) {
            const std::size_t size = std::min<std::size_t>(left, 1 + random() % 300);
            cuts.push_back(size);
            left -= size;
        }
        const Outcome split = Feed(stream, cuts);
        EXPECT_TRUE(split.healthy);
        EXPECT_EQ(split.inbox, whole.inbox) << "round " << round;
        EXPECT_EQ(split.posts, whole.posts) << "round " << round;
    }
}

// One record of each type the server sends, each field at its own offset.
struct ReceivedCase {
    std::string name;
    Bytes record;
    std::vector<std::uint32_t> posts; // before the trailing statistics reply
    // Runs on the inbox after only this record was fed. Queue checks pop records, so each check
    // runs once.
    std::function<void(LobbyInbox&)> check;
};

// Each value is chosen so that a misplaced offset reads something else. Words that no check reads
// are filled at several offsets, so that reading one of them in place of a field fails the check.
std::vector<ReceivedCase> ReceivedCases()
{
    ServerRecord reply(3779, 196, 1001, 77);
    // The room count is 3, yet the check expects slot 31 to hold 9, so all 32 slots are read
    // whatever the count. 0xFFFFFFFE in slot 1 must read back as -2, so player counts are signed.
    reply.U32(0, 3).U32(4, 5).U32(8, 0xFFFFFFFE).U32(128, 9);
    // Byte 165 stays zero, so roomOpen[1] is expected to be 0 while slots 0 and 31 are 1.
    reply.U8(132, 2).U8(133, 3).U8(163, 7).U8(164, 1).U8(195, 1);
    ServerRecord state(3785, 5612);
    state.U32(0, 0xAAAAAAAA).U32(4, 2).U32(8, 0xBBBBBBBB);
    // Ann's table word is all ones and must read back as table -1.
    state.Text(12, 16, "ann").U32(28, 2001).U32(32, 1490).U32(36, 0xFFFFFFFF);
    state.Text(40, 16, "ben").U32(56, 2002).U32(60, 1510).U32(64, 7);
    ServerRecord rack(3791, 80);
    // The rack floats alternate x and z for 10 balls, so ball i has x = i + 0.5 and z = -i; ball 9
    // is x 9.5 and z -9.
    for (std::size_t i = 0; i < 10; ++i) {
        rack.F32(8 * i, static_cast<float>(i) + 0.5f).F32(8 * i + 4, -static_cast<float>(i));
    }
    // Makes a check that pops exactly one record from the room queue (room true) or the game
    // queue. The stored record must be the whole record, header and payload, so its size is 16
    // plus the payload, its type sits at offset 0 and the payload's first word sits at offset 16.
    // A second pop must fail.
    const auto queued = [](std::uint32_t type, std::size_t size, bool room) {
        return [type, size, room](LobbyInbox& inbox) {
            std::vector<std::uint8_t> record;
            ASSERT_TRUE(room ? inbox.PopRoomEvent(record) : inbox.PopGameMessage(record));
            EXPECT_EQ(RecordReader(record).U32(0), type);
            EXPECT_EQ(record.size(), size);
            EXPECT_EQ(RecordReader(record).U32(16), 0x01020304u);
            EXPECT_FALSE(room ? inbox.PopRoomEvent(record) : inbox.PopGameMessage(record));
        };
    };
    return {
        {"3778 server stats",
         ServerRecord(3778, 16).U32(0, 11).U32(4, 22).U32(8, 33).U32(12, 44).Take(),
         {WM_NET_STATS},
         [](LobbyInbox& inbox) {
             const ServerStats stats = inbox.GetServerStats();
             EXPECT_EQ(stats.gameServers, 11);
             EXPECT_EQ(stats.gameRooms, 22);
             EXPECT_EQ(stats.runningContests, 33);
         }},
        {"3779 login reply",
         reply.Take(),
         {WM_NET_LOGIN_REPLY},
         [](LobbyInbox& inbox) {
             const LoginReply got = inbox.GetLoginReply();
             EXPECT_EQ(got.header.type, 3779u);
             EXPECT_EQ(got.header.userId, 1001u);
             EXPECT_EQ(got.header.session, 77u);
             EXPECT_EQ(got.roomCount, 3);
             EXPECT_EQ(got.roomPlayers[0], 5);
             EXPECT_EQ(got.roomPlayers[1], -2);
             EXPECT_EQ(got.roomPlayers[31], 9);
             EXPECT_EQ(got.roomGameType[0], 2);
             EXPECT_EQ(got.roomGameType[1], 3);
             EXPECT_EQ(got.roomGameType[31], 7);
             EXPECT_EQ(got.roomOpen[0], 1);
             EXPECT_EQ(got.roomOpen[1], 0);
             EXPECT_EQ(got.roomOpen[31], 1);
         }},
        {"3781 player profile",
         ServerRecord(3781, 80)
             .U32(0, 0xDDDDDDDD)
             .U32(4, 1510)
             .U32(8, 3)
             .U32(12, 2)
             .U32(16, 0xFFFFFFFB)
             .U32(20, 0xEEEEEEEE)
             .U32(24, 0xEEEEEEEE)
             .Text(28, 16, "alice")
             .Text(44, 16, "Harbour")
             .Text(60, 16, "a@b")
             .U8(76, 1)
             .U8(77, 0xCC)
             .Take(),
         {},
         [](LobbyInbox& inbox) {
             // 0xFFFFFFFB in the coins word reads as -5, and the filler at offsets 0, 20, 24 and
             // 77 must not leak into any field.
             const PlayerProfile profile = inbox.GetProfile();
             EXPECT_EQ(profile.rate, 1510);
             EXPECT_EQ(profile.wins, 3);
             EXPECT_EQ(profile.losses, 2);
             EXPECT_EQ(profile.coins, -5);
             EXPECT_EQ(profile.nickName, "alice");
             EXPECT_EQ(profile.profileTextA, "Harbour");
             EXPECT_EQ(profile.profileTextB, "a@b");
             EXPECT_TRUE(profile.clubMember);
         }},
        {"3781 club flag other than 1",
         ServerRecord(3781, 80).U8(76, 2).Take(),
         {},
         [](LobbyInbox& inbox) { EXPECT_FALSE(inbox.GetProfile().clubMember); }},
        {"3782 news",
         ServerRecord(3782, 200).Text(0, 200, "Tables open").Take(),
         {},
         [](LobbyInbox& inbox) { EXPECT_EQ(inbox.GetNews(), "Tables open"); }},
        {"3783 table action",
         ServerRecord(3783, 12).U32(0, 0x01020304).U32(4, 0xFFFFFFFF).U32(8, 71).Take(),
         {},
         [](LobbyInbox& inbox) {
             std::vector<std::uint8_t> record;
             // The table action is queued as a whole record of 28 bytes: the 16-byte header and
             // the 12-byte payload. Its all-ones user id reads back as -1.
             ASSERT_TRUE(inbox.PopRoomEvent(record));
             EXPECT_EQ(record.size(), 28u);
             const TableActionEvent event = ParseTableActionEvent(record);
             EXPECT_EQ(event.subCode, 0x01020304);
             EXPECT_EQ(event.userId, -1);
             EXPECT_EQ(event.table, 71);
         }},
        {"3784 player entered",
         ServerRecord(3784, 28).Text(0, 16, "bob").U32(16, 1002).U32(20, 1490).U32(24, 3).Take(),
         {},
         [](LobbyInbox& inbox) {
             std::vector<std::uint8_t> record;
             ASSERT_TRUE(inbox.PopRoomEvent(record));
             EXPECT_EQ(record.size(), 44u);
             const RoomPlayer player = ParsePlayerEntered(record);
             EXPECT_EQ(player.name, "bob");
             EXPECT_EQ(player.userId, 1002u);
             EXPECT_EQ(player.rate, 1490);
             EXPECT_EQ(player.table, 3);
         }},
        {"3785 room state",
         state.Take(),
         {WM_NET_ROOM_STATE},
         [](LobbyInbox& inbox) {
             const RoomState got = inbox.GetRoomState();
             ASSERT_EQ(got.players.size(), 2u);
             EXPECT_EQ(got.players[0].name, "ann");
             EXPECT_EQ(got.players[0].userId, 2001u);
             EXPECT_EQ(got.players[0].rate, 1490);
             EXPECT_EQ(got.players[0].table, -1);
             EXPECT_EQ(got.players[1].name, "ben");
             EXPECT_EQ(got.players[1].userId, 2002u);
             EXPECT_EQ(got.players[1].table, 7);
         }},
        {"3786 match start",
         ServerRecord(3786, 12, 1001).U32(0, 1002).U32(4, 1003).U32(8, 9).Take(),
         {},
         [](LobbyInbox& inbox) {
             // The match start keeps the header's user id (1001) apart from the breaker and other
             // ids in the payload.
             std::vector<std::uint8_t> record;
             ASSERT_TRUE(inbox.PopRoomEvent(record));
             EXPECT_EQ(record.size(), 28u);
             const MatchStartEvent start = ParseMatchStart(record);
             EXPECT_EQ(start.headerUserId, 1001u);
             EXPECT_EQ(start.breakerId, 1002u);
             EXPECT_EQ(start.otherId, 1003u);
             EXPECT_EQ(start.matchId, 9u);
         }},
        {"3787 leave game acknowledgement",
         ServerRecord(3787, 0).Take(),
         {WM_NET_LEFT_GAME},
         [](LobbyInbox&) {}},
        {"3791 contest rack",
         rack.Take(),
         {WM_NET_CONTEST_RACK},
         [](LobbyInbox& inbox) {
             const ContestRack got = inbox.GetContestRack();
             EXPECT_EQ(got[0].x, 0.5f);
             EXPECT_EQ(got[0].z, 0.0f);
             EXPECT_EQ(got[9].x, 9.5f);
             EXPECT_EQ(got[9].z, -9.0f);
         }},
        {"3795 game shot",
         ServerRecord(3795, 176).U32(0, 0x01020304).Take(),
         {},
         queued(3795, 192, false)},
        {"3796 cue ball placed",
         ServerRecord(3796, 20).U32(0, 0x01020304).Take(),
         {},
         queued(3796, 36, false)},
        {"3801 cue aim",
         ServerRecord(3801, 28).U32(0, 0x01020304).Take(),
         {},
         queued(3801, 44, false)},
        {"3797 chat message",
         ServerRecord(3797, 92).U32(0, 9).U32(4, 1001).Text(8, 80, "gg").U32(88, 7).Take(),
         {WM_NET_CHAT},
         [](LobbyInbox& inbox) {
             const ChatMessage chat = inbox.GetChat();
             EXPECT_EQ(chat.matchId, 9u);
             EXPECT_EQ(chat.opponentId, 1001u);
             EXPECT_EQ(chat.text, "gg");
             EXPECT_EQ(chat.lastWord, 7u);
         }},
        // Peer-to-peer play is not built: the record is read past whole, stored nowhere and
        // announced to nobody.
        {"3799 game settings ignored",
         ServerRecord(3799, 40).U32(0, 4).U32(4, 1).Text(8, 32, "host name").Take(),
         {},
         [](LobbyInbox&) {}},
    };
}

// Each record is fed alone to a fresh receiver and must leave no pending bytes. A statistics reply
// fed afterwards proves the record took exactly its own length: if it took too few or too many
// bytes, the reply would be misframed.
TEST(LobbyReceiverTest, EveryReceivedFieldIsReadFromItsOffset)
{
    for (const ReceivedCase& c : ReceivedCases()) {
        SCOPED_TRACE(c.name);
        LobbyInbox inbox;
        RecordingPost posts;
        LobbyReceiver receiver(inbox, posts.Poster());
        ASSERT_TRUE(receiver.Feed(c.record));
        EXPECT_EQ(receiver.PendingBytes(), 0u);
        std::vector<std::uint32_t> seen;
        for (const PostedMessage& post : posts.All()) {
            seen.push_back(post.message);
            EXPECT_EQ(post.error, 0);
        }
        EXPECT_EQ(seen, c.posts);
        c.check(inbox);

        // The record took exactly its own bytes: the next one is read whole.
        ASSERT_TRUE(receiver.Feed(StatsRecord(99)));
        EXPECT_EQ(receiver.PendingBytes(), 0u);
        // The statistics case itself already posted once, so WM_NET_STATS appears twice there and
        // once in every other case.
        EXPECT_EQ(posts.Count(WM_NET_STATS), c.posts == std::vector{WM_NET_STATS} ? 2 : 1);
        EXPECT_EQ(inbox.GetServerStats().playersOnline, 99);
    }
}

// MixedStream yields 18 records. Record 4 is the room state with its 5612-byte payload. Record 13
// is the unknown type, whose 40-byte payload is taken whole by its length word for 56 bytes in
// all. Record 14 is the header-only leave acknowledgement.
TEST(LobbyFramerTest, KnownTypesAreCutByTheirOwnSize)
{
    const Bytes stream = MixedStream();
    std::vector<FramedRecord> records;
    const FrameResult result = CutLobbyRecords(stream, records);
    EXPECT_FALSE(result.corrupt);
    EXPECT_EQ(result.consumed, stream.size());
    ASSERT_EQ(records.size(), 18u);
    EXPECT_EQ(records[4].bytes.size(), 16u + 5612u);
    EXPECT_FALSE(records[13].known);
    EXPECT_EQ(records[13].bytes.size(), 56u);
    EXPECT_EQ(records[14].bytes.size(), 16u);

    records.clear();
    // 132 bytes hold the 32-byte statistics reply and only part of the login reply. Just the
    // complete record is cut, and consumed tells the caller where the leftover bytes start.
    const FrameResult partial = CutLobbyRecords(std::span(stream).first(16 + 16 + 100), records);
    EXPECT_EQ(partial.consumed, 32u);
    EXPECT_EQ(records.size(), 1u);
}

struct MalformedCase {
    std::string name;
    Bytes stream;
    bool healthy;                        // false: the connection must be closed
    std::vector<std::uint32_t> posts;    // posts expected, in order
    std::vector<std::string> inboxHas;   // texts the inbox dump must contain
    std::vector<std::string> inboxLacks; // texts it must not contain
    bool logged;                         // a log line is expected
};

// Each case pairs a stream with the expected health, posts, dump texts and whether anything was
// logged. MalformedInputIsContained runs every case twice.
std::vector<MalformedCase> MalformedCases()
{
    std::vector<MalformedCase> cases;
    // A known type is cut by its own size, whatever its length word says. Every lie (0, all ones,
    // 20, 10^6) still gives two stats posts, the news "hello" and the final count 6, and nothing
    // is logged.
    for (const std::uint32_t lie : {0u, 0xFFFFFFFFu, 20u, 1000000u}) {
        Bytes stream = WithLengthWord(StatsRecord(5), lie);
        AppendRecord(stream,
                     WithLengthWord(ServerRecord(3782, 200).Text(0, 200, "hello").Take(), lie));
        AppendRecord(stream, StatsRecord(6));
        cases.push_back({"known type, length word " + std::to_string(lie),
                         stream,
                         true,
                         {WM_NET_STATS, WM_NET_STATS},
                         {"stats 2 4 1 6", "news [hello]"},
                         {},
                         false});
    }
    // For an unknown type the length word is all there is to skip by. Each of these values fails
    // the stream, logs a line and leaves the statistics reply after it unread, so the dump keeps
    // its zero stats.
    for (const std::uint32_t lie : {0u, 0xFFFFFFFFu, 1000000u, 15u}) {
        Bytes stream = WithLengthWord(ServerRecord(4000, 8).Take(), lie);
        AppendRecord(stream, StatsRecord(6));
        cases.push_back({"unknown type, length word " + std::to_string(lie),
                         stream,
                         false,
                         {},
                         {"stats 0 0 0 0"},
                         {},
                         true});
    }
    {
        // An unknown type whose length word matches its 4-byte payload is skipped, and the
        // following reply is read.
        Bytes stream = ServerRecord(4000, 4).Take();
        AppendRecord(stream, StatsRecord(6));
        cases.push_back({"unknown type skipped by a sane length",
                         stream,
                         true,
                         {WM_NET_STATS},
                         {"stats 2 4 1 6"},
                         {},
                         false});
    }
    // The room count is clamped and logged: all ones (negative when read signed) keeps 0 rooms,
    // and 33 or 10^9 keeps 32. The dump line "login 1001 77 <kept> " shows the kept count.
    const std::pair<std::uint32_t, int> roomCounts[] = {
        {0xFFFFFFFFu, 0}, {33u, 32}, {1000000000u, 32}};
    for (const auto& [count, kept] : roomCounts) {
        cases.push_back({"room count " + std::to_string(count),
                         LoginReplyRecord(count),
                         true,
                         {WM_NET_LOGIN_REPLY},
                         {"login 1001 77 " + std::to_string(kept) + " "},
                         {},
                         true});
    }
    {
        // A count of 10^6 with 200 filled slots keeps all 200, from player0 to player199 with user
        // id 2199, and logs a line. A count of -1 keeps no player at all.
        const Bytes state = RoomStateRecord(1000000, 200);
        cases.push_back({"room state count 10^6",
                         state,
                         true,
                         {WM_NET_ROOM_STATE},
                         {"[player199] 2199", "[player0] 2000"},
                         {},
                         true});
        cases.push_back({"room state count -1",
                         RoomStateRecord(0xFFFFFFFFu, 3),
                         true,
                         {WM_NET_ROOM_STATE},
                         {},
                         {"player ["},
                         true});
    }
    // A name with no terminator stops at its 16-byte field, giving "player0player0pl", and nothing
    // is logged.
    cases.push_back({"unterminated names",
                     RoomStateRecord(2, 2, true),
                     true,
                     {WM_NET_ROOM_STATE},
                     {"[player0player0pl] 2000", "[player1player1pl] 2001"},
                     {},
                     false});
    // Unterminated texts keep their full field width: 200 for news, 80 for chat and 16 for each
    // profile text.
    cases.push_back({"unterminated news",
                     ServerRecord(3782, 200).Text(0, 200, "N", true).Take(),
                     true,
                     {},
                     {"news [" + std::string(200, 'N') + "]"},
                     {},
                     false});
    cases.push_back({"unterminated chat",
                     ServerRecord(3797, 92).U32(0, 1).Text(8, 80, "C", true).U32(88, 7).Take(),
                     true,
                     {WM_NET_CHAT},
                     {"[" + std::string(80, 'C') + "] 7"},
                     {},
                     false});
    cases.push_back({"unterminated profile",
                     ServerRecord(3781, 80)
                         .Text(28, 16, "P", true)
                         .Text(44, 16, "Q", true)
                         .Text(60, 16, "R", true)
                         .U8(76, 1)
                         .Take(),
                     true,
                     {},
                     {"[" + std::string(16, 'P') + "][" + std::string(16, 'Q') + "][" +
                      std::string(16, 'R') + "] 1"},
                     {},
                     false});
    {
        // A rack with a NaN or infinite first value is refused and logged. The first rack stays in
        // the dump, and only one rack post is made.
        Bytes stream = RackRecord(-14.5f);
        AppendRecord(stream, RackRecord(std::numeric_limits<float>::quiet_NaN()));
        AppendRecord(stream, RackRecord(std::numeric_limits<float>::infinity()));
        cases.push_back({"NaN rack keeps the previous rack",
                         stream,
                         true,
                         {WM_NET_CONTEST_RACK},
                         {"rack -14.5 1\n"},
                         {},
                         true});
    }
    {
        // A NaN shot is not refused here: both shots are queued as game messages with nothing
        // logged, and the dump lists their bytes.
        Bytes stream = ShotRecord(std::numeric_limits<float>::quiet_NaN());
        AppendRecord(stream, ShotRecord(0.5f));
        cases.push_back({"NaN shot is queued for the turn to mend",
                         stream,
                         true,
                         {},
                         {"0 0 192 127", "game message 211 14 0 0 192 0 0 0 234 3 0 0 5 0 0 0 9 0 "
                                         "0 0 233 3 0 0 0 0 0 63"},
                         {},
                         false});
    }
    {
        // A stream that ends after a header, or partway into a room state, is not an error. The
        // partial record waits, so nothing is posted, stored or logged.
        const Bytes state = RoomStateRecord(3, 3);
        cases.push_back({"close after the header",
                         Bytes(state.begin(), state.begin() + 16),
                         true,
                         {},
                         {},
                         {"player ["},
                         false});
        cases.push_back({"close in the middle of a room state",
                         Bytes(state.begin(), state.begin() + 16 + 2806),
                         true,
                         {},
                         {},
                         {"player ["},
                         false});
    }
    return cases;
}

// Each case runs once whole and once byte by byte. The captured log lines are cleared before each
// pass so that logged is judged per pass.
TEST(LobbyReceiverTest, MalformedInputIsContained)
{
    for (const MalformedCase& c : MalformedCases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        const ScopedNetLogSink capture([&](std::string_view line) { lines.emplace_back(line); });
        std::vector<std::size_t> bytes(c.stream.size(), 1);
        for (const auto& cuts : {std::vector<std::size_t>{c.stream.size()}, bytes}) {
            lines.clear();
            const Outcome outcome = Feed(c.stream, cuts);
            EXPECT_EQ(outcome.healthy, c.healthy);
            EXPECT_EQ(outcome.posts, c.posts);
            for (const std::string& text : c.inboxHas) {
                EXPECT_NE(outcome.inbox.find(text), std::string::npos) << text << "\n"
                                                                       << outcome.inbox;
            }
            for (const std::string& text : c.inboxLacks) {
                EXPECT_EQ(outcome.inbox.find(text), std::string::npos) << text;
            }
            EXPECT_EQ(!lines.empty(), c.logged);
        }
    }
}

// 16 + 2806 bytes are the header and part of the payload. PendingBytes counts all buffered bytes,
// and nothing is applied until the rest arrives and completes the record.
TEST(LobbyReceiverTest, PartialRecordsWaitForTheirRest)
{
    LobbyInbox inbox;
    RecordingPost posts;
    LobbyReceiver receiver(inbox, posts.Poster());
    const Bytes state = RoomStateRecord(2, 2);
    ASSERT_TRUE(receiver.Feed(std::span(state).first(16 + 2806)));
    EXPECT_EQ(receiver.PendingBytes(), 16u + 2806u);
    EXPECT_TRUE(posts.All().empty());
    EXPECT_TRUE(inbox.GetRoomState().players.empty());
    ASSERT_TRUE(receiver.Feed(std::span(state).subspan(16 + 2806)));
    EXPECT_EQ(receiver.PendingBytes(), 0u);
    EXPECT_EQ(inbox.GetRoomState().players.size(), 2u);
    EXPECT_EQ(posts.Count(WM_NET_ROOM_STATE), 1);
}

// A zero length word on an unknown type fails the stream. A later well-formed statistics reply is
// still refused, and nothing is ever posted.
TEST(LobbyReceiverTest, NothingIsHandledOnceTheStreamIsCorrupt)
{
    const ScopedNetLogSink quiet([](std::string_view) {});
    LobbyInbox inbox;
    RecordingPost posts;
    LobbyReceiver receiver(inbox, posts.Poster());
    EXPECT_FALSE(receiver.Feed(WithLengthWord(ServerRecord(4000, 0).Take(), 0)));
    EXPECT_FALSE(receiver.Feed(StatsRecord(3)));
    EXPECT_TRUE(posts.All().empty());
}

} // namespace

namespace {

// The game messages left queued after a stream whose records are fed in the given groups:
// 'S' a shot with velocity x 1, 2, ... in order, 'M' a match start.
std::vector<float> GameMessagesLeftAfter(const std::vector<std::string>& feeds)
{
    LobbyInbox inbox;
    RecordingPost posts;
    LobbyReceiver receiver(inbox, posts.Poster());
    // Shot velocities keep counting across all groups, so each shot in the result names its place
    // in the whole stream.
    float next = 1.0f;
    for (const std::string& feed : feeds) {
        Bytes stream;
        for (const char kind : feed) {
            AppendRecord(
                stream,
                kind == 'M'
                    ? ServerRecord(3786, 12, 1002).U32(0, 1001).U32(4, 1002).U32(8, 7).Take()
                    : ShotRecord(next++));
        }
        // Each group is a single Feed call, so a match start can follow shots that arrived in an
        // earlier call.
        EXPECT_TRUE(receiver.Feed(stream));
    }
    std::vector<float> left;
    std::vector<std::uint8_t> record;
    // The cap of 64 pops bounds the loop even if the queue never empties.
    while (left.size() < 64 && inbox.PopGameMessage(record)) {
        // A record that fails to parse as a shot shows up as velocity 0.
        left.push_back(ParseGameShot(record).value_or(GameShotData{}).velocity.x);
    }
    return left;
}

} // namespace

// A match start drops every shot queued before it, whether from the same Feed or an earlier one,
// and keeps every shot after it. In "SSM", "S", "M", "S" shots 1 and 2 fall to the first start and
// shot 3 to the second, so only 4 is left.
TEST(LobbyReceiverTest, AMatchStartDropsOnlyTheGameMessagesQueuedBeforeIt)
{
    struct Case {
        std::vector<std::string> feeds;
        std::vector<float> left;
    };
    const Case cases[] = {
        {{"SSM"}, {}},
        {{"MSS"}, {1.0f, 2.0f}},
        {{"SMS"}, {2.0f}},
        {{"S", "M", "SS"}, {2.0f, 3.0f}},
        // A burst right behind the start, and the main thread slow to take it: all kept.
        {{"MSSSS"}, {1.0f, 2.0f, 3.0f, 4.0f}},
        {{"SSM", "S", "M", "S"}, {4.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameMessagesLeftAfter(c.feeds), c.left) << ::testing::PrintToString(c.feeds);
    }
}

// Texts received from the server are shown, so they arrive without control characters: a news
// of line breaks cannot run over the pane, a chat line cannot forge a line of its own.
TEST(LobbyReceiverTest, ReceivedTextsKeepNoControlCharacters)
{
    // A room state with one player whose name holds a carriage return and a line feed.
    ServerRecord state(3785, 5612);
    state.U32(4, 1).Text(12, 16, "ann\r\nben").U32(28, 2001);
    Bytes stream;
    AppendRecord(stream, ServerRecord(3782, 200).Text(0, 200, "one\ntwo\x1b[2Jthree\x7f").Take());
    AppendRecord(stream,
                 ServerRecord(3781, 80).Text(28, 16, "ali\tce").Text(44, 16, "A\nB").Take());
    AppendRecord(stream, ServerRecord(3797, 92).Text(8, 80, "hi\n[alice]: forged").Take());
    AppendRecord(stream, state.Take());
    AppendRecord(stream, ServerRecord(3784, 28).Text(0, 16, "new\bbie").Take());
    LobbyInbox inbox;
    // With a null poster the receiver still fills the inbox.
    LobbyReceiver receiver(inbox, nullptr);
    ASSERT_TRUE(receiver.Feed(stream));
    // Newline, escape and DEL each become one space, and the printable rest of the escape sequence
    // stays, giving "one two [2Jthree ".
    EXPECT_EQ(inbox.GetNews(), "one two [2Jthree ");
    EXPECT_EQ(inbox.GetProfile().nickName, "ali ce");
    EXPECT_EQ(inbox.GetProfile().profileTextA, "A\nB") << "sent back as received, never shown";
    EXPECT_EQ(inbox.GetChat().text, "hi [alice]: forged");
    ASSERT_EQ(inbox.GetRoomState().players.size(), 1u);
    // Each control character becomes its own space, so CR LF turns into two spaces in "ann  ben".
    EXPECT_EQ(inbox.GetRoomState().players[0].name, "ann  ben");
    std::vector<std::uint8_t> entered;
    ASSERT_TRUE(inbox.PopRoomEvent(entered));
    EXPECT_EQ(ParsePlayerEntered(entered).name, "new bie");
    // Latin-1 letters are text, not control characters.
    EXPECT_EQ(ShownText("J\xf6rg\x80"), "J\xf6rg\x80");
}
