/*
 * Tests coarse motion, the cheaper per-ball update used for trials: the travel counters and
 * friction of ApplyFrictionCoarse, the coarse step count, coarse movement of a falling ball, and
 * the fixed point a slow ball settles on. The CoarseTrial tests run one shot both on the trial
 * table and through RunCoarseUntilRest with CollectingRules, from copies of the same balls. They
 * require byte-identical ball records and the same pocketed list, so a change to either path must
 * be matched in the other.
 */
#include "SimTestSupport.h"

#include "CoarseTrial.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace corvanta::test {
namespace {

TEST(CoarseMotion, TravelCountsByContactCushionAndFall)
{
    struct Row {
        int firstContact;
        std::uint8_t cushion;
        std::uint8_t falling;
        int before;
        int after;
    };
    // Worked rows: no contact and no cushion adds 1 before contact, a cushion makes it 4; once
    // firstContact is set (2) the same amounts go to travelAfterContact; a falling ball counts
    // nothing.
    const Row rows[] = {
        {-1, 0, 0, 1, 0}, {-1, 1, 0, 4, 0}, {2, 0, 0, 0, 1}, {2, 1, 0, 0, 4}, {-1, 1, 1, 0, 0},
    };
    for (const Row& row : rows) {
        Ball b = BallAt(0.0f, 0.0f);
        b.firstContact = row.firstContact;
        b.cushion = row.cushion;
        b.falling = row.falling;
        // The counters start at zero, so after one call they equal the increment.
        b.ApplyFrictionCoarse();
        EXPECT_EQ(b.travelBeforeContact, row.before) << row.firstContact << row.cushion;
        EXPECT_EQ(b.travelAfterContact, row.after) << row.firstContact << row.cushion;
    }
}

TEST(CoarseMotion, FrictionMatchesTheFrameButLeavesSideSpinAndRotationAlone)
{
    Ball fine = BallAt(0.0f, 0.0f);
    fine.velocity = {1.3f, 0.0f, -0.4f};
    fine.spin = {0.1f, 0.7f, -0.2f};
    Ball coarse = fine;
    fine.ApplyFriction(nullptr);
    coarse.ApplyFrictionCoarse();
    // Exact equality: coarse friction must give the very same velocity and x/z spin values as the
    // full frame friction.
    EXPECT_EQ(coarse.velocity, fine.velocity);
    EXPECT_EQ(coarse.spin.x, fine.spin.x);
    EXPECT_EQ(coarse.spin.z, fine.spin.z);
    // Side spin keeps its input value, and the orientation stays byte-equal to a default Matrix4.
    EXPECT_EQ(coarse.spin.y, 0.7f);
    const Matrix4 identity;
    EXPECT_EQ(std::memcmp(&coarse.orientation, &identity, sizeof(Matrix4)), 0);
}

TEST(CoarseMotion, StepCountIsATenthAndCapped)
{
    struct Row {
        float speed;
        int steps;
    };
    for (const Row row :
         {Row{2.0f, 20}, Row{0.0999f, 0}, Row{0.1f, 1}, Row{1e30f, kMaxCoarseSteps}}) {
        Ball b = BallAt(0.0f, 0.0f);
        b.velocity = {row.speed, 0.0f, 0.0f};
        EXPECT_EQ(b.CoarseStepCount(), row.steps) << row.speed;
    }
}

TEST(CoarseMotion, AFallingBallIsNotHeldByThePocketWall)
{
    // z = 17 lies beyond the 16.4 cushion line, where a falling ball in pocket 4 moves.
    Ball b = BallAt(0.0f, 17.0f);
    b.falling = 1;
    b.pocket = 4;
    b.velocity = {3.0f, 0.0f, 0.0f};
    for (int i = 0; i < 20; ++i)
        b.MoveCoarseStep();
    // 20 steps at 3.0 ending at x = 2.0 means each coarse step moves a thirtieth of the velocity,
    // with nothing pushing the ball back.
    EXPECT_NEAR(b.position.x, 2.0f, 1e-4f);
    EXPECT_EQ(b.velocity.x, 3.0f);
}

TEST(CoarseMotion, AStillBallSettlesOnAPointTheFrictionMapsToItself)
{
    Ball b = BallAt(3.0f, 3.0f);
    b.velocity = {0.004f, 0.0f, 0.001f};
    for (int i = 0; i < 3; ++i)
        b.ApplyFrictionCoarse();
    const Ball settled = b;
    // One call past rest may change only travelBeforeContact, by exactly 1; after undoing that,
    // the record must be byte-identical.
    b.ApplyFrictionCoarse();
    EXPECT_EQ(b.travelBeforeContact, settled.travelBeforeContact + 1);
    b.travelBeforeContact = settled.travelBeforeContact;
    EXPECT_EQ(std::memcmp(&b, &settled, sizeof(Ball)), 0);
    // Compares bits because == cannot tell -0 from +0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(b.spin.z), 0x80000000u); // -0: -(+0) / r
}

// The trial table against the plain coarse pass on one break-like shot into a cluster.
TEST(CoarseTrialTable, EndsWhereThePlainCoarsePassEnds)
{
    const TableRange table = LoadBundledTable();
    BallArray start = MakeBalls();
    const int count = 7;
    start[0] = BallAt(-20.0f, 0.3f, 0);
    // Six object balls in a grid 1.6 apart in x and 1.9 apart in z: ball 1 at (11.6, -2), ball 3
    // at (10, -0.1), ball 6 at (10, 1.8).
    for (int i = 1; i < count; ++i)
        start[static_cast<std::size_t>(i)] = BallAt(10.0f + 1.6f * static_cast<float>(i % 3),
                                                    -2.0f + 1.9f * static_cast<float>(i / 3), i);

    CoarseTrial trial(table, start, count);
    trial.Strike({3.0f, 0.0f, 0.1f});
    ASSERT_TRUE(trial.RunUntilRest(100000));

    BallArray plain = start;
    // The plain copy is set moving with SetVelocity, the same velocity the trial's Strike was
    // given.
    plain[0].SetVelocity({3.0f, 0.0f, 0.1f});
    CollectingRules rules;
    SimHost host;
    PassStats stats;
    ASSERT_GT(RunCoarseUntilRest(std::span<Ball>(plain).first(count), rules, table, host.random,
                                 host.clock, 100000, &stats),
              0);
    // The trial must take exactly as many passes as the plain run but make fewer collision calls.
    EXPECT_EQ(trial.Stats().passes, stats.frames);
    EXPECT_LT(trial.Stats().collideCalls, stats.collideCalls);
    EXPECT_TRUE(trial.Reseeded());
    EXPECT_EQ(std::memcmp(trial.Balls().data(), plain.data(), sizeof(Ball) * count), 0);
    ASSERT_EQ(trial.Pocketed().size(), rules.Pocketed().size());
    for (std::size_t k = 0; k < rules.Pocketed().size(); ++k)
        EXPECT_EQ(trial.Pocketed()[k], rules.Pocketed()[k]);
}

// Two balls rolling together, the one behind gaining on the other by a relative speed below
// the contact threshold: the soft touch still turns both, and the trial table follows the turned
// velocity as the plain pass does.
TEST(CoarseTrialTable, AContactTooSoftToCountStillTurnsTheBall)
{
    const TableRange table = LoadBundledTable();
    const struct {
        const char* name;
        float gain;   // how much faster the ball behind rolls
        float offset; // sideways offset of the ball ahead
    } rows[] = {
        {"head on", 5e-6f, 0.0f},
        {"at the threshold", 1e-5f, 0.0f},
        {"glancing", 4e-6f, 0.7f},
    };
    for (const auto& row : rows) {
        BallArray start = MakeBalls();
        const int count = 3;
        start[0] = BallAt(-25.0f, -12.0f, 0);
        start[1] = BallAt(-10.0f, 0.0f, 1);
        // Ball 2 starts 0.05 beyond touching, and ball 1 closes that gap only at the tiny gain per
        // unit of time, below the contact threshold in the first and last rows.
        start[2] = BallAt(-10.0f + 2.0f * BallRadius + 0.05f, row.offset, 2);
        start[1].velocity = {1.0f + row.gain, 0.0f, 0.3f};
        start[2].velocity = {1.0f, 0.0f, 0.3f};
        // The cue ball starts far off at (-25, -12) and moves slowly along x, so the pair's soft
        // touch is the contact under test.
        const Vec3 cue(0.2f, 0.0f, 0.0f);

        CoarseTrial trial(table, start, count);
        trial.Strike(cue);
        ASSERT_TRUE(trial.RunUntilRest(100000)) << row.name;

        BallArray plain = start;
        plain[0].SetVelocity(cue);
        CollectingRules rules;
        SimHost host;
        ASSERT_GT(RunCoarseUntilRest(std::span<Ball>(plain).first(count), rules, table, host.random,
                                     host.clock, 100000),
                  0)
            << row.name;
        ASSERT_EQ(plain[1].firstContact, -1) << row.name; // rested, so cleared
        // The touch from ball 1 is still recorded for the rules on ball 2.
        EXPECT_EQ(plain[2].firstContactForRules, 1) << row.name;
        EXPECT_EQ(std::memcmp(trial.Balls().data(), plain.data(), sizeof(Ball) * count), 0)
            << row.name << ": ball 1 at " << trial.Balls()[1].position.x << ","
            << trial.Balls()[1].position.z << " against " << plain[1].position.x << ","
            << plain[1].position.z;
    }
}

} // namespace
} // namespace corvanta::test
