// The peer receive dispatch: what a host reads from its opponent and a joiner from its host, cut
// and checked by the lobby's own framing with the peer's record sizes. Every record type a peer
// sends, the lobby's records a peer has no business sending, and length words that lie.
#include "net/LobbyReceiver.h"
#include "net/LobbyRecords.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> records)
{
    Bytes all;
    for (const Bytes& r : records)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

Bytes WithLength(Bytes record, std::uint32_t length)
{
    for (std::size_t i = 0; i < 4; ++i)
        record[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return record;
}

// A record of `type` with a body of `body` zero bytes and an honest length word.
Bytes Plain(std::uint32_t type, std::size_t body)
{
    RecordWriter writer(MessageHeaderSize + body);
    writer.Header({type, static_cast<std::uint32_t>(MessageHeaderSize + body), 0, 0});
    return writer.Take();
}

struct Received {
    LobbyInbox inbox;
    RecordingPost posts;
    bool healthy = true;
    std::vector<std::uint32_t> gameTypes;

    void Feed(RecordSource source, const Bytes& stream)
    {
        LobbyReceiver receiver(inbox, posts.Poster(), source);
        healthy = receiver.Feed(stream);
        std::vector<std::uint8_t> record;
        while (inbox.PopGameMessage(record))
            gameTypes.push_back(RecordReader(record).U32(0));
    }
};

GameShotData Shot()
{
    GameShotData shot;
    shot.velocity = {3.0f, 0.0f, -1.0f};
    shot.balls = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    return shot;
}

} // namespace

TEST(PeerDispatchTest, EveryRecordAPeerSendsReachesItsStoreOrQueue)
{
    const Bytes stream = Cat({
        BuildCueAim({}, {}, {0.5f, 0.2f, {1, 1.2f, 1}}),
        BuildCueBallPlaced({}, {}, {2.0f, 1.2f, 3.0f}),
        BuildGameShot({}, {}, Shot()),
        BuildChatMessage({}, {}, "well\nplayed"),
        BuildPeerName("jo\x1biner"),
        BuildGameSettings(7, "host\r\nname"),
    });
    const struct {
        const char* what;
        RecordSource source;
        std::vector<std::uint32_t> posts;
    } cases[] = {
        // The host reads its opponent: the name counts, settings from a joiner do not.
        {"host reading the joiner", RecordSource::PeerJoiner, {WM_NET_CHAT, WM_NET_PEER_NAME}},
        // The joiner reads its host: the settings count, a name from the host does not.
        {"joiner reading the host", RecordSource::PeerHost, {WM_NET_CHAT, WM_NET_SETTINGS}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Received got;
        got.Feed(c.source, stream);
        EXPECT_TRUE(got.healthy);
        std::vector<std::uint32_t> posted;
        for (const PostedMessage& p : got.posts.All())
            posted.push_back(p.message);
        EXPECT_EQ(posted, c.posts);
        EXPECT_EQ(got.inbox.GetChat().text, "well played");
        if (c.source == RecordSource::PeerJoiner) {
            EXPECT_EQ(got.gameTypes,
                      (std::vector<std::uint32_t>{MsgCueAim, MsgCueBallPlaced, MsgGameShot}));
            EXPECT_EQ(got.inbox.GetPeerName(), "jo iner");
            EXPECT_EQ(got.inbox.GetPeerSettings().hostName, "") << "not the joiner's to set";
        } else {
            // The settings start the host's game: what came before them is of no game here.
            EXPECT_TRUE(got.gameTypes.empty());
            EXPECT_EQ(got.inbox.GetPeerName(), "");
            const PeerSettings settings = got.inbox.GetPeerSettings();
            EXPECT_EQ(settings.gameType, 7);
            EXPECT_EQ(settings.hostBreaks, 1);
            EXPECT_EQ(settings.hostName, "host  name");
        }
    }
}

TEST(PeerDispatchTest, LobbyRecordsFromAPeerAreSkippedWhole)
{
    // A peer posing as the lobby: a login reply, a room state and a match start change nothing.
    Received got;
    got.Feed(RecordSource::PeerJoiner,
             Cat({Plain(MsgLoginReply, 196), Plain(MsgRoomState, 5612), Plain(MsgMatchStart, 12),
                  Plain(MsgServerStats, 16), BuildPeerName("after")}));
    EXPECT_TRUE(got.healthy);
    EXPECT_EQ(got.posts.Count(WM_NET_LOGIN_REPLY), 0);
    EXPECT_EQ(got.posts.Count(WM_NET_ROOM_STATE), 0);
    EXPECT_EQ(got.posts.Count(WM_NET_STATS), 0);
    std::vector<std::uint8_t> event;
    EXPECT_FALSE(got.inbox.PopRoomEvent(event));
    EXPECT_EQ(got.inbox.GetPeerName(), "after") << "the stream stays in step";
}

TEST(PeerDispatchTest, LyingLengthWordsNeitherDesynchroniseNorOverread)
{
    const struct {
        const char* what;
        Bytes stream;
        bool healthy;
        std::string name; // the peer name read after the lie, when the stream survives
    } cases[] = {
        {"known type claiming 5000 bytes is cut by its own size",
         Cat({WithLength(BuildChatMessage({}, {}, "hi"), 5000), BuildPeerName("next")}), true,
         "next"},
        {"known type claiming 0 bytes", Cat({WithLength(BuildPeerName("zero"), 0)}), true, "zero"},
        {"unknown type skipped by its sane length",
         Cat({WithLength(Plain(4242, 20), 36), BuildPeerName("skipped")}), true, "skipped"},
        {"unknown type shorter than a header", Cat({WithLength(Plain(4242, 20), 3)}), false, ""},
        {"unknown type claiming more than any record", Cat({WithLength(Plain(4242, 20), 1u << 30)}),
         false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Received got;
        got.Feed(RecordSource::PeerJoiner, c.stream);
        EXPECT_EQ(got.healthy, c.healthy);
        EXPECT_EQ(got.inbox.GetPeerName(), c.name);
    }
}

TEST(PeerDispatchTest, AFloodOfGameMessagesIsBoundedAndGivesTheConnectionUp)
{
    Bytes flood;
    const Bytes aim = BuildCueAim({}, {}, {0.5f, 0.2f, {1, 1.2f, 1}});
    for (std::size_t i = 0; i <= LobbyInbox::MaxQueuedRecords; ++i)
        flood.insert(flood.end(), aim.begin(), aim.end());
    LobbyInbox inbox;
    LobbyReceiver receiver(inbox, nullptr, RecordSource::PeerJoiner);
    EXPECT_FALSE(receiver.Feed(flood)) << "the connection is to be closed";
    EXPECT_FALSE(receiver.Feed(BuildPeerName("later")));
    std::size_t queued = 0;
    std::vector<std::uint8_t> record;
    while (inbox.PopGameMessage(record))
        ++queued;
    EXPECT_EQ(queued, LobbyInbox::MaxQueuedRecords);
}
