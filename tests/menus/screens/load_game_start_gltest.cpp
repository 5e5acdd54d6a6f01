// The load-game screen's start in the running application: a save the session refuses keeps
// the screen and tells the player why in the menu notice.
#include "KSystem.h"
#include "LoadGameMenuHandler.h"
#include "MainMenuHandler.h"
#include "Menu.h"
#include "MenuListBox.h"
#include "MenuManager.h"
#include "Quellbay.h"
#include "XLogManager.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A one-player save of the bundled campaign whose character is the file named, with the health
// given.
std::string RefusedSave(const std::string& player, const std::string& character, int health)
{
    std::string state = "<name>" + character + "</name><maxhealth>100</maxhealth><health>" +
                        std::to_string(health) + "</health>";
    for (const char* stat :
         {"movespeed", "meleearmorst", "rangedarmorst", "specialarmorst", "meleest", "rangedst",
          "specialst", "maxspecialcharges", "specialcharges"}) {
        state += std::string("<") + stat + ">1</" + stat + ">";
    }
    return "<savegame><difficulty>2</difficulty><mode>0</mode><campaign>campaign.xml</campaign>"
           "<players><player slot=\"0\"><name>" +
           player +
           "</name><scoreid>0</scoreid><score>0</score><hudleft>hudleft_tessaclamp.tga</hudleft>"
           "<hudright></hudright><inventory/><permakeys/><completedlevels/><playerobject>" +
           state + "</playerobject></player></players></savegame>";
}

class LoadGameStart : public testing::Test {
protected:
    LoadGameStart()
    {
        RegisterMenuScreens();
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        const char* words[] = {"quellbay", "windowed", "nomusic"};
        app_.Setup(3, words);
    }
    ~LoadGameStart() override
    {
        app_.Unload();
        XLogManager::Shutdown();
    }

    Menu* Current() { return app_.GetMenuManager()->GetCurrentMenu(); }
    // Continue, as the screen's accept on "btn_startgame" calls it (a pushed click can miss
    // the button when another window on the display moves the pointer), then a turn.
    void Continue()
    {
        auto* handler = dynamic_cast<LoadGameMenuHandler*>(Current()->GetHandler());
        ASSERT_NE(handler, nullptr);
        handler->StartGame(Current());
        app_.Turn();
    }

    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    Quellbay app_;
};

TEST_F(LoadGameStart, ARefusedSaveStaysAndSaysWhy)
{
    struct Case {
        const char* file;
        std::string save;
        const char* reason;
    };
    // Listed by name, so the rows are in this order.
    const Case cases[] = {
        {"Dead.sav", RefusedSave("Tessa", "tessaclamp.xml", 0), "its character is dead."},
        {"Path.sav", RefusedSave("Tessa", "../tessaclamp.xml", 50),
         "its character file is named by a path."},
        {"Unknown.sav", RefusedSave("Tessa", "nobodyknown.xml", 50), "the log says why"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testfiles::Write(Quellbay::PlayerDataFolder() + c.file, c.save));
    }
    ASSERT_TRUE(app_.Init());
    ASSERT_TRUE(app_.GetMenuManager()->ShowMenu("loadgame.mnu"));
    int row = 0;
    for (const Case& c : cases) {
        auto* list = dynamic_cast<MenuListBox*>(Current()->GetControl("listbox_savegames"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->SetSelection(row), row);
        ++row;
        ASSERT_EQ(list->GetSelectedText(), c.file);
        app_.GetMenuManager()->ShowNotice(""); // none up
        Continue();
        EXPECT_EQ(app_.GetCurrentState(), app_.GetMenuManager()) << c.file;
        ASSERT_NE(app_.GetMenuManager(), nullptr) << c.file;
        EXPECT_EQ(Current()->GetFileName(), "loadgame.mnu") << c.file;
        const std::string notice = app_.GetMenuManager()->GetNotice();
        EXPECT_EQ(notice.rfind(std::string(c.file) + " cannot be continued: ", 0), 0u)
            << c.file << ": " << notice;
        EXPECT_NE(notice.find(c.reason), std::string::npos) << c.file << ": " << notice;
    }
}

} // namespace
