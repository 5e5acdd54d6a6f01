// Fifteen-ball: every pocketed ball scores its number for the shooter and more than 60 points
// wins. The fifteen balls hold 120 points, so a table cleared at 60-60 is decided like the
// other score games' cleared tables (player two wins the tie) instead of never ending.
#pragma once

#include "ScoreGameRules.h"

namespace corvanta {

class FifteenBallRules final : public ScoreGameRules {
public:
    static constexpr int kWinningScore = 60; // a score above this wins

    FifteenBallRules();

protected:
    bool JudgeBall(int id, bool playerOneShoots) override;
    bool JudgeBallSilently(int id, bool playerOneShoots) override;
};

} // namespace corvanta
