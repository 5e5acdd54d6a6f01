/*
 * Tests of the rules base class. ProbeRules exposes the protected helpers so each can be called on
 * a five-ball list (ids 1 to 5), with an outcome and break flag set by hand. The tests cover
 * potting into the list, the target ball, cushion counts, and the bounded pocketed and respot
 * lists. They also cover the nothing-pocketed judgement, the announcement that turns an outcome
 * into a message, turn and win count, the first-contact check, the HUD layout, and the table
 * mapping each game code to its own rules class.
 */
#include "GameScript.h"
#include "SimTestSupport.h"

#include "BlackjackRules.h"
#include "EightBallRules.h"
#include "FifteenBallRules.h"
#include "GameTypeTable.h"
#include "NineBallRules.h"
#include "RotationRules.h"
#include "StraightRules.h"
#include "TarvoContestRules.h"
#include "TarvoPoolRules.h"
#include "ThreeBallRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace corvanta::test {
namespace {

// Opens the shared steps of the base to the tests.
class ProbeRules final : public GameRules {
public:
    // The list holds ids 1 to 5 from index 0, so onTable[2] is the 3.
    ProbeRules() : GameRules("PROBE") { balls_ = BallList::Range(1, 5); }
    void DrawHudFixed(HudCanvas&, const TurnFlags&, const ShotResult&) const override {}
    void EvaluateShot(TurnFlags&, std::span<Ball>, ShotResult&) override {}
    void Reset() override {}
    void Rack(std::span<Ball> balls, int& count, RandomSource&) override
    {
        RackFixed(balls, count, 12.0f, {1, 2, 3}, {});
    }
    using GameRules::Announce;
    using GameRules::CheckFirstContact;
    using GameRules::JudgeNothingPocketed;
    using GameRules::JudgeNothingPocketedSilently;
    using GameRules::PotInOrder;
    using GameRules::PotListed;
    using GameRules::RespotAfterFoul;
    BallList& List() { return balls_; }
    // Sets the outcome directly, so Announce and RespotAfterFoul can be driven without judging a
    // shot.
    void SetOutcome(int o) { outcome_ = o; }
    // Stored as 1 or 0; the nothing-pocketed judgement reads it to choose the break rules.
    void SetBreak(bool b) { breakFlag_ = b ? 1 : 0; }
};

TEST(RulesHelpers, PotListedAndPotInOrder)
{
    ProbeRules r;
    int outcome = kOutcomeNone;
    // PotListed clears the ball's onTable entry and records it as the last legal pot; an id not in
    // the list is a foul and leaves the last legal pot as it was.
    EXPECT_EQ(r.PotListed(3, r.List(), outcome), kOutcomeGoodShot);
    EXPECT_EQ(outcome, kOutcomeGoodShot);
    EXPECT_EQ(r.LastLegalPot(), 3);
    EXPECT_EQ(r.List().onTable[2], 0);
    EXPECT_EQ(r.PotListed(9, r.List(), outcome), kOutcomeFoul);
    EXPECT_EQ(outcome, kOutcomeFoul);
    EXPECT_EQ(r.LastLegalPot(), 3);

    // In order: the 1 is lowest; potting the 4 first is a foul that still marks the 4.
    ProbeRules inOrder;
    int o = kOutcomeNone;
    inOrder.PotInOrder(4, inOrder.List(), o);
    EXPECT_EQ(o, kOutcomeFoul);
    EXPECT_EQ(inOrder.List().onTable[3], 0);
    EXPECT_EQ(inOrder.LastLegalPot(), -1);
    o = kOutcomeNone;
    inOrder.PotInOrder(1, inOrder.List(), o);
    EXPECT_EQ(o, kOutcomeGoodShot);
    // The 2 is the lowest after the 1, so this pot is legal and becomes the last legal pot.
    inOrder.PotInOrder(2, inOrder.List(), o);
    EXPECT_EQ(inOrder.LastLegalPot(), 2);
    // Three balls are down: the 4, the 1 and the 2.
    EXPECT_EQ(GameRules::PocketedCount(inOrder.List()), 3);
    EXPECT_EQ(inOrder.TargetBall({}), 3); // the 4 is already down
}

TEST(RulesHelpers, TargetBallAllPocketedAndCushionCount)
{
    ProbeRules r;
    // TargetBall gives the lowest listed id still on the table.
    EXPECT_EQ(r.TargetBall({}), 1);
    for (int i = 0; i < 5; ++i)
        r.List().onTable[static_cast<std::size_t>(i)] = 0;
    EXPECT_TRUE(GameRules::AllPocketed(r.List()));
    EXPECT_EQ(r.TargetBall({}), 5); // the list's count
    // An empty BallList also counts as all pocketed.
    EXPECT_TRUE(GameRules::AllPocketed(BallList{}));

    BallArray balls = MakeBalls();
    balls[2].cushion = 1;
    balls[6].cushion = 1;
    // The count limits how many records are scanned: 6 stops before balls[6], so only balls[2]
    // counts, while 7 includes both.
    EXPECT_EQ(GameRules::CountCushionBalls(balls, 6), 1);
    EXPECT_EQ(GameRules::CountCushionBalls(balls, 7), 2);
    // A count larger than the span is held to its size: with three records only balls[2] is seen,
    // giving 1.
    EXPECT_EQ(GameRules::CountCushionBalls(std::span<const Ball>(balls).first(3), 16), 1);
}

TEST(RulesHelpers, PocketedListIsBoundsChecked)
{
    ProbeRules r;
    // Ids outside [0, kBallRecords) are refused.
    EXPECT_FALSE(r.AddPocketed(-1));
    EXPECT_FALSE(r.AddPocketed(kBallRecords));
    // i % 16 keeps every id valid while filling the list to capacity, which the size check below
    // shows is 20.
    for (int i = 0; i < GameRules::kPocketedCapacity; ++i)
        EXPECT_TRUE(r.AddPocketed(i % 16));
    // A full list refuses further ids and keeps its size.
    EXPECT_FALSE(r.AddPocketed(1));
    EXPECT_EQ(r.Pocketed().size(), 20u);
    r.ClearPocketed();
    EXPECT_TRUE(r.Pocketed().empty());

    ShotResult result;
    for (int i = 0; i < ShotResult::kRespotCapacity; ++i)
        EXPECT_TRUE(result.AddRespot(1));
    EXPECT_FALSE(result.AddRespot(1));
    EXPECT_EQ(result.respotCount, ShotResult::kRespotCapacity);
}

TEST(RulesSteps, NothingPocketedRows)
{
    // minimum is the number of cushion balls a break needs; silentOutcome is what the silent
    // variant reports for the same table.
    struct Row {
        const char* name;
        bool breakShot;
        ContactRule rule;
        int contacts;
        int cushionBalls;
        int minimum;
        int outcome;
        bool restart;
        int silentOutcome;
    };
    // Outside the break the minimum is not applied: a shot with no ball at a cushion is a foul
    // whatever the minimum. On a break below the minimum, the full judgement leaves no outcome and
    // asks for a restart, while the silent one calls it a miss. Under ContactRule::Required, a cue
    // ball that touched nothing is a foul rather than a miss.
    const Row rows[] = {
        {"miss", false, ContactRule::Ignored, 0, 2, 4, kOutcomeMiss, false, kOutcomeMiss},
        {"no ball touched, contact rule", false, ContactRule::Required, 0, 2, 4, kOutcomeFoul,
         false, kOutcomeFoul},
        {"touched, contact rule", false, ContactRule::Required, 1, 2, 4, kOutcomeMiss, false,
         kOutcomeMiss},
        {"no cushion after the break", false, ContactRule::Ignored, 1, 0, 4, kOutcomeFoul, false,
         kOutcomeFoul},
        {"break with three at the cushions", true, ContactRule::Ignored, 1, 3, 4, kOutcomeNone,
         true, kOutcomeMiss},
        {"break with four", true, ContactRule::Ignored, 1, 4, 4, kOutcomeMiss, false, kOutcomeMiss},
        {"break, no cushion", true, ContactRule::Ignored, 1, 0, 1, kOutcomeNone, true,
         kOutcomeMiss},
    };
    for (const Row& row : rows) {
        for (const bool silent : {false, true}) {
            // A fresh probe for each row and mode keeps one judgement's outcome out of the next.
            ProbeRules r;
            BallArray balls = MakeBalls();
            int count = 0;
            LcgRandom random;
            r.Rack(balls, count, random);
            r.SetBreak(row.breakShot);
            balls[0].contactCount = row.contacts;
            // Flags balls 1 onward as having reached a cushion, one for each counted ball.
            for (int i = 1; i <= row.cushionBalls; ++i)
                balls[static_cast<std::size_t>(i)].cushion = 1;
            ShotResult result;
            if (silent)
                r.JudgeNothingPocketedSilently(balls, row.rule);
            else
                r.JudgeNothingPocketed(balls, result, row.rule, row.minimum);
            EXPECT_EQ(r.Outcome(), silent ? row.silentOutcome : row.outcome) << row.name;
            // Only the full judgement writes restart into the result.
            EXPECT_EQ(result.restart, !silent && row.restart ? 1 : 0) << row.name;
            if (!silent && row.restart) {
                EXPECT_EQ(result.message, "Invalid shot ! Game will restart .");
            }
        }
    }
}

TEST(RulesSteps, AnnouncementRows)
{
    struct Row {
        int outcome;
        bool turnChanges;
        const char* message;
        int winsOne;
        int winsTwo;
    };
    // kOutcomeNone leaves the message and the turn as they were. Miss, foul and scratch pass the
    // turn. Both the "wins" and "won" outcomes print the winner's name and add one to that
    // player's count.
    const Row rows[] = {
        {kOutcomeNone, false, "before", 0, 0},
        {kOutcomeMiss, true, "Miss the shot . Next player . . .", 0, 0},
        {kOutcomeGoodShot, false, "Good Shot! Shoot again .", 0, 0},
        {kOutcomePlayerOneWins, false, "Game over! Ann is the winner!", 1, 0},
        {kOutcomePlayerTwoWins, false, "Game over! Bob is the winner!", 0, 1},
        {kOutcomeFoul, true, "Foul! Next Player . . .", 0, 0},
        {kOutcomeScratch, true, "Scratch! Next Player . . .", 0, 0},
        {kOutcomePlayerOneWon, false, "Game over! Ann is the winner!", 1, 0},
        {kOutcomePlayerTwoWon, false, "Game over! Bob is the winner!", 0, 1},
    };
    for (const Row& row : rows) {
        ProbeRules r;
        r.SetOutcome(row.outcome);
        ShotResult result;
        result.message = "before";
        result.playerOneName = "Ann";
        result.playerTwoName = "Bob";
        TurnFlags turn;
        r.Announce(turn, result);
        EXPECT_EQ(result.outcome, row.outcome);
        // A default TurnFlags has one == 1 and two == 0, so a passed turn shows as 0 and 1.
        EXPECT_EQ(turn.one, row.turnChanges ? 0 : 1) << row.outcome;
        EXPECT_EQ(turn.two, row.turnChanges ? 1 : 0) << row.outcome;
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(result.winsOne, row.winsOne);
        EXPECT_EQ(result.winsTwo, row.winsTwo);
    }
}

TEST(RulesSteps, LongNamesAreCutToTheMessageField)
{
    ProbeRules r;
    r.SetOutcome(kOutcomePlayerOneWon);
    ShotResult result;
    result.playerOneName = std::string(300, 'x');
    TurnFlags turn;
    // A 300-character winner's name is cut so that the whole message is kMessageCapacity - 1
    // characters long, keeping the start of the text.
    r.Announce(turn, result);
    EXPECT_EQ(result.message.size(), static_cast<std::size_t>(ShotResult::kMessageCapacity - 1));
    EXPECT_EQ(result.message.rfind("Game over! xxx", 0), 0u);
}

TEST(RulesSteps, FirstContactMustBeTheTargetAndFoulRespotListsObjectBalls)
{
    // No contact (-1) and a first contact on the 2 are fouls; hitting the 1, the probe's target,
    // leaves the outcome at none.
    for (const int contact : {-1, 2, 1}) {
        ProbeRules r;
        BallArray balls = MakeBalls();
        balls[0].firstContactForRules = contact;
        r.CheckFirstContact({}, balls);
        EXPECT_EQ(r.Outcome(), contact == 1 ? kOutcomeNone : kOutcomeFoul) << contact;
    }
    ProbeRules r;
    r.AddPocketed(4);
    // The cue ball (id 0) is pocketed between two object balls to show it is left out of the
    // respot list while the order of the others is kept.
    r.AddPocketed(0);
    r.AddPocketed(2);
    ShotResult result;
    // With no foul outcome set, nothing is respotted and the call returns false.
    EXPECT_FALSE(r.RespotAfterFoul(result));
    r.SetOutcome(kOutcomeScratch);
    EXPECT_TRUE(r.RespotAfterFoul(result));
    ASSERT_EQ(result.respotCount, 2);
    EXPECT_EQ(result.respot[0], 4);
    EXPECT_EQ(result.respot[1], 2);
}

TEST(RulesHud, GeometryAndTheTwoNameHud)
{
    struct Row {
        int width;
        HudLayout layout;
    };
    for (const Row& row :
         {Row{1024, {50, 827, 237, 1014, 18, 60}}, Row{800, {40, 647, 185, 792, 14, 46}},
          Row{640, {31, 517, 148, 634, 11, 37}}}) {
        const HudLayout l = HudLayout::ForWidth(row.width);
        EXPECT_EQ(l.x1, row.layout.x1) << row.width;
        EXPECT_EQ(l.x2, row.layout.x2) << row.width;
        EXPECT_EQ(l.right1, row.layout.right1) << row.width;
        EXPECT_EQ(l.right2, row.layout.right2) << row.width;
        EXPECT_EQ(l.y1, row.layout.y1) << row.width;
        EXPECT_EQ(l.y2, row.layout.y2) << row.width;
    }
    NineBallRules nine;
    ShotResult result;
    result.playerOneName = "Ann";
    result.playerTwoName = "Bob";
    RecordingCanvas canvas;
    TurnFlags turn;
    // Invert hands the turn to player two, so Bob's name is drawn in the turn colour and Ann's in
    // the idle colour.
    turn.Invert();
    nine.DrawHud(canvas, turn, result, 1024);
    // Both texts use the 1024 layout: Ann runs from x1 50 to right1 237 and Bob from x2 827 to
    // right2 1014, both at y1 18.
    const std::vector<HudText> expected = {{50, 18, 237, "Ann", kHudIdleColour, 4},
                                           {827, 18, 1014, "Bob", kHudTurnColour, 4}};
    EXPECT_EQ(canvas.lines, expected);
}

// Names come from the network at any width: every type's HUD, before and after a first pot (which
// gives the eight-ball groups and the first score), gives each text a column of its own, so the
// left column stops before the right one starts and neither leaves the window.
TEST(RulesHud, EveryTextHasItsOwnColumnInsideTheWindow)
{
    GameTypeTable table;
    for (const GameTypeInfo& info : kGameTypes) {
        GameRules& rules = table.rulesFor(info.code);
        GameScript game(rules);
        // Long names push every text to the limits of its column at each width.
        game.result.playerOneName = std::string(49, 'W');
        game.result.playerTwoName = std::string(49, 'W');
        for (const bool potted : {false, true}) {
            if (potted)
                game.ShootAs(true, {1, 1, 4, {1}});
            for (const int width : {640, 800, 1024, 1920}) {
                SCOPED_TRACE(std::string(info.displayName) + (potted ? " after a pot, " : ", ") +
                             std::to_string(width) + " wide");
                RecordingCanvas canvas;
                rules.DrawHud(canvas, game.turn, game.result, width);
                ASSERT_FALSE(canvas.lines.empty());
                int leftEnd = 0;        // where the left half's texts stop, at most
                int rightStart = width; // where the right half's texts start, at least
                for (const HudText& line : canvas.lines) {
                    EXPECT_LT(line.x, line.right) << line;
                    EXPECT_LE(line.right, width) << line;
                    // A text belongs to the left half by where it starts; the furthest right edge
                    // of the left texts must not pass the nearest start of a right text.
                    if (line.x < width / 2)
                        leftEnd = std::max(leftEnd, line.right);
                    else
                        rightStart = std::min(rightStart, line.x);
                }
                EXPECT_LE(leftEnd, rightStart);
            }
        }
    }
}

TEST(GameTypes, TableHoldsEveryTypesOwnRules)
{
    GameTypeTable table;
    // Indexed by game code, so this order must follow the codes in kGameTypes.
    const std::type_info* const classes[kGameTypeCount] = {
        &typeid(TarvoNineRules),   &typeid(TarvoFifteenRules), &typeid(TarvoContestRules),
        &typeid(ThreeBallRules),   &typeid(StraightRules),     &typeid(EightBallRules),
        &typeid(FifteenBallRules), &typeid(NineBallRules),     &typeid(RotationRules),
        &typeid(TenBallRules),     &typeid(BlackjackRules),
    };
    for (const GameTypeInfo& info : kGameTypes) {
        GameRules& rules = table.rulesFor(info.code);
        EXPECT_EQ(rules.Name(), info.displayName);
        // typeid on a reference gives the dynamic class, so each code must map to exactly its own
        // rules class.
        EXPECT_EQ(typeid(rules), *classes[info.code]) << info.displayName;
        // Every type racks as many balls as it plays with.
        BallArray balls = MakeBalls();
        int count = 0;
        LcgRandom random;
        rules.Rack(balls, count, random);
        EXPECT_EQ(count, info.ballsInPlay) << info.displayName;
    }
    // Out-of-range codes are clamped: -7 gets the rules for code 0, and 11 those for code 10.
    EXPECT_EQ(&table.rulesFor(-7), &table.rulesFor(0));
    EXPECT_EQ(&table.rulesFor(11), &table.rulesFor(10));
    // contestRules returns the same object the table gives for kContestGameType.
    EXPECT_EQ(static_cast<GameRules*>(&table.contestRules()), &table.rulesFor(kContestGameType));
    EXPECT_EQ(table.rulesFor(kEightBallGameType).Name(), "EIGHT BALL");
}

} // namespace
} // namespace corvanta::test
