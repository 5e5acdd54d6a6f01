// LobbySocket: the connection to the lobby server. Its read handler feeds the lobby receive
// dispatch; its connect and close handlers post WM_NET_CONNECTED and WM_NET_CLOSED to the main
// thread. A stream that can no longer be framed is shut down, which then reads as a close.
// Messages pushed to SDL are coalesced per kind, and the close is also kept as a state, so a
// full event queue can delay the main thread's reaction but never hide the close from it.
#pragma once

#include "net/LobbyInbox.h"
#include "net/LobbyReceiver.h"
#include "net/NetEvents.h"
#include "net/WinSocket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class LobbySocket : public WinSocket {
public:
    // Posts through `post`, or as SDL events stamped with this socket's generation when empty.
    explicit LobbySocket(LobbyInbox& inbox = GetLobbyInbox(), NetPost post = {},
                         RecordSource source = RecordSource::LobbyServer);
    ~LobbySocket() override;

    // The number stamped on this socket's SDL events; each Create starts a new one.
    std::uint32_t Generation() const { return generation_.load(); }

    // Main thread: whether the SDL event is one of this connection's messages. When it is, a
    // message of its kind may be posted again; call this before reading what it announces.
    bool TakeNetEvent(const SDL_Event& event);
    // Whether the connection has closed (the peer closed, reset, or it was shut down), with
    // the close's error; stays set until the next Create.
    bool Closed(int* error = nullptr) const;

    // Posts `message` as this connection's own. Only where no network thread of this socket
    // runs (before StartReading), as a hosting side announces a peer it accepted.
    void Announce(std::uint32_t message) { Post(message, 0); }

    // Posts WM_NET_CONNECTED with the error (0 = connected).
    int OnConnect(WinSocket& socket, int error) override;
    // Reads what is waiting (bounded per call) into the receive dispatch.
    int OnRead(WinSocket& socket, int error) override;
    // Records the close, then posts WM_NET_CLOSED with the error (0 = orderly close).
    int OnClose(WinSocket& socket, int error) override;

protected:
    void StartConnection() override;

private:
    void Post(std::uint32_t message, int error);
    void PushToSdl(std::uint32_t message, int error);

    std::atomic<std::uint32_t> generation_;
    NetPost post_; // empty: SDL events
    LobbyReceiver receiver_;
    std::vector<std::uint8_t> chunk_;
    std::atomic<bool> closed_{false};
    std::atomic<int> closeError_{0};
    // SDL posting. Network thread only, except pending_, which the main thread releases.
    PendingNetPosts pending_;
    std::uint32_t owed_ = 0;  // kinds whose push SDL refused, retried with the next post
    int owedErrors_[32] = {}; // the error each owed kind carries
    bool refusedLogged_ = false;
    std::chrono::steady_clock::time_point lastRefusalLog_{};
};

// The lobby server's address: CORVANTA_LOBBY_HOST (IPv4 dotted text, default 127.0.0.1) and
// CORVANTA_LOBBY_PORT (default 5556); a bad value is logged and the default taken.
struct LobbyServerAddress {
    std::string host;
    int port = 0;
};
LobbyServerAddress ReadLobbyServerAddress();
