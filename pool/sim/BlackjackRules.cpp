/*
 * Scores pocketed balls by their numbers for the shooter. A score that goes past kBlackjack is
 * reset to zero, and a score that hits it exactly ends the game; the silent variant only predicts
 * a bust.
 */
#include "BlackjackRules.h"

namespace corvanta {

BlackjackRules::BlackjackRules()
    : ScoreGameRules("BLACKJACK", {.checksFirstContact = false,
                                   .nothingPocketed = ContactRule::Required,
                                   .nameFlag = kHudPlain,
                                   .shuffledRack = true})
{
}

bool BlackjackRules::JudgeBall(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    // Both scores are checked after the addition, and player one's win is tested first.
    ShooterScore(playerOneShoots) += id;
    for (std::int32_t* score : {&scoreOne_, &scoreTwo_}) {
        if (*score > kBlackjack)
            *score = 0;
    }
    if (scoreOne_ == kBlackjack) {
        RaiseOutcome(kOutcomePlayerOneWon);
        return true;
    }
    if (scoreTwo_ == kBlackjack) {
        RaiseOutcome(kOutcomePlayerTwoWon);
        return true;
    }
    RaiseIfTableCleared(); // later entries (a scratch) are still judged
    return false;
}

// Leaves the scores unchanged, raises a scratch when this ball would push the shooter past
// kBlackjack, and always returns false.
bool BlackjackRules::JudgeBallSilently(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    if (ShooterScore(playerOneShoots) + id > kBlackjack)
        RaiseOutcome(kOutcomeScratch);
    return false;
}

} // namespace corvanta
