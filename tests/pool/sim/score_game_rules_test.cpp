/*
 * Table-driven tests run each score game's rules through a GameScript. CheckRows builds fresh
 * rules for every row, replays the earlier shots, plays one scripted shot for the chosen player,
 * and compares the outcome, both scores, the respot order and the balls still listed. One test
 * runs EvaluateSilently between SaveState and RestoreState and checks that scores, the break flag,
 * the pocketed list and the ball list come through unchanged. The other tests check the HUD text
 * for each game and play whole games through PlaySteps, which stops at game over.
 */
#include "GameScript.h"

#include "BlackjackRules.h"
#include "FifteenBallRules.h"
#include "RotationRules.h"
#include "StraightRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvanta::test {
namespace {

// One scenario: the shots already played, who shoots, the shot itself, and what must hold after it
// (outcome code, both scores, respot order, listed balls).
struct Row {
    const char* name;
    std::vector<EarlierShot> before;
    // True means the shot is played as player one; it is passed straight to ShootAs.
    bool byOne;
    ScriptedShot shot;
    int outcome;
    int scoreOne;
    int scoreTwo;
    // Compared element by element with game.result.respot, so the order written here is the order
    // the rules must report.
    Ids respot;
    Ids listed; // balls the rules count as on the table afterwards
};

using MakeScoreRules = std::function<std::unique_ptr<ScoreGameRules>()>;

// Each row gets its own rules object from make, so no score, ball list or break state carries over
// from one row to the next; every failure is tagged with the row name.
void CheckRows(const MakeScoreRules& make, std::span<const Row> rows)
{
    for (const Row& row : rows) {
        const auto rules = make();
        GameScript game(*rules);
        // An empty before list makes the scripted shot the first of the game, which is how the
        // void-break rows reach the break.
        game.Play(row.before);
        const EndOfShotReport report = game.ShootAs(row.byOne, row.shot);
        EXPECT_EQ(report.outcome, row.outcome) << row.name;
        EXPECT_EQ(rules->ScoreOne(), row.scoreOne) << row.name;
        EXPECT_EQ(rules->ScoreTwo(), row.scoreTwo) << row.name;
        // ASSERT rather than EXPECT: on a count mismatch it returns from CheckRows before the loop
        // below can index respot entries that were never recorded, and the remaining rows are
        // skipped.
        ASSERT_EQ(game.result.respotCount, static_cast<int>(row.respot.size())) << row.name;
        for (std::size_t i = 0; i < row.respot.size(); ++i)
            EXPECT_EQ(game.result.respot[i], row.respot[i]) << row.name;
        // Only presence is checked, so a ball left out of listed is not required to be gone.
        for (const int id : row.listed)
            EXPECT_TRUE(StillListed(rules->Balls(), id)) << row.name << ": ball " << id;
    }
}

// Ann breaks and scores 55 with balls 1, 2, 3, 5, 6, 7, 8, 10 and 13.
const std::vector<EarlierShot> kAnnAt55 = {{true, {1, 1, 4, {1, 2, 3, 5, 6, 7, 8, 10, 13}}}};
// Ann breaks and pots the 14; in blackjack she then stands at 14.
const std::vector<EarlierShot> kAnnAt14 = {{true, {1, 1, 4, {14}}}};

// The totals follow ball numbers: 55 plus the 4 and the 9 is 68. Potting the 9 first reaches 64
// and ends the judgement, so the 4 potted after it is not added and stays listed.
TEST(FifteenBallJudgement, Rows)
{
    const Row rows[] = {
        {"59 decides nothing, 68 wins", kAnnAt55, true, {4, 1, 0, {4, 9}}, 7, 68, 0, {}, {}},
        {"the win ends the judgement", kAnnAt55, true, {9, 1, 0, {9, 4}}, 7, 64, 0, {}, {4}},
        {"a win with a scratch stands", kAnnAt55, true, {9, 1, 0, {0, 9}}, 7, 64, 0, {}, {}},
        {"player two passes 60",
         {{false, {1, 1, 4, {15, 14, 13, 12}}}},
         false,
         {1, 1, 0, {11}},
         8,
         0,
         65,
         {},
         {}},
        {"nothing touched is a foul", kAnnAt14, true, {-1, 0, 2, {}}, 5, 14, 0, {}, {}},
        {"a touch without a pot is a miss", kAnnAt14, true, {3, 1, 2, {}}, 1, 14, 0, {}, {}},
        {"a scratch takes the shot back",
         kAnnAt14,
         true,
         {2, 1, 0, {2, 5, 0}},
         6,
         14,
         0,
         {2, 5},
         {2, 5}},
        {"void break", {}, true, {1, 1, 3, {}}, 0, 0, 0, {}, {}},
    };
    // A fresh FifteenBallRules for each row, built by the lambda.
    CheckRows([] { return std::make_unique<FifteenBallRules>(); }, rows);
}

// Each ball potted adds one point, whatever its number: potting 3, 9 and 12 scores 3, and with 7
// each, whoever pots the 15 finishes 8 to 7.
TEST(StraightJudgement, Rows)
{
    // Ann has 7 (balls 1-7), Bob 7 (balls 8-14); the 15 is left.
    const std::vector<EarlierShot> sevenAll = {{true, {1, 1, 4, {1, 2, 3, 4, 5, 6, 7}}},
                                               {true, {8, 1, 1, {}}},
                                               {false, {8, 1, 0, {8, 9, 10, 11, 12, 13, 14}}}};
    // In the foul row, the 14 from kAnnAt14 counts only 1 here. Potting the 2 together with the
    // cue ball leaves that 1 unchanged and brings the 2 back.
    const Row rows[] = {
        {"one point a ball", {}, true, {1, 1, 0, {3, 9, 12}}, 2, 3, 0, {}, {1}},
        {"the last ball to Bob, 7 to 8", sevenAll, false, {15, 1, 0, {15}}, 8, 7, 8, {}, {}},
        {"the last ball to Ann, 8 to 7", sevenAll, true, {15, 1, 0, {15}}, 7, 8, 7, {}, {}},
        {"a foul takes the points back", kAnnAt14, true, {2, 1, 0, {2, 0}}, 6, 1, 0, {2}, {2}},
        {"nothing touched is a foul", {}, true, {-1, 0, 5, {}}, 5, 0, 0, {}, {}},
    };
    CheckRows([] { return std::make_unique<StraightRules>(); }, rows);
}

// The scores here also rise by one per ball. Fourteen earlier pots give 14, and the 15 gives the
// other player 1. A ball potted out of order is respotted and scores nothing.
TEST(RotationJudgement, Rows)
{
    const Row rows[] = {
        {"in order", {}, true, {1, 1, 0, {1, 2}}, 2, 2, 0, {}, {3}},
        // The lowest ball hit first, a higher one potted while it stays: the 3 comes back.
        {"out of order", {{true, {1, 1, 4, {1}}}}, true, {2, 1, 0, {3}}, 5, 1, 0, {3}, {2, 3}},
        {"a lower ball potted after a higher one",
         {},
         true,
         {1, 1, 0, {2, 1}},
         5,
         0,
         0,
         {2, 1},
         {1, 2}},
        {"the wrong first contact", {{true, {1, 1, 4, {}}}}, false, {4, 1, 1, {}}, 5, 0, 0, {}, {}},
        {"no touch is a plain miss",
         {{true, {1, 1, 4, {1}}}},
         true,
         {2, 0, 1, {}},
         1,
         1,
         0,
         {},
         {}},
        {"the last ball clears the table",
         {{true, {1, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}}},
         false,
         {15, 1, 0, {15}},
         7,
         14,
         1,
         {},
         {}},
    };
    // The lambda builds a fresh RotationRules for each row.
    CheckRows([] { return std::make_unique<RotationRules>(); }, rows);
}

// The score is the sum of ball numbers. 14 + 9 = 23 and 14 + 8 = 22 both fall back to 0, while
// exactly 21 ends the game. A 9 potted after the 7 is not counted and stays listed.
TEST(BlackjackJudgement, Rows)
{
    const Row rows[] = {
        {"14 and the 7: 21 wins", kAnnAt14, true, {7, 1, 0, {7}}, 7, 21, 0, {}, {}},
        {"14 and the 9: busted to 0, still good", kAnnAt14, true, {9, 1, 0, {9}}, 2, 0, 0, {}, {}},
        {"14 and the 8: 22 busts to 0", kAnnAt14, true, {8, 1, 0, {8}}, 2, 0, 0, {}, {}},
        {"the 7 then the 9: 21 ends it", kAnnAt14, true, {7, 1, 0, {7, 9}}, 7, 21, 0, {}, {9}},
        {"a scratch with the 5 takes it back",
         kAnnAt14,
         true,
         {5, 1, 0, {5, 0}},
         6,
         14,
         0,
         {5},
         {5}},
        {"Bob reaches 21", {{true, {1, 1, 4, {}}}}, false, {6, 1, 0, {6, 15}}, 8, 0, 21, {}, {}},
        {"nothing touched is a foul", kAnnAt14, true, {-1, 0, 3, {}}, 5, 14, 0, {}, {}},
    };
    CheckRows([] { return std::make_unique<BlackjackRules>(); }, rows);
}

TEST(ScoreGamesSilently, TrialShotsKeepTheScores)
{
    struct Case {
        const char* name;
        MakeScoreRules make;
        std::vector<EarlierShot> before;
        ScriptedShot shot;
        int silent;
    };
    const MakeScoreRules fifteen = [] { return std::make_unique<FifteenBallRules>(); };
    const MakeScoreRules straight = [] { return std::make_unique<StraightRules>(); };
    const MakeScoreRules rotation = [] { return std::make_unique<RotationRules>(); };
    const MakeScoreRules blackjack = [] { return std::make_unique<BlackjackRules>(); };
    const Case cases[] = {
        {"blackjack: a pot that would bust is a scratch", blackjack, kAnnAt14, {9, 1, 0, {9}}, 6},
        {"blackjack: 22 would bust too", blackjack, kAnnAt14, {8, 1, 0, {8}}, 6},
        {"blackjack: 21 is only a good shot", blackjack, kAnnAt14, {7, 1, 0, {7}}, 2},
        {"fifteen: no win is seen", fifteen, kAnnAt55, {4, 1, 0, {4, 9}}, 2},
        {"fifteen: a void break is a miss", fifteen, {}, {1, 1, 0, {}}, 1},
        {"straight: the last ball by the scores before",
         straight,
         {{true, {1, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}}},
         {15, 1, 0, {15}},
         7},
        {"rotation: out of order", rotation, {}, {1, 1, 0, {3}}, 5},
        {"rotation: the wrong first contact", rotation, {}, {2, 1, 0, {1}}, 5},
    };
    for (const Case& c : cases) {
        const auto rules = c.make();
        GameScript game(*rules);
        game.Play(c.before);
        // The turn is set directly rather than left as the replay ended it, so every case is
        // evaluated with the same TurnFlags value.
        game.turn = {1, 0};
        const int one = rules->ScoreOne();
        const BallList before = rules->Balls();
        const bool breakPending = rules->BreakPending();
        // The state is saved before ApplyShot, so RestoreState can undo the balls that ApplyShot
        // removed. After the silent evaluation, Pocketed must already be empty even though
        // ApplyShot added to it.
        rules->SaveState();
        ApplyShot(*rules, game.balls, c.shot);
        rules->EvaluateSilently(game.turn, game.balls);
        EXPECT_EQ(rules->Outcome(), c.silent) << c.name;
        EXPECT_EQ(rules->ScoreOne(), one) << c.name;
        EXPECT_EQ(rules->BreakPending(), breakPending) << c.name;
        EXPECT_TRUE(rules->Pocketed().empty()) << c.name;
        rules->RestoreState();
        // Compared with the snapshot taken before SaveState; the test fails if RestoreState leaves
        // any ball pocketed.
        EXPECT_EQ(rules->Balls(), before) << c.name;
    }
}

// Every game draws both names and scores in the same places. Only the name flag differs: 0 for
// blackjack, 4 for the other three.
TEST(ScoreGamesHud, NamesAndScores)
{
    struct Case {
        MakeScoreRules make;
        int nameFlag;
    };
    const Case cases[] = {
        {[] { return std::make_unique<FifteenBallRules>(); }, 4},
        {[] { return std::make_unique<StraightRules>(); }, 4},
        {[] { return std::make_unique<RotationRules>(); }, 4},
        {[] { return std::make_unique<BlackjackRules>(); }, 0},
    };
    for (const Case& c : cases) {
        const auto rules = c.make();
        GameScript game(*rules);
        game.Shoot({1, 1, 4, {1}}); // Ann scores and shoots again
        RecordingCanvas canvas;
        rules->DrawHud(canvas, game.turn, game.result, 800);
        // The shooter after the shot, who is player one again after scoring, gets kHudTurnColour
        // on both name and score.
        const std::vector<HudText> expected = {
            {40, 14, 185, "Ann", kHudTurnColour, c.nameFlag},
            {647, 14, 792, "Bob", kHudIdleColour, c.nameFlag},
            {40, 46, 185, "Score:  1", kHudTurnColour, 0}, // the 1 scores one in every game
            {647, 46, 792, "Score:  0", kHudIdleColour, 0},
        };
        EXPECT_EQ(canvas.lines, expected) << rules->Name();
    }
}

struct Step {
    ScriptedShot shot;
    int outcome;
    // Whether player one is the shooter once the shot has been judged.
    bool oneAfter;
};

// Plays the steps in order, stopping at the end of the game; returns the shots played.
int PlaySteps(GameScript& game, std::span<const Step> steps)
{
    // Counts every shot played, including the one that ended the game, so a caller comparing it
    // with the number of steps can tell when the game ended early.
    int shot = 0;
    for (const Step& step : steps) {
        const EndOfShotReport report = game.Shoot(step.shot);
        EXPECT_EQ(report.outcome, step.outcome) << "shot " << shot;
        EXPECT_EQ(game.ShooterIsOne(), step.oneAfter) << "shot " << shot;
        ++shot;
        if (report.gameOver)
            break;
    }
    return shot;
}

TEST(FifteenBallGame, SixtyDoesNotWinSixtyOneDoes)
{
    FifteenBallRules rules;
    GameScript game(rules);
    const Step steps[] = {
        {{1, 1, 4, {15, 14, 13, 12}}, kOutcomeGoodShot, true}, // 54
        {{6, 1, 0, {6}}, kOutcomeGoodShot, true},              // 60: not yet
        {{1, 1, 0, {1}}, kOutcomePlayerOneWon, true},          // 61
    };
    // All three shots are played, so the game did not end at 60.
    EXPECT_EQ(PlaySteps(game, steps), 3);
    EXPECT_EQ(rules.ScoreOne(), 61);
    EXPECT_EQ(game.result.message, kAnnWinsText);
}

// The fifteen balls hold 120 points: at 60-60 the table is cleared and nobody can pass 60.
// The game ends as a cleared table ends the other score games, the tie to player two.
TEST(FifteenBallGame, AClearedTableAtSixtyAllGoesToPlayerTwo)
{
    FifteenBallRules rules;
    GameScript game(rules);
    const Step steps[] = {
        {{1, 1, 4, {15, 14, 13, 12}}, kOutcomeGoodShot, true},                  // Ann 54
        {{1, 1, 2, {}}, kOutcomeMiss, false},                                   //
        {{1, 1, 0, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}}, kOutcomeGoodShot, false}, // Bob 60
        {{6, 1, 2, {}}, kOutcomeMiss, true},                                    //
        {{6, 1, 0, {6}}, kOutcomePlayerTwoWon, true},                           // Ann 60, cleared
    };
    // Bob's ten balls are 1 to 11 without the 6, which makes 66 - 6 = 60, and Ann's 54 + 6 = 60:
    // all 120 points are shared equally.
    EXPECT_EQ(PlaySteps(game, steps), 5);
    EXPECT_EQ(rules.ScoreOne(), 60);
    EXPECT_EQ(rules.ScoreTwo(), 60);
    EXPECT_TRUE(GameRules::AllPocketed(rules.Balls()));
    EXPECT_EQ(game.result.message, kBobWinsText);
    EXPECT_EQ(game.result.winsTwo, 1);
}

