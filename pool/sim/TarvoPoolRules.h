// Tarvo Pool, the single-player scoring game: limited shots, points for pots, runs and pots in
// order, kept as a sequence of balls with -1 closing each run. The nine- and fifteen-ball games
// and the tournament form share this class and differ only in settings and racks.
#pragma once

#include "GameRules.h"

#include <array>
#include <span>
#include <string>

namespace corvanta {

// What tells the Tarvo Pool games apart besides the rack.
struct TarvoSettings {
    const char* name;
    int lastBall;      // balls 1..lastBall
    int shots;         // shots at the start
    int highScoreKind; // where a cleared table's score is recorded
    const char* nothingPocketed;
    const char* potted;
    const char* clearedBeforeScore; // the score and " !" follow
    const char* lost;
};

class TarvoPoolRules : public GameRules {
public:
    static constexpr int kSequenceCapacity = 52;
    static constexpr int kSeparator = -1;
    static constexpr int kPotPoints = 100;
    static constexpr int kBonusPoints = 500; // a pot continuing a run, or one ball higher
    static constexpr int kMissPoints = -100;

    // "Potted Balls: " with the sequence, and the counters and score on the second line.
    void DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                 int width) const override;
    // Scores the shot and takes one shot away; never changes the turn or re-spots. A scratch,
    // or a shot with no shot left, ends the game as outcome 3.
    void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) override;
    void Reset() final;
    void EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls) override;
    // After a scratch the cue ball is not given into the player's hand.
    bool BallInHandAfterFoul() const override { return false; }

    std::span<const std::int8_t> Sequence() const
    {
        return {sequence_.data(), static_cast<std::size_t>(sequenceLength_)};
    }
    int SuccessivePots() const { return successivePots_; }
    int SequentialPots() const { return sequentialPots_; }
    int ShotsLeft() const { return shotsLeft_; }
    int RunningScore() const { return score_; }

    // Display form: runs in parentheses, "(1,2)  (3)"; no closing parenthesis after a final
    // separator.
    static std::string FormatSequenceText(std::span<const std::int8_t> sequence);

protected:
    explicit TarvoPoolRules(const TarvoSettings& settings);

    // The nine-ball rack: x0 = 10, rows of 1, 2, 3, 2, 1 in numerical order, rest positions
    // copied; returns the balls placed, cue ball included.
    static int PlaceNineBallRack(std::span<Ball> balls);

private:
    // Appends to the sequence; a full sequence keeps what it has.
    void Append(int entry);
    void ScorePot(int id);

    TarvoSettings settings_;
    std::array<std::int8_t, kSequenceCapacity> sequence_{};
    std::int32_t sequenceLength_ = 0;
    std::int32_t successivePots_ = 0;
    std::int32_t sequentialPots_ = 0;
    std::int32_t score_ = 0;
    std::int32_t shotsLeft_ = 0;
};

class TarvoNineRules final : public TarvoPoolRules {
public:
    TarvoNineRules();
    void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random) override;
};

class TarvoFifteenRules final : public TarvoPoolRules {
public:
    TarvoFifteenRules();
    void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random) override;
};

} // namespace corvanta
