// The session's bundled menus with their handlers: the pause menu's end-level button and the
// exit button that moves with it, the help pop-up's cursor, and the passive screens.
#include "InGameMenuHandlers.h"
#include "MainMenuHandler.h"
#include "Menu.h"
#include "MenuObject.h"
#include "MenuServices.h"
#include "XGraphics.h"
#include "XLogManager.h"

#include "screen_fixture.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

class InGameMenus : public testing::Test {
protected:
    // Members are built in declaration order, so dataDir_ is set before the graphics and services
    // that follow it, and before the body runs.
    InGameMenus() : dataDir_("QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR)
    {
        RegisterMenuScreens();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        graphics_.InitHeadless(640, 480);
        services_.graphics = &graphics_;
        // The earlier instance is kept so the destructor can put it back.
        previous_ = MenuServices::SetInstance(&services_);
    }
    ~InGameMenus() override { MenuServices::SetInstance(previous_); }

    testfiles::ScopedEnv dataDir_;
    XGraphics graphics_;
    ScreenServices services_;
    MenuServices* previous_ = nullptr;
};

TEST_F(InGameMenus, EndLevelButtonAndTheExitButtonMoveTogether)
{
    Menu menu;
    ASSERT_TRUE(menu.Load("mnu_pause.mnu"));
    // Loading the pause file binds it to its handler, so ShowEndLevel below acts on this menu.
    ASSERT_EQ(ThePauseMenuHandler().GetMenu(), &menu);
    MenuObject* endLevel = menu.GetControl("btn_endlevel");
    MenuObject* exitGame = menu.GetControl("btn_exitgame");
    ASSERT_NE(endLevel, nullptr);
    ASSERT_NE(exitGame, nullptr);
    const int below = exitGame->GetPosition().y;
    EXPECT_EQ(below - endLevel->GetPosition().y, 55) << "the file's layout";
    EXPECT_EQ(menu.GetFocusedName(), "btn_continuegame");
    menu.SetFocus("btn_restart");

    struct Step {
        const char* what;
        bool show;
        bool visible;
        int exitY;
    };
    // When end-level is hidden, the exit button moves up 55 pixels into its place. Repeating the
    // same call leaves everything unchanged, so the shift is never applied twice.
    const Step steps[] = {{"paused in the hub", false, false, below - 55},
                          {"again in the hub: nothing", false, false, below - 55},
                          {"in a level", true, true, below},
                          {"again in a level: nothing", true, true, below}};
    for (const Step& s : steps) {
        ThePauseMenuHandler().ShowEndLevel(s.show);
        EXPECT_EQ(endLevel->IsVisible(), s.visible) << s.what;
        EXPECT_EQ(endLevel->IsEnabled(), s.visible) << s.what;
        EXPECT_EQ(exitGame->GetPosition().y, s.exitY) << s.what;
    }
    ThePauseMenuHandler().ShowEndLevel(false);
    // The focus was set to btn_restart before the steps, yet after hiding it is on
    // btn_continuegame.
    EXPECT_EQ(menu.GetFocusedName(), "btn_continuegame") << "hiding moves the focus back";
}

TEST_F(InGameMenus, HelpCursorAndPassiveScreens)
{
    Menu help;
    ASSERT_TRUE(help.Load("mnu_helppopup.mnu"));
    const XRect box = help.GetControl("txt_helpbox")->GetPosition();
    // The help cursor sits at the bottom-right corner of the text box, at (x + w, y + h).
    EXPECT_EQ(help.GetCursorPosition(), (XPoint{box.x + box.w, box.y + box.h}));
    for (const char* file : {"mnu_loading.mnu", "sidebar.mnu"}) {
        Menu menu;
        ASSERT_TRUE(menu.Load(file)) << file;
        // Update returns true on two frames in a row: with no input, these screens stay open.
        EXPECT_TRUE(menu.Update()) << file;
        EXPECT_TRUE(menu.Update()) << file;
    }
}

} // namespace
