// A game session in a real window on the bundled campaign, driven by real key presses through
// xdotool (the pointer over the window: without a window manager the keyboard goes to the
// window under the pointer): the new game enters the hub through the loading screen, the
// welcome pop-up closes with Return, Escape pauses, the pause menu's "Exit Game" returns to
// the main menu, and the hub's save game is on disk. Every wait is bounded.
#include "Game.h"
#include "GameClock.h"
#include "Menu.h"
#include "MenuManager.h"
#include "MenuObject.h"
#include "SaveGameName.h"
#include "SessionCalls.h"
#include "XPaths.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include "game_window_test.h"
#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class SessionWindow : public GameWindowTest {
protected:
    // A real key held for a moment while the main loop runs: the X server delivers it to this
    // process's window, which only sees keys that are down while it polls.
    void Press(const std::string& key) { HoldKey(key, 0.25, 20); }
    // Holds the key down while the main loop runs until the condition holds (at most limit
    // turns), then lets it go; whether the condition came true.
    template <class Condition>
    bool HoldUntil(const std::string& key, Condition condition, int limit = 600)
    {
        PointAtWindow();
        Xdotool("keydown " + key);
        const bool met = TurnUntil(condition, limit);
        Xdotool("keyup " + key);
        Turns(3);
        return met;
    }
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

// A save written by the session's own hub entry is read back into an empty session, which then
// continues in the hub; a save that is missing, does not parse, names no file of the player
// data folder or a character that is not there leaves the empty session where it was.
TEST_F(SessionWindow, LoadSaveIntoSessionOnlyWithASessionAndAGoodSave)
{
    ASSERT_TRUE(app_.Init());
    Turns(2);
    EXPECT_FALSE(LoadSaveIntoSession(app_, "Tessa.sav")) << "no session yet";

    ASSERT_TRUE(app_.CreateGame(true, false));
    GameClock::ResetLastReading();
    GameClock::SetFrozen(false);
    ASSERT_TRUE(app_.NewGame("tessaclamp.xml", "Tessa", "hudleft_tessaclamp.tga",
                             app_.DeviceByName("keyboard"), "", "", "", nullptr, 2, 0,
                             "campaign.xml"));
    ASSERT_TRUE(SaveGameExists("Tessa.sav"));
    const std::string good = testfiles::Read(PlayerDataFolder() / "Tessa.sav");
    ASSERT_NE(good.find("tessaclamp.xml"), std::string::npos) << good;
    std::string strange = good;
    strange.replace(strange.find("tessaclamp.xml"), 14, "nobodyknown.xml");
    ASSERT_TRUE(testfiles::Write(PlayerDataFolder() / "Strange.sav", strange));
    ASSERT_TRUE(testfiles::Write(PlayerDataFolder() / "Broken.sav", "<savegame><difficulty>"));

    struct Case {
        const char* file;
        bool loads;
    };
    for (const Case& c :
         {Case{"Missing.sav", false}, Case{"Broken.sav", false}, Case{"../Tessa.sav", false},
          Case{"Strange.sav", false}, Case{"Tessa.sav", true}}) {
        ASSERT_TRUE(app_.CreateEmptyGame());
        Game* game = app_.GetGame();
        EXPECT_EQ(LoadSaveIntoSession(app_, c.file), c.loads) << c.file;
        ASSERT_EQ(app_.GetGame(), game) << c.file;
        if (!c.loads) {
            EXPECT_EQ(game->GetLevel(), nullptr) << c.file << ": the session stays empty";
            EXPECT_EQ(game->GetPlayer(0), nullptr) << c.file;
        }
    }
    Game* game = app_.GetGame();
    ASSERT_NE(game->GetLevel(), nullptr);
    EXPECT_TRUE(game->GetLevel()->IsHub());
    ASSERT_NE(game->GetPlayer(0), nullptr);
    EXPECT_EQ(game->GetPlayer(0)->GetName(), "Tessa");
    EXPECT_EQ(game->GetPlayer(1), nullptr);
    ASSERT_TRUE(app_.ContinueGame(app_.DeviceByName("keyboard"), nullptr));
    EXPECT_EQ(app_.GetCurrentState(), game);
    Turns(3);
    EXPECT_EQ(app_.GetMenuManager(), nullptr);
}