// Ann scores 2 and later 6, making 8. Bob's pots before the scratch are taken back, and his only
// counted shot pots seven balls, so the cleared table leaves the score at 8 to 7.
TEST(StraightGame, PlayedToItsEnd)
{
    StraightRules rules;
    GameScript game(rules);
    const Step steps[] = {
        {{1, 1, 5, {3, 4}}, kOutcomeGoodShot, true},
        {{1, 1, 1, {}}, kOutcomeMiss, false},
        {{1, 1, 0, {1, 2, 5, 0}}, kOutcomeScratch, true}, // Bob's three come back
        {{1, 1, 0, {1, 2, 5, 6, 7, 8}}, kOutcomeGoodShot, true},
        {{9, 0, 0, {}}, kOutcomeFoul, false},                                  // touches nothing
        {{9, 1, 0, {9, 10, 11, 12, 13, 14, 15}}, kOutcomePlayerOneWon, false}, // 7 to 8
    };
    // All six shots are played, the last one clearing the table.
    EXPECT_EQ(PlaySteps(game, steps), 6);
    EXPECT_EQ(rules.ScoreOne(), 8);
    EXPECT_EQ(rules.ScoreTwo(), 7);
    EXPECT_EQ(game.result.message, kAnnWinsText);
}

// Ann scores 3 and then 5. The 5 she pots out of order returns and scores nothing. Bob's seven
// balls give him 7.
TEST(RotationGame, PlayedToItsEnd)
{
    RotationRules rules;
    GameScript game(rules);
    const Step steps[] = {
        {{1, 1, 5, {1, 2, 3}}, kOutcomeGoodShot, true},
        {{4, 1, 0, {5}}, kOutcomeFoul, false}, // out of order: the 5 returns
        {{4, 1, 0, {4, 5, 6, 7, 8, 9, 10}}, kOutcomeGoodShot, false},
        {{11, 1, 1, {}}, kOutcomeMiss, true},
        {{11, 1, 0, {11, 12, 13, 14, 15}}, kOutcomePlayerOneWon, true}, // 8 to 7 for Ann
    };
    EXPECT_EQ(PlaySteps(game, steps), 5);
    EXPECT_EQ(rules.ScoreOne(), 8);
    EXPECT_EQ(rules.ScoreTwo(), 7);
}

