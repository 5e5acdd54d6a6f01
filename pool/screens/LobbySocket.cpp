/*
 * Turns socket events into lobby traffic and reads the lobby server's address from the
 * environment. Each read event drains waiting bytes in chunks into the receiver built over the
 * inbox; a framing failure shuts the socket down both ways, so the close handler reports the end.
 * Connect and close are posted with their error through the post function fixed at construction.
 */
#include "LobbySocket.h"

#include "NetLog.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t ReadChunk = 4096;
constexpr int MaxReadsPerEvent = 64; // the poll wakes the thread again for the rest

} // namespace

// generation_ is declared first, so the default post function can be stamped with it; receiver_ is
// built after post_ and uses it.
LobbySocket::LobbySocket(LobbyInbox& inbox, NetPost post)
    : generation_(NextSocketGeneration()),
      post_(post ? std::move(post) : MakeSdlNetPost(generation_)), receiver_(inbox, post_)
{
}

LobbySocket::~LobbySocket()
{
    // The thread calls this object's handlers, so it must end before any member goes.
    Close();
}

int LobbySocket::OnConnect(WinSocket&, int error)
{
    post_(WM_NET_CONNECTED, error);
    return 0;
}

int LobbySocket::OnRead(WinSocket&, int)
{
    for (int i = 0; i < MaxReadsPerEvent; ++i) {
        if (ReadWaiting(chunk_, ReadChunk) == 0) {
            break;
        }
        if (!receiver_.Feed(chunk_)) {
            ::shutdown(Handle(), SHUT_RDWR);
            break;
        }
    }
    return 0;
}

int LobbySocket::OnClose(WinSocket&, int error)
{
    post_(WM_NET_CLOSED, error);
    return 0;
}

// A value replaces its default only when fully valid: the host must parse as IPv4 and the port
// must parse completely as a number in 1..65535, so "80x" or "0" keeps 5556.
LobbyServerAddress ReadLobbyServerAddress()
{
    LobbyServerAddress address{"127.0.0.1", 5556};
    if (const char* host = std::getenv("CORVANTA_LOBBY_HOST"); host != nullptr && *host != 0) {
        in_addr parsed{};
        if (inet_pton(AF_INET, host, &parsed) == 1) {
            address.host = host;
        } else {
            NetLog(std::string("CORVANTA_LOBBY_HOST is not an IPv4 address: ") + host);
        }
    }
    if (const char* port = std::getenv("CORVANTA_LOBBY_PORT"); port != nullptr && *port != 0) {
        int value = 0;
        const char* end = port + std::strlen(port);
        const auto [last, error] = std::from_chars(port, end, value);
        if (error == std::errc() && last == end && value > 0 && value < 65536) {
            address.port = value;
        } else {
            NetLog(std::string("CORVANTA_LOBBY_PORT is not a port number: ") + port);
        }
    }
    return address;
}
