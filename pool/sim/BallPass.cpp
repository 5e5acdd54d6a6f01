/*
 * Runs the fine per-frame pass. Each ball in index order gets friction, then its whole steps, and
 * each step is tested against every other ball and, when there is no contact, against the
 * cushions. A contact or a blocked step ends that ball's frame. RunUntilRest repeats the pass
 * until AllBallsAtRest holds.
 */
#include "BallPass.h"

#include "GameRules.h"
#include "SimServices.h"
#include "TableRange.h"

#include <algorithm>

namespace corvanta {

int BallClickVolume(float speed)
{
    // Example: speed 1 gives 1800 - 3333 = -1533; from about 1.85 upward the volume is capped at
    // 0.
    return std::min(static_cast<int>(speed * 1800.0f - 3333.0f), 0);
}

bool StepEntersAnother(std::span<const Ball> inPlay, std::size_t i, std::size_t contact,
                       const Vec3& before)
{
    constexpr float kDiameter = 2.0f * BallRadius;
    const Vec3& after = inPlay[i].position;
    for (std::size_t k = 0; k < inPlay.size(); ++k) {
        const Ball& other = inPlay[k];
        if (k == i || !other.onTable)
            continue;
        const float now = Length(after - other.position);
        if (now >= kDiameter)
            continue;
        // Only balls the step now overlaps are checked. A step counts as entering one if it
        // brought the balls closer; for the contacted ball, this applies only when the step
        // already started inside it.
        const float was = Length(before - other.position);
        // Touching the contacted ball is the contact itself; going deeper into it is not.
        if (now < was && (k != contact || was < kDiameter))
            return true;
    }
    return false;
}

void RunBallPass(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                 const SimContext& context, PassStats* stats)
{
    if (stats)
        ++stats->frames;
    for (std::size_t i = 0; i < inPlay.size(); ++i) {
        Ball& ball = inPlay[i];
        if (!ball.onTable)
            continue;
        // Friction may finish a fall; the ball then counts as pocketed and takes no steps.
        ball.ApplyFriction(context.events);
        if (!ball.onTable) {
            rules.AddPocketed(ball.id);
            continue;
        }
        const int steps = ball.StepCount();
        bool contact = false;
        for (int s = 0; s < steps && !contact; ++s) {
            const Vec3 before = ball.position;
            ball.MoveStep();
            if (stats)
                ++stats->steps;
            for (std::size_t j = 0; j < inPlay.size() && ball.onTable; ++j) {
                if (j == i)
                    continue;
                // Every other index is tested, including balls off the table, which Collide
                // rejects.
                const float d = ball.Collide(inPlay[j], context.random, context.clock);
                if (stats)
                    ++stats->collideCalls;
                if (d > kClickThreshold && context.events)
                    context.events->BallClick(BallClickVolume(d));
                // The step is undone when it was blocked, or when a contact also pushed the ball
                // deeper into some ball; the new velocities from the contact stay either way.
                if (d == kStepBlocked ||
                    (d > kContactThreshold && StepEntersAnother(inPlay, i, j, before)))
                    ball.position = before;
                if (d > kContactThreshold || d == kStepBlocked) {
                    contact = true;
                    break;
                }
            }
            // Cushions are tested only after a step with no contact; the break above ends the step
            // loop at its next check.
            if (!contact)
                ball.CollideCushions(table, context.events);
        }
    }
}

bool AllBallsAtRest(std::span<Ball> inPlay)
{
    // Stops at the first moving ball, so balls after it miss IsAtRest's side effects (the rest
    // position and the cleared firstContact) this frame.
    for (Ball& ball : inPlay) {
        if (!ball.IsAtRest())
            return false;
    }
    return true;
}

int RunUntilRest(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                 const SimContext& context, int maxFrames, PassStats* stats)
{
    // The rest test follows each pass; a maxFrames of 0 or less runs nothing and returns -1.
    for (int frame = 1; frame <= maxFrames; ++frame) {
        RunBallPass(inPlay, rules, table, context, stats);
        if (AllBallsAtRest(inPlay))
            return frame;
    }
    return -1;
}

} // namespace corvanta
