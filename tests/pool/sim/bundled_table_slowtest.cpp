#include "SimTestSupport.h"

#include "FifteenBallRules.h"
#include "NineBallRules.h"
#include "ShotFlow.h"
#include "ThreeBallRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace corvanta::test {
namespace {

// Even-odd test of a point against the loaded outline.
bool InsideOutline(const TableRange& table, float x, float z)
{
    bool inside = false;
    const std::uint32_t n = table.PointCount();
    for (std::uint32_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec3& a = table.Point(i);
        const Vec3& b = table.Point(j);
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    return inside;
}

// Deepest overlap of two balls on the cloth (a falling ball is below it), and which two.
struct Overlap {
    float depth = 0.0f;
    std::size_t first = 0;
    std::size_t second = 0;
};
Overlap DeepestOverlap(std::span<const Ball> balls)
{
    Overlap deepest;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        for (std::size_t j = i + 1; j < balls.size(); ++j) {
            const Ball& a = balls[i];
            const Ball& b = balls[j];
            if (!a.onTable || !b.onTable || a.falling || b.falling)
                continue;
            const float depth = 2.0f * BallRadius - Length(a.position - b.position);
            if (depth > deepest.depth)
                deepest = {depth, i, j};
        }
    }
    return deepest;
}

TEST(BundledTableSlow, RandomSixteenBallShotsComeToRestCleanly)
{
    const TableRange table = LoadBundledTable();
    LcgRandom dice;
    dice.Seed(2024);
    const auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(dice.Next()) / 32767.0f;
    };
    for (int shot = 0; shot < 200; ++shot) {
        SimHost host;
        host.clock.seconds = shot;
        CollectingRules rules;
        BallArray balls = MakeBalls();
        std::span<Ball> inPlay = std::span<Ball>(balls).first(16);
        // Sixteen balls spread at random over the cloth, none overlapping.
        for (std::size_t i = 0; i < inPlay.size(); ++i) {
            Ball b;
            do {
                b = BallAt(uniform(-27.5f, 27.5f), uniform(-14.5f, 14.5f), static_cast<int>(i));
            } while (std::any_of(inPlay.begin(), inPlay.begin() + static_cast<std::ptrdiff_t>(i),
                                 [&](const Ball& o) { return o.Overlaps(b); }));
            inPlay[i] = b;
        }
        const float angle = uniform(0.0f, 6.2831853f);
        const float speed = uniform(0.5f, 15.0f);
        ASSERT_TRUE(inPlay[0].Strike({speed * std::cos(angle), 0, speed * std::sin(angle)},
                                     {uniform(-0.5f, 0.5f), uniform(-1, 1), uniform(-0.5f, 0.5f)}));
        int frames = 0;
        bool rest = false;
        while (!rest && frames < 2000) {
            RunBallPass(inPlay, rules, table, host.Silent());
            ++frames;
            for (std::size_t i = 0; i < inPlay.size(); ++i) {
                const Ball& a = inPlay[i];
                ASSERT_TRUE(IsFinite(a.position) && IsFinite(a.velocity) && IsFinite(a.spin))
                    << "shot " << shot << " ball " << i;
                if (!a.onTable)
                    continue;
                ASSERT_TRUE(InsideOutline(table, a.position.x, a.position.z))
                    << "shot " << shot << " ball " << i << " at " << a.position.x << ","
                    << a.position.z;
            }
            rest = AllBallsAtRest(inPlay);
        }
        EXPECT_TRUE(rest) << "shot " << shot << " still rolling after 2000 frames";
        // At rest no two balls may overlap by more than a contact's last step.
        const Overlap overlap = DeepestOverlap(inPlay);
        EXPECT_LE(overlap.depth, 0.02f)
            << "shot " << shot << " balls " << overlap.first << "," << overlap.second;
    }
}

// The cue ball driven into the full fifteen-ball rack, and away from it, at every speed from a
// nudge to a smash and in 24 directions. Balls move one after another within a frame, so a ball
// moved later could walk into one that moved already, or be pressed by contact after contact
// into one that cannot give way; no two may overlap by more than a contact's last step, during
// the shot or at rest.
TEST(BundledTableSlow, FullRackShotsAtEverySpeedAndAngleKeepTheBallsApart)
{
    const TableRange table = LoadBundledTable();
    const float speeds[] = {0.1f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 15.0f, 30.0f, 50.0f};
    constexpr int kAngles = 24;
    for (const float speed : speeds) {
        for (int k = 0; k < kAngles; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kAngles;
            SimHost host;
            FifteenBallRules rules;
            BallArray balls = MakeBalls();
            int count = 0;
            ShotResult result;
            StartGame(rules, balls, count, host.random, false, result);
            const std::span<Ball> inPlay =
                std::span<Ball>(balls).first(static_cast<std::size_t>(count));
            ASSERT_TRUE(
                inPlay[0].SetVelocity({speed * std::cos(angle), 0.0f, speed * std::sin(angle)}));
            Overlap during;
            int frames = 0;
            bool rest = false;
            while (!rest && frames < 5000) {
                RunBallPass(inPlay, rules, table, host.Silent());
                ++frames;
                const Overlap now = DeepestOverlap(inPlay);
                if (now.depth > during.depth)
                    during = now;
                rest = AllBallsAtRest(inPlay);
            }
            ASSERT_TRUE(rest) << "speed " << speed << " angle " << k;
            const Overlap atRest = DeepestOverlap(inPlay);
            EXPECT_LE(atRest.depth, 0.02f) << "speed " << speed << " angle " << k << ": balls "
                                           << atRest.first << "," << atRest.second << " at rest";
            EXPECT_LE(during.depth, 0.02f) << "speed " << speed << " angle " << k << ": balls "
                                           << during.first << "," << during.second << " rolling";
        }
    }
}

TEST(BundledTableSlow, EveryRackBreaksToItsCushionMinimumWithMargin)
{
    const TableRange table = LoadBundledTable();
    struct Rack {
        std::function<std::unique_ptr<GameRules>()> make;
        int minimum;
        int margin; // balls beyond the minimum on the weakest of the breaks
    };
    const Rack racks[] = {
        {[] { return std::make_unique<NineBallRules>(); }, 4, 1},
        {[] { return std::make_unique<TenBallRules>(); }, 4, 1},
        {[] { return std::make_unique<ThreeBallRules>(); }, 1, 1},
        // A full fifteen-ball rack soaks up the break: four cushion balls is all it manages.
        {[] { return std::make_unique<FifteenBallRules>(); }, 4, 0},
    };
    for (const Rack& rack : racks) {
        int fewest = 1000;
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            const auto rules = rack.make();
            PlayedBreak played = PlayComputerBreak(*rules, table, seed);
            ASSERT_TRUE(played.struck);
            ASSERT_GT(played.frames, 0);
            fewest = std::min(fewest, GameRules::CountCushionBalls(played.InPlay(), played.count));
        }
        EXPECT_GE(fewest, rack.minimum + rack.margin) << rack.make()->Name();
    }
}

} // namespace
} // namespace corvanta::test
