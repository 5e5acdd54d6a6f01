// Three-ball: the lowest ball must be hit first and the balls potted in order; potting the 3
// wins when it is the last ball down and loses while the 1 or the 2 remains.
#pragma once

#include "GameRules.h"

namespace corvanta {

class ThreeBallRules final : public GameRules {
public:
    ThreeBallRules();

    // The two names, drawn plain.
    void DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                      const ShotResult& result) const override;
    void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) override;
    void Reset() override;
    void EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls) override;
    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;

private:
    void JudgePots(const TurnFlags& turn, std::span<Ball> balls, ShotResult* result);
};

} // namespace corvanta
