// Every level behind the hub played on Normal with every creature and generator in place, at
// the game's own pace: a new player who stands still at the start while reading the level's
// text keeps most of her health, and one who fights her way through leaves by the exit with
// health to spare. A creature placed within reach of a start, or one that strikes faster than
// a player can answer, fails one of these.
#include "GameClock.h"
#include "campaign_fixture.h"
#include "campaign_walker.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include <cstdio>

namespace campaigntest {
namespace {

class CampaignOnNormal : public BundledCampaign {
protected:
    static constexpr int kNormal = 2;
    static constexpr int kHalfHerHealth = 50; // of her 100: a new player misses more than she does

    // The campaign's levels (not the hub), each in a session of its own on Normal.
    std::vector<std::string> Levels() const
    {
        std::vector<std::string> levels = Files(".lvl");
        std::erase(levels, std::string(kHubLevelFile));
        return levels;
    }

    // The level loaded on Normal with her at its start and its time limit running.
    Level& StartOnNormal(Game& game, const std::string& file)
    {
        game.SetDifficulty(kNormal);
        game.SetLevel(std::make_unique<Level>(&game));
        Level& level = *game.GetLevel();
        EXPECT_TRUE(level.Load("0:" + file, game.GetPlayer(0), nullptr, "", 0)) << log.Text();
        level.StartTimeLimit();
        return level;
    }
};

TEST_F(CampaignOnNormal, StandingStillAtTheStartForTenSecondsLeavesHalfHerHealth)
{
    constexpr std::uint32_t kStanding = 10000; // ms: reading the level's text, finding the keys
    for (const std::string& file : Levels()) {
        SCOPED_TRACE(file);
        auto game = SessionWithCharacter();
        Level& level = StartOnNormal(*game, file);
        const Creature& tess = *game->GetPlayer(0)->GetCharacter();
        std::uint32_t stood = 0;
        for (; stood < kStanding && tess.GetHealth() > 0; stood += kFramePeriod) {
            PlayOneFrame(level);
        }
        EXPECT_GE(tess.GetHealth(), kHalfHerHealth) << "after " << stood << " ms at the start";
        std::printf("%s: health %d after standing %u ms at the start\n", file.c_str(),
                    tess.GetHealth(), stood);
    }
}

TEST_F(CampaignOnNormal, FoughtThroughOnNormalWithHealthToSpare)
{
    for (const std::string& file : Levels()) {
        SCOPED_TRACE(file);
        auto game = SessionWithCharacter();
        Level& level = StartOnNormal(*game, file);
        const std::uint32_t started = GameClock::GameTime();
        LevelWalker walker(level, *game->GetPlayer(0), true);
        std::string stopped;
        EXPECT_TRUE(walker.Complete(stopped)) << stopped;
        const Creature& tess = *game->GetPlayer(0)->GetCharacter();
        EXPECT_GE(tess.GetHealth(), kHalfHerHealth);
        EXPECT_FALSE(level.IsTimeExpired()) << "the doors opened for her when time ran out";
        std::printf("%s: health %d at the exit (lowest %d) after %u s\n", file.c_str(),
                    tess.GetHealth(), walker.LowestHealth(),
                    (GameClock::GameTime() - started) / 1000);
    }
}

} // namespace
} // namespace campaigntest
