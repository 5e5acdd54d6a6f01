// The simulation's services as the application provides them: the ball, cushion and pocket
// sounds through its sound buffers, and the contact reseed's seconds from the injectable clock.
#pragma once

#include "PoolGameApp.h"

#include "Hooks.h"

#include "SimServices.h"

class AppSimEvents final : public corvanta::SimEvents {
public:
    explicit AppSimEvents(PoolGameApp& app) : app_(app) {}
    void BallClick(int volume) override { app_.PlaySound(PoolGameApp::BallClick, volume); }
    void CushionClick(int volume) override { app_.PlaySound(PoolGameApp::CushionClick, volume); }
    void PocketDrop(int volume) override { app_.PlaySound(PoolGameApp::PocketDrop, volume); }

private:
    PoolGameApp& app_;
};

class HookSecondsClock final : public corvanta::SecondsClock {
public:
    std::int64_t Seconds() const override { return static_cast<std::int64_t>(platform::Seconds()); }
};
