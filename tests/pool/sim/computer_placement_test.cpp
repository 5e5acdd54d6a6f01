#include "SimTestSupport.h"

#include "ComputerPlayer.h"
#include "NineBallRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvanta::test {
namespace {

// Nine-ball with only the cue ball and the 1 on the cloth; the 1 is the target.
struct Placement : ::testing::Test {
    TableRange table = LoadBundledTable();
    RecordingLog log;
    ComputerPlayer player{table, log, 1};
    NineBallRules rules;
    BallArray balls = MakeBalls();
    static constexpr int kCount = 10;

    Placement()
    {
        balls[0] = BallAt(-20.0f, 0.0f, 0);
        for (int i = 1; i < kCount; ++i)
            balls[static_cast<std::size_t>(i)].onTable = 1; // parked far off the cloth
    }
    void PutTarget(float x, float z) { balls[1] = BallAt(x, z, 1); }
    Vec3 Place() const { return player.PlaceCueBall(balls, kCount, rules, TurnFlags{1, 0}); }
};

TEST_F(Placement, FourRadiiBehindThenSixThenEightAsSpotsAreTaken)
{
    // Nearest pocket to (10, 5) is the side pocket at (0, 18).
    PutTarget(10.0f, 5.0f);
    const Vec3 away = SafeNormalize(Vec3(10.0f, 0.0f, 5.0f - 18.0f));
    for (int blocked = 0; blocked < 3; ++blocked) {
        const float radii = 4.0f + 2.0f * static_cast<float>(blocked);
        const Vec3 expected = balls[1].position + (radii * BallRadius) * away;
        const Vec3 spot = Place();
        EXPECT_NEAR(spot.x, expected.x, 1e-5f) << radii;
        EXPECT_NEAR(spot.z, expected.z, 1e-5f) << radii;
        EXPECT_EQ(spot.y, kClothHeight);
        // Taken by a ball a little short of the spot, so the next spot is clearly free.
        const Vec3 taker = spot - 0.05f * away;
        balls[static_cast<std::size_t>(2 + blocked)] = BallAt(taker.x, taker.z, 2 + blocked);
    }
}

TEST_F(Placement, OfEquallyNearPocketsTheFirstWins)
{
    // (0, 0.0) lies as near the side pocket at +z (index 4) as the one at -z (index 5).
    PutTarget(0.0f, 0.0f);
    const Vec3 spot = Place();
    EXPECT_NEAR(spot.x, 0.0f, 1e-6f);
    EXPECT_NEAR(spot.z, -4.0f * BallRadius, 1e-5f);
}

TEST_F(Placement, ASpotPushedOffTheTableComesBackInsideAndClearOfTheBalls)
{
    // A row of balls behind the target pushes the spot past the rail at z = 16.
    PutTarget(-26.0f, 0.0f);
    const Vec3 away = SafeNormalize(Vec3(-26.0f + 29.8f, 0.0f, 16.7f));
    for (int k = 2; k <= 9; ++k) {
        const Vec3 p = balls[1].position + (2.0f * static_cast<float>(k) * BallRadius) * away;
        balls[static_cast<std::size_t>(k)] = BallAt(p.x, p.z, k);
    }
    const Vec3 unclamped = balls[9].position + (2.0f * BallRadius) * away;
    ASSERT_FALSE(Ball::InsideBounds(unclamped, TableBounds{}));

    const Vec3 spot = Place();
    EXPECT_LE(std::fabs(spot.x), 28.0f);
    EXPECT_LE(std::fabs(spot.z), 15.0f);
    for (int i = 1; i < kCount; ++i)
        EXPECT_FALSE(Ball::OverlapsPoint(spot, balls[static_cast<std::size_t>(i)])) << i;
}

TEST(PlacementGeometry, OverlapAndBoundsAreStrict)
{
    const Ball other = BallAt(0.0f, 0.0f, 1);
    EXPECT_TRUE(Ball::OverlapsPoint({1.77f, 5.0f, 0.0f}, other)); // height is ignored
    EXPECT_FALSE(Ball::OverlapsPoint({1.78f, 0.0f, 0.0f}, other));
    const TableBounds bounds;
    EXPECT_TRUE(Ball::InsideBounds({28.99f, 0.0f, -15.99f}, bounds));
    EXPECT_FALSE(Ball::InsideBounds({29.0f, 0.0f, 0.0f}, bounds));
    EXPECT_FALSE(Ball::InsideBounds({0.0f, 0.0f, -16.0f}, bounds));
}

} // namespace
} // namespace corvanta::test
