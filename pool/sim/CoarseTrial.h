// One worker's table for the computer's trial shots: a private copy of the ball records run
// with the coarse motion, giving exactly the balls, pocketed list and contacts the plain
// coarse pass gives. It is faster because it skips only work that cannot change the result:
// pairs out of reach for a whole pass, the friction of balls already at its fixed point, the
// cushion test in the middle of the table and the renormalising of an unchanged velocity.
#pragma once

#include "Ball.h"
#include "SimServices.h"

#include <array>
#include <cstdint>
#include <span>

namespace corvanta {

class TableRange;

// Work counters of the trial shots, machine-independent.
struct TrialStats {
    std::int64_t trials = 0;
    std::int64_t passes = 0;
    std::int64_t collideCalls = 0;
    std::int64_t cappedTrials = 0; // trials still rolling at the pass cap
};

class CoarseTrial {
public:
    static constexpr int kMaxPocketed = kBallRecords;

    // `balls` is the application's whole array (copied), the first `count` of them in play.
    CoarseTrial(const TableRange& table, std::span<const Ball> balls, int count);

    // Puts the balls back as they were given, clears the travel counts and strikes the cue
    // ball with `velocity`.
    void Strike(const Vec3& velocity);
    // Coarse passes until every ball rests, at most `maxPasses`; false when still rolling.
    bool RunUntilRest(int maxPasses);

    // The whole array, as the rules judge it.
    std::span<Ball> Balls() { return {balls_.data(), size_}; }
    // Balls that finished their fall, in order.
    std::span<const std::int8_t> Pocketed() const
    {
        return {pocketed_.data(), static_cast<std::size_t>(pocketedCount_)};
    }
    // Whether any contact test reseeded the generator since construction.
    bool Reseeded() const { return reseed_.count > 0; }
    const TrialStats& Stats() const { return stats_; }

private:
    // Stands in for the program's generator inside a worker: the draws are discarded anyway,
    // so only whether a reseed happened matters, and that is replayed once after the search.
    class ReseedCounter final : public RandomSource {
    public:
        void Seed(std::uint32_t) override { ++count; }
        int Next() override { return 0; }
        std::int64_t count = 0;
    };
    class NoClock final : public SecondsClock {
    public:
        std::int64_t Seconds() const override { return 0; }
    };

    void RunPass();
    // The rest test of the plain pass, with the parked balls' travel counted first.
    bool AllAtRest();
    // A parked ball (bit l of parked_) is at the coarse fixed point and skipped by the passes;
    // its travel is counted when something is about to read or change it. `slotsDone` is the
    // number of passes whose turn of ball l has come.
    void Park(std::size_t l, std::int32_t slotsDone);
    void Settle(std::size_t l, std::int32_t slotsDone);
    void Unpark(std::size_t l, std::int32_t slotsDone);
    bool Parked(std::size_t l) const { return (parked_ >> l) & 1u; }
    // `speed` is the Length of ball l's velocity, already taken for its step count.
    void StepBall(std::size_t l, int steps, float speed);
    // The inner rectangle in which the cushion test does nothing.
    bool InsideCushionFreeZone(const Vec3& p) const;

    const TableRange& table_;
    std::size_t size_;
    std::size_t count_;
    float freeXMin_;
    float freeXMax_;
    float freeZMin_;
    float freeZMax_;
    std::array<Ball, kBallRecords> start_{};
    std::array<Ball, kBallRecords> balls_{};
    std::array<std::int8_t, kMaxPocketed> pocketed_{};
    std::int32_t pocketedCount_ = 0;
    std::uint32_t parked_ = 0;
    std::array<std::int32_t, kBallRecords> countedTo_{};
    std::int32_t pass_ = 0; // passes run since the strike
    ReseedCounter reseed_;
    NoClock clock_;
    TrialStats stats_;
};

} // namespace corvanta
