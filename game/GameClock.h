// The game clock: milliseconds that run only while the game is neither paused nor inactive.
// Every game timer compares against GameTime(); the frame cap and the splash waits use real
// time. Arithmetic on readings is modulo 2^32, so a wrapped system clock never jumps.
#pragma once

#include <cstdint>

class GameClock {
public:
    // Reads the system time (KSystem::Milliseconds, replaceable in tests); when not frozen adds
    // the reading minus the last reading to the game time; always stores the reading.
    static void Tick();
    // Game milliseconds since the program started, less every frozen or paused stretch.
    static std::uint32_t GameTime() { return gameTime_; }
    static std::uint32_t LastReading() { return lastReading_; }
    static bool IsFrozen() { return frozen_; }

    static void SetFrozen(bool frozen) { frozen_ = frozen; }
    // Stores the current system time as the last reading (starting or loading a game does this
    // before unfreezing, so the time spent in the menus is not counted).
    static void ResetLastReading();
    // Tests only: puts the three values back to a known state.
    static void Reset(std::uint32_t gameTime, std::uint32_t lastReading, bool frozen);

private:
    static inline std::uint32_t gameTime_ = 0;
    static inline std::uint32_t lastReading_ = 0;
    static inline bool frozen_ = false;
    static inline bool initialised_ = false;
};
