#include "computer_layouts.h"

#include "ShotFlow.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace corvanta::test {

namespace {
constexpr float kHalfLength = 27.0f;
constexpr float kHalfWidth = 14.0f;
constexpr float kMinSpacing = 1.9f;

float Uniform(LcgRandom& random, float low, float high)
{
    return low + (high - low) * static_cast<float>(random.Next()) / 32767.0f;
}

bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
} // namespace

Layout ScatteredLayout(GameRules& rules, std::uint32_t seed)
{
    Layout layout;
    LcgRandom random;
    random.Seed(seed);
    ShotResult result;
    StartGame(rules, layout.balls, layout.count, random, false, result);
    EndOfShot(rules, layout.turn, layout.balls, layout.count, result);

    for (int i = 0; i < layout.count; ++i) {
        Ball& b = layout.balls[static_cast<std::size_t>(i)];
        b.Reset();
        for (int attempt = 0; attempt < 1000; ++attempt) {
            b.position = {Uniform(random, -kHalfLength, kHalfLength), kClothHeight,
                          Uniform(random, -kHalfWidth, kHalfWidth)};
            bool clear = true;
            for (int j = 0; j < i && clear; ++j) {
                const Vec3 d = b.position - layout.balls[static_cast<std::size_t>(j)].position;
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

    Layout a = layout;
    LcgRandom randomA;
    randomA.Seed(layout.randomSeed);
    TrialStats statsA;
    const Vec3 va =
        fast.ChooseShot(a.balls, a.count, rules, a.turn, level, randomA, clock, &statsA);

    Layout b = layout;
    LcgRandom randomB;
    randomB.Seed(layout.randomSeed);
    TrialStats statsB;
    const Vec3 vb =
        plain.ChooseShotReference(b.balls, b.count, rules, b.turn, level, randomB, clock, &statsB);

    EXPECT_TRUE(SameBits(va, vb)) << rules.Name() << " fast (" << va.x << ", " << va.z
                                  << ") plain (" << vb.x << ", " << vb.z << ")";
    EXPECT_EQ(randomA.Next(), randomB.Next()) << rules.Name();
    EXPECT_EQ(statsA.passes, statsB.passes) << rules.Name();
    EXPECT_EQ(statsA.trials, rules.BreakPending() ? 0 : ComputerPlayer::kTrialCount);
    EXPECT_EQ(0, std::memcmp(a.balls.data(), layout.balls.data(), sizeof(a.balls)));
    EXPECT_EQ(0, std::memcmp(b.balls.data(), layout.balls.data(), sizeof(b.balls)));
    const GameRules::TrialSnapshot after = rules.SnapshotForTrials();
    EXPECT_EQ(after.outcome, before.outcome);
    EXPECT_EQ(after.savedOutcome, before.savedOutcome);
    EXPECT_EQ(after.lastLegalPot, before.lastLegalPot);
    EXPECT_EQ(after.balls, before.balls);
    EXPECT_EQ(after.savedBalls, before.savedBalls);
    EXPECT_EQ(after.pocketedCount, before.pocketedCount);
}

} // namespace corvanta::test
