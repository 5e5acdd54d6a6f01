// Straight pool: every pocketed ball scores one point for the shooter and the higher score
// wins once the table is cleared. The rack is shuffled through the program's generator; the
// network rack is fixed so both machines agree without sending positions.
#pragma once

#include "ScoreGameRules.h"

namespace corvanta {

class StraightRules final : public ScoreGameRules {
public:
    StraightRules();

protected:
    bool JudgeBall(int id, bool playerOneShoots) override;
    bool JudgeBallSilently(int id, bool playerOneShoots) override;
};

} // namespace corvanta
