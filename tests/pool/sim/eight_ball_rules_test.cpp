/*
 * Checks eight-ball judgement by replaying scripted shots through GameScript on fresh
 * EightBallRules. Each check reads back the outcome code, respotted balls, group ownership and the
 * solids and stripes lists. The Rows table drives most cases: earlier shots set the scene, then
 * one shot is played as the chosen player. Further tests cover the shooter's target ball, how two
 * raised outcomes combine, silent trial judgement between SaveState and RestoreState, the HUD text
 * layout, and a full game played to its end.
 */
#include "GameScript.h"

#include "EightBallRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvanta::test {
namespace {

// One judgement case: the shots replayed first, whether player one takes the checked shot, the
// expected outcome code and the balls expected back on the table in respot order, then the
// open-table and group state afterwards.
struct Row {
    const char* name;
    std::vector<EarlierShot> before;
    bool byOne;
    ScriptedShot shot;
    int outcome;
    Ids respot;
    bool openAfter;
    bool oneHasSolidsAfter;
    Ids down; // balls the lists count as pocketed afterwards
};

// Ann breaks and pots the 1: she has the solids, Bob the stripes; Bob is then to shoot.
const std::vector<EarlierShot> kAnnSolids = {{true, {1, 1, 4, {1}}}, {true, {2, 1, 1, {}}}};
// Ann has the solids and every solid is down.
const std::vector<EarlierShot> kAnnClearedSolids = {{true, {1, 1, 4, {1, 2, 3, 4, 5, 6, 7}}}};
// Ann's break pockets nothing but is valid; Bob is to shoot on an open table.
const std::vector<EarlierShot> kOpenAfterBreak = {{true, {1, 1, 4, {}}}};

TEST(EightBallJudgement, Rows)
{
    // In each shot, the first field is the first ball contacted (-1 for none) and the last is the
    // balls pocketed in order, where 0 is the cue ball.
    const Row rows[] = {
        // The first pocketed ball gives the group; the stripe is Bob's, so Ann fouls, her 3
        // comes back, the 12 stays down and the table opens again.
        {"break pots a solid then a stripe",
         {},
         true,
         {1, 1, 4, {3, 12}},
         5,
         {3},
         true,
         true,
         {12}},
        {"break pots a stripe then a solid",
         {},
         true,
         {1, 1, 4, {12, 3}},
         5,
         {12},
         true,
         false,
         {3}},
        {"a legal break pot gives the group", {}, true, {1, 1, 4, {3}}, 2, {}, false, true, {3}},
        {"player two takes the solids",
         kOpenAfterBreak,
         false,
         {2, 1, 0, {2}},
         2,
         {},
         false,
         false,
         {2}},
        {"8 on an open table, player one",
         kOpenAfterBreak,
         true,
         {1, 1, 0, {8}},
         8,
         {},
         true,
         true,
         {}},
        {"8 on an open table, player two",
         kOpenAfterBreak,
         false,
         {1, 1, 0, {8}},
         7,
         {},
         true,
         true,
         {}},
        {"8 with the group cleared wins",
         kAnnClearedSolids,
         true,
         {8, 1, 0, {8}},
         3,
         {},
         false,
         true,
         {}},
        {"8 then a scratch with the group cleared",
         kAnnClearedSolids,
         true,
         {8, 1, 0, {8, 0}},
         8,
         {},
         false,
         true,
         {}},
        {"a scratch then the 8 with the group cleared",
         kAnnClearedSolids,
         true,
         {8, 1, 0, {0, 8}},
         8,
         {},
         false,
         true,
         {}},
        {"8 after a foul contact with the group cleared",
         kAnnClearedSolids,
         true,
         {-1, 0, 0, {8}},
         8,
         {},
         false,
         true,
         {}},
        {"a scratch with the group cleared loses",
         kAnnClearedSolids,
         true,
         {8, 1, 2, {0}},
         8,
         {},
         false,
         true,
         {}},
        {"8 before the group is cleared loses",
         kAnnSolids,
         true,
         {2, 1, 0, {8}},
         8,
         {},
         false,
         true,
         {1}},
        {"first contact on the 8 too early",
         kAnnSolids,
         true,
         {8, 1, 2, {}},
         5,
         {},
         false,
         true,
         {1}},
        {"first contact on the 8 with the group cleared",
         kAnnClearedSolids,
         true,
         {8, 1, 2, {}},
         1,
         {},
         false,
         true,
         {}},
        {"first contact on the opponent's ball",
         kAnnSolids,
         true,
         {9, 1, 2, {}},
         5,
         {},
         false,
         true,
         {}},
        // On a foul the shooter's own balls come back and the opponent's stay down.
        {"foul keeps the opponent's balls down",
         kAnnSolids,
         true,
         {9, 1, 0, {2, 10}},
         5,
         {2},
         false,
         true,
         {1, 10}},
        {"the opponent's ball after a legal contact",
         kAnnSolids,
         true,
         {2, 1, 0, {11}},
         5,
         {},
         false,
         true,
         {11}},
        {"player two pots a stripe",
         kAnnSolids,
         false,
         {9, 1, 0, {9, 10}},
         2,
         {},
         false,
         true,
         {9, 10}},
        {"a scratch on an open table",
         kOpenAfterBreak,
         false,
         {3, 1, 0, {4, 0}},
         6,
         {4},
         true,
         false,
         {}},
        {"no contact at all", kAnnSolids, false, {-1, 0, 3, {}}, 5, {}, false, true, {}},
        {"void break", {}, true, {1, 1, 3, {}}, 0, {}, true, true, {}},
    };
    // Fresh rules and a fresh script for every row, so no row's groups or lists leak into the
    // next.
    for (const Row& row : rows) {
        EightBallRules rules;
        GameScript game(rules);
        game.Play(row.before);
        const EndOfShotReport report = game.ShootAs(row.byOne, row.shot);
        EXPECT_EQ(report.outcome, row.outcome) << row.name;
        // ASSERT so the index loop below never reads past the respot list.
        ASSERT_EQ(game.result.respotCount, static_cast<int>(row.respot.size())) << row.name;
        for (std::size_t i = 0; i < row.respot.size(); ++i)
            EXPECT_EQ(game.result.respot[i], row.respot[i]) << row.name;
        EXPECT_EQ(rules.OpenTable(), row.openAfter) << row.name;
        EXPECT_EQ(rules.PlayerOneHasSolids(), row.oneHasSolidsAfter) << row.name;
        for (const int id : row.down) {
            // Balls below 8 are looked up in the solids list and the rest in the stripes list; no
            // row lists the 8 or the cue ball.
            EXPECT_FALSE(StillListed(id < 8 ? rules.Solids() : rules.Stripes(), id))
                << row.name << ": ball " << id;
        }
        // A respotted ball must be listed again.
        for (const int id : row.respot)
            EXPECT_TRUE(StillListed(id < 8 ? rules.Solids() : rules.Stripes(), id)) << row.name;
        // Outcome 0 goes with the void break, which must also set the restart message.
        if (row.outcome == 0) {
            EXPECT_EQ(game.result.message, kRestartText);
        }
    }
}

TEST(EightBallJudgement, TargetBallFollowsTheShootersGroup)
{
    EightBallRules rules;
    const TurnFlags one{1, 0};
    const TurnFlags two{0, 1};
    EXPECT_EQ(rules.TargetBall(one), 1); // open table: the lowest solid for both
    EXPECT_EQ(rules.TargetBall(two), 1);

    GameScript game(rules);
    game.ShootAs(true, {1, 1, 4, {1}}); // Ann takes the solids
    game.ShootAs(false, {9, 1, 0, {9, 10}});
    // Bob has potted the 9 and 10, so 11 is his lowest remaining stripe; Ann's 1 is down, so her
    // target is 2.
    EXPECT_EQ(rules.TargetBall(two), 11);
    EXPECT_EQ(rules.TargetBall(one), 2);
    // Bob shoots again after his good pot and clears 11 to 15, which leaves the 8 as his target.
    game.ShootAs(false, {11, 1, 0, {11, 12, 13, 14, 15}});
    EXPECT_EQ(rules.TargetBall(two), 8);

    // Stripes cleared, so the 8 is a legal first contact for Bob but not for Ann.
    EXPECT_EQ(game.ShootAs(false, {8, 1, 1, {}}).outcome, kOutcomeMiss);
    EXPECT_EQ(game.ShootAs(true, {8, 1, 1, {}}).outcome, kOutcomeFoul);
}

TEST(EightBallJudgement, RaisingCombinesWinsAndFoulsInEitherOrder)
{
    struct Case {
        int stored;
        int value;
        int result;
    };
    // Each pair gives the same result in either order: 5 with 3 gives 8, 5 with 4 gives 7, and 2
    // with 5 keeps 5. Later pairs such as 7 then 6 keep 7, and 6 then 8 gives 8.
    const Case cases[] = {
        {5, 3, 8}, {6, 3, 8}, {5, 4, 7}, {6, 4, 7}, {3, 5, 8}, {3, 6, 8},
        {4, 5, 7}, {4, 6, 7}, {2, 5, 5}, {5, 2, 5}, {7, 6, 7}, {6, 8, 8},
    };
    for (const Case& c : cases) {
        EightBallRules rules;
        rules.RaiseOutcome(c.stored);
        rules.RaiseOutcome(c.value);
        // Each case uses fresh rules, so only the two raised codes decide the result.
        EXPECT_EQ(rules.Outcome(), c.result) << c.stored << " then " << c.value;
    }
}

TEST(EightBallJudgement, TrialShotsRaisePlainlyAndRestoreTheGroups)
{
    struct Case {
        const char* name;
        std::vector<EarlierShot> before;
        ScriptedShot shot;
        int silent;
    };
    const Case cases[] = {
        // The judged shot would hand Bob the win; a trial only sees the greater code.
        {"8 after a foul contact", kAnnClearedSolids, {-1, 0, 0, {8}}, 5},
        {"8 with a scratch", kAnnClearedSolids, {8, 1, 0, {8, 0}}, 8},
        {"stripe on an open table", kOpenAfterBreak, {1, 1, 0, {12}}, 2},
        {"a void break is a miss", {}, {1, 1, 0, {}}, 1},
        {"no cushion after the break", kOpenAfterBreak, {1, 1, 0, {}}, 5},
    };
    for (const Case& c : cases) {
        EightBallRules rules;
        GameScript game(rules);
        game.Play(c.before);
        // Player one takes the trial whatever the replayed shots left.
        game.turn = {1, 0};
        const BallList solids = rules.Solids();
        const BallList stripes = rules.Stripes();
        const bool open = rules.OpenTable();
        // Brackets the trial the way a search would: after RestoreState the groups, open flag and
        // player one's solids come back, and the last legal pot is -1 again.
        rules.SaveState();
        ApplyShot(rules, game.balls, c.shot);
        rules.EvaluateSilently(game.turn, game.balls);
        EXPECT_EQ(rules.Outcome(), c.silent) << c.name;
        // Silent judgement must leave nothing in the pocketed list.
        EXPECT_TRUE(rules.Pocketed().empty()) << c.name;
        rules.RestoreState();
        EXPECT_EQ(rules.Solids(), solids) << c.name;
        EXPECT_EQ(rules.Stripes(), stripes) << c.name;
        EXPECT_EQ(rules.OpenTable(), open) << c.name;
        EXPECT_TRUE(rules.PlayerOneHasSolids()) << c.name;
        EXPECT_EQ(rules.LastLegalPot(), -1) << c.name;
    }
}

TEST(EightBallHud, NamesThenGroupLabels)
{
    EightBallRules rules;
    ShotResult result;
    result.playerOneName = "Ann";
    result.playerTwoName = "Bob";
    RecordingCanvas open;
    // On an open table each side of a 1024-wide HUD has one name box, 50 to 237 on the left and
    // 827 to 1014 on the right. The shooter's name is drawn in the turn colour.
    rules.DrawHud(open, {1, 0}, result, 1024);
    const std::vector<HudText> names = {{50, 18, 237, "Ann", kHudTurnColour, 4},
                                        {827, 18, 1014, "Bob", kHudIdleColour, 4}};
    EXPECT_EQ(open.lines, names);

    GameScript game(rules);
    game.ShootAs(true, {1, 1, 4, {9}}); // Ann takes the stripes; the HUD shows Bob to shoot
    game.ShootAs(true, {10, 1, 2, {}});
    RecordingCanvas groups;
    rules.DrawHud(groups, game.turn, game.result, 1024);
    // Once the groups are taken, each name gets its group label 42 units lower in the same box and
    // colour. Bob is to shoot, so both of his lines use the turn colour.
    const std::vector<HudText> labelled = {{50, 18, 237, "Ann", kHudIdleColour, 0},
                                           {50, 60, 237, "Stripes", kHudIdleColour, 0},
                                           {827, 18, 1014, "Bob", kHudTurnColour, 0},
                                           {827, 60, 1014, "Solids", kHudTurnColour, 0}};
    EXPECT_EQ(groups.lines, labelled);
}

TEST(EightBallGame, PlayedToItsEnd)
{
    EightBallRules rules;
    GameScript game(rules);
    struct Step {
        ScriptedShot shot;
        int outcome;
        // Whether player one is to shoot after the step.
        bool oneAfter;
    };
    const Step steps[] = {
        {{1, 1, 5, {2}}, kOutcomeGoodShot, true},       // Ann breaks, takes the solids
        {{1, 1, 0, {1, 3}}, kOutcomeGoodShot, true},    //
        {{4, 1, 2, {}}, kOutcomeMiss, false},           //
        {{9, 1, 0, {9, 11, 4}}, kOutcomeFoul, true},    // Bob pots Ann's 4 as well
        {{5, 1, 0, {5, 6, 0}}, kOutcomeScratch, false}, // Ann scratches: 5 and 6 return
        {{9, 1, 0, {9, 10, 11, 12, 13}}, kOutcomeGoodShot, false},
        {{14, 1, 0, {14, 15}}, kOutcomeGoodShot, false}, // Bob's stripes are down
        {{8, 1, 2, {}}, kOutcomeMiss, true},             // Bob plays the 8 legally
        {{5, 1, 0, {5, 6, 7}}, kOutcomeGoodShot, true},  // Ann clears her solids
        {{8, 1, 0, {8}}, kOutcomePlayerOneWins, true},   // and pots the 8
    };
    // Counts the steps played; the loop stops at the first game-over report.
    int shot = 0;
    for (const Step& step : steps) {
        const EndOfShotReport report = game.Shoot(step.shot);
        EXPECT_EQ(report.outcome, step.outcome) << "shot " << shot;
        EXPECT_EQ(game.ShooterIsOne(), step.oneAfter) << "shot " << shot;
        ++shot;
        if (report.gameOver)
            break;
    }
    // All ten steps ran, and the result names Ann as winner with one win to her count.
    EXPECT_EQ(shot, 10);
    EXPECT_EQ(game.result.message, kAnnWinsText);
    EXPECT_EQ(game.result.winsOne, 1);
    // Both lists end fully pocketed, including Ann's 5 and 6, which came back after her scratch
    // and were potted again.
    EXPECT_TRUE(GameRules::AllPocketed(rules.Solids()));
    EXPECT_TRUE(GameRules::AllPocketed(rules.Stripes()));
}

} // namespace
} // namespace corvanta::test
