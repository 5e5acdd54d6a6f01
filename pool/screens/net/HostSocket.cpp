#include "net/HostSocket.h"

#include "net/NetLog.h"

#include <utility>

HostSocket::~HostSocket()
{
    // The listening thread appends to the list: it ends before the peers go.
    Close();
    const std::lock_guard lock(peersLock_);
    peers_.clear();
}

int HostSocket::OnAccept(WinSocket& socket, int)
{
    auto peer = std::make_unique<WinSocket>();
    if (peer->Accept(socket) != SocketOk) {
        return 1;
    }
    const std::lock_guard lock(peersLock_);
    peers_.push_back(std::move(peer));
    return 0;
}

std::size_t HostSocket::PeerCount() const
{
    const std::lock_guard lock(peersLock_);
    return peers_.size();
}

int HostSocket::SendToPeer(const std::uint8_t* bytes, std::size_t length)
{
    const std::lock_guard lock(peersLock_);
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

int GameHostSocket::OnAccept(WinSocket& socket, int)
{
    auto peer = std::make_unique<LobbySocket>(inbox_, post_, RecordSource::PeerJoiner);
    if (peer->Accept(socket) != SocketOk) {
        return 1;
    }
    const std::lock_guard lock(peersLock_);
    if (!peers_.empty()) {
        NetLog("a second player tried to join from " + peer->Address() + "; refused");
        return 1; // the refused connection closes as it goes
    }
    // Announced before its thread runs, so only one thread ever posts for the connection.
    peer->Announce(WM_NET_SETTINGS);
    if (peer->StartReading() != SocketOk) {
        NetLog("the opponent's network thread could not start; connection closed");
        return 1;
    }
    peers_.push_back(std::move(peer));
    return 0;
}

int GameHostSocket::OnClose(WinSocket&, int)
{
    std::unique_ptr<WinSocket> gone;
    {
        const std::lock_guard lock(peersLock_);
        if (!peers_.empty()) {
            gone = std::move(peers_.front());
            peers_.pop_front();
        }
    }
    gone.reset(); // joins its thread outside the lock; its own close posted WM_NET_CLOSED
    return 0;
}

bool GameHostSocket::TakeNetEvent(const SDL_Event& event)
{
    const std::lock_guard lock(peersLock_);
    return !peers_.empty() && static_cast<LobbySocket&>(*peers_.front()).TakeNetEvent(event);
}

bool GameHostSocket::PeerClosed() const
{
    const std::lock_guard lock(peersLock_);
    return !peers_.empty() && static_cast<const LobbySocket&>(*peers_.front()).Closed();
}
