// The hosting side of a peer-to-peer game on loopback: a joiner is accepted with a thread of its
// own and announced; the host's settings and the joiner's name cross; a second joiner while the
// opponent is kept is closed at once; the opponent's close frees the place for the next one;
// SendToPeer sends only with exactly one peer. Nothing is left running or open afterwards.
#include "net/HostSocket.h"
#include "net/LobbyRecords.h"
#include "net/LobbySocket.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

int PortOf(const WinSocket& socket)
{
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (::getsockname(socket.Handle(), reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

// A blocking loopback client; -1 when it could not connect.
int RawJoin(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the client reads within `ms`: the bytes, and whether the host closed the connection.
struct Read {
    std::vector<std::uint8_t> bytes;
    bool closed = false;
};
Read ReadFor(int fd, int ms)
{
    Read read;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, ms) > 0) {
        std::uint8_t chunk[512];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            read.closed = true;
            break;
        }
        read.bytes.insert(read.bytes.end(), chunk, chunk + n);
        ms = 100;
    }
    return read;
}

} // namespace

TEST(GameHostSocketTest, HostAndJoinerExchangeSettingsNameAndShotsAndASecondJoinerIsRefused)
{
    {
        // One cycle first, so helper threads of the runtime (sanitizers) already exist.
        LobbyInbox inbox;
        RecordingPost posts;
        GameHostSocket warmUp(posts.Poster(), inbox);
        ASSERT_EQ(warmUp.Listen(0), SocketOk);
        const int client = RawJoin(PortOf(warmUp));
        ASSERT_GE(client, 0);
        ASSERT_TRUE(posts.WaitFor(WM_NET_SETTINGS));
        ::close(client);
    }
    const int descriptors = CountOpenDescriptors();
    const int threads = CountThreads();
    {
        LobbyInbox hostInbox;
        LobbyInbox joinInbox;
        RecordingPost hostPosts;
        RecordingPost joinPosts;
        GameHostSocket host(hostPosts.Poster(), hostInbox);
        ASSERT_EQ(host.Listen(0), SocketOk);
        const int port = PortOf(host);
        ASSERT_GT(port, 0);

        LobbySocket joiner(joinInbox, joinPosts.Poster(), RecordSource::PeerHost);
        ASSERT_EQ(joiner.Create("127.0.0.1", port, 1), SocketOk);
        ASSERT_EQ(joiner.Connect(), SocketOk);
        ASSERT_TRUE(joinPosts.WaitFor(WM_NET_CONNECTED));
        EXPECT_EQ(joinPosts.All().front().error, 0);
        ASSERT_TRUE(hostPosts.WaitFor(WM_NET_SETTINGS)) << "the accept is announced";
        EXPECT_EQ(host.PeerCount(), 1u);

        // The host's settings reach the joiner; the joiner's name and a shot reach the host.
        const Record settings = BuildGameSettings(9, "hoster");
        EXPECT_EQ(host.SendToPeer(settings.data(), settings.size()), SocketOk);
        ASSERT_TRUE(joinPosts.WaitFor(WM_NET_SETTINGS));
        EXPECT_EQ(joinInbox.GetPeerSettings().gameType, 9);
        EXPECT_EQ(joinInbox.GetPeerSettings().hostName, "hoster");
        const Record name = BuildPeerName("joiner");
        const Record shot = BuildGameShot({}, {}, {{1, 0, 2}, {}, {}, 0.1f, {{1, 2}}});
        EXPECT_EQ(joiner.Send(name.data(), name.size()), SocketOk);
        EXPECT_EQ(joiner.Send(shot.data(), shot.size()), SocketOk);
        ASSERT_TRUE(hostPosts.WaitFor(WM_NET_PEER_NAME));
        EXPECT_EQ(hostInbox.GetPeerName(), "joiner");
        std::vector<std::uint8_t> record;
        ASSERT_TRUE(WaitUntil([&] { return hostInbox.PopGameMessage(record); }));
        EXPECT_EQ(record, shot);
        // And a shot from the host to the joiner.
        EXPECT_EQ(host.SendToPeer(shot.data(), shot.size()), SocketOk);
        ASSERT_TRUE(WaitUntil([&] { return joinInbox.PopGameMessage(record); }));
        EXPECT_EQ(record, shot);

        // A second joiner is accepted and closed at once; the opponent is kept.
        const int second = RawJoin(port);
        ASSERT_GE(second, 0);
        EXPECT_TRUE(ReadFor(second, 3000).closed);
        ::close(second);
        EXPECT_EQ(host.PeerCount(), 1u);
        EXPECT_EQ(hostPosts.Count(WM_NET_SETTINGS), 1);

        // The opponent leaves: its close is posted, the owner drops it, the next joiner plays.
        joiner.Close();
        ASSERT_TRUE(hostPosts.WaitFor(WM_NET_CLOSED));
        EXPECT_TRUE(host.PeerClosed());
        host.OnClose(host, 0);
        EXPECT_EQ(host.PeerCount(), 0u);
        const int third = RawJoin(port);
        ASSERT_GE(third, 0);
        ASSERT_TRUE(hostPosts.WaitFor(WM_NET_SETTINGS, 2));
        EXPECT_EQ(host.PeerCount(), 1u);
        EXPECT_EQ(host.SendToPeer(settings.data(), settings.size()), SocketOk);
        EXPECT_EQ(ReadFor(third, 3000).bytes, settings);
        ::close(third);
    }
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() == threads; })) << "threads left running";
    EXPECT_EQ(CountOpenDescriptors(), descriptors) << "descriptors left open";
}

TEST(HostSocketTest, SendToPeerSendsOnlyWithExactlyOnePeer)
{
    HostSocket host;
    ASSERT_EQ(host.Listen(0), SocketOk);
    const int port = PortOf(host);
    const Record chat = BuildChatMessage({}, {}, "hello");

    // No peer: nothing to send to.
    EXPECT_EQ(host.SendToPeer(chat.data(), chat.size()), SocketOk);

    const int first = RawJoin(port);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(WaitUntil([&] { return host.PeerCount() == 1; }));
    EXPECT_EQ(host.SendToPeer(chat.data(), chat.size()), SocketOk);
    EXPECT_EQ(ReadFor(first, 3000).bytes, chat);

    // The plain host keeps every peer: with two, whom to send to is unclear, so nobody gets it.
    const int second = RawJoin(port);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(WaitUntil([&] { return host.PeerCount() == 2; }));
    EXPECT_EQ(host.SendToPeer(chat.data(), chat.size()), SocketOk);
    EXPECT_TRUE(ReadFor(first, 300).bytes.empty());
    EXPECT_TRUE(ReadFor(second, 300).bytes.empty());
    ::close(first);
    ::close(second);
}

TEST(HostSocketTest, APortAlreadyListenedOnIsReportedAsTaken)
{
    HostSocket first;
    ASSERT_EQ(first.Listen(0), SocketOk);
    HostSocket second;
    EXPECT_EQ(second.Listen(PortOf(first)), SocketBindError);
}
