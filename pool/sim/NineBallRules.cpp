/*
 * Judges nine-ball: any legal pot lets the shooter continue, and a pocketed money ball wins unless
 * the shot fouled, in which case it alone is re-spotted. JudgePots is shared by the real and trial
 * judgements, which differ only in messages, re-spots and the turn. The file also holds ten-ball's
 * rack.
 */
#include "NineBallRules.h"

namespace corvanta {

namespace {
constexpr int kBreakMinimum = 4;
} // namespace

NineBallRules::NineBallRules(const char* name, int moneyBall)
    : GameRules(name), moneyBall_(moneyBall)
{
    // Reset runs here so a new object already lists balls 1..moneyBall_ for the break.
    Reset();
}

void NineBallRules::DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                                 const ShotResult& result) const
{
    DrawTwoNames(font, turn, result, kFixedHudWidth, kHudPlain);
}

void NineBallRules::Reset()
{
    ResetForBreak(moneyBall_);
}

bool NineBallRules::MoneyBallPocketed() const
{
    for (const std::int8_t id : Pocketed()) {
        if (id == moneyBall_)
            return true;
    }
    return false;
}

void NineBallRules::JudgePots(const TurnFlags& turn, std::span<Ball> balls, ShotResult* result)
{
    BeginJudgement();
    CheckFirstContact(turn, balls);
    if (pocketedCount_ == 0) {
        // With ContactRule::Ignored, hitting no ball is not a foul in this step, but the
        // first-contact check above has already fouled it.
        JudgeNothingPocketedOrSilently(balls, result, ContactRule::Ignored, kBreakMinimum);
        return;
    }
    for (const std::int8_t id : Pocketed()) {
        if (id == 0) {
            RaiseOutcome(kOutcomeScratch);
        } else if (id != moneyBall_) {
            // This check keeps a good shot from being raised once a foul or scratch is set.
            if (!IsFoulOrScratch(outcome_))
                RaiseOutcome(kOutcomeGoodShot);
            int marking = kOutcomeNone; // marking the ball leaves the outcome alone
            PotListed(id, balls_, marking);
        }
    }
}

void NineBallRules::EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result)
{
    JudgePots(turn, balls, &result);
    if (MoneyBallPocketed()) {
        if (IsFoulOrScratch(outcome_)) {
            // The list is emptied first, so the money ball is the only re-spot.
            result.respotCount = 0;
            result.AddRespot(moneyBall_);
        } else {
            // A legal money-ball pot wins for the shooter even with lower balls left, including on
            // the break.
            RaiseOutcome(turn.one ? kOutcomePlayerOneWon : kOutcomePlayerTwoWon);
        }
    }
    Announce(turn, result);
    FinishJudgement();
}

void NineBallRules::EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls)
{
    JudgePots(turn, balls, nullptr);
    if (MoneyBallPocketed() && !IsFoulOrScratch(outcome_))
        RaiseOutcome(turn.one ? kOutcomePlayerOneWon : kOutcomePlayerTwoWon);
    // Clears the pocketed list but, unlike FinishJudgement, leaves the break flag as it was.
    ClearPocketed();
}

void NineBallRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    // Rows 1, 2, 3, 2, 1 place ten balls, cue ball included. Swapping 9 with 5 puts the 9 in the
    // middle of the third row, the centre of the diamond.
    RackFixed(balls, ballCount, 10.0f, {1, 2, 3, 2, 1}, {{9, 5}, {2, 6}});
}

void TenBallRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    // Rows 1, 2, 3, 4 place eleven balls. Swapping 10 with 5 puts the 10 in the middle of the
    // third row.
    RackFixed(balls, ballCount, 12.0f, {1, 2, 3, 4}, {{10, 5}, {3, 8}, {2, 6}});
}

} // namespace corvanta
