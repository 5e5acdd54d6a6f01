// The level's clear-area cue over the real sound layer: requested in the update in which the
// last enemy is gone, once, and never in a level that starts without enemies.
#include "SoundManager.h"
#include "SoundSample.h"
#include "level/Level.h"
#include "level/level_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace objtest {
namespace {

namespace fs = std::filesystem;

class LevelSound : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The bundled cue, under the name the level asks for.
        fs::copy_file(fs::path(QUELLBAY_STAGE_DIR) / "resources" / "ship_cleararea.ogg",
                      fs::path(root_->Folder()) / "resources" / "ship_cleararea.ogg");
        ASSERT_TRUE(sound_.Init(8));
        game_ = std::make_unique<Game>(&sound_);
        MakeLevel(18, 14);
        clearArea_ = sound_.GetSample("resources\\ship_cleararea.ogg");
        ASSERT_NE(clearArea_, nullptr);
    }
    void TearDown() override
    {
        LevelTest::TearDown(); // the session and its level go before the sound layer
    }
    // One update, then whether the cue was requested in it; the request is then carried out.
    bool UpdateRequestsTheCue()
    {
        L().Update();
        const bool requested = clearArea_->IsPending();
        sound_.Update();
        return requested;
    }

    SoundManager sound_;
    SoundSample* clearArea_ = nullptr;
};

TEST_F(LevelSound, ClearAreaCueWhenTheLastEnemyIsGoneOnce)
{
    StandIn* first = PlaceStandIn(ObjectType::kCreature, {100, 100}, 16, 16, CreatureKind::kEnemy);
    StandIn* second = PlaceStandIn(ObjectType::kGenerator, {300, 100}, 16, 16);
    PlaceStandIn(ObjectType::kCreature, {200, 200}, 16, 16, CreatureKind::kPlayer);
    EXPECT_FALSE(UpdateRequestsTheCue());
    EXPECT_EQ(L().GetEnemiesLeft(), 2);
    L().QueueDelete(first);
    EXPECT_FALSE(UpdateRequestsTheCue()) << "queued for deletion, it still counts in this update";
    EXPECT_EQ(L().GetEnemiesLeft(), 2);
    EXPECT_FALSE(UpdateRequestsTheCue()) << "one enemy is left";
    EXPECT_EQ(L().GetEnemiesLeft(), 1);
    L().QueueDelete(second);
    EXPECT_FALSE(UpdateRequestsTheCue());
    EXPECT_TRUE(UpdateRequestsTheCue()) << "the count reached 0";
    EXPECT_EQ(L().GetEnemiesLeft(), 0);
    EXPECT_FALSE(UpdateRequestsTheCue()) << "once";
    EXPECT_FALSE(UpdateRequestsTheCue());
}

TEST_F(LevelSound, NoClearAreaCueInALevelWithoutEnemies)
{
    PlaceStandIn(ObjectType::kCreature, {200, 200}, 16, 16, CreatureKind::kPlayer);
    PlaceStandIn(ObjectType::kCreature, {100, 100}, 16, 16); // not of the enemy kind
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(UpdateRequestsTheCue()) << i;
    }
}

} // namespace
} // namespace objtest
