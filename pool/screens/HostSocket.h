// HostSocket and GameHostSocket: the listening side of a peer-to-peer game. Peer-to-peer play
// has no connection behind it, so nothing constructs these; they keep the accepted peers and
// the single-peer send so the family is complete when hosting is built.
#pragma once

#include "NetEvents.h"
#include "WinSocket.h"

#include <list>
#include <memory>

class HostSocket : public WinSocket {
public:
    ~HostSocket() override;

    // Accepts a peer into the peer list; 1 when the accept failed.
    int OnAccept(WinSocket& socket, int error) override;
    // Sends to the one peer; sends nothing and returns 0 unless there is exactly one.
    int SendToPeer(const std::uint8_t* bytes, std::size_t length);
    std::size_t PeerCount() const { return peers_.size(); }

protected:
    std::list<std::unique_ptr<WinSocket>> peers_;
};

class GameHostSocket : public HostSocket {
public:
    explicit GameHostSocket(NetPost post) : post_(std::move(post)) {}
    ~GameHostSocket() override;

    // Accepts a peer, then posts WM_NET_SETTINGS.
    int OnAccept(WinSocket& socket, int error) override;
    // Drops the first peer and posts WM_NET_CLOSED.
    int OnClose(WinSocket& socket, int error) override;

private:
    NetPost post_;
};
