// Players leaving a level: the exit bonus, the completion key, the completed level, the
// destination from the exits map or the reference given, and crystals.
#include "GameClock.h"
#include "level/HubExitTable.h"
#include "level/LevelRef.h"
#include "objects/Key.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

// Each test starts with two 16 x 16 player characters bound to slots 0 and 1, both marked as in
// the level and with their per-level stats created.
class LevelExitTest : public KindsTest {
protected:
    void SetUp() override
    {
        KindsTest::SetUp();
        MakeTwoPlayers();
    }
    // Slot 0 gets the character at (64,64) and slot 1 the one at (128,64); the stats are keyed by
    // the FakePlayer, not by the character.
    void MakeTwoPlayers()
    {
        first_ = PlaceStandIn(ObjectType::kCreature, {64, 64}, 16, 16, CreatureKind::kPlayer);
        second_ = PlaceStandIn(ObjectType::kCreature, {128, 64}, 16, 16, CreatureKind::kPlayer);
        players_[0] = std::make_unique<FakePlayer>(first_);
        players_[1] = std::make_unique<FakePlayer>(second_);
        for (int slot = 0; slot < 2; ++slot) {
            L().SetPlayer(slot, players_[slot].get());
            L().SetPlayerInLevel(slot, true);
            // Stats(slot) dereferences what GetPlayerStats returns with no check, so each slot's
            // stats must be created here first.
            L().CreatePlayerStats(players_[slot].get());
        }
    }
    // A new level with two new players; the old level deletes the old characters.
    void ResetLevel()
    {
        // The slots are emptied before the level is replaced, because MakeTwoPlayers then assigns
        // new FakePlayer objects and so destroys the ones the old level was bound to.
        L().SetPlayer(0, nullptr);
        L().SetPlayer(1, nullptr);
        MakeLevel(18, 14);
        MakeTwoPlayers();
    }
    void TearDown() override
    {
        L().SetPlayer(0, nullptr);
        L().SetPlayer(1, nullptr);
        KindsTest::TearDown();
    }
    PlayerLevelStats& Stats(int slot) { return *L().GetPlayerStats(players_[slot].get()); }
    // A time limit with the given whole seconds (plus 500 ms) left.
    void SecondsLeft(int seconds)
    {
        L().SetLevelTimeLimit(100000);
        GameClock::Reset(1000, 0, true);
        L().StartTimeLimit();
        // A 100000 ms limit is started at clock 1000, then the clock jumps ahead; for seconds 2 it
        // goes to 98500, so 97500 ms have passed and 2500 ms are left.
        GameClock::Reset(1000 + 100000 - seconds * 1000 - 500, 0, true);
    }

    StandIn* first_ = nullptr;
    StandIn* second_ = nullptr;
    std::unique_ptr<FakePlayer> players_[2];
};

