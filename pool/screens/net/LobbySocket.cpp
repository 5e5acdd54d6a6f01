#include "net/LobbySocket.h"

#include "net/NetLog.h"

#include <SDL.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t ReadChunk = 4096;
constexpr int MaxReadsPerEvent = 64; // the poll wakes the thread again for the rest
constexpr std::chrono::seconds RefusalLogInterval{10};

} // namespace

LobbySocket::LobbySocket(LobbyInbox& inbox, NetPost post, RecordSource source)
    : generation_(NextSocketGeneration()), post_(std::move(post)),
      receiver_(
          inbox, [this](std::uint32_t message, int error) { Post(message, error); }, source)
{
}

LobbySocket::~LobbySocket()
{
    // The thread calls this object's handlers, so it must end before any member goes.
    Close();
}

void LobbySocket::StartConnection()
{
    // The thread has been joined: nothing of the previous connection may reach the new one.
    generation_ = NextSocketGeneration();
    receiver_.Reset();
    closed_ = false;
    closeError_ = 0;
    pending_.Clear();
    owed_ = 0;
    refusedLogged_ = false;
}

bool LobbySocket::TakeNetEvent(const SDL_Event& event)
{
    if (!IsNetEventOf(event, Generation())) {
        return false;
    }
    pending_.Release(static_cast<std::uint32_t>(event.user.code));
    return true;
}

bool LobbySocket::Closed(int* error) const
{
    if (!closed_.load()) {
        return false;
    }
    if (error != nullptr) {
        *error = closeError_.load();
    }
    return true;
}

int LobbySocket::OnConnect(WinSocket&, int error)
{
    Post(WM_NET_CONNECTED, error);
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
    closeError_ = error;
    closed_ = true;
    Post(WM_NET_CLOSED, error);
    return 0;
}

void LobbySocket::Post(std::uint32_t message, int error)
{
    if (post_) {
        post_(message, error);
        return;
    }
    // Messages SDL refused earlier go first, so the main thread still hears of them.
    for (std::uint32_t kind = 0; owed_ != 0 && kind < 32; ++kind) {
        if ((owed_ & (1u << kind)) != 0) {
            owed_ &= ~(1u << kind);
            PushToSdl(WM_NET_SETTINGS + kind, owedErrors_[kind]);
        }
    }
    if (pending_.Claim(message)) {
        PushToSdl(message, error);
    }
}

void LobbySocket::PushToSdl(std::uint32_t message, int error)
{
    if (PushNetEvent(message, Generation(), error)) {
        refusedLogged_ = false;
        return;
    }
    // The refusal left its error text in SDL's storage for this thread, which SDL frees only for
    // threads it started itself.
    SDL_TLSCleanup();
    const std::uint32_t kind = message - WM_NET_SETTINGS;
    if (kind < 32) {
        owed_ |= 1u << kind; // still claimed: it waits here instead of in SDL's queue
        owedErrors_[kind] = error;
    }
    // A full queue refuses every post until the main thread drains it: one line per run of
    // refusals, and not more often than every few seconds.
    const auto now = std::chrono::steady_clock::now();
    if (!refusedLogged_ && (lastRefusalLog_ == std::chrono::steady_clock::time_point{} ||
                            now - lastRefusalLog_ >= RefusalLogInterval)) {
        refusedLogged_ = true;
        lastRefusalLog_ = now;
        NetLog("SDL refused a network message (event queue full?); it is kept and posted later");
    }
}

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
