/*
 * Swaps solid k with stripe k + 8 in position, k drawn five times from the shared generator.
 */
#include "RackShuffle.h"

#include "SimServices.h"

#include <utility>

namespace corvanta {

void SwapSolidsWithStripes(std::span<Ball> balls, RandomSource& random)
{
    for (int i = 0; i < kRackShuffleSwaps; ++i) {
        const int k = random.Next() % 7 + 1; // 1..7 for the generator's 0..32767
        const auto solid = static_cast<std::size_t>(k);
        // Skips a swap when the span holds no ball k + 8.
        if (k >= 1 && solid + 8 < balls.size())
            std::swap(balls[solid].position, balls[solid + 8].position);
    }
}

} // namespace corvanta
