// Seeded table layouts for the computer player's tests: a game of any type started and past
// its break, then its balls scattered at rest, and the check that the fast search and the
// plain one choose the same shot and leave the generator alike.
#pragma once

#include "SimTestSupport.h"

#include "ComputerPlayer.h"
#include "ShotResult.h"

#include <cstdint>
#include <span>

namespace corvanta::test {

struct Layout {
    BallArray balls = MakeBalls();
    int count = 0;
    TurnFlags turn;
    std::int64_t seconds = 0; // what the fixed clock reads
    std::uint32_t randomSeed = 1;

    std::span<Ball> InPlay()
    {
        return std::span<Ball>(balls).first(static_cast<std::size_t>(count));
    }
};

// Starts a game of `rules` and judges an empty break (which clears the break flag of the
// two-player games), then puts every ball in play at rest at a seeded spot, no two closer
// than 1.9.
Layout ScatteredLayout(GameRules& rules, std::uint32_t seed);

// The awkward tables: balls frozen together (the cue ball frozen to ball 1), balls against the
// cushions, balls in the pocket mouths, and a tight cluster of touching balls.
enum class Awkward { Frozen, Cushions, PocketMouths, Touching };
inline constexpr Awkward kAwkwardKinds[] = {Awkward::Frozen, Awkward::Cushions,
                                            Awkward::PocketMouths, Awkward::Touching};
const char* AwkwardName(Awkward kind);

// ScatteredLayout with the balls moved to one awkward kind of spot, seeded.
Layout AwkwardLayout(GameRules& rules, std::uint32_t seed, Awkward kind);

// Fast search (with `workers`) and the plain one on copies of `layout`, the same rules object:
// same velocity bit for bit, same generator afterwards, same passes, rules left as found.
void ExpectSameChoice(const ComputerPlayer& fast, const ComputerPlayer& plain, GameRules& rules,
                      const Layout& layout, int level);

} // namespace corvanta::test
