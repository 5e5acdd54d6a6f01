// LobbySocket: the connection to the lobby server. Its read handler feeds the lobby receive
// dispatch; its connect and close handlers post WM_NET_CONNECTED and WM_NET_CLOSED to the main
// thread. A stream that can no longer be framed is shut down, which then reads as a close.
#pragma once

#include "LobbyInbox.h"
#include "LobbyReceiver.h"
#include "NetEvents.h"
#include "WinSocket.h"

#include <cstdint>
#include <string>
#include <vector>

class LobbySocket : public WinSocket {
public:
    // Posts through `post`, or as SDL events stamped with this socket's generation when empty.
    explicit LobbySocket(LobbyInbox& inbox = GetLobbyInbox(), NetPost post = {});
    ~LobbySocket() override;

    // The number stamped on this socket's SDL events.
    std::uint32_t Generation() const { return generation_; }

    // Posts WM_NET_CONNECTED with the error (0 = connected).
    int OnConnect(WinSocket& socket, int error) override;
    // Reads what is waiting (bounded per call) into the receive dispatch.
    int OnRead(WinSocket& socket, int error) override;
    // Posts WM_NET_CLOSED with the error (0 = orderly close).
    int OnClose(WinSocket& socket, int error) override;

private:
    std::uint32_t generation_;
    NetPost post_;
    LobbyReceiver receiver_;
    std::vector<std::uint8_t> chunk_;
};

// The lobby server's address: CORVANTA_LOBBY_HOST (IPv4 dotted text, default 127.0.0.1) and
// CORVANTA_LOBBY_PORT (default 5556); a bad value is logged and the default taken.
struct LobbyServerAddress {
    std::string host;
    int port = 0;
};
LobbyServerAddress ReadLobbyServerAddress();
