// A host application against the test's own peer on loopback: a plain blocking socket as the
// peer, the queued network messages handed to the application as the window layer hands them,
// and what the host shows. Real connections, no window.
#pragma once

#include "AppTestSupport.h"

#include "net/LobbyRecords.h"
#include "net/NetEvents.h"

#include "WindowMessages.h"

#include <SDL.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// A bound on every wait for the network threads; reached only when something is broken.
constexpr auto PeerWaitLimit = std::chrono::seconds(10);

inline bool PollUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + PeerWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The queued network messages to the application, as the window layer hands them on.
inline void DeliverNetMessages(PoolGameApp& app)
{
    SDL_Event event{};
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, NetEventType(), NetEventType()) == 1)
        app.MsgProc(static_cast<std::uint32_t>(event.user.code),
                    reinterpret_cast<std::uintptr_t>(event.user.data2),
                    static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(event.user.data1)));
}

// A test's own peer of the host's port: a plain blocking socket.
class RawPeer {
public:
    explicit RawPeer(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const timeval limit{static_cast<time_t>(PeerWaitLimit.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ =
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected_; }
    // Gone without a word: in order, or with a reset (no lingering) as a peer that gives up.
    void Close(bool reset)
    {
        if (reset) {
            const linger none{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &none, sizeof none);
        }
        ::close(fd_);
        fd_ = -1;
    }
    bool Send(const Record& record) const
    {
        return ::send(fd_, record.data(), record.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(record.size());
    }
    std::optional<Record> Receive(std::size_t size) const
    {
        Record record(size);
        if (::recv(fd_, record.data(), size, MSG_WAITALL) != static_cast<ssize_t>(size))
            return std::nullopt;
        return record;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// The application hosting a peer game in its own event queue.
struct PeerHostFixture : AppFixture {
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        app.peerLink.Close();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void DeliverNetMessages() { ::DeliverNetMessages(app); }
    bool GameViewShown() const { return app.modalPage == nullptr && app.playActive; }
    // Whether a frame drew the "Network disconnected!" box since the shapes were cleared.
    bool DisconnectNoticeDrawn() const
    {
        return std::any_of(recorder->shapes.begin(), recorder->shapes.end(), [](const Shape2D& s) {
            return !s.colours.empty() &&
                   std::all_of(s.colours.begin(), s.colours.end(),
                               [](std::uint32_t colour) { return colour == 0x64646464u; });
        });
    }
};
