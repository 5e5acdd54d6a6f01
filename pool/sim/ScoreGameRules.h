// The frame of the two-score games (fifteen-ball, straight pool, rotation, blackjack): a foul
// takes back the shot's balls and points, a cleared table goes to the higher score (tie to
// player two). Each game only judges one pocketed ball, at one virtual call per ball.
#pragma once

#include "GameRules.h"

namespace corvanta {

class ScoreGameRules : public GameRules {
public:
    static constexpr int kBreakMinimum = 4;

    // The players' names on the first line, "Score:  %d" under each on the second.
    void DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                 int width) const override;
    void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) final;
    // Both scores 0 and balls 1..15 on the table.
    void Reset() final;
    // Changes the balls list but never the scores.
    void EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls) final;
    // RackShuffled for the shuffled games, else the network rack.
    void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random) override;
    // Default: RackStandard.
    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;

    int ScoreOne() const { return scoreOne_; }
    int ScoreTwo() const { return scoreTwo_; }

protected:
    struct Variant {
        bool checksFirstContact; // the lowest ball on the table must be hit first
        ContactRule nothingPocketed;
        int nameFlag;      // kHudFiltered or kHudPlain for the two names
        bool shuffledRack; // Rack shuffles; the network rack is always fixed
    };
    ScoreGameRules(const char* name, const Variant& variant);

    // One pocketed object ball `id` for the shooter: marks it, scores it, and raises the
    // outcome. True when the game is decided and later entries are not looked at.
    virtual bool JudgeBall(int id, bool playerOneShoots) = 0;
    // The same for a trial shot, which must leave the scores alone.
    virtual bool JudgeBallSilently(int id, bool playerOneShoots) = 0;

    std::int32_t& ShooterScore(bool playerOneShoots)
    {
        return playerOneShoots ? scoreOne_ : scoreTwo_;
    }
    // When the table is cleared, decides the game: player one wins only with the higher
    // score. Returns whether it was cleared.
    bool RaiseIfTableCleared();

    std::int32_t scoreOne_ = 0;
    std::int32_t scoreTwo_ = 0;

private:
    // First contact, the nothing-pocketed step and the pocketed list, one JudgeBall per ball;
    // silently (JudgeBallSilently) when `result` is null.
    void JudgePots(const TurnFlags& turn, std::span<Ball> balls, ShotResult* result);
    // x0 = 12, rows of 1 to 5: the 8 to the middle of the third row and five random
    // solid-stripe swaps.
    void RackShuffled(std::span<Ball> balls, int& ballCount, RandomSource& random);
    // x0 = 12, rows of 1 to 5, the fixed swaps 10-5, 3-8, 2-6.
    void RackStandard(std::span<Ball> balls, int& ballCount);

    Variant variant_;
};

} // namespace corvanta
