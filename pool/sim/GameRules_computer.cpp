/*
 * Scores the computer's trial shots. It also copies and restores the base fields that a search of
 * trials overwrites. SnapshotForTrials and RestoreAfterTrials bracket a search, so the saved
 * copies, pocketed list and last legal pot come back as they were.
 */
#include "GameRules.h"

namespace corvanta {

namespace {
constexpr float kTravelCost = 0.002f; // score per frame of travel
constexpr float kPotValue = 7.0f;
constexpr float kWinValue = 20.0f;
constexpr float kFoulValue = -7.0f;
} // namespace

float GameRules::ComputerScore(const TurnFlags& turn, std::span<const Ball> balls) const
{
    float s = 0.0f;
    // Each frame of travel costs 0.002. For example, 150 frames before first contact cost 0.3, so
    // a good shot then scores 6.7.
    if (!balls.empty())
        s = -kTravelCost * static_cast<float>(balls[0].travelBeforeContact);
    // The potted ball's travel is charged only when the last legal pot indexes a ball in the span;
    // -1 means nothing was potted.
    if (lastLegalPot_ >= 0 && static_cast<std::size_t>(lastLegalPot_) < balls.size())
        s -= kTravelCost *
             static_cast<float>(balls[static_cast<std::size_t>(lastLegalPot_)].travelAfterContact);

    switch (outcome_) {
    case kOutcomeGoodShot:
        return s + kPotValue;
    case kOutcomePlayerOneWins:
    case kOutcomePlayerOneWon:
        // A win for the shooter's side adds 20, and a win for the other side subtracts 20.
        return turn.one ? s + kWinValue : s - kWinValue;
    case kOutcomePlayerTwoWins:
    case kOutcomePlayerTwoWon:
        return turn.two ? s + kWinValue : s - kWinValue;
    case kOutcomeFoul:
        // A foul ignores travel, so every foul scores exactly -7. A scratch loses the travel terms
        // as well.
        return kFoulValue;
    case kOutcomeScratch:
        return s + kFoulValue;
    default:
        return s;
    }
}

GameRules::TrialSnapshot GameRules::SnapshotForTrials() const
{
    return {pocketedCount_, pocketed_, outcome_, savedOutcome_, lastLegalPot_, balls_, savedBalls_};
}

void GameRules::RestoreAfterTrials(const TrialSnapshot& snapshot)
{
    pocketedCount_ = snapshot.pocketedCount;
    pocketed_ = snapshot.pocketed;
    outcome_ = snapshot.outcome;
    savedOutcome_ = snapshot.savedOutcome;
    lastLegalPot_ = snapshot.lastLegalPot;
    balls_ = snapshot.balls;
    savedBalls_ = snapshot.savedBalls;
}

} // namespace corvanta
