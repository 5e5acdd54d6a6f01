/*
 * Keeps at most one peer-to-peer connection: either a hosting GameHostSocket or a joining
 * LobbySocket. Host and Join both call Close first, so starting one side drops the other. The main
 * loop passes each network message to TakeMessage, which asks the live sockets whether the message
 * is theirs. Handle then reacts to failed connects and closes. PollClosed catches closes whose
 * message has not arrived yet, and settingsTaken_ is cleared whenever the joining connection ends.
 */
#include "net/PeerLink.h"

#include "net/NetLog.h"

#include <SDL.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int DefaultPeerPort = 5555;
constexpr int StreamSocket = 1;

} // namespace

int ReadPeerPort()
{
    const char* text = std::getenv("CORVANTA_PEER_PORT");
    if (text == nullptr || *text == 0) {
        return DefaultPeerPort;
    }
    int value = 0;
    const char* end = text + std::strlen(text);
    // The whole text must parse and fall in 1..65535. "80x" stops at 'x', so last != end; "0" and
    // "70000" are out of range. Each of these logs a message and falls back to 5555.
    const auto [last, error] = std::from_chars(text, end, value);
    if (error == std::errc() && last == end && value > 0 && value < 65536) {
        return value;
    }
    NetLog(std::string("CORVANTA_PEER_PORT is not a port number: ") + text);
    return DefaultPeerPort;
}

std::optional<std::string> ParseHostAddress(std::string_view text)
{
    // Only spaces are trimmed; a tab stays in the text and makes inet_pton fail.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const std::string address(text);
    in_addr parsed{};
    // The zero address is rejected along with any text inet_pton cannot read as dotted IPv4.
    if (address.empty() || inet_pton(AF_INET, address.c_str(), &parsed) != 1 ||
        parsed.s_addr == htonl(INADDR_ANY)) {
        return std::nullopt;
    }
    return address;
}

PeerLink::PeerLink(int port, LobbyInbox& inbox) : port_(port), inbox_(inbox)
{
}

PeerLink::~PeerLink()
{
    Close();
}

int PeerLink::Host()
{
    Close();
    // The new socket is kept only when Listen succeeded, so a failed Host leaves Hosting() false.
    auto host = std::make_unique<GameHostSocket>(NetPost{}, inbox_);
    const int result = host->Listen(port_);
    if (result != SocketOk) {
        return result;
    }
    host_ = std::move(host);
    return SocketOk;
}

int PeerLink::Join(const std::string& address)
{
    Close();
    auto join = std::make_unique<LobbySocket>(inbox_, NetPost{}, RecordSource::PeerHost);
    // Connect runs only after Create succeeded. SocketOk means only that the attempt started; its
    // outcome comes later from the network thread.
    int result = join->Create(address, port_, StreamSocket);
    if (result == SocketOk) {
        result = join->Connect();
    }
    if (result != SocketOk) {
        return result;
    }
    address_ = address;
    join_ = std::move(join);
    return SocketOk;
}

void PeerLink::Close()
{
    host_.reset();
    join_.reset();
    settingsTaken_ = false;
}

std::optional<LobbyNetMessage> PeerLink::TakeMessage(std::uint32_t message, std::uintptr_t wParam,
                                                     std::intptr_t lParam)
{
    SDL_Event event{};
    // The arguments are packed into an SDL user event of the network type, so each socket's
    // TakeNetEvent can judge whether the message is its own. The host is asked first, and its
    // answer short-circuits the joiner.
    event.user.type = NetEventType();
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(lParam));
    event.user.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(wParam));
    const bool ours = (host_ != nullptr && host_->TakeNetEvent(event)) ||
                      (join_ != nullptr && join_->TakeNetEvent(event));
    if (!ours) {
        return std::nullopt;
    }
    return LobbyNetMessage{message, static_cast<int>(wParam)};
}

void PeerLink::Handle(const LobbyNetMessage& message)
{
    // A connect with a non-zero errno frees the joining socket, so Joining() becomes false and the
    // log shows the errno as text.
    if (message.message == WM_NET_CONNECTED && message.error != 0) {
        NetLog("connection to the host " + address_ + " failed (" + std::strerror(message.error) +
               ")");
        join_.reset();
    } else if (message.message == WM_NET_CLOSED) {
        if (host_ != nullptr) {
            // The host's own close handler gets the reported error and drops that opponent; the
            // listening socket stays.
            host_->OnClose(*host_, message.error);
        }
        join_.reset();
        settingsTaken_ = false;
    }
}

bool PeerLink::PollClosed()
{
    // This checks the sockets' state directly, since their close message may still be queued; a
    // closed opponent is dropped with error 0.
    if (host_ != nullptr && host_->PeerClosed()) {
        host_->OnClose(*host_, 0);
        return true;
    }
    if (join_ != nullptr && join_->Closed()) {
        join_.reset();
        settingsTaken_ = false;
        return true;
    }
    return false;
}

bool PeerLink::OpponentGone() const
{
    return host_ != nullptr && (host_->PeerCount() == 0 || host_->PeerClosed());
}

void PeerLink::DropOpponent()
{
    if (host_ != nullptr) {
        host_->OnClose(*host_, 0);
    }
}

int PeerLink::ListeningPort() const
{
    if (host_ == nullptr) {
        return 0;
    }
    sockaddr_in local{};
    socklen_t size = sizeof local;
    // The kernel reports the bound address, so when port_ was 0 this is the port it picked.
    if (::getsockname(host_->Handle(), reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

int PeerLink::Send(const Record& record)
{
    if (host_ != nullptr) {
        return host_->SendToPeer(record.data(), record.size());
    }
    if (join_ != nullptr) {
        return join_->Send(record.data(), record.size());
    }
    return SocketNoHandle;
}
