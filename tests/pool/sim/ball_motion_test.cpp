/*
 * Tests single-ball motion and the per-frame ball pass: friction and side spin decay, step counts,
 * non-finite input, rolling orientation, sinking into a pocket, the order balls move within one
 * pass, the rest test and the small Ball helpers. LoneBall runs RunBallPass on one ball over a
 * table range without cushions. CollectingRules gathers pocketed ids and the host records sounds.
 * Other tests build their own balls, rules and host for each case, so no state carries between
 * cases.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvanta::test {
namespace {

// One ball alone on a table without cushions.
struct LoneBall : ::testing::Test {
    SimHost host;
    TableRange noCushions;
    CollectingRules rules;
    std::array<Ball, 1> ball{BallAt(0.0f, 0.0f)};

    // Uses the heard context, so pocket drops land in host.events.sounds.
    void Frame() { RunBallPass(ball, rules, noCushions, host.Heard()); }
};

// Friction takes 0.0025 a frame: 0.009 → 0.0065 → 0.004 → 0.0015, then 0 rather than going
// negative. Speeds below 0.01 take zero steps, so the position never changes.
TEST_F(LoneBall, RollingFrictionSlowsBelowOneStepWithoutMovingAndStopsExactly)
{
    ball[0].velocity = {0.009f, 0.0f, 0.0f};
    const Vec3 start = ball[0].position;
    for (const float expected : {0.0065f, 0.004f, 0.0015f}) {
        Frame();
        EXPECT_NEAR(ball[0].velocity.x, expected, 1e-6f);
        EXPECT_EQ(ball[0].position, start);
    }
    Frame();
    EXPECT_EQ(ball[0].velocity, Vec3());
    EXPECT_EQ(ball[0].position, start);
}

// With no spin, the contact point moves at the ball's speed. At exactly 0.2 the ball is treated as
// rolling: it loses 0.0025 and takes spin -v/R about z. At 0.2001 it slides: it loses 0.03 and its
// z spin becomes -0.3.
TEST_F(LoneBall, ContactPointSpeedOfExactlyPointTwoRolls)
{
    ball[0].velocity = {0.2f, 0.0f, 0.0f};
    ball[0].ApplyFriction(nullptr);
    EXPECT_FLOAT_EQ(ball[0].velocity.x, 0.2f - 0.0025f);
    EXPECT_FLOAT_EQ(ball[0].spin.z, -0.2f / BallRadius);

    Ball sliding = BallAt(0.0f, 0.0f);
    sliding.velocity = {0.2001f, 0.0f, 0.0f};
    sliding.ApplyFriction(nullptr);
    EXPECT_FLOAT_EQ(sliding.velocity.x, 0.2001f - 0.03f);
    EXPECT_FLOAT_EQ(sliding.spin.z, -0.3f);
}

// Rows show side spin limited to magnitude 1.5 and then reduced by 0.01: 3.0 → 1.49 and -0.5 →
// -0.49. Magnitudes of 0.01 or less end at 0.
TEST_F(LoneBall, SideSpinIsClampedThenDecays)
{
    struct Row {
        float before;
        float after;
    };
    for (const Row row :
         {Row{3.0f, 1.49f}, Row{-0.5f, -0.49f}, Row{0.01f, 0.0f}, Row{-0.005f, 0.0f}}) {
        Ball b = BallAt(0.0f, 0.0f);
        b.spin.y = row.before;
        b.ApplyFriction(nullptr);
        EXPECT_FLOAT_EQ(b.spin.y, row.after) << row.before;
    }
}

// Steps are the speed over 0.01, truncated: 0.0099 → 0, 0.01 → 1, 2.0 → 200, 999 → 99900. The
// count never exceeds kMaxSteps, even for 1e30.
TEST(BallSteps, StepCountTruncatesAndIsBounded)
{
    struct Row {
        float speed;
        int steps;
    };
    for (const Row row : {Row{0.0f, 0}, Row{0.0099f, 0}, Row{0.01f, 1}, Row{2.0f, 200},
                          Row{999.0f, 99900}, Row{1e7f, kMaxSteps}, Row{1e30f, kMaxSteps}}) {
        Ball b = BallAt(0.0f, 0.0f);
        b.velocity = {0.0f, 0.0f, row.speed};
        EXPECT_EQ(b.StepCount(), row.steps) << row.speed;
    }
}

TEST_F(LoneBall, AnAbsurdSpeedMovesAtMostTheStepLimitInOneFrame)
{
    // 1e7 takes the step cap, so one frame moves about kMaxSteps × BallStep, checked within 10%.
    ball[0].velocity = {1e7f, 0.0f, 0.0f};
    Frame();
    // Float steps of 0.01 drift a little over a hundred thousand additions.
    const float limit = static_cast<float>(kMaxSteps) * BallStep;
    EXPECT_GT(ball[0].position.x, 0.9f * limit);
    EXPECT_LT(ball[0].position.x, 1.1f * limit);
}

// A velocity that is not a number takes no steps, fine or coarse, and the ball is stopped by
// its next frame of friction instead of holding the shot open for ever.
TEST(BallSteps, ANonFiniteVelocityTakesNoStepsAndTheBallComesToRest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Vec3 velocity;
        Vec3 spin;
    } rows[] = {
        {"nan velocity", {nan, 0, 0}, {}},       {"nan in y only", {1, nan, 0}, {}},
        {"infinite velocity", {0, 0, -inf}, {}}, {"nan spin", {0.5f, 0, 0}, {0, 0, nan}},
        {"infinite side spin", {}, {0, inf, 0}},
    };
    for (const auto& row : rows) {
        Ball b = BallAt(1.0f, 2.0f);
        b.velocity = row.velocity;
        b.spin = row.spin;
        b.moved = 1;
        // Step counts are checked only where the velocity itself is non-finite; the NaN spin row
        // has a finite velocity.
        if (!IsFinite(row.velocity)) {
            EXPECT_EQ(b.StepCount(), 0) << row.name;
            EXPECT_EQ(b.CoarseStepCount(), 0) << row.name;
        }
        for (const bool coarse : {false, true}) {
            SimHost host;
            TableRange noCushions;
            CollectingRules rules;
            // A second ball 0.5 beyond touching on the x line would catch any stray step along x.
            std::array<Ball, 2> balls{b, BallAt(1.0f + 2.0f * BallRadius + 0.5f, 2.0f, 1)};
            PassStats stats;
            const int frames =
                coarse ? RunCoarseUntilRest(balls, rules, noCushions, host.random, host.clock, 50,
                                            &stats)
                       : RunUntilRest(balls, rules, noCushions, host.Silent(), 50, &stats);
            // Both the fine and the coarse runner must report rest after one frame with zero
            // steps, leaving the position as it was.
            EXPECT_EQ(frames, 1) << row.name << (coarse ? " coarse" : " fine");
            EXPECT_EQ(stats.steps, 0) << row.name;
            // The coarse motion leaves side spin alone.
            EXPECT_TRUE(IsFinite(balls[0].velocity) && std::isfinite(balls[0].spin.x) &&
                        std::isfinite(balls[0].spin.z) &&
                        (coarse || std::isfinite(balls[0].spin.y)))
                << row.name;
            EXPECT_EQ(balls[0].position, b.position) << row.name;
        }
    }
}

TEST(BallRolling, OneFrameTurnsTheBottomPointBackward)
{
    for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0.6f, 0, -0.8f)}) {
        Ball b = BallAt(0.0f, 0.0f);
        b.velocity = 0.5f * dir;
        // Spin (v.z/R, 0, -v.x/R) holds the contact point still, so the ball starts rolling, not
        // sliding.
        b.spin = {0.5f * dir.z / BallRadius, 0.0f, -0.5f * dir.x / BallRadius}; // rolling
        b.ApplyFriction(nullptr);
        // After one friction frame, the bottom point has turned by the spin's magnitude: backward
        // against the travel direction by sin(angle), with y at -cos(angle).
        const Vec3 bottom = b.orientation.TransformNormal({0.0f, -1.0f, 0.0f});
        const float angle = Length(b.spin);
        EXPECT_NEAR(Dot(bottom, dir), -std::sin(angle), 1e-5f) << dir.x << "," << dir.z;
        EXPECT_NEAR(bottom.y, -std::cos(angle), 1e-5f);
    }
}

TEST_F(LoneBall, CapturedBallSinksInsideItsPocketAndLeavesPlayBelowDepthTwo)
{
    Ball& b = ball[0];
    b.id = 7;
    // Starts falling into pocket 3 with a velocity toward the corner it lies near.
    b.position = {29.0f, kClothHeight, 16.0f};
    b.velocity = {0.8f, 0.0f, 0.6f};
    b.falling = 1;
    b.pocket = 3;
    int frames = 0;
    while (b.onTable && frames < 100) {
        const float yBefore = b.position.y;
        Frame();
        ++frames;
        // The ball must stay within 1.5 plus two steps of (29.8, 16.7) while it sinks.
        const float dx = b.position.x - 29.8f;
        const float dz = b.position.z - 16.7f;
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), 1.5f + 2 * BallStep);
        // The pocketed list stays empty until the ball leaves play, and it leaves only after
        // dropping below -2.
        if (b.onTable) {
            EXPECT_TRUE(rules.Pocketed().empty());
        } else {
            EXPECT_LT(yBefore, -2.0f);
        }
    }
    ASSERT_FALSE(b.onTable);
    EXPECT_FALSE(b.falling);
    ASSERT_EQ(rules.Pocketed().size(), 1u);
    EXPECT_EQ(rules.Pocketed()[0], 7);
    // Exactly one sound is recorded, a pocket drop, at the volume pinned next.
    ASSERT_EQ(host.events.sounds.size(), 1u);
    EXPECT_EQ(host.events.sounds[0].kind, 'p');
    EXPECT_EQ(host.events.sounds[0].volume, -1666);
}

// A moving ball A about to hit a still ball B; only their indices differ between runs.
TEST(BallPassOrder, StruckBallMovesInTheSameFrameOnlyWhenItsIndexIsHigher)
{
    for (const bool strikerFirst : {true, false}) {
        SimHost host;
        TableRange noCushions;
        CollectingRules rules;
        // Ball 0 is parked far off at x -20; only balls 1 and 2 trade roles.
        std::array<Ball, 3> balls{BallAt(-20, 0, 0), BallAt(0, 0, 1), BallAt(0, 0, 2)};
        Ball& striker = balls[strikerFirst ? 1 : 2];
        Ball& struck = balls[strikerFirst ? 2 : 1];
        striker.position.x = 0.0f;
        striker.velocity = {0.5f, 0.0f, 0.0f};
        struck.position.x = 2.0f * BallRadius + 0.2f;
        RunBallPass(balls, rules, noCushions, host.Silent());

        EXPECT_EQ(striker.firstContact, struck.id);
        EXPECT_GT(struck.velocity.x, 0.0f);
        // A struck ball with the higher index moves later in the same pass. With the lower index,
        // its turn has already passed, so it only gains velocity.
        if (strikerFirst) {
            EXPECT_GT(struck.position.x, 2.0f * BallRadius + 0.2f);
        } else {
            EXPECT_EQ(struck.position.x, 2.0f * BallRadius + 0.2f);
        }
        // The striker stopped at the contact, well short of its full frame of travel.
        EXPECT_LT(striker.position.x, 0.3f);
    }
}

// A ball chasing a faster one moves first in the frame, while the one ahead still stands
// where it was: there is no contact (they separate), yet it must stop at that ball rather than
// walk into it.
TEST(BallPassOrder, AChaserMovedFirstStopsAtTheBallAheadInsteadOfEnteringIt)
{
    const struct {
        const char* name;
        Vec3 chaser;
        Vec3 leader;
        float offset; // sideways offset of the leader
    } rows[] = {
        {"straight behind", {0.9f, 0, 0}, {1.0f, 0, 0}, 0.0f},
        {"off centre", {0.9f, 0, 0.1f}, {1.0f, 0, 0.2f}, 0.6f},
        {"slow chase", {0.3f, 0, 0}, {0.35f, 0, 0}, 0.0f},
    };
    for (const auto& row : rows) {
        SimHost host;
        TableRange noCushions;
        CollectingRules rules;
        // The chaser starts 0.05 behind touching, and each leader is a little faster, so the pair
        // separates.
        std::array<Ball, 2> balls{BallAt(-2.0f * BallRadius - 0.05f, 0, 0),
                                  BallAt(0, row.offset, 1)};
        balls[0].velocity = row.chaser;
        balls[1].velocity = row.leader;
        for (int frame = 0; frame < 400 && !AllBallsAtRest(balls); ++frame) {
            // Records where the leader stood before the pass, since the chaser moves against that
            // spot.
            const Vec3 leaderStood = balls[1].position;
            RunBallPass(balls, rules, noCushions, host.Silent());
            EXPECT_GE(Length(balls[0].position - leaderStood), 2.0f * BallRadius)
                << row.name << " frame " << frame;
        }
        // No contact is recorded, since the balls never close.
        EXPECT_EQ(balls[0].firstContactForRules, -1) << row.name;
        EXPECT_GT(balls[0].position.x, 1.0f) << row.name << ": the chaser kept rolling";
    }
}

// Rows show the rest limits: 0.009 rests but 0.0101 does not; a z spin of 0.0102 blocks rest,
// while side spin alone does not; a falling ball never rests.
TEST(BallRest, RestRequiresSlowSpeedNoFallAndLittleHorizontalSpin)
{
    struct Row {
        const char* name;
        Vec3 velocity;
        Vec3 spin;
        bool falling;
        bool atRest;
    };
    const Row rows[] = {
        {"still", {}, {}, false, true},
        {"slow leftover", {0.009f, 0, 0}, {}, false, true},
        {"too fast", {0.0101f, 0, 0}, {}, false, false},
        {"rolling spin", {0.009f, 0, 0}, {0, 0, -0.0102f}, false, false},
        {"side spin only", {}, {0, 1.0f, 0}, false, true},
        {"falling", {}, {}, true, false},
    };
    for (const Row& row : rows) {
        Ball b = BallAt(3.0f, 4.0f);
        // Clearing restPosition and setting firstContact to 5 lets the check see that rest copies
        // the position and resets firstContact to -1.
        b.restPosition = {};
        b.moved = 1;
        b.firstContact = 5;
        b.velocity = row.velocity;
        b.spin = row.spin;
        b.falling = row.falling;
        EXPECT_EQ(b.IsAtRest(), row.atRest) << row.name;
        EXPECT_EQ(b.restPosition == b.position, row.atRest) << row.name;
        EXPECT_EQ(b.firstContact, row.atRest ? -1 : 5) << row.name;
        EXPECT_EQ(b.velocity, row.velocity) << row.name; // a leftover speed stays
    }
}

// Spin is taken from the speed before friction removes 0.0025, so it lags one frame. After the
// first call the speed is 0.008 but the spin still matches 0.0105, so the ball is not at rest.
// After the second call it is at rest, with 0.0055 of speed left.
TEST(BallRest, RollingBallRestsTheFrameAfterDroppingBelowPointZeroZeroEightNine)
{
    Ball b = BallAt(0.0f, 0.0f);
    b.velocity = {0.0105f, 0.0f, 0.0f};
    b.spin = {0.0f, 0.0f, -0.0105f / BallRadius};
    b.ApplyFriction(nullptr); // 0.008 left, spin still from 0.0105
    EXPECT_FALSE(b.IsAtRest());
    b.ApplyFriction(nullptr); // spin now from 0.008
    EXPECT_TRUE(b.IsAtRest());
    EXPECT_GT(b.velocity.x, 0.0f);
}

// For a ball out of play, MoveStep does not move it, and IsAtRest reports rest while clearing spin
// and moved.
TEST(BallOutOfPlay, IsAtRestClearsItAndMoveStepLeavesItAlone)
{
    Ball b = BallAt(5.0f, 5.0f);
    b.onTable = 0;
    b.velocity = {1.0f, 0.0f, 0.0f};
    b.spin = {1.0f, 1.0f, 1.0f};
    b.moved = 1;
    b.MoveStep();
    EXPECT_EQ(b.position.x, 5.0f);
    EXPECT_TRUE(b.IsAtRest());
    EXPECT_EQ(b.spin, Vec3());
    EXPECT_EQ(b.moved, 0);
}

// Strike, SetVelocity and PlaceAt return false on any non-finite component and change nothing. A
// successful Strike sets moved, clears contactCount and travelBeforeContact, and stores the spin
// as given.
TEST(BallInput, NonFiniteVectorsAreRefusedAndLeaveTheBallAsItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vec3 bad : {Vec3(nan, 0, 0), Vec3(0, inf, 0), Vec3(0, 0, -inf)}) {
        Ball b = BallAt(1.0f, 2.0f);
        const Ball before = b;
        EXPECT_FALSE(b.Strike(bad, {}));
        EXPECT_FALSE(b.Strike({1, 0, 0}, bad));
        EXPECT_FALSE(b.SetVelocity(bad));
        EXPECT_FALSE(b.PlaceAt(bad));
        EXPECT_EQ(b.velocity, before.velocity);
        EXPECT_EQ(b.spin, before.spin);
        EXPECT_EQ(b.position, before.position);
        EXPECT_EQ(b.moved, 0);
    }
    Ball b = BallAt(0.0f, 0.0f);
    b.contactCount = 3;
    b.travelBeforeContact = 4;
    EXPECT_TRUE(b.Strike({1, 0, 0}, {0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(b.moved, 1);
    EXPECT_EQ(b.contactCount, 0);
    EXPECT_EQ(b.travelBeforeContact, 0);
    EXPECT_EQ(b.spin, Vec3(0.1f, 0.2f, 0.3f));
}

TEST(BallHelpers, OverlapRespotAndFirstContact)
{
    // Overlap is judged on horizontal distance only, with the limit between 1.77 and 1.78.
    Ball a = BallAt(0.0f, 0.0f);
    Ball b = BallAt(1.77f, 0.0f, 1);
    b.position.y = 9.0f; // height does not count
    EXPECT_TRUE(a.Overlaps(b));
    b.position.x = 1.78f;
    EXPECT_FALSE(a.Overlaps(b));

    Ball c = BallAt(4.0f, 4.0f);
    c.restPosition = {1.0f, kClothHeight, 2.0f};
    c.onTable = 0;
    c.velocity = {1, 1, 1};
    c.spin = {0, 0.5f, 0};
    // Respot puts the ball back in play at restPosition with no velocity, but keeps its side spin.
    c.Respot();
    EXPECT_EQ(c.onTable, 1);
    EXPECT_EQ(c.position, c.restPosition);
    EXPECT_EQ(c.velocity, Vec3());
    EXPECT_EQ(c.spin.y, 0.5f);

    c.firstContactForRules = 3;
    c.firstContact = -1;
    // TakeFirstContact returns the rules-facing contact once, then -1.
    EXPECT_EQ(c.TakeFirstContact(), 3);
    EXPECT_EQ(c.TakeFirstContact(), -1);
}

TEST(BallClearance, ElevationOverABallAheadAndTheFallbacks)
{
    const Vec3 cue(0.0f, 1.2f, 0.0f);
    const Ball ahead = BallAt(5.0f, 0.3f);
    const float u = 0.3f;
    // t comes from the ball's profile at lateral offset u = 0.3 relative to the cue's height of
    // 1.2. The expected elevation is atan((t + 0.8) / 5) over the distance of 5.
    const float t = std::sqrt(BallRadius * BallRadius - u * u) + BallRadius - 1.2f;
    EXPECT_NEAR(ahead.ClearanceElevation(cue, {1, 0, 0}), std::atan((t + 0.8f) / 5.0f), 1e-5f);
    // A ball behind, off the line, or at the cue gives the fixed 0.09.
    EXPECT_FLOAT_EQ(BallAt(-5.0f, 0.0f).ClearanceElevation(cue, {1, 0, 0}), 0.09f); // behind
    EXPECT_FLOAT_EQ(BallAt(5.0f, 1.0f).ClearanceElevation(cue, {1, 0, 0}), 0.09f);  // off the line
    EXPECT_FLOAT_EQ(BallAt(0.0f, 0.0f).ClearanceElevation(cue, {1, 0, 0}), 0.09f);  // at the cue
    // An aim vector a hair longer than unit must not make the cosine exceed 1.
    const float slightlyLong = BallAt(5.0f, 0.0f).ClearanceElevation(cue, {1.0000001f, 0, 0});
    EXPECT_TRUE(std::isfinite(slightlyLong));
    EXPECT_FLOAT_EQ(slightlyLong, BallAt(5.0f, 0.0f).ClearanceElevation(cue, {1, 0, 0}));
}

} // namespace
} // namespace corvanta::test
