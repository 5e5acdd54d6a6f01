/*
 * Exercises the socket layer over loopback. For LobbySocket it checks that connect outcomes come
 * as a WM_NET_CONNECTED post carrying an errno, that data and a close arrive in order, that
 * destroying a socket whose thread waits or streams completes, and that a thousand cycles leak no
 * descriptors or threads. For a bare WinSocket it checks calls made without a handle. It also
 * checks that GameHostSocket keeps one opponent, and the order of the local address list. Most
 * tests pair a recorded Connection with a RawListener or raw descriptor the test drives by hand,
 * then wait, bounded, on the recorded posts.
 */
#include "LobbyServer.h"
#include "net/HostSocket.h"
#include "net/LobbySocket.h"
#include "net/NetLog.h"
#include "net/NetTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A lobby connection with its own inbox and recorded posts.
struct Connection {
    LobbyInbox inbox;
    RecordingPost posts;
    std::unique_ptr<LobbySocket> socket = std::make_unique<LobbySocket>(inbox, posts.Poster());

    // Open gives Create's code when Create fails, else Connect's. SocketOk from Connect does not
    // mean connected: the outcome is the later WM_NET_CONNECTED post and its error.
    int Open(int port)
    {
        const int created = socket->Create("127.0.0.1", port, 1);
        return created != SocketOk ? created : socket->Connect();
    }
};

TEST(WinSocketTest, RefusedConnectPostsTheConnectMessageWithAnError)
{
    // A LobbySocket built without a poster posts through SDL's event queue, so the events
    // subsystem must be running.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    {
        LobbySocket socket; // posts through SDL
        ASSERT_EQ(socket.Create("127.0.0.1", ClosedPort(), 1), SocketOk);
        ASSERT_EQ(socket.Connect(), SocketOk);
        SDL_Event event{};
        bool seen = false;
        // Up to 100 rounds, each reading events until 100 ms pass with none; events of other
        // socket generations are skipped, and the first one of this socket's generation ends both
        // loops.
        for (int i = 0; i < 100 && !seen; ++i) {
            while (SDL_WaitEventTimeout(&event, 100) == 1) {
                if (IsNetEventOf(event, socket.Generation())) {
                    seen = true;
                    break;
                }
            }
        }
        ASSERT_TRUE(seen);
        EXPECT_EQ(static_cast<std::uint32_t>(event.user.code), WM_NET_CONNECTED);
        // The error travels in data2 as a pointer-sized integer.
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(event.user.data2), ECONNREFUSED);
        EXPECT_TRUE(WaitUntil([&] { return socket.Stopped(); }));
    }
    SDL_Quit();
}

TEST(WinSocketTest, ConnectFailuresAreReportedAsConnectEvents)
{
    const struct {
        const char* name;
        const char* address;
        int error;
    } cases[] = {{"refused", "127.0.0.1", ECONNREFUSED}, {"not an address", "lobby.host", EINVAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyInbox inbox;
        RecordingPost posts;
        LobbySocket socket(inbox, posts.Poster());
        ASSERT_EQ(socket.Create(c.address, ClosedPort(), 1), SocketOk);
        ASSERT_EQ(socket.Connect(), SocketOk);
        ASSERT_TRUE(posts.WaitFor(WM_NET_CONNECTED));
        EXPECT_EQ(posts.All().front().error, c.error);
        EXPECT_TRUE(WaitUntil([&] { return socket.Stopped(); }));
        // A failed connect is reported by the connect post alone, with no WM_NET_CLOSED after it.
        EXPECT_EQ(posts.Count(WM_NET_CLOSED), 0);
    }
}

TEST(WinSocketTest, ConnectToAHostThatNeverAnswersTimesOut)
{
    // A listener whose accept queue is full drops further handshakes, like a dead host.
    RawListener listener(0);
    // The listener's backlog is 0, and four non-blocking connects, whose results are ignored, take
    // up its accept queue, so the socket's own handshake gets no answer.
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(listener.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    Connection connection;
    // Set before Open, so the connect wait ends after 300 ms, well inside WaitFor's ten seconds.
    connection.socket->SetConnectTimeout(300ms);
    ASSERT_EQ(connection.Open(listener.Port()), SocketOk);
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CONNECTED));
    EXPECT_EQ(connection.posts.All().front().error, ETIMEDOUT);
    for (const int fd : fillers) {
        ::close(fd);
    }
}

