// The messages the network thread posts to the main thread. They travel as one registered SDL
// user event type (code = message number, data1 = the posting socket's generation, data2 = an
// error code), so a message from a socket that has since been replaced can be told apart and
// dropped; pushing works from any thread and needs no window.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

union SDL_Event;

inline constexpr std::uint32_t WM_NET_SETTINGS = 0x8000;
inline constexpr std::uint32_t WM_NET_CHAT = 0x8001;
inline constexpr std::uint32_t WM_NET_CLOSED = 0x8002;
inline constexpr std::uint32_t WM_NET_PEER_NAME = 0x8003;
inline constexpr std::uint32_t WM_NET_WANT_STATS = 0x8004;
inline constexpr std::uint32_t WM_NET_STATS = 0x8005;
inline constexpr std::uint32_t WM_NET_LOGIN_REPLY = 0x8007;
inline constexpr std::uint32_t WM_NET_ROOM_STATE = 0x8008;
inline constexpr std::uint32_t WM_NET_LEFT_GAME = 0x800A;
inline constexpr std::uint32_t WM_NET_CONTEST_RACK = 0x800B;
inline constexpr std::uint32_t WM_NET_CONNECTED = 0x800C;

// Hands one message to the main thread; called on the network thread, must not block.
using NetPost = std::function<void(std::uint32_t message, int error)>;

// The SDL event type of the network messages, registered on first use (0 if SDL has none left).
std::uint32_t NetEventType();

// A new generation number for a socket; never 0.
std::uint32_t NextSocketGeneration();

// Pushes the message as an SDL event; false when SDL refused it (queue full or not started).
bool PushNetEvent(std::uint32_t message, std::uint32_t generation, int error);

// A poster that pushes SDL events stamped with `generation`.
NetPost MakeSdlNetPost(std::uint32_t generation);

// Whether `event` is a network message of the socket with `generation`. The owner of a
// LobbySocket takes its events with LobbySocket::TakeNetEvent instead, which also lets the next
// message of that kind be posted.
bool IsNetEventOf(const SDL_Event& event, std::uint32_t generation);

// The kinds of one socket's messages that wait in SDL's queue: at most one of each, so a flood
// of replies can neither fill the queue nor crowd out the window's own input. The network
// thread claims a kind before pushing; the main thread releases it when it takes the event,
// before it reads the store the message announces, so no update can slip between the two.
class PendingNetPosts {
public:
    // True when no message of this kind waits; it is then marked as waiting. Messages outside
    // the network range are never held back.
    bool Claim(std::uint32_t message);
    void Release(std::uint32_t message);
    void Clear() { waiting_ = 0; }

private:
    std::atomic<std::uint32_t> waiting_{0};
};
