// Each level of the bundled campaign walked by the bundled character with her own moves, the
// way a player would, from its start through its exit: keys before the doors and containers
// they open, teleporters where the way needs them. The enemies are taken away first: the walk
// checks the way, not the fight. And the hub: she walks into each exit once its completion key
// has opened it, until every level is done and the campaign's end text shows.
#include "Campaign.h"
#include "GameClock.h"
#include "campaign_fixture.h"
#include "campaign_walker.h"
#include "level/HubExitTable.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Exit.h"
#include "objects/Player.h"

#include <set>
#include <sstream>

namespace campaigntest {
namespace {

TEST_F(BundledCampaign, EveryLevelIsWalkedFromItsStartThroughItsExit)
{
    for (const std::string& file : Files(".lvl")) {
        if (file == kHubLevelFile) {
            continue;
        }
        SCOPED_TRACE(file);
        auto game = SessionWithCharacter();
        game->SetLevel(std::make_unique<Level>(game.get()));
        Level& level = *game->GetLevel();
        ASSERT_TRUE(level.Load("0:" + file, game->GetPlayer(0), nullptr, "", 0)) << log.Text();
        LevelWalker walker(level, *game->GetPlayer(0));
        walker.RemoveEnemies();
        std::string stopped;
        EXPECT_TRUE(walker.Complete(stopped)) << stopped;
        EXPECT_EQ(level.GetNextLevel(), "0:" + std::string(kHubLevelFile));
    }
}

// The hub's exit of a level on its table cell (the map's cells sit inside the border ring).
const Exit* ExitOnItsCell(const Level& hub, const std::string& levelFile)
{
    for (const HubExit& entry : kHubExitTable) {
        if (levelFile == entry.levelFile) {
            int x = 0;
            int y = 0;
            char comma = 0;
            std::istringstream(entry.cell) >> x >> comma >> y;
            return dynamic_cast<const Exit*>(hub.GridObjectAt({x + 1, y + 1}));
        }
    }
    return nullptr;
}

// One frame a little later; a text that comes up (an info centre's on entering a level) is
// closed as a player would close it.
void NextFrame(Game& game)
{
    GameClock::Reset(GameClock::GameTime() + 100, 0, false);
    game.Frame();
    if (game.IsHelpShown()) {
        game.HideHelp();
        game.Frame();
    }
}

TEST_F(BundledCampaign, HubExitsWalkedIntoInTheOrderTheirKeysAllowUntilTheEndText)
{
    auto game = std::make_unique<Game>(host, true, false);
    ASSERT_TRUE(game->NewGame(kCharacter, "Tess", "hudleft_tessaclamp.tga", nullptr, "", "", "",
                              nullptr, 2, 0, "campaign.xml"))
        << log.Text();
    game->Frame();
    ASSERT_TRUE(game->IsHelpShown()) << "the welcome";
    EXPECT_EQ(game->GetHelpText(), game->GetString(Campaign::kWelcomeString));
    game->HideHelp();

    // Each level in an order its keys allow, with the hub exits that stand open before it.
    struct Step {
        const char* level;
        std::set<std::string> openBefore;
    };
    const Step steps[] = {
        {"maps\\tut_1.lvl", {"maps\\tut_1.lvl"}},
        {"maps\\z1_3.lvl", {"maps\\z1_3.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_5.lvl", {"maps\\z1_5.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_10.lvl", {"maps\\z1_10.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_2.lvl", {"maps\\z1_2.lvl"}},
        {"maps\\z1_7.lvl", {"maps\\z1_7.lvl"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        Level* hub = game->GetLevel();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->IsHub());
        std::set<std::string> open;
        for (const HubExit& entry : kHubExitTable) {
            const Exit* exit = ExitOnItsCell(*hub, entry.levelFile);
            ASSERT_NE(exit, nullptr) << entry.levelFile << " has no exit on its cell";
            if (!exit->IsLocked()) {
                open.insert(entry.levelFile);
            }
        }
        EXPECT_EQ(open, step.openBefore);
        EXPECT_EQ(hub->GetOpenExits(), 6 - static_cast<int>(&step - steps))
            << "exits left to complete";

        Creature* tess = game->GetPlayer(0)->GetCharacter();
        const Exit* door = ExitOnItsCell(*hub, step.level);
        LevelWalker walker(*hub, *game->GetPlayer(0));
        std::string stopped;
        const int tile = hub->GetTileSize();
        const XPoint cell{(door->GetPosition().x + tile / 2) / tile,
                          (door->GetPosition().y + tile / 2) / tile};
        ASSERT_TRUE(walker.EnterExitAt(cell, stopped)) << stopped;
        EXPECT_EQ(hub->GetNextLevel(), step.level);
        NextFrame(*game);
        ASSERT_NE(game->GetLevel(), nullptr) << log.Text();
        ASSERT_EQ(game->GetLevel()->GetLevelFile(), step.level)
            << "paused " << game->IsPaused() << " help " << game->IsHelpShown() << " summary "
            << game->IsSummaryShown() << " in hub " << hub->IsPlayerInLevel(0) << " text "
            << game->GetHelpText() << " end " << game->GetCampaignEndState() << " open "
            << game->GetLevel()->GetOpenExits();
        game->GetLevel()->PlayerLeaveTo(tess, "0:" + std::string(kHubLevelFile), true);
        NextFrame(*game);
        ASSERT_NE(game->GetLevel(), nullptr) << log.Text();
        EXPECT_TRUE(game->GetPlayer(0)->HasCompletedLevel(step.level));
    }
    ASSERT_TRUE(game->GetLevel()->IsHub());
    EXPECT_EQ(game->GetLevel()->GetOpenExits(), 0);
    EXPECT_EQ(game->GetCampaignEndState(), 1);
    game->Frame();
    EXPECT_TRUE(game->IsHelpShown());
    const std::string end = game->GetString(Campaign::kCampaignCompleteString);
    EXPECT_FALSE(end.empty());
    EXPECT_EQ(game->GetHelpText(), end);
    EXPECT_EQ(FailureLines(log.Text()), "");
}

} // namespace
} // namespace campaigntest
