/*
 * Checks the bundled table outline against the geometry the simulation assumes. The long straight
 * cushion edges must sit at x = ±29.4 and z = ±16.4, a gentle roll into each of the six pockets
 * from a fan of angles must be captured by that pocket, and a ball rolled straight at a cushion
 * must turn there at six tenths of its incoming speed. Each test gets a freshly loaded table, a
 * host whose Silent() output feeds the simulation, and CollectingRules that records pocketed
 * balls.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvanta::test {
namespace {

// gtest builds a new fixture for each TEST_F, so table, host and rules start fresh per test;
// within a test the rules are reused, so their pocketed list must be cleared between runs.
struct BundledTable : ::testing::Test {
    TableRange table = LoadBundledTable();
    SimHost host;
    CollectingRules rules;
};

TEST_F(BundledTable, CushionLinesLieWhereTheTableModelExpectsThem)
{
    // Besides requiring a real outline, this keeps the modulo below from dividing by a zero point
    // count.
    ASSERT_GE(table.PointCount(), 3u);
    float maxX = 0.0f;
    float railZ = 0.0f;
    for (std::uint32_t i = 0; i < table.PointCount(); ++i) {
        const Vec3& p = table.Point(i);
        // The modulo wraps the last point back to the first, so the closing edge is checked too.
        const Vec3& q = table.Point((i + 1) % table.PointCount());
        // Only axis-parallel edges longer than 20 count as cushion lines; shorter straight edges
        // are ignored. Exact equality works because both ends of such an edge share the
        // coordinate.
        if (p.x == q.x && std::fabs(p.z - q.z) > 20.0f)
            maxX = std::max(maxX, std::fabs(p.x));
        if (p.z == q.z && std::fabs(p.x - q.x) > 20.0f)
            railZ = std::max(railZ, std::fabs(p.z));
    }
    EXPECT_FLOAT_EQ(maxX, 29.4f);
    EXPECT_FLOAT_EQ(railZ, 16.4f);
}

TEST_F(BundledTable, AFanOfApproachesIntoEveryPocketIsCaptured)
{
    for (int pocket = 0; pocket < 6; ++pocket) {
        const PocketCentre c = kPocketCentres[static_cast<std::size_t>(pocket)];
        const bool side = pocket >= 4;
        const float sx = c.x > 0 ? 1.0f : -1.0f;
        const float sz = c.z > 0 ? 1.0f : -1.0f;
        // The middle of the pocket's mouth, between its two cushion ends, and the way into
        // the table from there.
        const Vec3 mouth = side ? Vec3(0, 0, 16.4f * sz) : Vec3(28.15f * sx, 0, 15.15f * sz);
        // A corner mouth opens diagonally, so its inward direction is the normalized diagonal; a
        // side mouth opens straight along -z or +z.
        const Vec3 inward = side ? Vec3(0, 0, -sz) : SafeNormalize(Vec3(-sx, 0, -sz));
        // 5-degree steps give 9 approaches into a side pocket (-20..20) and 13 into a corner
        // (-30..30).
        const int halfFan = side ? 20 : 30; // degrees either side of the mouth's axis
        for (int deg = -halfFan; deg <= halfFan; deg += 5) {
            const float a = static_cast<float>(deg) * 0.017453292f;
            // Rotates the inward direction by a within the cloth plane.
            const Vec3 dir(inward.x * std::cos(a) - inward.z * std::sin(a), 0,
                           inward.x * std::sin(a) + inward.z * std::cos(a));
            // The ball starts 10 units inside the table along the rotated line and is struck back
            // along it at speed 0.6, toward the mouth.
            std::array<Ball, 1> ball{BallAt(mouth.x + 10.0f * dir.x, mouth.z + 10.0f * dir.z, 0)};
            ASSERT_TRUE(ball[0].Strike(-0.6f * dir, {}));
            rules.ClearPocketed();
            const int frames = RunUntilRest(ball, rules, table, host.Silent(), 2000);
            EXPECT_GT(frames, 0);
            EXPECT_EQ(ball[0].onTable, 0) << "pocket " << pocket << " at " << deg << " degrees";
            EXPECT_EQ(ball[0].pocket, pocket) << "pocket " << pocket << " at " << deg << " degrees";
            EXPECT_EQ(rules.Pocketed().size(), 1u);
        }
    }
}

TEST_F(BundledTable, PerpendicularRollsTurnAtTheCushionLine)
{
    struct Row {
        float x, z;
        Vec3 dir;
    };
    // The centre turns where the ball touches the cushion line, one radius short of it.
    const float limitX = 29.4f - BallRadius;
    const float limitZ = 16.4f - BallRadius;
    for (const Row& row : {Row{10, 0, {0, 0, 1}}, Row{-14, 0, {0, 0, -1}}, Row{20, 5, {1, 0, 0}},
                           Row{-20, -7, {-1, 0, 0}}}) {
        std::array<Ball, 1> ball{BallAt(row.x, row.z, 0)};
        ASSERT_TRUE(ball[0].Strike(0.4f * row.dir, {}));
        float reach = 0.0f;
        float speedIn = 0.0f;
        float speedOut = 0.0f;
        for (int frame = 0; frame < 200 && speedOut == 0.0f; ++frame) {
            // The frame's pass for one ball, watched step by step.
            ball[0].ApplyFriction(nullptr);
            for (int s = ball[0].StepCount(); s > 0 && speedOut == 0.0f; --s) {
                ball[0].MoveStep();
                reach = std::max(reach, Dot(ball[0].position, row.dir));
                const float before = Dot(ball[0].velocity, row.dir);
                ball[0].CollideCushions(table, nullptr);
                // A negative component along the roll means this cushion call reversed the ball;
                // speedIn is taken from just before the call.
                if (Dot(ball[0].velocity, row.dir) < 0.0f) {
                    speedIn = before;
                    speedOut = -Dot(ball[0].velocity, row.dir);
                }
            }
        }
        const float limit = row.dir.x != 0.0f ? limitX : limitZ;
        EXPECT_GE(reach, limit - 1e-3f) << row.x << "," << row.z;
        // Cushions are checked only after each step, so the centre may pass the limit by at most
        // one BallStep.
        EXPECT_LE(reach, limit + BallStep + 1e-3f) << row.x << "," << row.z;
        // The rebound keeps 0.6 of the normal speed: 0.5 in would give 0.3 out.
        EXPECT_NEAR(speedOut, 0.6f * speedIn, 1e-5f) << row.x << "," << row.z;
        EXPECT_EQ(ball[0].cushion, 1);
    }
}

} // namespace
} // namespace corvanta::test
