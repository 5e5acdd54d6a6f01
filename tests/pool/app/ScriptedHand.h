// Player one played by a scripted hand through the game view's window messages: ball in hand
// moved and clicked, the camera orbited to the computer player's own choice, Ctrl with a pull
// back and a push at the needed speed. The hand acts through HandInput, so the same script runs
// against the message handlers directly or through a real window's event queue and frame loop.
#pragma once

#include "PoolGameApp.h"

#include "AppSimServices.h"
#include "CueControl.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Where the hand's messages go and how the program moves on by one frame.
class HandInput {
public:
    virtual ~HandInput() = default;
    // One message with the cursor at (x, y) in client pixels.
    virtual void Send(std::uint32_t message, std::uintptr_t wParam, int x, int y) = 0;
    // Until the program's frame step has run once more.
    virtual void Frame() = 0;
};

class ScriptedHand {
public:
    static constexpr int kMaxShots = 80;
    static constexpr int kMaxFrames = 20000; // per wait; a shot rests well within it

    ScriptedHand(PoolGameApp& app, HandInput& input) : app_(app), input_(input) {}

    int computerShots = 0; // strikes seen while the computer had control
    int mouseX = 400;
    int mouseY = 300;

    int Wins() const { return app_.shotResult.winsOne + app_.shotResult.winsTwo; }

    // A fresh game of `type` against the computer at its best level, from a seeded generator.
    void BeginGame(int type)
    {
        app_.random.Seed(7);
        app_.prefs.SetGameType(type);
        app_.prefs.SetGameMode(0);
        app_.prefs.SetLevel(4);
        app_.PrepareMatch();
        app_.NewGame(type);
        app_.EnterGameView();
    }

    // Plays player one until one side has won or kMaxShots have gone; returns the shots taken.
    int PlayToTheEnd()
    {
        int shots = 0;
        while (Wins() == 0 && shots < kMaxShots) {
            if (!WaitForLocalTurn(0))
                break;
            if (app_.ballInHand)
                PlaceInHand();
            Shoot();
            if (testing::Test::HasFatalFailure())
                break;
            ++shots;
        }
        return shots;
    }

    // Frames until the local player may act: nothing rolling, no flight, player one's turn.
    bool WaitForLocalTurn(int winsBefore)
    {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (Wins() != winsBefore)
                return false;
            if (app_.control == ControlLocal && !app_.ballsRolling && !app_.camera.flightActive &&
                app_.readyToShoot)
                return true;
            const bool wasRolling = app_.ballsRolling;
            input_.Frame();
            if (!wasRolling && app_.ballsRolling && app_.control == ControlComputer)
                ++computerShots;
        }
        ADD_FAILURE() << "the turn never came back";
        return false;
    }

    void PlaceInHand()
    {
        const corvanta::Vec3 spot = app_.computerPlayer->PlaceCueBall(
            app_.balls, app_.ballCount, *app_.currentRules, app_.turn);
        for (int tries = 0; tries < 5 && app_.ballInHand; ++tries) {
            const corvanta::Vec3 at = app_.balls[0].position;
            const float x = spot.x + static_cast<float>(tries) * 0.5f;
            MoveMouse(static_cast<int>(std::lround(-(x - at.x) * 30.0f)),
                      static_cast<int>(std::lround((spot.z - at.z) * 30.0f)));
            Send(platform::WM_LBUTTONDOWN);
            Send(platform::WM_LBUTTONUP);
            for (int frame = 0; frame < 40 && app_.ballInHand; ++frame)
                input_.Frame();
        }
        ASSERT_FALSE(app_.ballInHand) << "the cue ball could not be dropped";
    }

    // Aims along the computer player's choice for player one and strokes at its speed.
    void Shoot()
    {
        const HookSecondsClock clock;
        const corvanta::Vec3 v = app_.computerPlayer->ChooseShot(
            app_.balls, app_.ballCount, *app_.currentRules, app_.turn, 5, app_.random, clock);
        const float wanted = std::atan2(v.z, v.x);
        for (int k = 0; k < 400; ++k) {
            const float error = std::remainder(wanted - ViewAngle(), 2.0f * kPi);
            if (std::fabs(error) < 0.003f)
                break;
            // Orbiting by a positive angle turns the view the other way round.
            const int pixels = static_cast<int>(std::lround(-error / 0.005f));
            MoveMouse(std::clamp(pixels == 0 ? (error > 0 ? -1 : 1) : pixels, -200, 200), 0);
        }
        const int push = PushForSpeed(corvanta::Length(v));
        Send(platform::WM_KEYDOWN, platform::VK_CONTROL);
        MoveMouse(0, 200); // pull right back: the pull stops at 12, the speed sum restarts
        for (int k = 0; k < 400 && !app_.ballsRolling; ++k)
            MoveMouse(0, -push);
        Send(platform::WM_KEYUP, platform::VK_CONTROL);
        ASSERT_TRUE(app_.ballsRolling);
    }

    // The push in pixels a step whose averaged stroke speed, from a full pull, is nearest
    // `speed`.
    static int PushForSpeed(float speed)
    {
        int best = 1;
        float bestError = 1e9f;
        for (int push = 1; push <= 400; ++push) {
            StrokeState stroke{kMaxCuePull, 0.0f, 1.0f};
            for (int k = 0; k < 400 && !StepStroke(stroke, static_cast<float>(-push)); ++k) {
            }
            if (std::fabs(stroke.speed - speed) < bestError) {
                bestError = std::fabs(stroke.speed - speed);
                best = push;
            }
        }
        return best;
    }

private:
    static constexpr float kPi = 3.14159265358979f;

    void Send(std::uint32_t message, std::uintptr_t wParam = 0)
    {
        input_.Send(message, wParam, mouseX, mouseY);
    }
    void MoveMouse(int dx, int dy)
    {
        mouseX += dx;
        mouseY += dy;
        Send(platform::WM_MOUSEMOVE);
        input_.Frame();
    }
    float ViewAngle() const
    {
        return std::atan2(app_.camera.target.z - app_.camera.eye.z,
                          app_.camera.target.x - app_.camera.eye.x);
    }

    PoolGameApp& app_;
    HandInput& input_;
};