TEST_F(LevelExitTest, ExitBonusExamples)
{
    struct Case {
        const char* name;
        int difficulty;
        int seconds;
        bool enemyLeft;
        int creatureBonus, generatorBonus, crystalBonus, allCrystalsBonus, total, score;
    };
    // The level's 2 crystals are held one by each player, yet slot 0 gets the all-crystals bonus.
    // Each total is the sum of the four bonuses (20 + 20 + 200 + 400 = 640). Difficulty 2 doubles
    // every bonus. A remaining enemy halves the creature bonus, drops the generator bonus and cuts
    // the score from 50 to 10. With no time left, nothing is paid.
    const Case cases[] = {
        {"cleared", 1, 2, false, 20, 20, 200, 400, 640, 50},
        {"an enemy left", 1, 2, true, 10, 0, 200, 400, 610, 10},
        {"difficulty 2", 2, 2, false, 40, 40, 400, 800, 1280, 100},
        {"no time left", 1, 0, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh level for each case keeps the previous case's stats and placed enemy from
        // carrying over.
        ResetLevel();
        game_->SetDifficulty(c.difficulty);
        L().SetCrystals(2);
        Stats(0).creaturesKilled = 5;
        Stats(0).generatorsKilled = 1;
        Stats(0).crystalsCollected = 1;
        Stats(1).crystalsCollected = 1;
        if (c.enemyLeft) {
            PlaceStandIn(ObjectType::kCreature, {300, 300}, 16, 16, CreatureKind::kEnemy);
        }
        SecondsLeft(c.seconds);
        L().ExitBonus(0);
        const PlayerLevelStats& s = Stats(0);
        EXPECT_EQ(s.creatureBonus, c.creatureBonus) << c.name;
        EXPECT_EQ(s.generatorBonus, c.generatorBonus) << c.name;
        EXPECT_EQ(s.crystalBonus, c.crystalBonus) << c.name;
        EXPECT_EQ(s.allCrystalsBonus, c.allCrystalsBonus) << c.name;
        EXPECT_EQ(s.totalBonus, c.total) << c.name;
        EXPECT_EQ(players_[0]->score, c.score) << c.name;
        L().SetPlayer(0, nullptr);
        L().SetPlayer(1, nullptr);
    }
}

TEST_F(LevelExitTest, ExitBonusMultipliesTheScoreCredit)
{
    game_->SetDifficulty(4);
    players_[0]->multiplier = 4;
    Stats(0).creaturesKilled = 1;
    SecondsLeft(1);
    L().ExitBonus(0);
    // b = 1 x 4; cleared: 4 + (4 + 4) credited, each times the multiplier.
    EXPECT_EQ(Stats(0).creatureBonus, 8);
    // The score gets 12 x 4 = 48, while the stored creature bonus of 8 is not scaled by the
    // multiplier.
    EXPECT_EQ(players_[0]->score, 48);
}

// A 1000 ms limit started at clock 1000 is 3000 ms overdue at clock 5000, so one Update handles
// the time-out. ExitBonus afterwards pays nothing and leaves values set by hand, such as
// generatorBonus 7, as they were.
TEST_F(LevelExitTest, NoBonusAfterTheTimeOutOrWithoutCrystalsInTheLevel)
{
    Stats(0).creaturesKilled = 3;
    Stats(0).generatorBonus = 7;
    L().SetLevelTimeLimit(1000);
    GameClock::Reset(1000, 0, true);
    L().StartTimeLimit();
    GameClock::Reset(5000, 0, true);
    game_->SetDifficulty(4); // no doors, the time-out kills
    L().Update();
    ASSERT_TRUE(L().IsTimeoutHandled());
    L().ExitBonus(0);
    EXPECT_EQ(Stats(0).generatorBonus, 7) << "counters keep their values";
    EXPECT_EQ(Stats(0).totalBonus, 0);

    // On the fresh level SetCrystals is never called, so both crystal bonuses stay 0 even with
    // time left.
    ResetLevel();
    Stats(0).crystalsCollected = 0;
    SecondsLeft(3);
    L().ExitBonus(0);
    EXPECT_EQ(Stats(0).crystalBonus, 0);
    EXPECT_EQ(Stats(0).allCrystalsBonus, 0) << "0 of 0 crystals: the full set, worth 0";
}

// An exit target's key is one less in each coordinate than the 32-pixel cell the exit stands in.
// exitHere at (164,100) lies in cell 5,3 and takes the "4,2" target; exitThere at (320,320) lies
// in cell 10,10 and matches "9,9".
TEST_F(LevelExitTest, LeavingThroughAnExitUsesTheExitsMap)
{
    L().SetLevelFile("maps\\z1_2.lvl");
    L().SetExitTarget("4,2", "3:maps\\next.lvl");
    L().SetExitTarget("9,9", "maps\\other.lvl");
    StandIn* exitHere = PlaceStandIn(ObjectType::kExit, {5 * 32 + 4, 3 * 32 + 4}, 24, 24);
    StandIn* exitThere = PlaceStandIn(ObjectType::kExit, {10 * 32, 10 * 32}, 24, 24);
    // Leaving with completion set takes the slot out, unlists the character and records the level
    // file as completed for that player.
    L().PlayerExit(first_, exitHere, true);
    EXPECT_EQ(L().GetNextLevel(), "3:maps\\next.lvl");
    EXPECT_TRUE(L().LeftThroughExit());
    EXPECT_FALSE(L().IsPlayerInLevel(0));
    EXPECT_TRUE(L().IsPlayerInLevel(1));
    EXPECT_FALSE(first_->IsListed()) << "out of the level, not deleted";
    EXPECT_EQ(players_[0]->completed, std::vector<std::string>{"maps\\z1_2.lvl"});

    L().PlayerExit(second_, exitThere, true);
    EXPECT_EQ(L().GetNextLevel(), "3:maps\\next.lvl") << "the first leaver decides";
    EXPECT_FALSE(L().IsPlayerInLevel(1));
    EXPECT_FALSE(L().Update()) << "nobody is left";
    // The level unlisted both characters when they left, so the test deletes them itself.
    delete first_;
    delete second_;
}

TEST_F(LevelExitTest, LeaveToAndTheCasesThatRecordNothing)
{
    struct Case {
        const char* name;
        bool hub;
        bool completes;
        bool viaExit;
        bool flag;
        std::size_t completed;
        bool bonus;
    };
    // Leaving to a given reference while completing records the level and pays the bonus, but it
    // does not count as leaving through an exit. Leaving through an exit without completing
    // records and pays nothing. In a hub, a completing exit pays the bonus but records no level.
    const Case cases[] = {
        {"leave to", false, true, false, false, 1, true},
        {"not completing", false, false, true, false, 0, false},
        {"hub", true, true, true, false, 0, true},
    };
    for (const Case& c : cases) {
        ResetLevel();
        L().SetHub(c.hub);
        L().SetLevelFile("maps\\a.lvl");
        L().SetExitTarget("1,1", "maps\\b.lvl");
        Stats(0).creaturesKilled = 1;
        SecondsLeft(1);
        // The exit at (64,64) lies in cell 2,2, which matches the "1,1" target.
        StandIn* exit = PlaceStandIn(ObjectType::kExit, {64, 64}, 24, 24);
        if (c.viaExit) {
            L().PlayerExit(first_, exit, c.completes);
            EXPECT_EQ(L().GetNextLevel(), "maps\\b.lvl") << c.name;
        } else {
            L().PlayerLeaveTo(first_, "2:maps\\c.lvl", c.completes);
            EXPECT_EQ(L().GetNextLevel(), "2:maps\\c.lvl") << c.name;
        }
        EXPECT_EQ(L().LeftThroughExit(), c.flag) << c.name;
        EXPECT_EQ(players_[0]->completed.size(), c.completed) << c.name;
        EXPECT_EQ(Stats(0).creatureBonus != 0, c.bonus) << c.name;
        EXPECT_FALSE(L().IsPlayerInLevel(0)) << c.name;
        // Only first_ has left; second_ stays listed and goes with the level that the next
        // ResetLevel replaces.
        L().SetPlayer(0, nullptr);
        L().SetPlayer(1, nullptr);
        delete first_;
    }
}

// A character bound to no slot, or a null one, is ignored by both ways of leaving: no next level
// is set, it stays listed, and slot 0 stays in the level.
TEST_F(LevelExitTest, ACreatureOfNoSlotChangesNothing)
{
    StandIn* stranger =
        PlaceStandIn(ObjectType::kCreature, {200, 200}, 16, 16, CreatureKind::kPlayer);
    StandIn* exit = PlaceStandIn(ObjectType::kExit, {64, 64}, 24, 24);
    L().SetExitTarget("1,1", "maps\\b.lvl");
    L().PlayerExit(stranger, exit, true);
    L().PlayerLeaveTo(nullptr, "maps\\c.lvl", true);
    EXPECT_TRUE(L().GetNextLevel().empty());
    EXPECT_TRUE(stranger->IsListed());
    EXPECT_TRUE(L().IsPlayerInLevel(0));
}

// The level keeps its own completion key object, and PlayerLeaveTo offers each leaver a separate
// copy; player 1 refuses items, so only player 0 ends up holding one.
TEST_F(LevelExitTest, CompletionKeyCopiesGoToThePlayerOrAreDeleted)
{
    root_->WriteResource("goldkey.xml", KeyXml("goldkey.xml", "permanent"));
    L().SetCompletionKey(std::unique_ptr<GameObject>(game_->GetObject("goldkey.xml")));
    ASSERT_NE(L().GetCompletionKey(), nullptr);
    players_[1]->refuseItems = true;
    L().PlayerLeaveTo(first_, "maps\\b.lvl", false);
    L().PlayerLeaveTo(second_, "maps\\b.lvl", false);
    ASSERT_EQ(players_[0]->inventory.size(), 1u) << "given even when not completing";
    EXPECT_NE(players_[0]->inventory[0].get(), L().GetCompletionKey()) << "a copy";
    EXPECT_EQ(players_[0]->inventory[0]->GetName(), "goldkey.xml");
    EXPECT_TRUE(players_[1]->inventory.empty()) << "refused; the leak checker sees the copy";
    delete first_;
    delete second_;
}

// AddCrystal credits only a slot's FakePlayer: the stranger has stats but keeps 0, and a null
// player is ignored.
TEST_F(LevelExitTest, CrystalsCountOnlyForThePlayersOfTheLevel)
{
    FakePlayer stranger(nullptr);
    L().CreatePlayerStats(&stranger);
    L().AddCrystal(players_[1].get());
    L().AddCrystal(players_[1].get());
    L().AddCrystal(&stranger);
    L().AddCrystal(nullptr);
    EXPECT_EQ(Stats(1).crystalsCollected, 2);
    EXPECT_EQ(Stats(0).crystalsCollected, 0);
    EXPECT_EQ(L().GetPlayerStats(&stranger)->crystalsCollected, 0);
}

// Each hub entry maps a cell text to a plain level file with no "N:" prefix, so splitting it gives
// start id 0.
TEST(HubExitTable, SixFixedEntries)
{
    ASSERT_EQ(kHubExitTable.size(), 6u);
    const std::pair<const char*, const char*> expected[] = {
        {"1,3", "maps\\z1_7.lvl"},  {"1,6", "maps\\z1_3.lvl"},    {"14,11", "maps\\z1_2.lvl"},
        {"14,3", "maps\\z1_5.lvl"}, {"24,23", "maps\\tut_1.lvl"}, {"38,10", "maps\\z1_10.lvl"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(kHubExitTable[i].cell, expected[i].first) << i;
        EXPECT_STREQ(kHubExitTable[i].levelFile, expected[i].second) << i;
        std::string file;
        EXPECT_EQ(SplitLevelRef(file, kHubExitTable[i].levelFile), 0) << "start id 0";
    }
}

} // namespace
} // namespace objtest
