// Each level of the bundled campaign in a real window: a new game enters the hub, the player
// goes through the hub's exit of the level (the real transition), and real arrow keys and the
// fire key (xdotool, the pointer over the window) move the character and fire her weapon there.
// With QB_SHOTS naming a folder each level is saved as a picture at 640 x 480 to be looked at.
#include "Creature.h"
#include "Game.h"
#include "GameClock.h"
#include "HubExitTable.h"
#include "Level.h"
#include "LevelRef.h"
#include "MainMenuHandler.h"
#include "Player.h"
#include "Quellbay.h"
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

class CampaignLevel : public testing::TestWithParam<const char*> {
protected:
    CampaignLevel()
    {
        RegisterMenuScreens();
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        const char* words[] = {"quellbay", "windowed", "nomusic"};
        app_.Setup(3, words);
    }
    ~CampaignLevel() override
    {
        app_.Unload();
        XLogManager::Shutdown();
    }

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
    // A real key held for the given seconds while the main loop runs (the window only sees
    // keys that are down while it polls).
    void Hold(const std::string& key, double seconds, int turns)
    {
        if (window_.empty()) {
            // The window may map a moment after the first frames.
            const std::string search = "timeout 5 xdotool search --sync --onlyvisible --pid " +
                                       std::to_string(getpid()) + " | head -1";
            for (int tries = 0; tries < 10 && window_.empty(); ++tries) {
                Turns(10);
                window_ = Output(search);
                while (!window_.empty() && window_.back() == '\n') {
                    window_.pop_back();
                }
            }
            ASSERT_FALSE(window_.empty()) << "no window of this process";
            std::system(("xdotool mousemove --window " + window_ + " 320 240").c_str());
        }
        std::system(("(xdotool keydown " + key + "; sleep " + std::to_string(seconds) +
                     "; xdotool keyup " + key + ") &")
                        .c_str());
        Turns(turns);
    }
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

TEST_P(CampaignLevel, EnteredFromTheHubAndPlayedWithTheKeyboard)
{
    const std::string file = GetParam();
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
    EXPECT_FALSE(game->GetHelpText().empty());
    if (file == kHubLevelFile) {
        Shot("welcome");
    }
    for (int i = 0; i < 8 && game->IsHelpShown(); ++i) {
        Hold("Return", 0.25, 20);
    }
    ASSERT_FALSE(game->IsHelpShown());

    const std::string name = file.substr(5, file.size() - 9); // maps\<name>.lvl
    if (file != kHubLevelFile) {
        game->GetLevel()->PlayerLeaveTo(game->GetPlayer(0)->GetCharacter(), "0:" + file, false);
        ASSERT_TRUE(TurnUntil(
            [&] { return game->GetLevel() != nullptr && game->GetLevel()->GetLevelFile() == file; },
            400));
        // The level's own first help, if it has any, closes like the welcome.
        Turns(5);
        if (game->IsHelpShown()) {
            Shot(name + "-help");
        }
        for (int i = 0; i < 8 && game->IsHelpShown(); ++i) {
            Hold("Return", 0.25, 20);
        }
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
        Hold(m.key, 0.4, 30);
        const XPoint after = tess->GetPosition();
        const int sx = (after.x > before.x) - (after.x < before.x);
        const int sy = (after.y > before.y) - (after.y < before.y);
        // A wall may stop her; she never goes the other way.
        EXPECT_TRUE((sx == m.dx && sy == m.dy) || (sx == 0 && sy == 0))
            << m.key << " moved " << sx << "," << sy;
        moved += (sx != 0 || sy != 0) ? 1 : 0;
    }
    EXPECT_GE(moved, 2) << "the arrows barely move her from the start";
    Hold("Control_L", 0.3, 10);
    Shot(name + "-fire");
    EXPECT_GT(game->GetUpdateCount(), 0);
    EXPECT_EQ(game->GetLevel()->GetLevelFile(), file);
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
