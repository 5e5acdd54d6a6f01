// Rotation: the lowest ball on the table must be hit first and the balls potted in numerical
// order, one point each; the higher score wins once the table is cleared. A ball potted out of
// order still scores until the foul takes the shot's points back.
#pragma once

#include "ScoreGameRules.h"

namespace corvanta {

class RotationRules final : public ScoreGameRules {
public:
    RotationRules();

    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;

protected:
    bool JudgeBall(int id, bool playerOneShoots) override;
    bool JudgeBallSilently(int id, bool playerOneShoots) override;
};

} // namespace corvanta
