// A game session in a real window on the bundled campaign, driven by real key presses through
// xdotool (the pointer over the window: without a window manager the keyboard goes to the
// window under the pointer): the new game enters the hub through the loading screen, the
// welcome pop-up closes with Return, Escape pauses, the pause menu's "Exit Game" returns to
// the main menu, and the hub's save game is on disk. Every wait is bounded.
#include "Game.h"
#include "GameClock.h"
#include "Level.h"
#include "MainMenuHandler.h"
#include "Menu.h"
#include "MenuManager.h"
#include "MenuObject.h"
#include "Quellbay.h"
#include "SaveGameName.h"
#include "XGraphics.h"
#include "XLogManager.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

class SessionWindow : public testing::Test {
protected:
    SessionWindow()
    {
        RegisterMenuScreens();
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        const char* words[] = {"quellbay", "windowed", "nomusic"};
        app_.Setup(3, words);
    }
    ~SessionWindow() override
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
    // A real key held for a moment while the main loop runs: the X server delivers it to this
    // process's window, which only sees keys that are down while it polls.
    void Press(const std::string& key)
    {
        if (window_.empty()) {
            window_ =
                Output("timeout 20 xdotool search --onlyvisible --name '^Quellbay$' | head -1");
            while (!window_.empty() && window_.back() == '\n') {
                window_.pop_back();
            }
            ASSERT_FALSE(window_.empty()) << "no window of this process";
            std::system(("xdotool mousemove --window " + window_ + " 320 240").c_str());
        }
        std::system(
            ("(xdotool keydown " + key + "; sleep 0.25; xdotool keyup " + key + ") &").c_str());
        Turns(20); // the key goes down and up meanwhile (a turn lasts at least 25 ms)
    }
    // The screen as it is after the next flip, when QB_SHOTS names a folder.
    void Shot(const std::string& name)
    {
        if (const char* folder = std::getenv("QB_SHOTS")) {
            app_.GetGraphics()->SaveScreenshot(std::string(folder) + "/" + name + ".bmp");
            app_.Turn();
        }
    }

    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    Quellbay app_;
    std::string window_;
};

TEST_F(SessionWindow, NewGameHubPauseAndBackToTheMainMenu)
{
    ASSERT_TRUE(app_.Init());
    Turns(2);
    ASSERT_TRUE(app_.CreateGame(true, false));
    GameClock::ResetLastReading();
    GameClock::SetFrozen(false);
    ASSERT_TRUE(app_.NewGame("tessaclamp.xml", "Tessa", "hudleft_tessaclamp.tga",
                             app_.DeviceByName("keyboard"), "", "", "", nullptr, 2, 0,
                             "campaign.xml"));
    Game* game = app_.GetGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(app_.GetCurrentState(), game);
    EXPECT_EQ(app_.GetMenuManager(), nullptr);
    ASSERT_NE(game->GetLevel(), nullptr);
    EXPECT_TRUE(game->GetLevel()->IsHub());
    EXPECT_TRUE(SaveGameExists("Tessa.sav")) << "written at the hub entry";

    ASSERT_TRUE(TurnUntil([&] { return game->IsHelpShown(); }, 10));
    Shot("session-welcome");
    for (int i = 0; i < 8 && game->IsHelpShown(); ++i) {
        Press("Return");
    }
    ASSERT_FALSE(game->IsHelpShown()) << "Return pages through the welcome and closes it";
    EXPECT_FALSE(game->IsPaused());
    const int updates = game->GetUpdateCount();
    Press("Left");
    EXPECT_GT(game->GetUpdateCount(), updates) << "the level runs while nothing is up";
    Shot("session-hub");

    Press("Escape");
    ASSERT_TRUE(TurnUntil([&] { return game->IsPaused(); }, 30));
    Menu* pause = game->GetPauseMenu();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->GetControl("btn_endlevel")->IsVisible()) << "no end-level in the hub";
    Shot("session-pause");
    for (int i = 0; i < 6 && pause->GetFocusedName() != "btn_exitgame"; ++i) {
        Press("Down");
    }
    ASSERT_EQ(pause->GetFocusedName(), "btn_exitgame");
    Press("Return");
    ASSERT_TRUE(TurnUntil([&] { return app_.GetGame() == nullptr; }, 60));
    ASSERT_NE(app_.GetMenuManager(), nullptr);
    EXPECT_EQ(app_.GetCurrentState(), app_.GetMenuManager());
    EXPECT_EQ(app_.GetMenuManager()->GetCurrentMenu()->GetFileName(), "mainmenu.mnu");
    Turns(2);
    Shot("session-back");
}

} // namespace
