#include "StraightRules.h"

namespace corvanta {

StraightRules::StraightRules()
    : ScoreGameRules("STRAIGHT", {false, ContactRule::Required, kHudFiltered})
{
}

bool StraightRules::JudgeBall(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    ShooterScore(playerOneShoots) += 1;
    if (!AllPocketed(balls_))
        return false;
    RaiseForClearedTable();
    return true;
}

bool StraightRules::JudgeBallSilently(int id, bool)
{
    PotListed(id, balls_, outcome_);
    if (!AllPocketed(balls_))
        return false;
    RaiseForClearedTable(); // by the scores before the trial shot
    return true;
}

void StraightRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource& random)
{
    RackShuffled(balls, ballCount, random);
}

void StraightRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackStandard(balls, ballCount);
}

} // namespace corvanta
