// The test lobby server on a thread of its own and a player that talks to it through a real
// LobbySocket whose messages are recorded instead of pushed to SDL, for the net tests.
#pragma once

#include "LobbyServer.h"
#include "net/LobbyRecords.h"
#include "net/LobbySocket.h"
#include "net/NetTestSupport.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <memory>
#include <thread>

// The lobby's first room; its tables play nine ball.
inline constexpr std::int32_t NineBallRoom = 0;

// A record's type word.
inline std::uint32_t TypeOf(const std::vector<std::uint8_t>& record)
{
    return RecordReader(record).U32(0);
}

// The test lobby server on a loopback port (0: an ephemeral one), served by its own thread.
class ServerThread {
public:
    explicit ServerThread(LobbyServerOptions options = {}, std::uint16_t port = 0)
        : server_(std::move(options)), stop_(eventfd(0, EFD_CLOEXEC))
    {
        listening_ = server_.Listen(port);
        if (listening_) {
            thread_ = std::thread([this] { server_.Run(stop_); });
        }
    }
    ~ServerThread()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stop_, &one, sizeof one);
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(stop_);
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    bool Listening() const { return listening_; }
    int Port() const { return server_.Port(); }

private:
    LobbyServer server_;
    int stop_;
    bool listening_ = false;
    std::thread thread_;
};

struct Player {
    LobbyInbox inbox;
    RecordingPost posts;
    std::unique_ptr<LobbySocket> socket = std::make_unique<LobbySocket>(inbox, posts.Poster());
    LobbyIds ids;
    MatchIds match;

    bool Connect(int port)
    {
        return socket->Create("127.0.0.1", port, 1) == SocketOk && socket->Connect() == SocketOk &&
               posts.WaitFor(WM_NET_CONNECTED) && posts.All().front().error == 0;
    }
    bool Send(const Record& record) { return socket->Send(record.data(), record.size()) == 0; }
    bool Login(int port, const char* login, const char* password)
    {
        if (!Connect(port) || !Send(BuildLogin(login, password)) ||
            !posts.WaitFor(WM_NET_LOGIN_REPLY)) {
            return false;
        }
        const LoginReply reply = inbox.GetLoginReply();
        ids = {reply.header.userId, reply.header.session};
        return true;
    }
    // Waits (bounded) for the next room event; empty when none came.
    std::vector<std::uint8_t> NextRoomEvent()
    {
        std::vector<std::uint8_t> record;
        WaitUntil([&] { return inbox.PopRoomEvent(record); });
        return record;
    }
    // Waits (bounded) for the next game message; empty when none came.
    std::vector<std::uint8_t> NextGameMessage()
    {
        std::vector<std::uint8_t> record;
        WaitUntil([&] { return inbox.PopGameMessage(record); });
        return record;
    }
};
