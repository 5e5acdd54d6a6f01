#include "computer_layouts.h"

#include "ScatteredBalls.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace corvanta::test {

namespace {
bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

using Search = Vec3 (ComputerPlayer::*)(std::span<Ball>, int, GameRules&, const TurnFlags&, int,
                                        RandomSource&, const SecondsClock&, TrialStats*) const;

// One search on its own copy of the layout, with a generator seeded as the layout says.
struct SearchRun {
    Layout layout;
    LcgRandom random;
    TrialStats stats;
    Vec3 velocity;
};

SearchRun RunSearch(const ComputerPlayer& player, Search search, GameRules& rules,
                    const Layout& layout, int level, const SecondsClock& clock)
{
    SearchRun run{layout, {}, {}, {}};
    run.random.Seed(layout.randomSeed);
    run.velocity = (player.*search)(run.layout.balls, run.layout.count, rules, run.layout.turn,
                                    level, run.random, clock, &run.stats);
    return run;
}
} // namespace

Layout ScatteredLayout(GameRules& rules, std::uint32_t seed)
{
    Layout layout;
    LcgRandom random;
    random.Seed(seed);
    ScatterPastBreak(rules, layout.balls, layout.count, layout.turn, random);
    layout.turn = (seed & 1u) ? TurnFlags{0, 1} : TurnFlags{1, 0};
    layout.seconds = 1700000000 + seed;
    layout.randomSeed = seed * 7919u + 3u;
    return layout;
}

void ExpectSameChoice(const ComputerPlayer& fast, const ComputerPlayer& plain, GameRules& rules,
                      const Layout& layout, int level)
{
    const FixedClock clock(layout.seconds);
    const GameRules::TrialSnapshot before = rules.SnapshotForTrials();

    SearchRun a = RunSearch(fast, &ComputerPlayer::ChooseShot, rules, layout, level, clock);
    SearchRun b =
        RunSearch(plain, &ComputerPlayer::ChooseShotReference, rules, layout, level, clock);
    const Vec3 va = a.velocity;
    const Vec3 vb = b.velocity;

    EXPECT_TRUE(SameBits(va, vb)) << rules.Name() << " fast (" << va.x << ", " << va.z
                                  << ") plain (" << vb.x << ", " << vb.z << ")";
    EXPECT_EQ(a.random.Next(), b.random.Next()) << rules.Name();
    EXPECT_EQ(a.stats.passes, b.stats.passes) << rules.Name();
    EXPECT_EQ(a.stats.trials, rules.BreakPending() ? 0 : ComputerPlayer::kTrialCount);
    EXPECT_EQ(0, std::memcmp(a.layout.balls.data(), layout.balls.data(), sizeof(a.layout.balls)));
    EXPECT_EQ(0, std::memcmp(b.layout.balls.data(), layout.balls.data(), sizeof(b.layout.balls)));
    const GameRules::TrialSnapshot after = rules.SnapshotForTrials();
    EXPECT_EQ(after.outcome, before.outcome);
    EXPECT_EQ(after.savedOutcome, before.savedOutcome);
    EXPECT_EQ(after.lastLegalPot, before.lastLegalPot);
    EXPECT_EQ(after.balls, before.balls);
    EXPECT_EQ(after.savedBalls, before.savedBalls);
    EXPECT_EQ(after.pocketedCount, before.pocketedCount);
}

} // namespace corvanta::test
