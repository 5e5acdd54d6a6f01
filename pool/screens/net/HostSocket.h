// HostSocket and GameHostSocket: the listening side of a peer-to-peer game. The listening
// socket's thread accepts; each accepted peer is a connection of its own with its own network
// thread. A game host keeps one opponent: a second joiner while one is connected is accepted
// and closed at once, so it learns it was refused instead of waiting in the backlog.
#pragma once

#include "net/LobbyInbox.h"
#include "net/LobbySocket.h"
#include "net/NetEvents.h"
#include "net/WinSocket.h"

#include <list>
#include <memory>
#include <mutex>

class HostSocket : public WinSocket {
public:
    ~HostSocket() override;

    // Listening thread: accepts a peer into the peer list; 1 when the accept failed.
    int OnAccept(WinSocket& socket, int error) override;
    // Sends to the one peer; sends nothing and returns 0 unless there is exactly one.
    int SendToPeer(const std::uint8_t* bytes, std::size_t length);
    std::size_t PeerCount() const;

protected:
    // Guards the list: the listening thread appends, the owner's thread sends and drops.
    mutable std::mutex peersLock_;
    std::list<std::unique_ptr<WinSocket>> peers_;
};

class GameHostSocket : public HostSocket {
public:
    // The peer's messages are posted through `post`, or as SDL events stamped with the peer
    // connection's generation when it is empty; its records go to `inbox`.
    explicit GameHostSocket(NetPost post = {}, LobbyInbox& inbox = GetLobbyInbox())
        : post_(std::move(post)), inbox_(inbox)
    {
    }
    ~GameHostSocket() override;

    // Accepts the opponent, starts its thread (the peer receive dispatch) and posts
    // WM_NET_SETTINGS; a joiner while an opponent is kept is closed at once.
    int OnAccept(WinSocket& socket, int error) override;
    // Owner's thread, once the opponent's connection closed (it posted WM_NET_CLOSED): drops
    // it, so the next joiner is taken.
    int OnClose(WinSocket& socket, int error) override;

    // Owner's thread: whether the SDL event is the opponent's; releases its kind as
    // LobbySocket::TakeNetEvent does.
    bool TakeNetEvent(const SDL_Event& event);
    // Whether the kept opponent's connection has closed.
    bool PeerClosed() const;

private:
    NetPost post_;
    LobbyInbox& inbox_;
};
