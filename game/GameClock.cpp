#include "GameClock.h"

#include "KSystem.h"

void GameClock::Tick()
{
    const std::uint32_t now = KSystem::Milliseconds();
    // The first tick of the run only takes its reading: nothing has elapsed before it.
    if (!initialised_) {
        initialised_ = true;
        lastReading_ = now;
        return;
    }
    if (!frozen_)
        gameTime_ += now - lastReading_;
    lastReading_ = now;
}

void GameClock::ResetLastReading()
{
    lastReading_ = KSystem::Milliseconds();
    initialised_ = true;
}

void GameClock::Reset(std::uint32_t gameTime, std::uint32_t lastReading, bool frozen)
{
    gameTime_ = gameTime;
    lastReading_ = lastReading;
    frozen_ = frozen;
    initialised_ = true;
}
