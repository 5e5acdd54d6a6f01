/*
 * Checks the score the computer search gives a judged trial. JudgedRules lets each row set the
 * outcome and last legal pot directly instead of playing a shot.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// Rules whose judgement the test writes directly.
class JudgedRules final : public GameRules {
public:
    JudgedRules() : GameRules("JUDGED") {}
    void DrawHudFixed(HudCanvas&, const TurnFlags&, const ShotResult&) const override {}
    void EvaluateShot(TurnFlags&, std::span<Ball>, ShotResult&) override {}
    void Reset() override {}
    void Rack(std::span<Ball>, int&, RandomSource&) override {}
    // Writes the outcome and last legal pot that ComputerScore reads.
    void Judge(int outcome, int lastLegalPot)
    {
        outcome_ = outcome;
        lastLegalPot_ = lastLegalPot;
    }
};

TEST(ComputerScore, PotsWinsFoulsAndTravelByOutcome)
{
    BallArray balls = MakeBalls();
    balls[0].travelBeforeContact = 100; // -0.2
    balls[3].travelAfterContact = 50;   // -0.1 when the 3 was potted legally
    balls[3].travelBeforeContact = 999; // never counted
    balls[0].travelAfterContact = 999;

    struct Row {
        int outcome;
        int lastPot;
        TurnFlags turn;
        float score;
    };
    // The cue's travel before contact costs 0.002 a unit, so 100 gives -0.2. Only when a last
    // legal pot is set does that ball's travel after contact cost the same, so 50 gives -0.1. A
    // good shot adds 7, giving 7 - 0.2 - 0.1 = 6.7. Win rows start from +20 or -20, and a scratch
    // from -7.
    const Row rows[] = {
        {kOutcomeNone, -1, {1, 0}, -0.2f},          {kOutcomeMiss, -1, {1, 0}, -0.2f},
        {kOutcomeMiss, 3, {1, 0}, -0.3f},           {kOutcomeGoodShot, 3, {1, 0}, 6.7f},
        {kOutcomePlayerOneWins, 3, {1, 0}, 19.7f},  {kOutcomePlayerOneWon, 3, {0, 1}, -20.3f},
        {kOutcomePlayerTwoWins, -1, {0, 1}, 19.8f}, {kOutcomePlayerTwoWon, -1, {1, 0}, -20.2f},
        {kOutcomeFoul, 3, {1, 0}, -7.0f},           {kOutcomeFoul, -1, {0, 1}, -7.0f},
        {kOutcomeScratch, -1, {1, 0}, -7.2f},       {kOutcomeScratch, 3, {1, 0}, -7.3f},
    };
    JudgedRules rules;
    for (const Row& row : rows) {
        rules.Judge(row.outcome, row.lastPot);
        const float s = rules.ComputerScore(row.turn, balls);
        if (row.outcome == kOutcomeFoul)
            EXPECT_EQ(s, -7.0f); // exactly, whatever the balls travelled
        else
            EXPECT_NEAR(s, row.score, 1e-5f) << "outcome " << row.outcome;
    }
}

TEST(ComputerScore, ALastPotOutsideTheBallsIsIgnored)
{
    BallArray balls = MakeBalls();
    JudgedRules rules;
    rules.Judge(kOutcomeGoodShot, 40);
    // Fresh balls have no travel, and the pot index 40 lies past the four-ball span and is
    // skipped, so only the good shot's 7 remains.
    EXPECT_EQ(rules.ComputerScore({1, 0}, std::span<const Ball>(balls).first(4)), 7.0f);
}

} // namespace
} // namespace corvanta::test
