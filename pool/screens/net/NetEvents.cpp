/*
 * Carries network messages as one registered SDL user event type that is stamped with a socket
 * generation. PendingNetPosts keeps at most one message of each kind waiting per socket.
 */
#include "net/NetEvents.h"

#include "net/NetLog.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

std::uint32_t NetEventType()
{
    // The lambda runs once per process, and the static's initialisation is thread-safe; SDL's
    // failure value (Uint32)-1 is mapped to 0.
    static const std::uint32_t type = [] {
        const Uint32 registered = SDL_RegisterEvents(1);
        return registered == static_cast<Uint32>(-1) ? 0u : registered;
    }();
    return type;
}

std::uint32_t NextSocketGeneration()
{
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t generation = ++counter;
    // On wrap-around, 0 is skipped so that no socket ever gets generation 0.
    if (generation == 0) {
        generation = ++counter;
    }
    return generation;
}

bool PushNetEvent(std::uint32_t message, std::uint32_t generation, int error)
{
    const std::uint32_t type = NetEventType();
    if (type == 0) {
        return false;
    }
    SDL_Event event{};
    event.user.type = type;
    event.user.code = static_cast<Sint32>(message);
    // The generation and the error travel in the pointer fields as integer bits, not as addresses.
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(generation));
    event.user.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(error));
    return SDL_PushEvent(&event) == 1;
}

NetPost MakeSdlNetPost(std::uint32_t generation)
{
    return [generation](std::uint32_t message, int error) {
        if (!PushNetEvent(message, generation, error)) {
            NetLog("could not post a network message to the main thread");
        }
    };
}

bool IsNetEventOf(const SDL_Event& event, std::uint32_t generation)
{
    // Checks for a registered type first, so an unregistered type of 0 never matches.
    return NetEventType() != 0 && event.type == NetEventType() &&
           reinterpret_cast<std::uintptr_t>(event.user.data1) == generation;
}

namespace {

// The bit of a network message, or 0 for a number outside the range.
std::uint32_t PendingBit(std::uint32_t message)
{
    return message >= WM_NET_SETTINGS && message < WM_NET_SETTINGS + 32
               ? 1u << (message - WM_NET_SETTINGS)
               : 0u;
}

} // namespace

bool PendingNetPosts::Claim(std::uint32_t message)
{
    const std::uint32_t bit = PendingBit(message);
    // fetch_or returns the earlier mask. If the bit was already set, a message of that kind still
    // waits, so the claim fails; a number outside the range always passes.
    return bit == 0 || (waiting_.fetch_or(bit) & bit) == 0;
}

void PendingNetPosts::Release(std::uint32_t message)
{
    waiting_.fetch_and(~PendingBit(message));
}
