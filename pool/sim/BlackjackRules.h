// Blackjack pool: every pocketed ball adds its number to the shooter's score, a score above 21
// falls back to 0, exactly 21 wins at once, and a cleared table goes to the higher score with
// a tie to player two. Trial shots treat a pot that would bust the shooter as a scratch.
#pragma once

#include "ScoreGameRules.h"

namespace corvanta {

class BlackjackRules final : public ScoreGameRules {
public:
    static constexpr int kBlackjack = 21;

    BlackjackRules();

protected:
    bool JudgeBall(int id, bool playerOneShoots) override;
    bool JudgeBallSilently(int id, bool playerOneShoots) override;
};

} // namespace corvanta
