#include "CoarseTrial.h"

#include "BallPass.h"
#include "TableRange.h"

#include <algorithm>
#include <bit>

namespace corvanta {

namespace {

// Slack on the reach of a pass: far above the rounding of a few hundred position additions.
constexpr float kReachMargin = 0.01f;
constexpr std::uint32_t kPlusZero = 0x00000000u;
constexpr std::uint32_t kMinusZero = 0x80000000u;

bool BitsAre(float value, std::uint32_t bits)
{
    return std::bit_cast<std::uint32_t>(value) == bits;
}

bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// A still ball that the coarse friction maps onto itself: zero velocity, and the spin the
// rolling step derives from it (x = +0 / r, z = -(+0) / r). Only its travel count changes.
bool AtCoarseFixedPoint(const Ball& b)
{
    return !b.falling && BitsAre(b.velocity.x, kPlusZero) && BitsAre(b.velocity.y, kPlusZero) &&
           BitsAre(b.velocity.z, kPlusZero) && BitsAre(b.spin.x, kPlusZero) &&
           BitsAre(b.spin.z, kMinusZero);
}

} // namespace

CoarseTrial::CoarseTrial(const TableRange& table, std::span<const Ball> balls, int count)
    : table_(table), size_(std::min(balls.size(), static_cast<std::size_t>(kBallRecords))),
      count_(std::min(size_, static_cast<std::size_t>(std::max(count, 0)))),
      freeXMin_(static_cast<float>(table.Bounds().xMin + 1)),
      freeXMax_(static_cast<float>(table.Bounds().xMax - 1)),
      freeZMin_(static_cast<float>(table.Bounds().zMin + 1)),
      freeZMax_(static_cast<float>(table.Bounds().zMax - 1))
{
    std::copy_n(balls.begin(), size_, start_.begin());
    balls_ = start_;
}

void CoarseTrial::Strike(const Vec3& velocity)
{
    std::copy_n(start_.begin(), size_, balls_.begin());
    pocketedCount_ = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        balls_[i].travelBeforeContact = 0;
        balls_[i].travelAfterContact = 0;
    }
    if (count_ > 0)
        balls_[0].SetVelocity(velocity);
    parked_ = 0;
    pass_ = 0;
    ++stats_.trials;
}

bool CoarseTrial::RunUntilRest(int maxPasses)
{
    bool rest = false;
    for (int pass = 0; pass < maxPasses && !rest; ++pass) {
        RunPass();
        rest = AllAtRest();
    }
    for (std::size_t l = 0; l < count_; ++l)
        Unpark(l, pass_);
    if (!rest)
        ++stats_.cappedTrials;
    return rest;
}

bool CoarseTrial::AllAtRest()
{
    for (std::size_t l = 0; l < count_; ++l) {
        Settle(l, pass_); // the rest test clears the first contact the count depends on
        if (!balls_[l].IsAtRest())
            return false;
    }
    return true;
}

void CoarseTrial::Park(std::size_t l, std::int32_t slotsDone)
{
    parked_ |= 1u << l;
    countedTo_[l] = slotsDone;
}

void CoarseTrial::Settle(std::size_t l, std::int32_t slotsDone)
{
    if (!Parked(l))
        return;
    const std::int32_t frames = slotsDone - countedTo_[l];
    if (frames > 0)
        balls_[l].CountTravel(frames);
    countedTo_[l] = slotsDone;
}

void CoarseTrial::Unpark(std::size_t l, std::int32_t slotsDone)
{
    Settle(l, slotsDone);
    parked_ &= ~(1u << l);
}

void CoarseTrial::RunPass()
{
    ++stats_.passes;
    ++pass_;
    for (std::size_t l = 0; l < count_; ++l) {
        if (Parked(l))
            continue; // counted when next read
        Ball& ball = balls_[l];
        if (!ball.onTable)
            continue;
        if (AtCoarseFixedPoint(ball)) {
            // Friction maps it onto itself and it takes no step: only its travel changes.
            ball.CountTravel();
            Park(l, pass_);
            continue;
        }
        ball.ApplyFrictionCoarse();
        if (!ball.onTable) {
            if (pocketedCount_ < kMaxPocketed)
                pocketed_[static_cast<std::size_t>(pocketedCount_++)] = static_cast<std::int8_t>(l);
            continue;
        }
        const float speed = Length(ball.velocity);
        const int steps = ball.CoarseStepsAt(speed);
        if (steps > 0)
            StepBall(l, steps, speed);
    }
}

void CoarseTrial::StepBall(std::size_t l, int steps, float speed)
{
    const std::span<const Ball> inPlay(balls_.data(), count_);
    Ball& ball = balls_[l];
    // The others stand still while ball l takes its steps, and it moves at most a step length
    // per step, so a ball out of reach now stays beyond Collide's distance test all pass; for
    // such a pair Collide would only have set the moved flag.
    const float reach = 2.0f * BallRadius + 0.1f * static_cast<float>(steps) + kReachMargin;
    std::array<std::uint8_t, kBallRecords> near{};
    std::size_t nearCount = 0;
    for (std::size_t j = 0; j < count_; ++j) {
        if (j == l || !balls_[j].onTable)
            continue;
        const Vec3 d = ball.position - balls_[j].position;
        if (Dot(d, d) <= reach * reach)
            near[nearCount++] = static_cast<std::uint8_t>(j);
    }
    if (count_ >= 2)
        ball.moved = 1;

    // MoveCoarseStep's direction, kept while the velocity is. A cushion changes it, and so
    // does a touch too soft to count as a contact (one that counts ends the steps).
    Vec3 velocity = ball.velocity;
    Vec3 step = kCoarseStepLength * NormalizeByLength(velocity, speed);
    for (int s = 0; s < steps; ++s) {
        const Vec3 before = ball.position;
        ball.position += step;
        for (std::size_t k = 0; k < nearCount; ++k) {
            ++stats_.collideCalls;
            // A contact may set its first contact and velocity: its travel is counted first,
            // its turn in this pass already taken when it comes before ball l.
            Unpark(near[k], near[k] < l ? pass_ : pass_ - 1);
            const float u = ball.Collide(balls_[near[k]], reseed_, clock_);
            if (u == kStepBlocked ||
                (u > kContactThreshold && StepEntersAnother(inPlay, l, near[k], before)))
                ball.position = before;
            if (u > kContactThreshold || u == kStepBlocked)
                return; // ball l moves no further this pass
        }
        if (!InsideCushionFreeZone(ball.position)) // else CollideCushions returns at once
            CollideCushionsQuiet(ball, table_);
        if (!SameBits(ball.velocity, velocity)) {
            velocity = ball.velocity;
            step = kCoarseStepLength * SafeNormalize(velocity);
        }
    }
}

bool CoarseTrial::InsideCushionFreeZone(const Vec3& p) const
{
    return p.x >= freeXMin_ && p.x <= freeXMax_ && p.z >= freeZMin_ && p.z <= freeZMax_;
}

} // namespace corvanta