TEST(WinSocketTest, OperationsWithoutASocketReturnNoHandle)
{
    // A default WinSocket holds no handle; Close on it still returns SocketOk, even twice.
    WinSocket socket;
    const std::uint8_t byte = 1;
    EXPECT_EQ(socket.Send(&byte, 1), SocketNoHandle);
    std::uint8_t in = 0;
    EXPECT_EQ(socket.Recv(&in, 1), SocketNoHandle);
    EXPECT_EQ(socket.Connect(), SocketNoHandle);
    EXPECT_EQ(socket.Close(), SocketOk);
    EXPECT_EQ(socket.Close(), SocketOk);
}

TEST(WinSocketTest, DataThenAnOrderlyCloseAreBothHandledInOrder)
{
    RawListener listener;
    Connection connection;
    ASSERT_EQ(connection.Open(listener.Port()), SocketOk);
    Accepted peer{listener.AcceptOne()};
    ASSERT_GE(peer.fd, 0);
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CONNECTED));
    // One 16-byte record with 42 in the word at offset 12; the test expects it to come back as
    // WM_NET_STATS with playersOnline 42.
    ASSERT_TRUE(WriteAll(peer.fd, ServerRecord(3778, 16).U32(12, 42).Take()));
    ::close(std::exchange(peer.fd, -1));
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CLOSED));
    const std::vector<PostedMessage> posts = connection.posts.All();
    // Exactly three posts: the data is handled before the orderly close that follows it.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].message, WM_NET_CONNECTED);
    EXPECT_EQ(posts[0].error, 0);
    EXPECT_EQ(posts[1].message, WM_NET_STATS);
    EXPECT_EQ(posts[2].message, WM_NET_CLOSED);
    EXPECT_EQ(connection.inbox.GetServerStats().playersOnline, 42);
    EXPECT_TRUE(WaitUntil([&] { return connection.socket->Stopped(); }));
    // Checked after Stopped, so no second close is posted once the thread ends.
    EXPECT_EQ(connection.posts.Count(WM_NET_CLOSED), 1);
}

TEST(WinSocketTest, APeerResetIsOneCloseWithTheError)
{
    RawListener listener;
    Connection connection;
    ASSERT_EQ(connection.Open(listener.Port()), SocketOk);
    const int peer = listener.AcceptOne();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CONNECTED));
    // SO_LINGER on with a zero timeout makes close send a reset instead of an orderly close, which
    // the client reads as ECONNRESET.
    const linger reset{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(peer);
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CLOSED));
    EXPECT_TRUE(WaitUntil([&] { return connection.socket->Stopped(); }));
    EXPECT_EQ(connection.posts.Count(WM_NET_CLOSED), 1);
    EXPECT_EQ(connection.posts.All().back().error, ECONNRESET);
}

TEST(WinSocketTest, AStreamThatCannotBeFramedClosesTheConnection)
{
    std::vector<std::string> lines;
    // Log lines are captured while the sink is in scope; the test needs only that something was
    // logged.
    const ScopedNetLogSink capture([&](std::string_view line) { lines.emplace_back(line); });
    RawListener listener;
    Connection connection;
    ASSERT_EQ(connection.Open(listener.Port()), SocketOk);
    Accepted peer{listener.AcceptOne()};
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CONNECTED));
    // Bytes the receiver's framing cannot cut into records, so the connection is closed with
    // WM_NET_CLOSED.
    const std::vector<std::uint8_t> garbage(64, 0xFF);
    ASSERT_TRUE(WriteAll(peer.fd, garbage));
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CLOSED));
    EXPECT_FALSE(lines.empty());
}

