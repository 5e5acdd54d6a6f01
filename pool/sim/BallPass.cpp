#include "BallPass.h"

#include "GameRules.h"
#include "SimServices.h"
#include "TableRange.h"

#include <algorithm>

namespace corvanta {

int BallClickVolume(float speed)
{
    return std::min(static_cast<int>(speed * 1800.0f - 3333.0f), 0);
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
        ball.ApplyFriction(context.events);
        if (!ball.onTable) {
            rules.AddPocketed(ball.id);
            continue;
        }
        const int steps = ball.StepCount();
        bool contact = false;
        for (int s = 0; s < steps && !contact; ++s) {
            ball.MoveStep();
            if (stats)
                ++stats->steps;
            for (std::size_t j = 0; j < inPlay.size() && ball.onTable; ++j) {
                if (j == i)
                    continue;
                const float d = ball.Collide(inPlay[j], context.random, context.clock);
                if (stats)
                    ++stats->collideCalls;
                if (d > kClickThreshold && context.events)
                    context.events->BallClick(BallClickVolume(d));
                if (d > kContactThreshold) {
                    contact = true;
                    break;
                }
            }
            if (!contact)
                ball.CollideCushions(table, context.events);
        }
    }
}

bool AllBallsAtRest(std::span<Ball> inPlay)
{
    for (Ball& ball : inPlay) {
        if (!ball.IsAtRest())
            return false;
    }
    return true;
}

int RunUntilRest(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                 const SimContext& context, int maxFrames, PassStats* stats)
{
    for (int frame = 1; frame <= maxFrames; ++frame) {
        RunBallPass(inPlay, rules, table, context, stats);
        if (AllBallsAtRest(inPlay))
            return frame;
    }
    return -1;
}

} // namespace corvanta
