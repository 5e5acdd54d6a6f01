/*
 * Judges three-ball shots through one JudgePots pass that the scored and silent paths share. The
 * scored path then announces the result and finishes judgement. The silent path only clears the
 * pocketed list.
 */
#include "ThreeBallRules.h"

namespace corvanta {

namespace {
constexpr int kBreakMinimum = 1;
constexpr int kLastBall = 3;
} // namespace

ThreeBallRules::ThreeBallRules() : GameRules("THREE BALL")
{
    Reset();
}

void ThreeBallRules::DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                                  const ShotResult& result) const
{
    DrawTwoNames(font, turn, result, kFixedHudWidth, kHudPlain);
}

void ThreeBallRules::Reset()
{
    ResetForBreak(kLastBall);
}

void ThreeBallRules::JudgePots(const TurnFlags& turn, std::span<Ball> balls, ShotResult* result)
{
    BeginJudgement();
    CheckFirstContact(turn, balls);
    if (pocketedCount_ == 0) {
        // Nothing pocketed is judged by the shared rule, with contact ignored and a break minimum
        // of one.
        JudgeNothingPocketedOrSilently(balls, result, ContactRule::Ignored, kBreakMinimum);
        return;
    }
    for (const std::int8_t id : Pocketed()) {
        if (id == 0) {
            RaiseOutcome(kOutcomeScratch);
            continue;
        }
        PotInOrder(id, balls_, outcome_);
        if (id == kLastBall) {
            const bool shooterWins = AllPocketed(balls_);
            // turn.one maps the shooter's result to a player. If turn.one is clear and the 3 drops
            // while the 1 remains, shooterWins is false and player one wins.
            const bool oneWins = turn.one ? shooterWins : !shooterWins;
            RaiseOutcome(oneWins ? kOutcomePlayerOneWon : kOutcomePlayerTwoWon);
        }
    }
}

void ThreeBallRules::EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result)
{
    JudgePots(turn, balls, &result);
    Announce(turn, result);
    FinishJudgement();
}

void ThreeBallRules::EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls)
{
    JudgePots(turn, balls, nullptr);
    ClearPocketed();
}

void ThreeBallRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackFixed(balls, ballCount, 13.0f, {1, 2}, {});
}

} // namespace corvanta