TEST(WinSocketTest, DestroyingASocketWhoseThreadWaitsOrStreams)
{
    RawListener listener;
    {
        Connection idle;
        ASSERT_EQ(idle.Open(listener.Port()), SocketOk);
        Accepted peer{listener.AcceptOne()};
        ASSERT_TRUE(idle.posts.WaitFor(WM_NET_CONNECTED));
        // The socket is destroyed while its thread waits in poll; the test passes only if reset
        // returns.
        idle.socket.reset(); // the thread is blocked in poll
    }
    Connection busy;
    ASSERT_EQ(busy.Open(listener.Port()), SocketOk);
    const int peer = listener.AcceptOne();
    ASSERT_GE(peer, 0);
    std::atomic<bool> streaming{true};
    std::thread writer([&] {
        // 256 copies per write keep the client's thread busy receiving while the socket is
        // destroyed.
        const std::vector<std::uint8_t> stats = ServerRecord(3778, 16).U32(0, 1).Take();
        std::vector<std::uint8_t> burst;
        for (int i = 0; i < 256; ++i) {
            burst.insert(burst.end(), stats.begin(), stats.end());
        }
        // WriteAll fails once the peer descriptor is shut down, which ends the loop even before
        // streaming turns false.
        while (streaming && WriteAll(peer, burst)) {
        }
    });
    // The second argument is a count, not a time: this waits until a thousand stats posts have
    // come in, so the thread is streaming when the reset happens.
    EXPECT_TRUE(busy.posts.WaitFor(WM_NET_STATS, 1000));
    busy.socket.reset();
    ::shutdown(peer, SHUT_RDWR);
    streaming = false;
    writer.join();
    ::close(peer);
    // Destroying a socket posts no close of its own.
    EXPECT_EQ(busy.posts.Count(WM_NET_CLOSED), 0);
}

TEST(WinSocketTest, ManyOpenCloseCyclesLeaveNoDescriptorsOrThreads)
{
    RawListener listener(1024);
    LobbyInbox inbox;
    RecordingPost posts;
    {
        // One cycle first, so helper threads of the runtime (sanitizers) already exist.
        LobbySocket warmUp(inbox, posts.Poster());
        // ClosedPort makes the warm-up connect fail, so its post comes quickly.
        ASSERT_EQ(warmUp.Create("127.0.0.1", ClosedPort(), 1), SocketOk);
        ASSERT_EQ(warmUp.Connect(), SocketOk);
        ASSERT_TRUE(posts.WaitFor(WM_NET_CONNECTED));
    }
    const int descriptors = CountOpenDescriptors();
    const int threads = CountThreads();
    for (int i = 0; i < 1000; ++i) {
        LobbySocket socket(inbox, posts.Poster());
        ASSERT_EQ(socket.Create("127.0.0.1", listener.Port(), 1), SocketOk);
        ASSERT_EQ(socket.Connect(), SocketOk);
        if (i % 2 == 0) {
            // The count is a lower bound: one post for the warm-up plus one for each even cycle so
            // far (i = 2 needs 3). Odd cycles are destroyed without waiting, possibly in the
            // middle of connecting.
            ASSERT_TRUE(posts.WaitFor(WM_NET_CONNECTED, i / 2 + 2));
        }
        // A zero timeout only takes a connection that is already pending; the backlog of 1024
        // holds the rest.
        const int accepted = listener.AcceptOne(0ms);
        if (accepted >= 0) {
            ::close(accepted);
        }
    }
    // Accepts and closes every connection still queued before the counts are taken.
    for (int accepted = listener.AcceptOne(0ms); accepted >= 0;
         accepted = listener.AcceptOne(0ms)) {
        ::close(accepted);
    }
    // The listener was already open when the baseline was taken, so equal counts mean each cycle
    // released its own descriptors and thread.
    EXPECT_EQ(CountOpenDescriptors(), descriptors);
    EXPECT_EQ(CountThreads(), threads);
}

