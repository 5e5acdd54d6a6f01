// What a pause or a game leaves behind: the ball close-up of a paused game goes when play goes
// on or a new game starts, and a cue the player raised is lowered again for the next game.
#include "AppTestSupport.h"

#include <functional>

using namespace platform;

namespace {

struct ResetFixture : AppFixture {
    void StartGame(int gameType)
    {
        StartUp();
        app.prefs.SetGameType(gameType);
        app.prefs.SetGameMode(0);
        app.PrepareMatch();
        app.NewGame(gameType);
        app.EnterGameView();
        app.camera.flightActive = false;
    }
};

} // namespace

TEST_F(ResetFixture, TheCloseUpEndsWithThePauseAndWithTheGame)
{
    StartGame(7);
    struct Case {
        const char* how;
        std::function<void(PoolGameApp&)> next;
    };
    const Case cases[] = {
        {"Tab resumes", [](PoolGameApp& app) { app.OnKeyDown(VK_TAB); }},
        {"a new game", [](PoolGameApp& app) { app.NewGame(7); }},
    };
    for (const Case& c : cases) {
        app.OnKeyDown(VK_TAB);
        ASSERT_FALSE(app.playRunning);
        app.hoveredBall = 3; // the pointer rested on ball 3 while paused
        c.next(app);
        EXPECT_EQ(app.hoveredBall, -1) << c.how;
        if (!app.playRunning) {
            app.OnKeyDown(VK_TAB);
            EXPECT_EQ(app.hoveredBall, -1) << c.how;
        }
        EXPECT_EQ(app.pauseCount, 0) << c.how;
    }
}

TEST_F(ResetFixture, ARaisedCueIsLoweredForTheNextGame)
{
    StartGame(7);
    app.effectiveElevation = 0.9f;
    app.OnKeyDown(VK_SHIFT);
    ASSERT_EQ(app.cueElevation, 0.9f);
    app.NewGame(7);
    EXPECT_EQ(app.cueElevation, 0.0f);
    EXPECT_FALSE(app.elevationMode) << "a Shift release lost with the old game";
    EXPECT_LT(app.effectiveElevation, 0.9f) << "the cue rests at the new rack's own elevation";
}
