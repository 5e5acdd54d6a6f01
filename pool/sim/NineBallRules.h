// Nine-ball and ten-ball: the lowest ball on the table must be hit first, and potting the
// money ball (the 9 or the 10) on a legal shot wins at any time, the break included. One rule
// set told apart by its money ball; only the rack differs beyond that.
#pragma once

#include "GameRules.h"

namespace corvanta {

class NineBallRules : public GameRules {
public:
    NineBallRules() : NineBallRules("NINE BALL", 9) {}

    // The two names, drawn plain.
    void DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                      const ShotResult& result) const override;
    void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) override;
    void Reset() override;
    void EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls) override;
    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;

    int MoneyBall() const { return moneyBall_; }

protected:
    NineBallRules(const char* name, int moneyBall);

private:
    // First contact, the nothing-pocketed step and the first pass over the pocketed list.
    void JudgePots(const TurnFlags& turn, std::span<Ball> balls, ShotResult* result);
    bool MoneyBallPocketed() const;

    int moneyBall_;
};

class TenBallRules final : public NineBallRules {
public:
    TenBallRules() : NineBallRules("TEN BALL", 10) {}

    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;
};

} // namespace corvanta
