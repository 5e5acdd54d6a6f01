/*
 * Rotation's per-ball judgement for the two-score frame: each pocketed object ball goes through
 * PotInOrder and scores one point for the shooter in a real shot, and the same fixed rack serves
 * both local and network play.
 */
#include "RotationRules.h"

namespace corvanta {

namespace {
constexpr float kRackX0 = 12.0f;
} // namespace

RotationRules::RotationRules()
    : ScoreGameRules("ROTATION", {.checksFirstContact = true,
                                  .nothingPocketed = ContactRule::Ignored,
                                  .nameFlag = kHudFiltered,
                                  .shuffledRack = false})
{
}

bool RotationRules::JudgeBall(int id, bool playerOneShoots)
{
    PotInOrder(id, balls_, outcome_);
    ShooterScore(playerOneShoots) += 1;
    return RaiseIfTableCleared();
}

bool RotationRules::JudgeBallSilently(int id, bool)
{
    PotInOrder(id, balls_, outcome_);
    return RaiseIfTableCleared(); // by the scores before the trial shot
}

// Also used for the local rack, since the variant is not shuffled and Rack calls this virtual;
// rows of 1 to 5 with the swaps 11-3 and 15-2.
void RotationRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackFixed(balls, ballCount, kRackX0, {1, 2, 3, 4, 5}, {{11, 3}, {15, 2}});
}

} // namespace corvanta
