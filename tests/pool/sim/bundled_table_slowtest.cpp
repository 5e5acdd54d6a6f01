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
        // Balls move one after another, so a ball may briefly run into one whose velocity is
        // already carrying it away; at rest no two balls may overlap.
        for (std::size_t i = 0; i < inPlay.size(); ++i) {
            for (std::size_t j = i + 1; j < inPlay.size(); ++j) {
                if (inPlay[i].onTable && inPlay[j].onTable) {
                    EXPECT_LE(2.0f * BallRadius - Length(inPlay[i].position - inPlay[j].position),
                              0.02f)
                        << "shot " << shot << " balls " << i << "," << j;
                }
            }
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
