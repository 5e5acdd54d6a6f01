// Each level of the bundled campaign in a real window: a new game enters the hub, the player
// goes through the hub's exit of the level (the real transition), and real arrow keys and the
// fire key (xdotool, the pointer over the window) move the character and fire her weapon there;
// and the training deck completed: its summary, then the hub with the next exits open.
// With QB_SHOTS naming a folder each level is saved as a picture at 640 x 480 to be looked at.
#include "Game.h"
#include "GameClock.h"
#include "level/HubExitTable.h"
#include "level/Level.h"
#include "level/LevelRef.h"
#include "objects/Creature.h"
#include "objects/Exit.h"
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

class CampaignWindow : public GameWindowTest {
protected:
    // A new game on the bundled character in the hub, the welcome read and closed with Return.
    Game* StartInHub()
    {
        if (!app_.Init()) {
            return nullptr;
        }
        Turns(2);
        GameClock::ResetLastReading();
        GameClock::SetFrozen(false);
        if (!app_.CreateGame(true, false) ||
            !app_.NewGame("tessaclamp.xml", "Tessa", "hudleft_tessaclamp.tga",
                          app_.DeviceByName("keyboard"), "", "", "", nullptr, 2, 0,
                          "campaign.xml")) {
            return nullptr;
        }
        Game* game = app_.GetGame();
        if (game == nullptr || !TurnUntil([&] { return game->IsHelpShown(); }, 10)) {
            return nullptr;
        }
        EXPECT_FALSE(game->GetHelpText().empty());
        Shot("welcome");
        CloseHelp(*game);
        return game;
    }
    void CloseHelp(Game& game)
    {
        for (int i = 0; i < 8 && game.IsHelpShown(); ++i) {
            HoldKey("Return", 0.25, 20);
        }
        EXPECT_FALSE(game.IsHelpShown()) << "Return closes the pop-up";
    }
    // Out of the hub through the exit of the level (the real transition); its first help, if
    // it has any, pictured and closed.
    bool EnterFromHub(Game& game, const std::string& file)
    {
        const std::string name = file.substr(5, file.size() - 9); // maps\<name>.lvl
        game.GetLevel()->PlayerLeaveTo(game.GetPlayer(0)->GetCharacter(), "0:" + file, false);
        if (!TurnUntil(
                [&] {
                    return game.GetLevel() != nullptr && game.GetLevel()->GetLevelFile() == file;
                },
                400)) {
            return false;
        }
        Turns(5);
        if (game.IsHelpShown()) {
            Shot(name + "-help");
            CloseHelp(game);
        }
        return true;
    }
};

class CampaignLevel : public CampaignWindow, public testing::WithParamInterface<const char*> {};

TEST_P(CampaignLevel, EnteredFromTheHubAndPlayedWithTheKeyboard)
{
    const std::string file = GetParam();
    Game* game = StartInHub();
    ASSERT_NE(game, nullptr);
    const std::string name = file.substr(5, file.size() - 9); // maps\<name>.lvl
    if (file != kHubLevelFile) {
        ASSERT_TRUE(EnterFromHub(*game, file));
    }
    ASSERT_FALSE(game->IsPaused());
    Shot(name + "-start");

    // Her position moves with the arrows, each in its own direction.
    Creature* tess = game->GetPlayer(0)->GetCharacter();
    struct Move {
        const char* key;
        int dx, dy; // sign of the expected change
    };
    int moved = 0;
    for (const Move m :
         {Move{"Right", 1, 0}, Move{"Down", 0, 1}, Move{"Left", -1, 0}, Move{"Up", 0, -1}}) {
        const XPoint before = tess->GetPosition();
        HoldKey(m.key, 0.4, 30);
        const XPoint after = tess->GetPosition();
        const int sx = (after.x > before.x) - (after.x < before.x);
        const int sy = (after.y > before.y) - (after.y < before.y);
        // A wall may stop her; she never goes the other way.
        EXPECT_TRUE((sx == m.dx && sy == m.dy) || (sx == 0 && sy == 0))
            << m.key << " moved " << sx << "," << sy;
        moved += (sx != 0 || sy != 0) ? 1 : 0;
    }
    EXPECT_GE(moved, 2) << "the arrows barely move her from the start";
    HoldKey("Control_L", 0.3, 10);
    Shot(name + "-fire");
    EXPECT_GT(game->GetUpdateCount(), 0);
    EXPECT_EQ(game->GetLevel()->GetLevelFile(), file);
}

// The training deck left through its exit: its summary shows until Return, the hub comes back
// with the training exit shut in its completed look and the two exits its pass opens unlocked.
TEST_F(CampaignWindow, TrainingCompletedOpensTheNextHubExits)
{
    Game* game = StartInHub();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(EnterFromHub(*game, "maps\\tut_1.lvl"));
    Level* deck = game->GetLevel();
    GameObject* exit = deck->GridObjectAt({33, 8}); // the exit's map cell 32,7 in the border ring
    ASSERT_NE(exit, nullptr);
    ASSERT_EQ(exit->GetTypeId(), ObjectType::kExit);
    deck->PlayerExit(game->GetPlayer(0)->GetCharacter(), exit, true);
    ASSERT_TRUE(TurnUntil([&] { return game->IsSummaryShown(); }, 100));
    Turns(15); // the summary fades in
    Shot("tut_1-summary");
    for (int i = 0; i < 6 && (game->GetLevel() == nullptr || !game->GetLevel()->IsHub()); ++i) {
        HoldKey("Return", 0.25, 30);
    }
    Level* hub = game->GetLevel();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->IsHub()) << "Return ends the summary";
    Turns(10);
    Shot("hub-after-training");
    struct Expected {
        XPoint cell; // grid cell: the table's map cell inside the border ring
        bool locked;
        int variant;
    };
    for (const Expected e :
         {Expected{{25, 24}, true, 1}, Expected{{2, 7}, false, 0}, Expected{{15, 12}, false, 0},
          Expected{{15, 4}, true, 0}, Expected{{2, 4}, true, 0}, Expected{{39, 11}, true, 0}}) {
        const auto* door = dynamic_cast<const Exit*>(hub->GridObjectAt(e.cell));
        ASSERT_NE(door, nullptr) << e.cell.ToString(",");
        EXPECT_EQ(door->IsLocked(), e.locked) << e.cell.ToString(",");
        EXPECT_EQ(door->GetVariant(), e.variant) << e.cell.ToString(",");
    }
    EXPECT_TRUE(game->GetPlayer(0)->HasCompletedLevel("maps\\tut_1.lvl"));
}

INSTANTIATE_TEST_SUITE_P(Bundled, CampaignLevel,
                         testing::Values("maps\\thehub.lvl", "maps\\tut_1.lvl", "maps\\z1_3.lvl",
                                         "maps\\z1_2.lvl", "maps\\z1_5.lvl", "maps\\z1_7.lvl",
                                         "maps\\z1_10.lvl"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param + 5;
                             return name.substr(0, name.size() - 4);
                         });

} // namespace
