/*
 * Table-driven checks of the money-ball games (nine, ten and three ball). Each JudgeRow scripts
 * one shot on a fresh rules object, and CheckRow compares the end-of-shot outcome, message, turn,
 * respot list and surviving balls. Across the rows, outcome 0 goes with the restart message, 1
 * with miss, 2 with good shot, 5 with foul, 6 with scratch, 7 with Ann wins and 8 with Bob wins. A
 * second test drives the same games through SaveState, EvaluateSilently and RestoreState. The last
 * test checks each rack's listing and geometry from both Rack and RackForNetwork.
 */
#include "SimTestSupport.h"

#include "NineBallRules.h"
#include "ShotFlow.h"
#include "ThreeBallRules.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvanta::test {
namespace {

// One scripted judgement: the setup (earlier pots, break or not, who shoots), the shot, and
// everything CheckRow expects after EndOfShot.
struct JudgeRow {
    const char* name;
    Ids earlierPots; // a legal shot before this one; empty: a plain miss first
    bool breakShot;  // judge the break itself
    // True when player one takes the judged shot; CheckRow sets the turn from it only after the
    // opening shot.
    bool turnOne;
    ScriptedShot shot;
    // Expected outcome code, always checked together with the message, so the rows also fix which
    // code goes with which text.
    int outcome;
    const char* message;
    // True when the turn should move to the other player; it is checked against turnOne.
    bool turnPasses;
    // Ball ids expected in result.respot, in this order.
    Ids respot;
    Ids stillListed; // balls the rules still count as on the table afterwards
};

// A fresh game of `rules`, past the break unless the row judges the break, then the row's shot.
void CheckRow(GameRules& rules, const JudgeRow& row)
{
    BallArray balls = MakeBalls();
    int count = 0;
    LcgRandom random;
    ShotResult result;
    result.playerOneName = "Ann";
    result.playerTwoName = "Bob";
    // StartGame leaves the break pending, so when a row judges the break, the row's own shot is
    // that break.
    StartGame(rules, balls, count, random, false, result);
    TurnFlags turn;
    if (!row.breakShot) {
        // The opening shot strikes the current target first and, going by the break rows, brings
        // four balls to a cushion, which keeps it from being a void break in every game here; its
        // pots are the row's earlierPots.
        ScriptedShot opening{rules.TargetBall(turn), 1, 4, row.earlierPots};
        ApplyShot(rules, balls, opening);
        EndOfShot(rules, turn, balls, count, result);
    }
    // The turn is set after the opening shot, so whatever that shot did to it, the row's shooter
    // takes the judged shot.
    turn = row.turnOne ? TurnFlags{1, 0} : TurnFlags{0, 1};
    ApplyShot(rules, balls, row.shot);
    result.respotCount = 7; // stale; the end of shot clears it
    // The message must be replaced as well; every row, the restart rows included, expects a fresh
    // text.
    result.message = "stale";
    EndOfShot(rules, turn, balls, count, result);

    EXPECT_EQ(result.outcome, row.outcome) << row.name;
    EXPECT_EQ(result.message, row.message) << row.name;
    // If the turn stays, turn.one still matches the shooter: player one (turnOne true) after a
    // good shot keeps turn.one true, so the equality holds and turnPasses is false.
    EXPECT_EQ(turn.one == row.turnOne, !row.turnPasses) << row.name;
    // ASSERT returns from CheckRow on a count mismatch, so the loop below never indexes past the
    // expected list.
    ASSERT_EQ(result.respotCount, static_cast<int>(row.respot.size())) << row.name;
    for (std::size_t i = 0; i < row.respot.size(); ++i)
        EXPECT_EQ(result.respot[i], row.respot[i]) << row.name;
    for (const int id : row.stillListed) {
        bool onTable = false;
        // Looks the id up in the rules' own ball list; an id absent from the list leaves onTable
        // false and fails the row, just as a pocketed ball does.
        for (int i = 0; i < rules.Balls().count; ++i) {
            if (rules.Balls().ids[static_cast<std::size_t>(i)] == id)
                onTable = rules.Balls().onTable[static_cast<std::size_t>(i)] != 0;
        }
        EXPECT_TRUE(onTable) << row.name << ": ball " << id;
    }
    // After EndOfShot the pocketed list is empty and the break flag is cleared on every row,
    // including the void break that restarts the game.
    EXPECT_TRUE(rules.Pocketed().empty()) << row.name;
    EXPECT_FALSE(rules.BreakPending()) << row.name;
}

// Exact texts, with the spaces before the punctuation, because CheckRow compares the message for
// equality.
constexpr const char* kGood = "Good Shot! Shoot again .";
constexpr const char* kMiss = "Miss the shot . Next player . . .";
constexpr const char* kFoul = "Foul! Next Player . . .";
constexpr const char* kScratch = "Scratch! Next Player . . .";
constexpr const char* kAnnWins = "Game over! Ann is the winner!";
constexpr const char* kBobWins = "Game over! Bob is the winner!";
constexpr const char* kRestart = "Invalid shot ! Game will restart .";

TEST(NineBallJudgement, Rows)
{
    // Going by the row names, a shot's fields are first contact, contact count, balls reaching a
    // cushion, and the pots in order. A nine potted on a scratch or after a wrong first contact
    // comes back (respot {9}). A legal nine wins for whoever shot it, on the break too. In the
    // last row, the earlier pot of the 1 makes the 2 the target, so only the scratch is judged.
    const JudgeRow rows[] = {
        {"legal pot", {}, false, true, {1, 1, 0, {1}}, 2, kGood, false, {}, {2}},
        {"a higher ball after hitting the lowest",
         {},
         false,
         true,
         {1, 1, 0, {3}},
         2,
         kGood,
         false,
         {},
         {1}},
        {"nine with a scratch", {}, false, true, {1, 1, 0, {9, 0}}, 6, kScratch, true, {9}, {9}},
        {"nine after a wrong first contact",
         {},
         false,
         false,
         {4, 1, 0, {9}},
         5,
         kFoul,
         true,
         {9},
         {9}},
        {"nine legally with others, player one",
         {},
         false,
         true,
         {1, 1, 0, {2, 9}},
         7,
         kAnnWins,
         false,
         {},
         {}},
        {"nine legally, player two", {}, false, false, {1, 1, 0, {9}}, 8, kBobWins, false, {}, {}},
        {"nine on the break", {}, true, true, {1, 1, 0, {9}}, 7, kAnnWins, false, {}, {}},
        {"no contact at all", {}, false, true, {-1, 0, 2, {}}, 5, kFoul, true, {}, {}},
        {"miss", {}, false, true, {1, 1, 1, {}}, 1, kMiss, true, {}, {}},
        {"nothing reached a cushion", {}, false, true, {1, 1, 0, {}}, 5, kFoul, true, {}, {}},
        {"void break", {}, true, true, {1, 1, 3, {}}, 0, kRestart, false, {}, {}},
        {"break with four at the cushions", {}, true, true, {1, 1, 4, {}}, 1, kMiss, true, {}, {}},
        // A ball potted on a foul stays down; only the nine comes back.
        {"foul pot stays down", {}, false, true, {2, 1, 0, {2}}, 5, kFoul, true, {}, {1}},
        {"scratch with a pot", {1}, false, true, {2, 1, 0, {3, 0}}, 6, kScratch, true, {}, {2}},
    };
    // A fresh rules object per row, so no pocketed ball, break flag or last legal pot carries over
    // to the next row.
    for (const JudgeRow& row : rows) {
        NineBallRules rules;
        CheckRow(rules, row);
    }
}

TEST(TenBallJudgement, Rows)
{
    // Ten ball treats the ten as the money ball: a potted nine is only a good shot and the ten
    // stays listed. In the last row the opening pots of the 1 and 2 make the 3 the target, so a
    // first contact on the 4 is a foul and the ten comes back.
    const JudgeRow rows[] = {
        {"ten legally", {}, false, true, {1, 1, 0, {10}}, 7, kAnnWins, false, {}, {}},
        {"nine is only a good shot", {}, false, true, {1, 1, 0, {9}}, 2, kGood, false, {}, {10}},
        {"ten with a scratch", {}, false, false, {1, 1, 0, {0, 10}}, 6, kScratch, true, {10}, {10}},
        {"ten after the wrong first contact",
         {1, 2},
         false,
         true,
         {4, 1, 0, {10}},
         5,
         kFoul,
         true,
         {10},
         {3, 10}},
    };
    for (const JudgeRow& row : rows) {
        TenBallRules rules;
        CheckRow(rules, row);
    }
}

TEST(ThreeBallJudgement, Rows)
{
    // Three ball is potted in order, and the 3 wins only when it goes down last. Pots are judged
    // in the listed order, so {3, 1, 2} loses for the shooter though all three drop, while {1, 2,
    // 3} on the break wins. With the 2 already down, an early 3 while the 1 is up hands the game
    // to Bob. A break needs only one ball at a cushion; a break reaching none restarts.
    const JudgeRow rows[] = {
        {"pot the one", {}, false, true, {1, 1, 0, {1}}, 2, kGood, false, {}, {2, 3}},
        {"two before the one is a foul", {}, false, true, {1, 1, 0, {2}}, 5, kFoul, true, {}, {1}},
        {"three last wins, player one",
         {1, 2},
         false,
         true,
         {3, 1, 0, {3}},
         7,
         kAnnWins,
         false,
         {},
         {}},
        {"three last wins, player two",
         {1, 2},
         false,
         false,
         {3, 1, 0, {3}},
         8,
         kBobWins,
         false,
         {},
         {}},
        {"three early loses", {2}, false, true, {1, 1, 0, {3}}, 8, kBobWins, false, {}, {1}},
        {"all three in order", {}, true, true, {1, 1, 0, {1, 2, 3}}, 7, kAnnWins, false, {}, {}},
        {"three first of the three",
         {},
         false,
         true,
         {1, 1, 0, {3, 1, 2}},
         8,
         kBobWins,
         false,
         {},
         {}},
        {"break reaching one cushion is a miss",
         {},
         true,
         true,
         {1, 1, 1, {}},
         1,
         kMiss,
         true,
         {},
         {}},
        {"break reaching none restarts", {}, true, true, {1, 1, 0, {}}, 0, kRestart, false, {}, {}},
    };
    for (const JudgeRow& row : rows) {
        ThreeBallRules rules;
        CheckRow(rules, row);
    }
}

// EvaluateSilently judges a shot without the effects EndOfShot has. A break that would restart is
// only a miss, nothing is respotted, the turn stays with player one, and the break flag is left as
// it was. RestoreState then brings back the full ball list and clears the last legal pot.
TEST(MoneyBallSilentJudgement, NoRestartNoRespotNoTurnChange)
{
    struct Row {
        const char* name;
        int game; // 3, 7 or 9
        bool breakShot;
        ScriptedShot shot;
        int outcome;
    };
    const Row rows[] = {
        {"nine: a void break stays a miss", 7, true, {1, 1, 0, {}}, 1},
        {"nine: no cushion later", 7, false, {1, 1, 0, {}}, 5},
        {"nine: money ball", 7, false, {1, 1, 0, {9}}, 7},
        {"nine: money ball with a scratch", 7, false, {1, 1, 0, {9, 0}}, 6},
        {"ten: money ball", 9, false, {1, 1, 0, {10}}, 7},
        {"three: break reaching none", 3, true, {1, 1, 0, {}}, 1},
        {"three: early three", 3, false, {1, 1, 0, {3}}, 8},
    };
    for (const Row& row : rows) {
        // The game code picks the class: 3 gives three ball, 7 nine ball, and anything else ten
        // ball.
        std::unique_ptr<GameRules> rules;
        if (row.game == 3)
            rules = std::make_unique<ThreeBallRules>();
        else if (row.game == 7)
            rules = std::make_unique<NineBallRules>();
        else
            rules = std::make_unique<TenBallRules>();
        BallArray balls = MakeBalls();
        int count = 0;
        LcgRandom random;
        ShotResult result;
        StartGame(*rules, balls, count, random, false, result);
        TurnFlags turn;
        if (!row.breakShot) {
            // A miss that still brings four balls to a cushion ends the break without voiding it;
            // the turn is then reset so that player one takes the judged shot.
            ApplyShot(*rules, balls, {1, 1, 4, {}});
            EndOfShot(*rules, turn, balls, count, result);
            turn = {};
        }
        ApplyShot(*rules, balls, row.shot);
        // SaveState must come before the silent judgement, because RestoreState below rolls the
        // rules back to this point.
        rules->SaveState();
        rules->EvaluateSilently(turn, balls);
        EXPECT_EQ(rules->Outcome(), row.outcome) << row.name;
        EXPECT_TRUE(rules->Pocketed().empty()) << row.name;
        // Unlike EndOfShot, silent judgement leaves the break flag pending on a break row.
        EXPECT_EQ(rules->BreakPending(), row.breakShot) << row.name;
        // A default TurnFlags has one == 1, and even a foul or a loss does not pass the turn here.
        EXPECT_EQ(turn.one, 1) << row.name;
        rules->RestoreState();
        // After RestoreState every ball of the game is listed again (1 to 3, 1 to 9 or 1 to 10),
        // even after rows that potted the money ball.
        EXPECT_EQ(rules->Balls(), BallList::Range(1, row.game == 3   ? 3
                                                     : row.game == 7 ? 9
                                                                     : 10))
            << row.name;
        // No legal pot survives the restore; -1 is also what a fresh rules object reports before
        // any pot.
        EXPECT_EQ(rules->LastLegalPot(), -1) << row.name;
    }
}

TEST(MoneyBallRacks, RowsMatchTheListingsAndBallsTouch)
{
    // count includes the cue ball, for example 10 for nine ball. listing names the balls row by
    // row from the apex, with rows split by " / ". apexX is the rack's x origin, and the apex
    // stands one row step (BallRadius * sqrt(3)) beyond it.
    struct Row {
        std::unique_ptr<GameRules> rules;
        int count;
        const char* listing;
        float apexX;
    };
    Row rows[] = {
        {std::make_unique<NineBallRules>(), 10, "1 / 6, 3 / 4, 9, 2 / 7, 8 / 5", 10.0f},
        {std::make_unique<TenBallRules>(), 11, "1 / 6, 8 / 4, 10, 2 / 7, 3, 9, 5", 12.0f},
        {std::make_unique<ThreeBallRules>(), 4, "1 / 2, 3", 13.0f},
    };
    for (Row& row : rows) {
        // The network rack and the locally generated rack must give the same layout for these
        // games.
        for (const bool network : {false, true}) {
            BallArray balls = MakeBalls();
            for (Ball& b : balls)
                b.position.y = 2.5f; // heights are the caller's
            int count = 0;
            LcgRandom random;
            if (network)
                row.rules->RackForNetwork(balls, count);
            else
                row.rules->Rack(balls, count, random);
            ASSERT_EQ(count, row.count);
            EXPECT_EQ(row.rules->BallCountField(), row.count);
            EXPECT_EQ(RackListing(balls, count), row.listing);
            // The cue ball goes to (-20, y, 0) and keeps the height the caller set.
            EXPECT_EQ(balls[0].position, Vec3(-20.0f, 2.5f, 0.0f));
            // Worked: the nine-ball apex sits at x = 10 + BallRadius * sqrt(3), one row step past
            // apexX.
            EXPECT_NEAR(balls[1].position.x, row.apexX + BallRadius * std::sqrt(3.0f), 1e-5f);
            EXPECT_FLOAT_EQ(balls[1].position.z, -BallRadius); // the rack's axis is off centre
            // Each rack position is also the ball's rest position, and no two balls overlap in the
            // horizontal plane beyond a 1e-4 tolerance.
            for (int i = 0; i < count; ++i) {
                const Ball& a = balls[static_cast<std::size_t>(i)];
                EXPECT_EQ(a.restPosition, a.position);
                for (int j = i + 1; j < count; ++j)
                    EXPECT_GE(
                        HorizontalLength(a.position - balls[static_cast<std::size_t>(j)].position),
                        2.0f * BallRadius - 1e-4f);
            }
            // The apex touches its neighbour in the second row.
            const Ball& neighbour = balls[row.count == 4 ? 2 : 6];
            // Ball arrays are indexed by id, so balls[6] is the 6 and balls[2] is the 2, which the
            // listings put in the second row; a distance of exactly 2 * BallRadius shows the rows
            // are packed tight.
            EXPECT_NEAR(HorizontalLength(neighbour.position - balls[1].position), 2.0f * BallRadius,
                        1e-4f);
        }
    }
}

} // namespace
} // namespace corvanta::test
