#include "RotationRules.h"

namespace corvanta {

namespace {
constexpr float kRackX0 = 12.0f;
} // namespace

RotationRules::RotationRules()
    : ScoreGameRules("ROTATION", {true, ContactRule::Ignored, kHudFiltered})
{
}

bool RotationRules::JudgeBall(int id, bool playerOneShoots)
{
    PotInOrder(id, balls_, outcome_);
    ShooterScore(playerOneShoots) += 1;
    if (!AllPocketed(balls_))
        return false;
    RaiseForClearedTable();
    return true;
}

bool RotationRules::JudgeBallSilently(int id, bool)
{
    PotInOrder(id, balls_, outcome_);
    if (!AllPocketed(balls_))
        return false;
    RaiseForClearedTable(); // by the scores before the trial shot
    return true;
}

void RotationRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    RackForNetwork(balls, ballCount);
}

void RotationRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackFixed(balls, ballCount, kRackX0, {1, 2, 3, 4, 5}, {{11, 3}, {15, 2}});
}

} // namespace corvanta