TEST(WinSocketTest, ASendToAServerThatStopsReadingFailsInsteadOfBlocking)
{
    // Discards log lines for the duration of the test.
    const ScopedNetLogSink quiet([](std::string_view) {});
    RawListener listener;
    Connection connection;
    ASSERT_EQ(connection.Open(listener.Port()), SocketOk);
    Accepted peer{listener.AcceptOne()};
    ASSERT_TRUE(connection.posts.WaitFor(WM_NET_CONNECTED));
    // Each Send may wait up to 200 ms for buffer room. The peer never reads, so the buffers fill
    // and a Send returns SocketSendError instead of blocking.
    connection.socket->SetSendTimeout(200ms);
    const std::vector<std::uint8_t> block(64 * 1024, 0x33);
    int result = SocketOk;
    for (int i = 0; i < 100000 && result == SocketOk; ++i) {
        result = connection.socket->Send(block.data(), block.size());
    }
    EXPECT_EQ(result, SocketSendError);
}

// A hosting socket whose accepted peers the test can reach.
struct TestHost : GameHostSocket {
    using GameHostSocket::GameHostSocket;
    // Walks peers_ with std::advance, so n must be below PeerCount().
    WinSocket& Peer(std::size_t n)
    {
        auto it = peers_.begin();
        std::advance(it, n);
        return **it;
    }
};

// A client descriptor connected (blocking) to 127.0.0.1:port; -1 on failure.
int ConnectTo(int port)
{
    // A blocking connect; on loopback the listener's accept queue completes it before OnAccept
    // runs.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If socket failed, fd is -1 and is returned as it is.
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int LocalPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0
               ? ntohs(address.sin_port)
               : -1;
}

// Returns fewer bytes when the peer closes or an error occurs; an empty result means the
// connection closed with nothing to read.
std::vector<std::uint8_t> ReadExactly(int fd, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, bytes.data() + got, size - got, 0);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

