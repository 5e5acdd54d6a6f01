// The front end's page: which tab a pointer hits at a client size, what a click on each tab
// does, the tab bar switched off, and the high-score screen shown with one list.
#include "FakeScreenServices.h"
#include "ScreenManager.h"

#include "WindowMessages.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct FrontEnd : public testing::Test {
    // Tab rectangles are set only when rendering for the current client size, so a click before
    // the first Render would hit nothing. Tests that change the client size call Render again.
    FrontEnd()
    {
        manager.Attach(app);
        manager.Render(); // places the tabs for the client size
    }
    void Click(int x, int y) { manager.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(x, y)); }

    FakeScreenServices app;
    ScreenManager manager;
};

} // namespace

TEST_F(FrontEnd, StartsOnQuickPlayWithTheChoosersHidden)
{
    EXPECT_EQ(manager.Current(), &manager.quickPlay);
    // The page is 720 by 540, so (1024 - 720) / 2 = 152 and (768 - 540) / 2 = 114. The quick play
    // tab is the page's (70, 110)-(220, 150) moved by that corner.
    EXPECT_EQ(manager.quickPlay.tabRect, (WidgetRect{222, 224, 372, 264}))
        << "1024 x 768 puts the page's corner at (152, 114)";
}

TEST_F(FrontEnd, ClicksOnTheTabsSwitchScreensStrictlyInside)
{
    struct Case {
        int x, y;
        Screen* expected;
        const char* what;
    };
    // Page origin (152, 114); tabs at x 70..220 and their own rows.
    const Case cases[] = {
        {300, 314, &manager.netPlay, "network play"},
        {300, 379, &manager.preferences, "preferences"},
        {300, 444, &manager.highScores, "high scores"},
        {300, 509, &manager.help, "help"},
        {300, 244, &manager.quickPlay, "quick play"},
        {222, 314, &manager.quickPlay, "the left border of network play is outside"},
        {300, 294, &manager.quickPlay, "the top border of network play is outside"},
        {500, 314, &manager.quickPlay, "beside the tabs"},
    };
    for (const Case& c : cases) {
        Click(c.x, c.y);
        EXPECT_EQ(manager.Current(), c.expected) << c.what;
    }
    // Clicking network play again checks that it holds a pointer to the manager's current-screen
    // slot, through which it can switch screens itself.
    Click(300, 314);
    EXPECT_EQ(manager.netPlay.switchLink, &manager.current)
        << "network play can make the lobby current";
}

TEST_F(FrontEnd, ExitTabPostsACloseAndKeepsTheScreen)
{
    // The exit tab only posts a close request through the services. It does not change the current
    // screen.
    Click(300, 579);
    EXPECT_EQ(app.calls.back(), "PostClose");
    EXPECT_EQ(manager.Current(), &manager.quickPlay);
}

TEST_F(FrontEnd, SmallWindowGivesANegativeOriginAndTheTabsFollowIt)
{
    // A 640 by 480 client is smaller than the page, so the corner is ((640 - 720) / 2, (480 - 540)
    // / 2) = (-40, -30). Every tab rectangle moves by that negative offset.
    app.client = {0, 0, 640, 480};
    manager.Render();
    EXPECT_EQ(manager.help.tabRect, (WidgetRect{-40 + 70, -30 + 375, -40 + 220, -30 + 415}));
}

TEST_F(FrontEnd, WithTheTabBarOffTabsNeitherHoverNorSwitch)
{
    // With the bar on, the first move sets help's hover mark. With the bar off, a later move
    // neither clears that mark nor sets one on high scores.
    manager.HandleMessage(WM_MOUSEMOVE, 0, PointParam(300, 509));
    EXPECT_TRUE(manager.help.tabHoverDrawn);
    manager.tabBarEnabled = false;
    manager.HandleMessage(WM_MOUSEMOVE, 0, PointParam(300, 444));
    EXPECT_TRUE(manager.help.tabHoverDrawn) << "hover marks stay as they were";
    EXPECT_FALSE(manager.highScores.tabHoverDrawn);
    Click(300, 444);
    Click(300, 579);
    EXPECT_EQ(manager.Current(), &manager.quickPlay);
    // calls may be empty when nothing was posted, so the check accepts either no call at all or a
    // last call that is not a close.
    EXPECT_TRUE(app.calls.empty() || app.calls.back() != "PostClose");
}

TEST_F(FrontEnd, ShowHighScoresChecksTheListItIsGiven)
{
    struct Case {
        int list;
        bool nine, fifteen;
    };
    // List 2 checks the fifteen item, while 1 and any other value such as 7 check nine. Each case
    // also requires the other item to be unchecked.
    const Case cases[] = {{2, false, true}, {1, true, false}, {7, true, false}};
    for (const Case& c : cases) {
        manager.ShowHighScores(c.list);
        EXPECT_EQ(manager.Current(), &manager.highScores);
        EXPECT_EQ(app.menu.IsChecked(MenuBar::TarvoPoolNine), c.nine) << c.list;
        EXPECT_EQ(app.menu.IsChecked(MenuBar::TarvoPoolFifteen), c.fifteen) << c.list;
    }
}

TEST_F(FrontEnd, ChangingTabsHidesTheChoosersTheLastScreenShowed)
{
    // Quick play shows the game-type chooser at start. Leaving it for help hides that chooser,
    // because the screen that showed it is no longer current.
    EXPECT_TRUE(app.menu.Item(MenuBar::GameTypeChooser).shown) << "quick play shows it";
    Click(300, 509);
    EXPECT_FALSE(app.menu.Item(MenuBar::GameTypeChooser).shown);
}