// The player's character's top-left corner in level pixels.
XPoint Where(const Game& game)
{
    return game.GetPlayer(0)->GetCharacter()->GetPosition();
}

bool InLevel(const Game& game, const std::string& part)
{
    return game.GetLevel() != nullptr && !game.IsLoading() &&
           game.GetLevel()->GetLevelFile().find(part) != std::string::npos;
}

// A whole round as a player plays it with the arrow keys: from the hub's start down into the
// training deck's exit, through the deck (its key, the red door it opens) to the exit home,
// the summary closed by a key, and the hub again with the deck recorded in the save.
TEST_F(SessionWindow, HubToTheTrainingDeckAndBackThroughTheSummary)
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
    ASSERT_TRUE(TurnUntil([&] { return game->IsHelpShown(); }, 10));
    for (int i = 0; i < 8 && game->IsHelpShown(); ++i) {
        Press("Return");
    }
    ASSERT_FALSE(game->IsHelpShown());
    const int tile = game->GetLevel()->GetTileSize();
    // Level pixels of a map cell's edge: the level has a one-cell border around its map.
    const auto at = [&](int cell) { return (cell + 1) * tile; };
    // The start is the map cell (23,20) in the open top of the walled yard that holds the deck's
    // exit, three cells down and one right.
    EXPECT_EQ(Where(*game).x, at(23));
    EXPECT_EQ(Where(*game).y, at(20));
    ASSERT_TRUE(HoldUntil("Right", [&] { return Where(*game).x >= at(24); })) << Where(*game).x;
    Shot("round-1-hub");
    // Onto the exit and wait there: it opens at a touch, takes the player once open and
    // sends her on when it has closed.
    ASSERT_TRUE(HoldUntil("Down", [&] { return Where(*game).y >= at(23); }));
    ASSERT_TRUE(TurnUntil([&] { return InLevel(*game, "tut_1"); }, 600))
        << Where(*game).x << "," << Where(*game).y;
    Turns(5);
    for (int i = 0; i < 8 && game->IsHelpShown(); ++i) {
        Press("Return");
    }
    ASSERT_FALSE(game->IsHelpShown());
    Shot("round-2-deck");
    EXPECT_EQ(Where(*game).x, at(2));
    EXPECT_EQ(Where(*game).y, at(6));

    // Along the open row to the key's column, up to the key, back down.
    ASSERT_TRUE(HoldUntil("Right", [&] { return Where(*game).x >= at(14); }));
    ASSERT_TRUE(HoldUntil("Up", [&] { return Where(*game).y <= at(2); }));
    ASSERT_TRUE(HoldUntil("Down", [&] { return Where(*game).y >= at(6); }));
    Shot("round-3-key");
    // The red door gives way to the key; past it to the exit's column and down into it.
    ASSERT_TRUE(HoldUntil("Right", [&] { return Where(*game).x >= at(20); }))
        << "the door stays shut at " << Where(*game).x;
    Shot("round-4-door");
    ASSERT_TRUE(HoldUntil("Right", [&] { return Where(*game).x >= at(32); }));
    ASSERT_GT(game->GetPlayer(0)->GetCharacter()->GetHealth(), 0);
    ASSERT_TRUE(HoldUntil("Down", [&] { return Where(*game).y >= at(7); }));
    ASSERT_TRUE(TurnUntil([&] { return game->IsSummaryShown(); }, 600))
        << Where(*game).x << "," << Where(*game).y;
    Turns(40);
    Shot("round-5-summary");
    // Any key ends the summary; the hub follows with the deck completed and saved.
    for (int i = 0; i < 5 && game->IsSummaryShown(); ++i) {
        Press("space");
    }
    ASSERT_FALSE(game->IsSummaryShown());
    ASSERT_TRUE(TurnUntil([&] { return InLevel(*game, "thehub"); }, 400));
    Turns(10);
    Shot("round-6-back");
    const auto& done = game->GetPlayer(0)->GetCompletedLevels();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].find("tut_1"), std::string::npos) << done[0];
    const std::string save = testfiles::Read(PlayerDataFolder() / "Tessa.sav");
    EXPECT_NE(save.find("tut_1"), std::string::npos) << save;
}

} // namespace
