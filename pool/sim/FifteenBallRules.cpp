#include "FifteenBallRules.h"

namespace corvanta {

FifteenBallRules::FifteenBallRules()
    : ScoreGameRules("FIFTEEN BALL", {false, ContactRule::Required, kHudFiltered})
{
}

bool FifteenBallRules::JudgeBall(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    ShooterScore(playerOneShoots) += id;
    if (scoreOne_ > kWinningScore) {
        RaiseOutcome(kOutcomePlayerOneWon);
        return true;
    }
    if (scoreTwo_ > kWinningScore) {
        RaiseOutcome(kOutcomePlayerTwoWon);
        return true;
    }
    if (AllPocketed(balls_)) { // only at 60-60: nothing is left to win with
        RaiseForClearedTable();
        return true;
    }
    return false;
}

bool FifteenBallRules::JudgeBallSilently(int id, bool)
{
    PotListed(id, balls_, outcome_);
    return false;
}

void FifteenBallRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    RackStandard(balls, ballCount);
}

void FifteenBallRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackStandard(balls, ballCount);
}

} // namespace corvanta