TEST(HostSocketTest, AcceptsOneOpponentAndSendsOnlyToIt)
{
    WinSocket listener;
    // Create only makes the socket, so the test binds its handle to port 0, listens on it, and
    // reads back the port by hand.
    ASSERT_EQ(listener.Create("127.0.0.1", 0, 1), SocketOk);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener.Handle(), reinterpret_cast<const sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listener.Handle(), 4), 0);
    ASSERT_EQ(::getsockname(listener.Handle(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int port = ntohs(address.sin_port);

    RecordingPost posts;
    TestHost host(posts.Poster());
    const std::vector<std::uint8_t> first = {1, 2, 3};
    // With no peer connected, SendToPeer still returns SocketOk.
    EXPECT_EQ(host.SendToPeer(first.data(), first.size()), SocketOk); // no peer: nothing sent

    WinSocket notListening;
    ASSERT_EQ(notListening.Create("127.0.0.1", 0, 1), SocketOk);
    // Accepting on a socket that is not listening returns 1, adds no peer and posts nothing.
    EXPECT_EQ(host.OnAccept(notListening, 0), 1);
    EXPECT_EQ(host.PeerCount(), 0u);
    EXPECT_EQ(posts.Count(WM_NET_SETTINGS), 0);

    const Accepted a{ConnectTo(port)};
    ASSERT_GE(a.fd, 0);
    // A successful accept returns 0 and posts WM_NET_SETTINGS once for the new opponent.
    ASSERT_EQ(host.OnAccept(listener, 0), 0);
    ASSERT_EQ(host.PeerCount(), 1u);
    EXPECT_EQ(posts.Count(WM_NET_SETTINGS), 1);
    EXPECT_EQ(host.Peer(0).Address(), "127.0.0.1");
    // The peer's Port is the client's local port, the far end as the host sees it.
    EXPECT_EQ(host.Peer(0).Port(), LocalPort(a.fd));
    EXPECT_FALSE(host.Peer(0).Stopped());
    ASSERT_EQ(host.SendToPeer(first.data(), first.size()), SocketOk);
    EXPECT_EQ(ReadExactly(a.fd, 3), first);

    // The framed packet: kind, value and length little-endian, then the data.
    ASSERT_EQ(host.Peer(0).SendPacket({7, 0x01020304, {9, 8}}), SocketOk);
    // 1 kind byte, 4 value bytes and 4 length bytes little-endian, then the 2 data bytes, for 11
    // in all.
    EXPECT_EQ(ReadExactly(a.fd, 11), (std::vector<std::uint8_t>{7, 4, 3, 2, 1, 2, 0, 0, 0, 9, 8}));

    // A game host keeps one opponent: a second joiner is closed at once (the plain host's two
    // peers, to whom nothing is sent, are HostSocket_nettest's).
    const Accepted b{ConnectTo(port)};
    ASSERT_GE(b.fd, 0);
    // A second joiner gets 1: the peer count and the settings posts stay as they were.
    EXPECT_EQ(host.OnAccept(listener, 0), 1);
    ASSERT_EQ(host.PeerCount(), 1u);
    EXPECT_EQ(posts.Count(WM_NET_SETTINGS), 1);
    // recv returning 0 on the closed connection gives an empty result.
    EXPECT_TRUE(ReadExactly(b.fd, 1).empty()) << "the refused joiner sees the close";

    // The opponent leaving drops the first entry; the next joiner then gets what is sent.
    EXPECT_EQ(host.OnClose(host, 0), 0);
    EXPECT_EQ(host.PeerCount(), 0u);
    const Accepted c{ConnectTo(port)};
    ASSERT_GE(c.fd, 0);
    ASSERT_EQ(host.OnAccept(listener, 0), 0);
    ASSERT_EQ(host.PeerCount(), 1u);
    const std::vector<std::uint8_t> third = {6};
    ASSERT_EQ(host.SendToPeer(third.data(), third.size()), SocketOk);
    EXPECT_EQ(ReadExactly(c.fd, 1), third);
}

TEST(WinSocketTest, AFailedAcceptStillClearsTheStopFlag)
{
    WinSocket notListening;
    ASSERT_EQ(notListening.Create("127.0.0.1", 0, 1), SocketOk);
    WinSocket peer;
    // A default WinSocket reports Stopped; a failed Accept clears that flag even though the handle
    // stays invalid.
    EXPECT_TRUE(peer.Stopped());
    EXPECT_EQ(peer.Accept(notListening), SocketAcceptError);
    EXPECT_EQ(peer.Handle(), InvalidSocketHandle);
    EXPECT_FALSE(peer.Stopped());
}

TEST(WinSocketTest, LocalAddressesPutLoopbackLast)
{
    ASSERT_EQ(InitWinsock(), SocketOk);
    // The addresses are numbered from 1, index 0 gives an empty string, and counting stops at the
    // first empty entry.
    EXPECT_EQ(GetLocalAddress(0), "");
    int count = 0;
    while (!GetLocalAddress(count + 1).empty()) {
        ++count;
    }
    ASSERT_GT(count, 0);
    EXPECT_EQ(GetLocalAddress(count + 1), "");
    bool loopbackSeen = false;
    for (int n = 1; n <= count; ++n) {
        // rfind at position 0 is a prefix test; the loop fails if any non-loopback address comes
        // after a loopback one.
        const bool loopback = GetLocalAddress(n).rfind("127.", 0) == 0;
        EXPECT_FALSE(loopbackSeen && !loopback) << "address " << n << " follows a loopback one";
        loopbackSeen = loopbackSeen || loopback;
    }
}

} // namespace
