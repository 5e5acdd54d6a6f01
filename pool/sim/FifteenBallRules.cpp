/*
 * Judges each pocketed ball of fifteen-ball. The real judgement marks the ball off the list, adds
 * its number to the shooter's score and checks for a win. The trial judgement only marks the ball
 * off and never ends the game.
 */
#include "FifteenBallRules.h"

namespace corvanta {

FifteenBallRules::FifteenBallRules()
    : ScoreGameRules("FIFTEEN BALL", {.checksFirstContact = false,
                                      .nothingPocketed = ContactRule::Required,
                                      .nameFlag = kHudFiltered,
                                      .shuffledRack = false})
{
}

bool FifteenBallRules::JudgeBall(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    ShooterScore(playerOneShoots) += id;
    // The win check runs after the add, so a score of 55 plus a potted 7 reaches 62, which is
    // above 60 and wins.
    if (scoreOne_ > kWinningScore) {
        RaiseOutcome(kOutcomePlayerOneWon);
        return true;
    }
    if (scoreTwo_ > kWinningScore) {
        RaiseOutcome(kOutcomePlayerTwoWon);
        return true;
    }
    return RaiseIfTableCleared(); // only at 60-60: nothing is left to win with
}

bool FifteenBallRules::JudgeBallSilently(int id, bool)
{
    PotListed(id, balls_, outcome_);
    return false;
}

} // namespace corvanta
