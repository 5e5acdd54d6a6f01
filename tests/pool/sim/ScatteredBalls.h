// Seeded scattered tables for the computer player's tests and its benchmark: a game past an
// empty break, its balls put at rest at spots drawn from one generator. Kept free of the test
// framework so the benchmark measures exactly the tables the tests check.
#pragma once

#include "Ball.h"
#include "GameRules.h"
#include "ShotFlow.h"
#include "SimMath.h"
#include "SimServices.h"

#include <span>

namespace corvanta::test {

// Starts a game of `rules` from `random` and judges an empty break (which clears the break flag
// of the two-player games), then puts every ball in play at rest at a spot drawn from `random`
// in x -27..27, z -14..14, at least 1.9 from the balls before it (after 1000 draws the last
// one stands).
inline void ScatterPastBreak(GameRules& rules, std::span<Ball> balls, int& count, TurnFlags& turn,
                             LcgRandom& random)
{
    constexpr float kHalfLength = 27.0f;
    constexpr float kHalfWidth = 14.0f;
    constexpr float kMinSpacing = 1.9f;
    const auto uniform = [&random](float low, float high) {
        return low + (high - low) * static_cast<float>(random.Next()) / 32767.0f;
    };

    ShotResult result;
    StartGame(rules, balls, count, random, false, result);
    EndOfShot(rules, turn, balls, count, result);

    for (int i = 0; i < count; ++i) {
        Ball& b = balls[static_cast<std::size_t>(i)];
        b.Reset();
        for (int attempt = 0; attempt < 1000; ++attempt) {
            b.position = {uniform(-kHalfLength, kHalfLength), kClothHeight,
                          uniform(-kHalfWidth, kHalfWidth)};
            bool clear = true;
            for (int j = 0; j < i && clear; ++j) {
                const Vec3 d = b.position - balls[static_cast<std::size_t>(j)].position;
                clear = Length(d) >= kMinSpacing;
            }
            if (clear)
                break;
        }
        b.restPosition = b.position;
        b.moved = 0;
        b.cushion = 0;
        b.contactCount = 0;
    }
}

} // namespace corvanta::test
