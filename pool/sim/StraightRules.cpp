/*
 * Straight pool's per-ball judgement: each pocketed object ball goes to PotListed rather than the
 * in-order check, scores one point for the shooter in a real shot, and may end the game when the
 * table clears.
 */
#include "StraightRules.h"

namespace corvanta {

StraightRules::StraightRules()
    : ScoreGameRules("STRAIGHT", {.checksFirstContact = false,
                                  .nothingPocketed = ContactRule::Required,
                                  .nameFlag = kHudFiltered,
                                  .shuffledRack = true})
{
}

bool StraightRules::JudgeBall(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    ShooterScore(playerOneShoots) += 1;
    return RaiseIfTableCleared();
}

bool StraightRules::JudgeBallSilently(int id, bool)
{
    PotListed(id, balls_, outcome_);
    return RaiseIfTableCleared(); // by the scores before the trial shot
}

} // namespace corvanta
