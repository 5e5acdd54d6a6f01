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

// The "player" element of a save of the bundled campaign: the slot, the player's name, and a
// character that is the file named, with the health given.
std::string SavedPlayer(int slot, const std::string& player, const std::string& character,
                        int health)
{
    std::string state = "<name>" + character + "</name><maxhealth>100</maxhealth><health>" +
                        std::to_string(health) + "</health>";
    for (const char* stat :
         {"movespeed", "meleearmorst", "rangedarmorst", "specialarmorst", "meleest", "rangedst",
          "specialst", "maxspecialcharges", "specialcharges"}) {
        state += std::string("<") + stat + ">1</" + stat + ">";
    }
    return "<player slot=\"" + std::to_string(slot) + "\"><name>" + player +
           "</name><scoreid>0</scoreid><score>0</score><hudleft>hudleft_tessaclamp.tga</hudleft>"
           "<hudright></hudright><inventory/><permakeys/><completedlevels/><playerobject>" +
           state + "</playerobject></player>";
}

// A save of the bundled campaign holding these "player" elements.
std::string SaveOf(const std::string& players)
{
    return "<savegame><difficulty>2</difficulty><mode>0</mode><campaign>campaign.xml</campaign>"
           "<players>" +
           players + "</players></savegame>";
}

// A one-player save whose character is the file named, with the health given.
std::string RefusedSave(const std::string& player, const std::string& character, int health)
{
    return SaveOf(SavedPlayer(0, player, character, health));
}

// What one case of the refusal tables expects: the save written under that name, and a part
// of the reason the notice gives.
struct RefusalCase {
    const char* file;
    std::string save;
    const char* reason;
};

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

    // Writes the saves, opens the load-game screen and continues each row in turn: every one
    // stays on the screen with a notice that names its file and gives the case's reason, and
    // a save whose reason is known does not send the player to the log.
    template <std::size_t N> void ExpectRefusals(const RefusalCase (&cases)[N])
    {
        for (const RefusalCase& c : cases) {
            ASSERT_TRUE(testfiles::Write(Quellbay::PlayerDataFolder() + c.file, c.save));
        }
        ASSERT_TRUE(app_.Init());
        ASSERT_TRUE(app_.GetMenuManager()->ShowMenu("loadgame.mnu"));
        int row = 0;
        for (const RefusalCase& c : cases) {
            auto* list = dynamic_cast<MenuListBox*>(Current()->GetControl("listbox_savegames"));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->SetSelection(row), row);
            ++row;
            ASSERT_EQ(list->GetSelectedText(), c.file);
            app_.GetMenuManager()->ShowNotice(""); // none up
            ASSERT_NO_FATAL_FAILURE(Continue());
            EXPECT_EQ(app_.GetCurrentState(), app_.GetMenuManager()) << c.file;
            ASSERT_NE(app_.GetMenuManager(), nullptr) << c.file;
            EXPECT_EQ(Current()->GetFileName(), "loadgame.mnu") << c.file;
            const std::string notice = app_.GetMenuManager()->GetNotice();
            EXPECT_EQ(notice.rfind(std::string(c.file) + " cannot be continued: ", 0), 0u)
                << c.file << ": " << notice;
            EXPECT_NE(notice.find(c.reason), std::string::npos) << c.file << ": " << notice;
            if (std::string(c.reason) != "the log says why") {
                EXPECT_EQ(notice.find("the log says why"), std::string::npos)
                    << c.file << ": " << notice;
            }
        }
    }

    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    Quellbay app_;
};

TEST_F(LoadGameStart, ARefusedSaveStaysAndSaysWhy)
{
    // Listed by name, so the rows are in this order.
    const RefusalCase cases[] = {
        {"Dead.sav", RefusedSave("Tessa", "tessaclamp.xml", 0), "its character is dead."},
        {"Path.sav", RefusedSave("Tessa", "../tessaclamp.xml", 50),
         "its character file is named by a path."},
        {"Unknown.sav", RefusedSave("Tessa", "nobodyknown.xml", 50), "the log says why"},
    };
    ExpectRefusals(cases);
}

TEST_F(LoadGameStart, ARefusedTwoPlayerSaveSaysWhyForEitherPlayer)
{
    // The session reads player 1, then player 2, and stops at the first it refuses.
    const RefusalCase cases[] = {
        {"Ann_Bob.sav",
         SaveOf(SavedPlayer(0, "Ann", "tessaclamp.xml", 50) +
                SavedPlayer(1, "Bob", "tessaclamp.xml", 0)),
         "its character is dead."},
        {"Cid_Dee.sav",
         SaveOf(SavedPlayer(0, "Cid", "tessaclamp.xml", 0) +
                SavedPlayer(1, "Dee", "tessaclamp.xml", 50)),
         "its character is dead."},
        {"Eve_Fay.sav",
         SaveOf(SavedPlayer(0, "Eve", "tessaclamp.xml", 50) +
                SavedPlayer(1, "Fay", "../tessaclamp.xml", 50)),
         "its character file is named by a path."},
        {"Gil_Hal.sav",
         SaveOf(SavedPlayer(0, "Gil", "../tessaclamp.xml", 50) +
                SavedPlayer(1, "Hal", "tessaclamp.xml", 0)),
         "its character file is named by a path."},
    };
    ExpectRefusals(cases);
}

} // namespace
