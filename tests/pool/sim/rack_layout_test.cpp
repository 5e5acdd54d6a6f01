/*
 * Checks where the fifteen-ball games place their sixteen records when racking. Fixed layouts are
 * compared with their row listings, and shuffled racks are mapped back to triangle spots over a
 * thousand seeds. TriangleSpot computes a spot's position from the rack's x origin, and SpotOf
 * inverts it for a placed ball, so the shuffled test can reason in spot numbers 1 to 15.
 */
#include "SimTestSupport.h"

#include "BlackjackRules.h"
#include "EightBallRules.h"
#include "FifteenBallRules.h"
#include "RotationRules.h"
#include "StraightRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace corvanta::test {
namespace {

using Make = std::function<std::unique_ptr<GameRules>()>;

// Row by row from the apex, with rows split by " / ": one ball, then two, three, four and five.
constexpr const char* kStandardRows = "1 / 6, 8 / 4, 10, 2 / 7, 3, 9, 5 / 11, 12, 13, 14, 15";

TEST(FifteenBallRacks, FixedArrangementsMatchTheirListings)
{
    struct Row {
        const char* name;
        Make make;
        bool network;
        // The triangle's x origin; the apex stands one row step, BallRadius * sqrt(3), beyond it.
        float x0;
        const char* listing;
    };
    const Row rows[] = {
        {"eight-ball network", [] { return std::make_unique<EightBallRules>(); }, true, 10.0f,
         kStandardRows},
        {"fifteen-ball", [] { return std::make_unique<FifteenBallRules>(); }, false, 12.0f,
         kStandardRows},
        {"fifteen-ball network", [] { return std::make_unique<FifteenBallRules>(); }, true, 12.0f,
         kStandardRows},
        {"straight network", [] { return std::make_unique<StraightRules>(); }, true, 12.0f,
         kStandardRows},
        {"blackjack network", [] { return std::make_unique<BlackjackRules>(); }, true, 12.0f,
         kStandardRows},
        {"rotation", [] { return std::make_unique<RotationRules>(); }, false, 12.0f,
         "1 / 15, 11 / 4, 5, 6 / 7, 8, 9, 10 / 3, 12, 13, 14, 2"},
        {"rotation network", [] { return std::make_unique<RotationRules>(); }, true, 12.0f,
         "1 / 15, 11 / 4, 5, 6 / 7, 8, 9, 10 / 3, 12, 13, 14, 2"},
    };
    for (const Row& row : rows) {
        const auto rules = row.make();
        BallArray balls = MakeBalls();
        for (Ball& b : balls)
            b.position.y = 2.5f; // heights are the caller's
        int count = 0;
        LcgRandom random;
        // Rack and RackForNetwork must agree: the same listing holds for both rotation rows and
        // both fifteen-ball rows.
        if (row.network)
            rules->RackForNetwork(balls, count);
        else
            rules->Rack(balls, count, random);
        ASSERT_EQ(count, 16) << row.name;
        EXPECT_EQ(rules->BallCountField(), 16) << row.name;
        EXPECT_EQ(RackListing(balls, count), row.listing) << row.name;
        // The cue ball sits at -20 on x and keeps the caller's height of 2.5.
        EXPECT_EQ(balls[0].position, Vec3(-20.0f, 2.5f, 0.0f)) << row.name;
        EXPECT_NEAR(balls[1].position.x, row.x0 + BallRadius * std::sqrt(3.0f), 1e-5f) << row.name;
        for (int i = 0; i < count; ++i) {
            const Ball& b = balls[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.restPosition, b.position) << row.name << " ball " << i;
        }
    }
}

// Spot s (1..15) of the triangle: row by row from the apex, each row from -z to +z.
Vec3 TriangleSpot(float x0, int s)
{
    // Walks down the rows, taking each row's length off s until s fits in the current row. Worked:
    // s = 5 loses 1 (row 1) and 2 (row 2), leaving the second place of row 3, at x = x0 + 3 *
    // BallRadius * sqrt(3) and z = (1 - 1.5) * 2 * BallRadius = -BallRadius.
    int row = 1;
    while (s > row) {
        s -= row;
        ++row;
    }
    // Every row is centred on z = -BallRadius, the same off-centre axis the money-ball racks use;
    // row 2, for example, sits at -2 and 0 radii.
    return {x0 + static_cast<float>(row) * BallRadius * std::sqrt(3.0f), 0.0f,
            (static_cast<float>(s - 1) - static_cast<float>(row) / 2.0f) * 2.0f * BallRadius};
}

// Spot number of a placed ball, found by trying all 15 spots in turn.
int SpotOf(const Ball& b, float x0)
{
    // Only x and z are compared, so the ball's height does not matter; a ball that is 1e-4 or more
    // from every spot gives -1.
    for (int s = 1; s <= 15; ++s) {
        const Vec3 at = TriangleSpot(x0, s);
        if (std::fabs(at.x - b.position.x) < 1e-4f && std::fabs(at.z - b.position.z) < 1e-4f)
            return s;
    }
    return -1;
}

TEST(FifteenBallRacks, ShuffledRacksOverAThousandSeeds)
{
    struct Row {
        const char* name;
        Make make;
        float x0;
    };
    const Row rows[] = {
        {"eight-ball", [] { return std::make_unique<EightBallRules>(); }, 10.0f},
        {"straight", [] { return std::make_unique<StraightRules>(); }, 12.0f},
        {"blackjack", [] { return std::make_unique<BlackjackRules>(); }, 12.0f},
    };
    // Spot 5 is the middle of row three, where the 8 must always stand.
    constexpr int kMiddleOfRowThree = 5;
    for (const Row& row : rows) {
        const auto rules = row.make();
        std::set<int> apexBalls;
        std::set<int> pairsExchanged;
        for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
            // Seeded on each pass, so the reference generator below can replay exactly what Rack
            // drew.
            LcgRandom random;
            random.Seed(seed);
            BallArray balls = MakeBalls();
            int count = 0;
            rules->Rack(balls, count, random);
            ASSERT_EQ(count, 16);

            // Five draws from the shared generator, no more.
            LcgRandom reference;
            // Rack must take exactly five numbers: its generator's next draw has to equal the
            // sixth draw of a fresh generator on the same seed.
            reference.Seed(seed);
            for (int i = 0; i < 5; ++i)
                reference.Next();
            ASSERT_EQ(random.Next(), reference.Next()) << row.name << " seed " << seed;

            std::set<int> spots;
            int spotOf[16] = {};
            for (int id = 1; id < 16; ++id) {
                spotOf[id] = SpotOf(balls[static_cast<std::size_t>(id)], row.x0);
                ASSERT_NE(spotOf[id], -1) << row.name << " seed " << seed << " ball " << id;
                spots.insert(spotOf[id]);
            }
            ASSERT_EQ(spots.size(), 15u) << row.name << " seed " << seed; // a permutation
            ASSERT_EQ(spotOf[8], kMiddleOfRowThree) << row.name << " seed " << seed;
            // Each solid k and the stripe k + 8 hold their two spots, in either order; the 5
            // starts on the 8's spot.
            for (int k = 1; k <= 7; ++k) {
                // Solid k pairs with stripe k + 8. Because the 8 takes spot 5, the 5 and the 13
                // share spots 8 and 13; together with the 8 the pairs cover all fifteen spots.
                const int own = k == 5 ? 8 : k;
                const std::set<int> pair = {spotOf[k], spotOf[k + 8]};
                ASSERT_EQ(pair, (std::set<int>{own, k + 8})) << row.name << " seed " << seed;
                if (spotOf[k] != own)
                    pairsExchanged.insert(k);
            }
            for (int id = 1; id < 16; ++id) {
                if (spotOf[id] == 1)
                    apexBalls.insert(id);
            }
        }
        // Over all seeds the apex is held only by the 1 or the 9, and both are seen; each of the
        // seven pairs is swapped in at least one seed.
        EXPECT_EQ(apexBalls, (std::set<int>{1, 9})) << row.name;
        EXPECT_EQ(pairsExchanged.size(), 7u) << row.name;
    }
}

} // namespace
} // namespace corvanta::test
