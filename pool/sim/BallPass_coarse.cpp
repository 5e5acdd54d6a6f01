/*
 * Runs the computer's trial frames with the same ordering and contact handling as the fine pass.
 * It uses coarse friction, steps ten BallSteps long, no sounds and quiet cushions.
 * RunCoarseUntilRest repeats the pass until AllBallsAtRest holds.
 */
#include "BallPass.h"

#include "GameRules.h"

namespace corvanta {

void RunCoarsePass(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                   RandomSource& random, const SecondsClock& clock, PassStats* stats)
{
    if (stats)
        ++stats->frames;
    for (std::size_t l = 0; l < inPlay.size(); ++l) {
        Ball& ball = inPlay[l];
        if (!ball.onTable)
            continue;
        // Coarse friction counts travel first; a finished fall hands the index l, not the id, to
        // the rules.
        ball.ApplyFrictionCoarse();
        if (!ball.onTable) {
            rules.AddPocketed(static_cast<int>(l));
            continue;
        }
        // Example: speed 0.257 gives 25.7 × 0.1, so the ball takes 2 steps of 0.1.
        const int steps = ball.CoarseStepCount();
        bool contact = false;
        for (int s = 0; s < steps && !contact; ++s) {
            const Vec3 before = ball.position;
            ball.MoveCoarseStep();
            if (stats)
                ++stats->steps;
            for (std::size_t j = 0; j < inPlay.size() && ball.onTable; ++j) {
                if (j == l)
                    continue;
                // Collide still reseeds and draws from `random`, so trial passes advance it as
                // well.
                const float u = ball.Collide(inPlay[j], random, clock);
                if (stats)
                    ++stats->collideCalls;
                // Same undo rule as RunBallPass: the step is taken back when it was blocked, or
                // when a contact went deeper into some ball.
                if (u == kStepBlocked ||
                    (u > kContactThreshold && StepEntersAnother(inPlay, l, j, before)))
                    ball.position = before;
                if (u > kContactThreshold || u == kStepBlocked) {
                    contact = true;
                    break;
                }
            }
            if (!contact)
                CollideCushionsQuiet(ball, table);
        }
    }
}

int RunCoarseUntilRest(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                       RandomSource& random, const SecondsClock& clock, int maxPasses,
                       PassStats* stats)
{
    // A maxPasses of 0 or less runs nothing and returns -1.
    for (int pass = 1; pass <= maxPasses; ++pass) {
        RunCoarsePass(inPlay, rules, table, random, clock, stats);
        if (AllBallsAtRest(inPlay))
            return pass;
    }
    return -1;
}

} // namespace corvanta
