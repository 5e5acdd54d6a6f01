#include "BlackjackRules.h"

namespace corvanta {

BlackjackRules::BlackjackRules()
    : ScoreGameRules("BLACKJACK", {false, ContactRule::Required, kHudPlain})
{
}

bool BlackjackRules::JudgeBall(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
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
    if (AllPocketed(balls_))
        RaiseForClearedTable(); // later entries (a scratch) are still judged
    return false;
}

bool BlackjackRules::JudgeBallSilently(int id, bool playerOneShoots)
{
    PotListed(id, balls_, outcome_);
    if (ShooterScore(playerOneShoots) + id > kBlackjack)
        RaiseOutcome(kOutcomeScratch);
    return false;
}

void BlackjackRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource& random)
{
    RackShuffled(balls, ballCount, random);
}

void BlackjackRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackStandard(balls, ballCount);
}

} // namespace corvanta
