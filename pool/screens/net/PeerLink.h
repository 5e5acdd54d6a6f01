// PeerLink: the connection of a peer-to-peer game, owned by the application: either a hosting
// side (a listening GameHostSocket that keeps one opponent) or a joining side (one connection
// to the host's address). Both read their records through the lobby's receive dispatch into
// the same inbox, so the game messages reach the same network turn as a lobby match's.
#pragma once

#include "net/HostSocket.h"
#include "net/LobbyClient.h"
#include "net/LobbyInbox.h"
#include "net/LobbyRecords.h"
#include "net/LobbySocket.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The port a hosting side listens on and a joining side connects to: CORVANTA_PEER_PORT when it
// is a port number (a bad value is logged), else 5555.
int ReadPeerPort();
// The host address as typed: dotted IPv4 text, nothing when it is empty, not an address, or
// 0.0.0.0 (the box's initial text, no host's address).
std::optional<std::string> ParseHostAddress(std::string_view text);

class PeerLink {
public:
    explicit PeerLink(int port = ReadPeerPort(), LobbyInbox& inbox = GetLobbyInbox());
    ~PeerLink();
    PeerLink(const PeerLink&) = delete;
    PeerLink& operator=(const PeerLink&) = delete;

    // Ends whatever connection there was and listens; the socket operation's result code.
    int Host();
    // Ends whatever connection there was and starts connecting to `address` (dotted IPv4); the
    // outcome arrives as WM_NET_CONNECTED.
    int Join(const std::string& address);
    // Ends hosting or joining; no message of it reaches the main thread afterwards.
    void Close();
    bool Hosting() const { return host_ != nullptr; }
    bool Joining() const { return join_ != nullptr; }
    // Joining: the host's settings were taken for this connection (a second set is ignored).
    bool SettingsTaken() const { return settingsTaken_; }
    void SetSettingsTaken() { settingsTaken_ = true; }

    // Main thread: the message when the network message is this link's current connection's.
    std::optional<LobbyNetMessage> TakeMessage(std::uint32_t message, std::uintptr_t wParam,
                                               std::intptr_t lParam);
    // The connection's own business: a failed attempt or a close frees the joining socket; a
    // closed opponent is dropped so the host takes the next one.
    void Handle(const LobbyNetMessage& message);
    // Once per frame: true once when the current connection closed, whose event may be late.
    bool PollClosed();
    // Hosting: the opponent taken last is gone (its connection closed, or it was dropped).
    bool OpponentGone() const;
    // Hosting: drops the kept opponent, so the next joiner is taken; no later message of it is
    // taken.
    void DropOpponent();

    // A record to the opponent: SendToPeer when hosting, the connection when joining; -1
    // without one.
    int Send(const Record& record);
    int Port() const { return port_; }
    // The port of the next Host or Join (0: hosting takes any free port, for tests).
    void SetPort(int port) { port_ = port; }
    // The port a hosting side listens on (its own choice when asked for 0); 0 when not hosting.
    int ListeningPort() const;
    const std::string& Address() const { return address_; }
    GameHostSocket* HostSocket() { return host_.get(); }
    LobbySocket* JoinSocket() { return join_.get(); }

private:
    int port_;
    LobbyInbox& inbox_;
    std::string address_;
    std::unique_ptr<GameHostSocket> host_;
    std::unique_ptr<LobbySocket> join_;
    bool settingsTaken_ = false;
};
