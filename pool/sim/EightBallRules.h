// Eight-ball: the first legal pot gives the shooter solids or stripes; the 8 wins once the own
// group is cleared and loses before that or with a foul. The solids and stripes reuse the base's
// two ball lists, so this class keeps its own copies for trial shots and the foul re-spot.
#pragma once

#include "GameRules.h"

namespace corvanta {

class EightBallRules final : public GameRules {
public:
    static constexpr int kEightBall = 8;

    EightBallRules();

    // The two names while the table is open; then each name over its group's label.
    void DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                 int width) const override;
    void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) override;
    // Keeps the outcome, both groups and both flags.
    void SaveState() override;
    // On an open table the lowest solid (7 when none is left); otherwise the shooter's lowest
    // ball, or the 8 once the shooter's group is cleared.
    int TargetBall(const TurnFlags& turn) const override;
    void Reset() override;
    void RestoreState() override;
    // Groups given by a trial shot stay given until RestoreState.
    void EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls) override;
    // The 8 in the middle of the third row, then five random solid-stripe swaps.
    void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random) override;
    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;
    // A win raised onto a foul or scratch, or a foul onto a win, in either order, becomes a
    // win for the other player.
    void RaiseOutcome(int value) override;

    bool OpenTable() const { return openTable_ != 0; }
    bool PlayerOneHasSolids() const { return oneHasSolids_ != 0; }
    const BallList& Solids() const { return balls_; }
    const BallList& Stripes() const { return savedBalls_; }

private:
    const BallList& GroupOf(bool playerOne) const;
    BallList& GroupOf(bool playerOne);
    // Raises by this class's rule, or by the plain greater-of rule for trial shots.
    void Raise(int value, bool plain);
    void CheckEightBallContact(const TurnFlags& turn, std::span<Ball> balls);
    void JudgePocketed(const TurnFlags& turn, bool plain);
    void RespotShootersBalls(const TurnFlags& turn, ShotResult& result);

    BallList solidsCopy_;
    BallList stripesCopy_;
    std::uint8_t openTable_ = 1;
    std::uint8_t savedOpenTable_ = 1;
    std::uint8_t oneHasSolids_ = 1;
    std::uint8_t savedOneHasSolids_ = 1;
};

} // namespace corvanta
