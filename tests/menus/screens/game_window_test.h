// The whole program in this process with a real window on a private X server, turned by the
// test, for tests that drive it with real keys through xdotool (the pointer over the window:
// without a window manager the keyboard goes to the window under the pointer).
#pragma once

#include "MainMenuHandler.h"
#include "Quellbay.h"
#include "XGraphics.h"
#include "XLogManager.h"

#include "KDisplay.h"
#include "private_display.h"
#include "program_window.h"
#include "test_files.h"
#include "x11_window_id.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

class GameWindowTest : public testing::Test {
protected:
    GameWindowTest()
    {
        RegisterMenuScreens();
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        const char* words[] = {"quellbay", "windowed", "nomusic"};
        app_.Setup(3, words);
    }
    void SetUp() override { ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start"; }
    ~GameWindowTest() override
    {
        app_.Unload();
        XLogManager::Shutdown();
    }

    // Main-loop turns until the condition holds; at most limit turns.
    template <class Condition> bool TurnUntil(Condition condition, int limit = 200)
    {
        for (int i = 0; i < limit && !condition(); ++i) {
            app_.Turn();
        }
        return condition();
    }
    void Turns(int count)
    {
        for (int i = 0; i < count; ++i) {
            app_.Turn();
        }
    }
    // Finds the window and puts the pointer over it the first time.
    void PointAtWindow()
    {
        // The window maps a few turns after it was made: the main loop keeps turning.
        for (int tries = 0; tries < 40 && window_.empty(); ++tries) {
            Turns(5);
            window_ = X11WindowId(app_.GetDisplay()->GetWindowHandle());
        }
        if (!pointed_) {
            // SDL's last error may be stale: say what was found too.
            const char* driver = SDL_GetCurrentVideoDriver();
            ASSERT_FALSE(window_.empty())
                << "no window of this process: video driver "
                << (driver != nullptr ? driver : "none") << ", window handle "
                << (app_.GetDisplay()->GetWindowHandle() != nullptr ? "set" : "null")
                << ", last SDL error: " << SDL_GetError();
            pointed_ = true;
            testsupport::MovePointer(window_, 320, 240);
        }
    }
    // A real key held for the given seconds while the main loop turns, `turns` turns in all at
    // least (the window only sees keys that are down while it polls). The key is up again when
    // this returns: no key press outlives the test or its display.
    void HoldKey(const std::string& key, double seconds, int turns)
    {
        ASSERT_NO_FATAL_FAILURE(PointAtWindow());
        Xdotool("keydown " + key);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int held = 0;
        for (; held == 0 || std::chrono::steady_clock::now() < end; ++held) {
            app_.Turn();
        }
        Xdotool("keyup " + key);
        Turns(std::max(turns - held, 1));
    }
    static void Xdotool(const std::string& args)
    {
        const std::string command = "xdotool " + args;
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "failed: %s\n", command.c_str());
        }
    }
    // The screen as it is after the next flip, when QB_SHOTS names a folder.
    void Shot(const std::string& name)
    {
        if (const char* folder = std::getenv("QB_SHOTS")) {
            app_.GetGraphics()->SaveScreenshot(std::string(folder) + "/" + name + ".bmp");
            app_.Turn();
        }
    }

    // The keys go to the window under the pointer: no other test's window may be on this
    // display.
    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    Quellbay app_;
    std::string window_;
    bool pointed_ = false;
};
