// The lobby connection against peers that misbehave over time: floods while the main thread is
// slow or SDL's queue is full, reuse of one socket for a second connection, sends that cannot
// go out, and handlers that fault.
#include "LobbyServer.h"
#include "net/LobbySocket.h"
#include "net/NetLog.h"
#include "net/NetTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Collects the log lines written while it lives; callable from the network thread.
class LogLines {
public:
    int Containing(const std::string& text) const
    {
        const std::lock_guard lock(mutex_);
        int count = 0;
        for (const std::string& line : lines_) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    std::size_t Size() const
    {
        const std::lock_guard lock(mutex_);
        return lines_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    ScopedNetLogSink sink_{[this](std::string_view line) {
        const std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    }};
};

// SDL's event system for one test.
struct SdlEvents {
    SdlEvents() { ok = SDL_Init(SDL_INIT_EVENTS) == 0; }
    ~SdlEvents() { SDL_Quit(); }
    bool ok = false;
};

// Network messages of any socket waiting in SDL's queue.
int QueuedNetEvents()
{
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, NetEventType(), NetEventType());
}

// A stream of `count` statistics replies, the last one carrying `count`.
Bytes StatsFlood(std::uint32_t count)
{
    Bytes flood;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const Bytes record = StatsRecord(i);
        flood.insert(flood.end(), record.begin(), record.end());
    }
    return flood;
}

