// The random part of the eight-ball and straight-pool racks: five draws from the program's
// generator, each swapping a solid with the stripe eight higher. Kept apart from the rules so
// that both racks consume the shared generator in exactly the same way.
#pragma once

#include "Ball.h"

#include <span>

namespace corvanta {

class RandomSource;

inline constexpr int kRackShuffleSwaps = 5;

// Five times: k := next % 7 + 1, then the positions of balls k and k + 8 are exchanged.
// Never moves the 8 or the cue ball.
void SwapSolidsWithStripes(std::span<Ball> balls, RandomSource& random);

} // namespace corvanta
