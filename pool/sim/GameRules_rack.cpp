/*
 * Lays out the rack and the HUD. Balls go into triangle rows, fixed swaps move chosen balls to
 * their spots, and rest positions are copied from the final layout. The HUD positions all scale
 * with the client width.
 */
#include "GameRules.h"

#include "SimServices.h"

#include <cmath>
#include <utility>

namespace corvanta {

HudLayout HudLayout::ForWidth(int w)
{
    HudLayout layout;
    // For width 1024: c = 40, bar = 227, x1 = 50, x2 = 827, right1 = 237, right2 = 1014, y1 = 18
    // and y2 = 60.
    const int c = static_cast<int>(0.04 * w);
    const int bar = w * 2 / 9; // a name bar's width
    layout.x1 = w / 100 + c;
    layout.x2 = w - w / 100 - bar + c;
    layout.right1 = w / 100 + bar;
    layout.right2 = w - w / 100;
    layout.y1 = 18 * w / 1024;
    layout.y2 = 60 * w / 1024;
    return layout;
}

int GameRules::PlaceRows(std::span<Ball> balls, float x0, std::initializer_list<int> rows)
{
    if (balls.empty())
        return 0;
    balls[0].position.x = kCueStartX;
    balls[0].position.z = 0.0f;
    // Rows are BallRadius·√3 apart, which is the spacing of touching balls in a triangle.
    const float rowStep = BallRadius * std::sqrt(3.0f);
    std::size_t next = 1;
    int r = 1;
    for (const int n : rows) {
        // Placing stops when the span runs out, so the return never exceeds balls.size().
        for (int j = 0; j < n && next < balls.size(); ++j, ++next) {
            Ball& b = balls[next];
            b.position.x = x0 + static_cast<float>(r) * rowStep;
            // A row of n balls sits at z = (j - n/2)·2r, so a row of 3 places balls at -3r, -r and
            // r.
            b.position.z =
                (static_cast<float>(j) - static_cast<float>(n) / 2.0f) * 2.0f * BallRadius;
        }
        ++r;
    }
    // This counts the cue ball plus the balls placed: rows 1, 2, 3, 2, 1 give 10.
    return static_cast<int>(next);
}

void GameRules::SwapBalls(std::span<Ball> balls, int a, int b)
{
    const auto ia = static_cast<std::size_t>(a);
    const auto ib = static_cast<std::size_t>(b);
    if (a < 0 || b < 0 || ia >= balls.size() || ib >= balls.size())
        return;
    // Only positions are swapped, and out-of-range indices do nothing.
    std::swap(balls[ia].position, balls[ib].position);
}

void GameRules::CopyRestPositions(std::span<Ball> balls, int count)
{
    for (std::size_t i = 0; i < balls.size() && i < static_cast<std::size_t>(std::max(count, 0));
         ++i)
        balls[i].restPosition = balls[i].position;
}

void GameRules::RackFixed(std::span<Ball> balls, int& ballCount, float x0,
                          std::initializer_list<int> rows,
                          std::initializer_list<std::pair<int, int>> swaps)
{
    ballCount = PlaceRows(balls, x0, rows);
    // The count is kept so JudgeNothingPocketed counts cushions over exactly the racked balls.
    ballCount_ = ballCount;
    for (const auto& [a, b] : swaps)
        SwapBalls(balls, a, b);
    // Rest positions are copied after the swaps, so they match where the balls actually start.
    CopyRestPositions(balls, ballCount);
}

void GameRules::DrawTwoNames(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                             int width, int flag)
{
    const HudLayout at = HudLayout::ForWidth(width);
    font.text(at.x1, at.y1, at.right1, result.playerOneName,
              turn.one ? kHudTurnColour : kHudIdleColour, flag);
    font.text(at.x2, at.y1, at.right2, result.playerTwoName,
              turn.two ? kHudTurnColour : kHudIdleColour, flag);
}

} // namespace corvanta
