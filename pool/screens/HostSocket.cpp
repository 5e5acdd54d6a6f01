/*
 * Keeps accepted peer sockets in a list owned by the host socket; GameHostSocket adds a
 * WM_NET_SETTINGS post after a successful accept and a WM_NET_CLOSED post on close, each only when
 * a post callback was given.
 */
#include "HostSocket.h"

#include "NetLog.h"

#include <utility>

HostSocket::~HostSocket()
{
    Close();
    peers_.clear();
}

int HostSocket::OnAccept(WinSocket& socket, int)
{
    // A failed accept frees the new socket through its unique_ptr and leaves the peer list
    // unchanged.
    auto peer = std::make_unique<WinSocket>();
    if (peer->Accept(socket) != SocketOk) {
        return 1;
    }
    peers_.push_back(std::move(peer));
    return 0;
}

int HostSocket::SendToPeer(const std::uint8_t* bytes, std::size_t length)
{
    if (peers_.size() != 1) {
        return 0;
    }
    const int result = peers_.front()->Send(bytes, length);
    if (result == SocketSendError) {
        NetLog("WinSocket Send Error!");
    }
    return result;
}

GameHostSocket::~GameHostSocket()
{
    Close();
}

int GameHostSocket::OnAccept(WinSocket& socket, int error)
{
    const int result = HostSocket::OnAccept(socket, error);
    if (result == 0 && post_) {
        post_(WM_NET_SETTINGS, 0);
    }
    return result;
}

int GameHostSocket::OnClose(WinSocket&, int error)
{
    if (!peers_.empty()) {
        peers_.pop_front();
    }
    if (post_) {
        post_(WM_NET_CLOSED, error);
    }
    return 0;
}