TEST(LobbySocketTest, AFloodWithASlowMainThreadKeepsOneMessageOfEachKindQueued)
{
    const SdlEvents sdl;
    ASSERT_TRUE(sdl.ok) << SDL_GetError();
    const LogLines log;
    RawListener listener;
    LobbyInbox inbox;
    LobbySocket socket(inbox); // posts through SDL
    ASSERT_EQ(socket.Create("127.0.0.1", listener.Port(), 1), SocketOk);
    ASSERT_EQ(socket.Connect(), SocketOk);
    Accepted peer{listener.AcceptOne()};
    ASSERT_GE(peer.fd, 0);
    constexpr std::uint32_t replies = 100000;
    std::thread server([&] {
        WriteAll(peer.fd, StatsFlood(replies));
        ::shutdown(peer.fd, SHUT_WR);
    });

    // The main thread takes one event now and then, as a busy frame loop would.
    int mostQueued = 0;
    int statsEvents = 0;
    bool closeSeen = false;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!closeSeen && std::chrono::steady_clock::now() < deadline) {
        mostQueued = std::max(mostQueued, QueuedNetEvents());
        SDL_Event event{};
        if (SDL_WaitEventTimeout(&event, 10) == 1 && socket.TakeNetEvent(event)) {
            const auto message = static_cast<std::uint32_t>(event.user.code);
            statsEvents += message == WM_NET_STATS ? 1 : 0;
            closeSeen = message == WM_NET_CLOSED;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    server.join();
    EXPECT_TRUE(closeSeen);
    EXPECT_TRUE(socket.Closed());
    EXPECT_LE(mostQueued, 3); // connected, statistics, closed
    EXPECT_GE(statsEvents, 1);
    EXPECT_EQ(inbox.GetServerStats().playersOnline, static_cast<std::int32_t>(replies));
    EXPECT_EQ(log.Size(), 0u);
}

TEST(LobbySocketTest, AFullEventQueueCannotHideTheCloseAndIsLoggedOnce)
{
    const SdlEvents sdl;
    ASSERT_TRUE(sdl.ok) << SDL_GetError();
    const LogLines log;
    RawListener listener;
    LobbyInbox inbox;
    LobbySocket socket(inbox);
    ASSERT_EQ(socket.Create("127.0.0.1", listener.Port(), 1), SocketOk);
    ASSERT_EQ(socket.Connect(), SocketOk);
    Accepted peer{listener.AcceptOne()};
    ASSERT_GE(peer.fd, 0);
    SDL_Event event{};
    ASSERT_TRUE(WaitUntil([&] {
        return SDL_PollEvent(&event) == 1 && socket.TakeNetEvent(event) &&
               static_cast<std::uint32_t>(event.user.code) == WM_NET_CONNECTED;
    }));

    // Something else fills the queue, and nobody drains it while the server floods and closes.
    SDL_Event filler{};
    filler.type = SDL_USEREVENT;
    int filled = 0;
    while (filled < 1000000 && SDL_PushEvent(&filler) == 1) {
        ++filled;
    }
    ASSERT_GT(filled, 0);
    ASSERT_TRUE(WriteAll(peer.fd, StatsFlood(5000)));
    ::close(std::exchange(peer.fd, -1));
    ASSERT_TRUE(WaitUntil([&] { return socket.Closed(); }));
    int error = -1;
    EXPECT_TRUE(socket.Closed(&error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(log.Size(), 1u);
    EXPECT_EQ(log.Containing("SDL refused"), 1);
    EXPECT_EQ(inbox.GetServerStats().playersOnline, 5000);
}

// A partial record, or bytes that cannot be framed, left by the first connection.
TEST(LobbySocketTest, ASocketMadeAgainStartsCleanWithANewGeneration)
{
    const Bytes stats = StatsRecord(7);
    const struct {
        const char* name;
        Bytes stale;
    } cases[] = {
        {"half a record left", Bytes(stats.begin(), stats.begin() + 20)},
        {"corrupt stream", Bytes(40, 0xFF)},
    };
    const ScopedNetLogSink quiet([](std::string_view) {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawListener listener;
        LobbyInbox inbox;
        RecordingPost posts;
        LobbySocket socket(inbox, posts.Poster());
        ASSERT_EQ(socket.Create("127.0.0.1", listener.Port(), 1), SocketOk);
        ASSERT_EQ(socket.Connect(), SocketOk);
        {
            const Accepted first{listener.AcceptOne()};
            ASSERT_GE(first.fd, 0);
            ASSERT_TRUE(WriteAll(first.fd, c.stale));
        }
        ASSERT_TRUE(posts.WaitFor(WM_NET_CLOSED));
        ASSERT_TRUE(WaitUntil([&] { return socket.Stopped(); }));
        EXPECT_TRUE(socket.Closed());
        const std::uint32_t firstGeneration = socket.Generation();

        ASSERT_EQ(socket.Create("127.0.0.1", listener.Port(), 1), SocketOk);
        EXPECT_NE(socket.Generation(), firstGeneration);
        EXPECT_FALSE(socket.Closed());
        ASSERT_EQ(socket.Connect(), SocketOk);
        Accepted second{listener.AcceptOne()};
        ASSERT_GE(second.fd, 0);
        ASSERT_TRUE(WriteAll(second.fd, StatsRecord(9)));
        ASSERT_TRUE(posts.WaitFor(WM_NET_STATS));
        EXPECT_EQ(inbox.GetServerStats().playersOnline, 9);
        EXPECT_FALSE(socket.Closed());
        EXPECT_EQ(posts.Count(WM_NET_CLOSED), 1);
    }
}

// Fills the connection until not one more byte fits: the peer reads nothing.
void FillTheSendBuffer(int fd)
{
    const Bytes block(64 * 1024, 0x55);
    std::size_t size = block.size();
    for (int i = 0; i < 100000 && size > 0; ++i) {
        const ssize_t n = ::send(fd, block.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) {
            size /= 2;
        }
    }
}

TEST(LobbySocketTest, AnyFailedSendShutsTheConnectionDown)
{
    const struct {
        const char* name;
        bool bufferFull; // true: not one byte of the record goes out
        std::size_t record;
    } cases[] = {{"nothing sent", true, 56}, {"part sent", false, 64 * 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LogLines log;
        RawListener listener;
        LobbyInbox inbox;
        RecordingPost posts;
        LobbySocket socket(inbox, posts.Poster());
        ASSERT_EQ(socket.Create("127.0.0.1", listener.Port(), 1), SocketOk);
        ASSERT_EQ(socket.Connect(), SocketOk);
        const Accepted peer{listener.AcceptOne()};
        ASSERT_GE(peer.fd, 0);
        ASSERT_TRUE(posts.WaitFor(WM_NET_CONNECTED));
        socket.SetSendTimeout(100ms);
        if (c.bufferFull) {
            FillTheSendBuffer(socket.Handle());
        }
        const Bytes record(c.record, 0x21);
        int result = SocketOk;
        int sends = 0;
        while (sends < 10000 && result == SocketOk) {
            result = socket.Send(record.data(), record.size());
            ++sends;
        }
        ASSERT_EQ(result, SocketSendError);
        // The close follows, and later sends fail at once instead of waiting again.
        ASSERT_TRUE(posts.WaitFor(WM_NET_CLOSED));
        EXPECT_TRUE(socket.Closed());
        EXPECT_EQ(socket.Send(record.data(), record.size()), SocketSendError);
        EXPECT_EQ(log.Containing("shutting the connection down"), 1);
    }
}

// A socket whose read handler takes what is waiting and then faults.
class FaultingSocket : public WinSocket {
public:
    int OnRead(WinSocket&, int) override
    {
        Bytes bytes;
        ReadWaiting(bytes, 4096);
        ++reads;
        throw std::runtime_error("handler fault");
    }
    std::atomic<int> reads{0};
};

// Two faults in a row, well within a minute: the fault flag and the number of fault lines
// logged. Returns 0 when they are as they should be, else a bit for each check that failed.
int TwoFaultsOutcome()
{
    const LogLines log;
    RawListener listener;
    FaultingSocket socket;
    if (socket.Create("127.0.0.1", listener.Port(), 1) != SocketOk ||
        socket.Connect() != SocketOk) {
        return 1;
    }
    const Accepted peer{listener.AcceptOne()};
    if (peer.fd < 0 || socket.Faulted()) {
        return 1;
    }
    for (int fault = 1; fault <= 2; ++fault) {
        if (!WriteAll(peer.fd, Bytes{1}) ||
            !WaitUntil([&] { return socket.reads.load() >= fault; })) {
            return 1;
        }
    }
    const int lines = log.Containing("handler fault");
    std::fprintf(stderr, "fault flag %d, stopped %d, fault lines %d\n", int(socket.Faulted()),
                 int(socket.Stopped()), lines);
    return (socket.Faulted() ? 0 : 2) | (socket.Stopped() ? 4 : 0) | (lines == 1 ? 0 : 8);
}

// The time of the last fault is shared by every socket of the program, so the case runs in a
// fresh process where no fault has been recorded yet.
TEST(LobbySocketDeathTest, TwoFaultsWithinOneMinuteSetTheFaultFlagAndTraceOnlyOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(TwoFaultsOutcome()), testing::ExitedWithCode(0), "");
}

} // namespace
