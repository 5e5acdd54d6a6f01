// The reload and repetition timer of creatures: an interval on the game clock that becomes
// ready once more than the interval has passed since its last time. The user clears ready
// when it acts on it; nothing else resets it.
#pragma once

#include <cstdint>

struct IntervalTimer {
    std::int32_t interval = 0; // ms; compared strictly (500 is ready 501 ms after last)
    std::uint32_t last = 0;    // game-clock ms
    bool ready = false;

    // interval = ms, last = now, not ready.
    void Start(std::int32_t ms, std::uint32_t now)
    {
        interval = ms;
        last = now;
        ready = false;
    }
    // When not ready and "interval < now and now - interval > last" (unsigned), becomes ready
    // with last = now. Returns ready.
    bool Check(std::uint32_t now)
    {
        const auto span = static_cast<std::uint32_t>(interval);
        if (!ready && span < now && now - span > last) {
            ready = true;
            last = now;
        }
        return ready;
    }
    // Check, then hands out the ready flag and clears it.
    bool Take(std::uint32_t now)
    {
        const bool wasReady = Check(now);
        ready = false;
        return wasReady;
    }
};
