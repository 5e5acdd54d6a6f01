/*
 * Tests the shot flow around the rules objects. The Table fixture holds a ball array, a random
 * source, a ShotResult and turn flags. It starts games with StartGame and ends each scripted shot
 * with ApplyShot followed by EndOfShot. The tests cover the reset done by StartGame, ball in hand
 * and cue placement after a scratch, shifting respotted balls apart, and whole nine-ball and
 * three-ball games, one of them with a void break that restarts the game.
 */
#include "SimTestSupport.h"

#include "GameTypeTable.h"
#include "NineBallRules.h"
#include "ShotFlow.h"
#include "ThreeBallRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvanta::test {
namespace {

// StartGame sets count, and InPlay limits the ball span to it; the tests use that span for cue
// placement and respotting.
struct Table : ::testing::Test {
    BallArray balls = MakeBalls();
    int count = 0;
    LcgRandom random;
    ShotResult result;
    TurnFlags turn;

    void Start(GameRules& rules)
    {
        result.playerOneName = "Ann";
        result.playerTwoName = "Bob";
        StartGame(rules, balls, count, random, false, result);
    }
    EndOfShotReport Shoot(GameRules& rules, const ScriptedShot& shot)
    {
        ApplyShot(rules, balls, shot);
        return EndOfShot(rules, turn, balls, count, result);
    }
    std::span<Ball> InPlay()
    {
        return std::span<Ball>(balls).first(static_cast<std::size_t>(count));
    }
};

TEST_F(Table, StartGameNumbersRacksAndPutsTheFirstSixteenOnTheCloth)
{
    NineBallRules rules;
    // Dirty state is set up first, so the test shows that StartGame clears falling, velocity,
    // outcome and restart.
    balls[3].falling = 1;
    balls[5].velocity = {1, 0, 0};
    result.outcome = kOutcomePlayerOneWon;
    result.restart = 1;
    Start(rules);
    // 10 records cover the cue ball and balls 1 to 9, the list the rules report after the restart
    // at the end of the nine-ball game.
    EXPECT_EQ(count, 10);
    for (int i = 0; i < kBallRecords; ++i) {
        const Ball& b = balls[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.id, i);
        // Only the first sixteen records are checked for placement; the others are checked only
        // for their id.
        if (i < 16) {
            EXPECT_EQ(b.onTable, 1);
            EXPECT_EQ(b.falling, 0);
            EXPECT_EQ(b.position.y, kClothHeight);
            EXPECT_EQ(b.velocity, Vec3());
        }
    }
    EXPECT_EQ(result.outcome, kOutcomeNone);
    EXPECT_EQ(result.restart, 0);
    EXPECT_TRUE(rules.BreakPending());
}

TEST_F(Table, ScratchGivesBallInHandAndRespotsTheMoneyBall)
{
    NineBallRules rules;
    Start(rules);
    Shoot(rules, {1, 1, 4, {}});                        // past the break; player two to shoot
    balls[9].restPosition = {5.0f, kClothHeight, 5.0f}; // where the 9 rested, clear of the rack
    // A cushion flag is set here so the test can check that the end of the shot clears it on every
    // ball in play.
    balls[3].cushion = 1;
    const EndOfShotReport report = Shoot(rules, {1, 1, 0, {9, 0}});
    EXPECT_EQ(report.outcome, kOutcomeScratch);
    EXPECT_TRUE(report.ballInHand);
    EXPECT_EQ(report.respotted, 1);
    EXPECT_EQ(balls[0].onTable, 1);
    // After the scratch the cue ball is back on the table, at the origin and at kFoulCueHeight,
    // until PlaceCueBall drops it to the cloth.
    EXPECT_EQ(balls[0].position, Vec3(0.0f, kFoulCueHeight, 0.0f));
    EXPECT_EQ(balls[9].onTable, 1);
    EXPECT_EQ(balls[9].position, balls[9].restPosition);
    for (const Ball& b : InPlay())
        EXPECT_EQ(b.cushion, 0);
    EXPECT_EQ(turn.one, 1); // back to player one

    // Placing the cue ball on the respotted 9 is refused, and so is a NaN coordinate; neither
    // refusal moves it. A free spot puts it at cloth height.
    EXPECT_FALSE(PlaceCueBall(InPlay(), balls[9].position.x, balls[9].position.z));
    EXPECT_FALSE(PlaceCueBall(InPlay(), std::numeric_limits<float>::quiet_NaN(), 0.0f));
    EXPECT_EQ(balls[0].position, Vec3(0.0f, kFoulCueHeight, 0.0f));
    ASSERT_TRUE(PlaceCueBall(InPlay(), -15.0f, 3.0f));
    EXPECT_EQ(balls[0].position, Vec3(-15.0f, kClothHeight, 3.0f));
}

// Each overlapping blocker moves the respotted ball one kRespotShift toward x = 0, from either
// side. After two shifts it stays put even if it still overlaps.
TEST_F(Table, RespottedBallsAreShiftedTowardTheCentreAtMostTwice)
{
    struct Row {
        const char* name;
        float restX;
        std::vector<float> blockers; // x of balls on the table at z = 5
        float finalX;
    };
    const Row rows[] = {
        {"free spot", 10.0f, {}, 10.0f},
        {"blocked once", 10.0f, {10.5f}, 10.0f - kRespotShift},
        {"blocked twice", 10.0f, {10.5f, 8.5f}, 10.0f - 2 * kRespotShift},
        {"blocked three times, left overlapping",
         10.0f,
         {10.5f, 8.5f, 6.7f},
         10.0f - 2 * kRespotShift},
        {"left half shifts right", -10.0f, {-10.5f}, -10.0f + kRespotShift},
    };
    for (const Row& row : rows) {
        BallArray b = MakeBalls();
        // Eight balls in play. The cue ball sits at the origin at foul height and must come
        // through RespotBalls unchanged.
        std::span<Ball> inPlay = std::span<Ball>(b).first(8);
        inPlay[0] = BallAt(0.0f, 0.0f, 0);
        inPlay[0].position.y = kFoulCueHeight;
        for (std::size_t k = 0; k < row.blockers.size(); ++k)
            inPlay[k + 1] = BallAt(row.blockers[k], 5.0f, static_cast<int>(k + 1));
        Ball& back = inPlay[7];
        back.restPosition = {row.restX, kClothHeight, 5.0f};
        ShotResult r;
        r.AddRespot(7);
        RespotBalls(inPlay, r);
        EXPECT_NEAR(back.position.x, row.finalX, 1e-5f) << row.name;
        EXPECT_EQ(back.position.y, kClothHeight) << row.name;
        EXPECT_EQ(back.onTable, 1) << row.name;
        EXPECT_EQ(inPlay[0].onTable, 1) << row.name;
        EXPECT_EQ(inPlay[0].position, Vec3(0.0f, kFoulCueHeight, 0.0f)) << row.name;
    }
}

TEST_F(Table, TwoRespottedBallsLandingOnEachOtherMoveAtMostTwice)
{
    std::span<Ball> inPlay = std::span<Ball>(balls).first(4);
    inPlay[0] = BallAt(-20.0f, 0.0f, 0);
    inPlay[2].restPosition = {12.0f, kClothHeight, 1.0f};
    inPlay[3].restPosition = {12.5f, kClothHeight, 1.0f};
    inPlay[2].onTable = 0;
    inPlay[3].onTable = 0;
    ShotResult r;
    r.AddRespot(2);
    r.AddRespot(3);
    r.AddRespot(0);  // never a re-spot of the cue ball
    r.AddRespot(29); // beyond the balls in play: ignored
    RespotBalls(inPlay, r);
    // Each is shifted once per pass while it overlaps; two passes may leave them overlapping.
    EXPECT_FLOAT_EQ(inPlay[2].position.x, 12.0f - kRespotShift);
    // The 3 moves once because the first pass shifts it onto the already shifted 2, and once more
    // in the second pass: 12.5 - 2 * kRespotShift.
    EXPECT_FLOAT_EQ(inPlay[3].position.x, 12.5f - 2 * kRespotShift);
    EXPECT_EQ(inPlay[2].onTable + inPlay[3].onTable, 2);
}

TEST_F(Table, ANineBallGamePlayedToItsEnd)
{
    NineBallRules rules;
    Start(rules);
    struct Step {
        ScriptedShot shot;
        int outcome;
        int shooterAfter; // 1 or 2
    };
    const Step steps[] = {
        {{1, 1, 5, {1, 4}}, kOutcomeGoodShot, 1}, // Ann breaks and pots two
        {{2, 1, 0, {2}}, kOutcomeGoodShot, 1},
        {{3, 1, 2, {}}, kOutcomeMiss, 2},
        {{5, 1, 1, {}}, kOutcomeFoul, 1},         // Bob hits the 5 first
        {{3, 1, 0, {3, 0}}, kOutcomeScratch, 2},  // Ann pots the 3 but scratches
        {{5, 1, 0, {5, 6}}, kOutcomeGoodShot, 2}, // Bob, from hand
        {{7, 1, 0, {7, 8, 9}}, kOutcomePlayerTwoWon, 2},
    };
    int shot = 0;
    for (const Step& step : steps) {
        const EndOfShotReport report = Shoot(rules, step.shot);
        EXPECT_EQ(report.outcome, step.outcome) << "shot " << shot;
        EXPECT_EQ(turn.one ? 1 : 2, step.shooterAfter) << "shot " << shot;
        // After ball in hand, the cue ball goes to a fixed free spot before the next shot is
        // scripted.
        if (report.ballInHand) {
            ASSERT_TRUE(PlaceCueBall(InPlay(), -20.0f, -5.0f));
        }
        ++shot;
        if (report.gameOver)
            break;
    }
    EXPECT_EQ(shot, 7);
    EXPECT_EQ(result.message, "Game over! Bob is the winner!");
    EXPECT_EQ(result.winsTwo, 1);
    EXPECT_EQ(result.winsOne, 0);

    // A second Start restores balls 1 to 9 to the rules' list and racks them again; RackListing
    // gives the rack column by column.
    Start(rules); // the next game starts from a full rack
    EXPECT_EQ(rules.Balls(), BallList::Range(1, 9));
    EXPECT_EQ(RackListing(balls, count), "1 / 6, 3 / 4, 9, 2 / 7, 8 / 5");
}

TEST_F(Table, AThreeBallGameWithAVoidBreakThenALoss)
{
    GameTypeTable types;
    GameRules& rules = types.rulesFor(3);
    Start(rules);
    // A first shot that pots nothing asks for a restart. Start then clears the restart flag and
    // makes the break pending again.
    EndOfShotReport report = Shoot(rules, {1, 1, 0, {}});
    ASSERT_TRUE(report.restart);
    EXPECT_EQ(result.message, "Invalid shot ! Game will restart .");
    Start(rules);
    EXPECT_EQ(result.restart, 0);
    EXPECT_TRUE(rules.BreakPending());

    report = Shoot(rules, {1, 1, 1, {1}});
    EXPECT_EQ(report.outcome, kOutcomeGoodShot);
    report = Shoot(rules, {2, 1, 0, {3}}); // Ann pots the 3 while the 2 remains
    EXPECT_TRUE(report.gameOver);
    EXPECT_EQ(report.outcome, kOutcomePlayerTwoWon);
    EXPECT_EQ(result.winsTwo, 1);
}

} // namespace
} // namespace corvanta::test