// Scores end 18 to 18 after three busts; the last ball then goes to player two.
TEST(BlackjackGame, TheLastBallAtEighteenAllGoesToPlayerTwo)
{
    BlackjackRules rules;
    GameScript game(rules);
    const Step steps[] = {
        {{1, 1, 4, {15}}, kOutcomeGoodShot, true},      // 15
        {{1, 1, 0, {14}}, kOutcomeGoodShot, true},      // 29: back to 0
        {{1, 1, 0, {13}}, kOutcomeGoodShot, true},      // 13
        {{1, 1, 0, {12}}, kOutcomeGoodShot, true},      // 25: 0
        {{1, 1, 0, {9}}, kOutcomeGoodShot, true},       // 9
        {{1, 1, 0, {10}}, kOutcomeGoodShot, true},      // 19
        {{1, 1, 0, {11}}, kOutcomeGoodShot, true},      // 30: 0
        {{1, 1, 0, {8, 7, 2}}, kOutcomeGoodShot, true}, // 17
        {{1, 1, 1, {}}, kOutcomeMiss, false},
        {{1, 1, 0, {6, 5, 4, 3}}, kOutcomeGoodShot, false}, // Bob 18
        {{1, 1, 1, {}}, kOutcomeMiss, true},
        {{1, 1, 0, {1}}, kOutcomePlayerTwoWon, true}, // Ann 18, table cleared
    };
    // The two misses pass the table over and back; the 1 then clears it at 18 all.
    EXPECT_EQ(PlaySteps(game, steps), 12);
    EXPECT_EQ(rules.ScoreOne(), 18);
    EXPECT_EQ(rules.ScoreTwo(), 18);
    EXPECT_EQ(game.result.message, kBobWinsText);
}

} // namespace
} // namespace corvanta::test
