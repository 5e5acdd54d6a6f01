/*
 * Tests Ball::Collide between two balls. The Pair fixture holds a striker, a target, their own
 * generator and a fixed clock; each test sets positions and velocities, calls Collide, and checks
 * the velocities, spin, contact bookkeeping and the generator's next draw. A random sweep checks
 * the conservation ratios over many approaches, and a table of rows pins single cases. Further
 * tests cover vertical velocity, a roll into a sinking ball through the full ball pass, and the
 * click volume curve.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvanta::test {
namespace {

// Both balls start at the origin, ids 0 and 1. Tests move only a, so a.position - b.position is
// simply a's offset; the clock reads 4242, so any reseed from it is reproducible.
struct Pair {
    Ball a = BallAt(0.0f, 0.0f, 0);
    Ball b = BallAt(0.0f, 0.0f, 1);
    LcgRandom random;
    FixedClock clock{4242};

    float Collide() { return a.Collide(b, random, clock); }
    // The generator as it stands after a reseed from the clock and one draw.
    int ExpectedNextAfterReseed() const
    {
        LcgRandom reference;
        reference.Seed(static_cast<std::uint32_t>(clock.seconds));
        // Discards the one draw Collide takes after reseeding, so the value returned is the pair's
        // next draw if Collide did reseed.
        reference.Next();
        return reference.Next();
    }
};

// Draws 500 approaches from a generator seeded with 77: a sits 0.02..2R from b in a random
// direction, with a's velocity in -2..2 and b's in -1..1 per axis. Closing pairs must return the
// closing speed, keep 0.8 of the summed velocity and 0.64 (0.8 squared) of the summed squared
// speeds, and give b a y spin of 0.1 times the closing speed.
TEST(BallCollide, RandomApproachesKeepEightTenthsOfMomentumAndSixtyFourHundredthsOfEnergy)
{
    LcgRandom dice;
    dice.Seed(77);
    const auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(dice.Next()) / 32767.0f;
    };
    int contacts = 0;
    for (int i = 0; i < 500; ++i) {
        Pair p;
        const float angle = uniform(0.0f, 6.2831853f);
        // The lower bound stays above the 0.005 offset that the "too close" row shows gets no
        // contact. So whether a sample is a contact rests only on the direction of approach.
        const float dist = uniform(0.02f, 2.0f * BallRadius);
        p.a.position = {dist * std::cos(angle), kClothHeight, dist * std::sin(angle)};
        p.a.velocity = {uniform(-2, 2), 0.0f, uniform(-2, 2)};
        p.b.velocity = {uniform(-1, 1), 0.0f, uniform(-1, 1)};
        const Vec3 d = p.a.position - p.b.position;
        const Vec3 v = p.a.velocity - p.b.velocity;
        const Vec3 momentum = p.a.velocity + p.b.velocity;
        const float energy = Dot(p.a.velocity, p.a.velocity) + Dot(p.b.velocity, p.b.velocity);
        const float result = p.Collide();
        // A non-negative dot of offset and relative velocity means the balls are not closing.
        if (Dot(d, v) >= 0.0f) {
            // Separating: no contact, but a step of the ball into the other is refused.
            EXPECT_EQ(result, Dot(d, p.a.velocity) < 0.0f ? kStepBlocked : -1.0f);
            EXPECT_EQ(p.a.velocity + p.b.velocity, momentum);
            continue;
        }
        ++contacts;
        EXPECT_FLOAT_EQ(result, Length(v));
        const Vec3 after = p.a.velocity + p.b.velocity;
        EXPECT_NEAR(after.x, 0.8f * momentum.x, 1e-4f);
        EXPECT_NEAR(after.z, 0.8f * momentum.z, 1e-4f);
        EXPECT_EQ(p.a.velocity.y, 0.0f);
        EXPECT_EQ(p.b.velocity.y, 0.0f);
        const float energyAfter = Dot(p.a.velocity, p.a.velocity) + Dot(p.b.velocity, p.b.velocity);
        // Relative tolerance plus a small absolute floor, so nearly still samples don't fail on
        // rounding alone.
        EXPECT_NEAR(energyAfter, 0.64f * energy, 1e-4f * energy + 1e-6f);
        EXPECT_FLOAT_EQ(p.b.spin.y, 0.1f * Length(v));
    }
    EXPECT_GT(contacts, 100); // the sample really exercised contacts
}

// Each row gives a's offset from b (which stays at the origin), both velocities and b's onTable
// flag, then the expected contact, velocities after, reseed and bookkeeping. "moving apart"
// reseeds without a contact. "too close", "too far", "both still, overlapping" and "other out of
// play" leave the generator untouched.
TEST(BallCollide, ContactRows)
{
    struct Row {
        const char* name;
        Vec3 aPos;
        Vec3 aVel;
        Vec3 bVel;
        float bOnTable;
        bool contact;
        bool reseeds;
        Vec3 aAfter;
        Vec3 bAfter;
    };
    const float r2 = 2.0f * BallRadius;
    // Glancing worked through: the line of centres is (1,0,1)/√2. a's (1,0.5) splits into a normal
    // part (0.75,0.75) and a tangential part (0.25,-0.25). b gets 0.8·(0.75,0.75) = (0.6,0.6) and
    // a keeps 0.8·(0.25,-0.25) = (0.2,-0.2).
    const Row rows[] = {
        {"head-on", {-1.7f, 0, 0}, {1, 0, 0}, {}, 1, true, true, {0, 0, 0}, {0.8f, 0, 0}},
        {"moving apart", {-1.7f, 0, 0}, {-1, 0, 0}, {}, 1, false, true, {-1, 0, 0}, {}},
        {"too close", {-0.005f, 0, 0}, {1, 0, 0}, {}, 1, false, false, {1, 0, 0}, {}},
        {"too far", {-r2 - 0.001f, 0, 0}, {1, 0, 0}, {}, 1, false, false, {1, 0, 0}, {}},
        {"both still, overlapping", {-1.0f, 0, 0}, {}, {}, 1, false, false, {}, {}},
        {"other out of play", {-1.7f, 0, 0}, {1, 0, 0}, {}, 0, false, false, {1, 0, 0}, {}},
        // Along the line of centres the still ball takes 0.8 of the normal part; the striker
        // keeps 0.8 of its tangential part.
        {"glancing",
         {-1.0f, 0, -1.0f},
         {1, 0, 0.5f},
         {},
         1,
         true,
         true,
         {0.2f, 0, -0.2f},
         {0.6f, 0, 0.6f}},
    };
    for (const Row& row : rows) {
        Pair p;
        // Rows give offsets in the cloth plane; the cloth height is added here.
        p.a.position = row.aPos + Vec3(0, kClothHeight, 0);
        p.a.velocity = row.aVel;
        p.b.velocity = row.bVel;
        p.b.onTable = static_cast<std::uint8_t>(row.bOnTable);
        // A fresh default generator gives the first draw an unreseeded generator yields, which is
        // the expectation for rows that do not reseed.
        LcgRandom untouched;
        const float d = p.Collide();
        EXPECT_EQ(d > 0.0f, row.contact) << row.name;
        // Collide marks a as moved in every row, contact or not.
        EXPECT_EQ(p.a.moved, 1) << row.name;
        EXPECT_NEAR(p.a.velocity.x, row.aAfter.x, 1e-5f) << row.name;
        EXPECT_NEAR(p.a.velocity.z, row.aAfter.z, 1e-5f) << row.name;
        EXPECT_NEAR(p.b.velocity.x, row.bAfter.x, 1e-5f) << row.name;
        EXPECT_NEAR(p.b.velocity.z, row.bAfter.z, 1e-5f) << row.name;
        EXPECT_EQ(p.random.Next(), row.reseeds ? p.ExpectedNextAfterReseed() : untouched.Next())
            << row.name;
        // b's y spin follows the reseed, not the contact. "moving apart" reseeds, so it gets 0.1 ×
        // relative speed = 0.1 despite no contact.
        const float spinY = row.reseeds ? 0.1f * Length(row.aVel - row.bVel) : 0.0f;
        EXPECT_FLOAT_EQ(p.b.spin.y, spinY) << row.name;
        // Each side's firstContact records the other ball's id, while contactCount rises only on
        // a.
        EXPECT_EQ(p.a.firstContact, row.contact ? 1 : -1) << row.name;
        EXPECT_EQ(p.b.firstContact, row.contact ? 0 : -1) << row.name;
        EXPECT_EQ(p.a.contactCount, row.contact ? 1 : 0) << row.name;
        EXPECT_EQ(p.b.contactCount, 0) << row.name;
    }
}

// a sits 1 below the cloth, so the line of centres tilts and the response could gain a vertical
// part. Neither ball may end with upward velocity. a's existing first contact of 5 is kept, while
// b, having none, records a's id 0.
TEST(BallCollide, UpwardResultIsFlattenedAndFirstContactsAreKept)
{
    Pair p;
    p.a.position = {-1.2f, kClothHeight - 1.0f, 0.0f}; // a ball below the other, rising
    p.a.velocity = {1.0f, 0.0f, 0.0f};
    p.b.velocity = {-1.0f, 0.0f, 0.0f};
    p.a.firstContact = 5;
    p.a.firstContactForRules = 5;
    ASSERT_GT(p.Collide(), 0.0f);
    EXPECT_LE(p.a.velocity.y, 0.0f);
    EXPECT_LE(p.b.velocity.y, 0.0f);
    EXPECT_EQ(p.a.firstContact, 5);
    EXPECT_EQ(p.a.firstContactForRules, 5);
    EXPECT_EQ(p.b.firstContact, 0);
    EXPECT_EQ(p.b.firstContactForRules, 0);
}

// A ball rolling into one that is sinking into a pocket, from every side, aimed at its centre
// and off it, stepped before and after it: while it is not itself falling it stays on the cloth.
TEST(BallCollide, ABallTouchingAFallingBallStaysOnTheCloth)
{
    constexpr int kDirections = 24;
    constexpr float kSink = 0.2f; // how far the captured ball has sunk when the roll starts
    const PocketCentre& pocket = kPocketCentres[4];
    int contacts = 0;
    int runs = 0;
    for (int k = 0; k < kDirections; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / kDirections;
        const Vec3 out(std::cos(angle), 0.0f, std::sin(angle));
        const Vec3 across(-out.z, 0.0f, out.x);
        for (const float offset : {0.0f, 0.8f}) {
            // Swapping the array order runs both pass orders: the sinking ball moved before the
            // roller and after it.
            for (const bool fallingFirst : {true, false}) {
                SimHost host;
                TableRange noCushions;
                CollectingRules rules;
                std::array<Ball, 2> balls{BallAt(0, 0, 0), BallAt(0, 0, 1)};
                Ball& sinking = balls[fallingFirst ? 0 : 1];
                Ball& rolling = balls[fallingFirst ? 1 : 0];
                sinking.position = {pocket.x, kClothHeight - kSink, pocket.z};
                sinking.velocity = {0.0f, -0.06f, 0.0f};
                sinking.falling = 1;
                sinking.pocket = 4;
                sinking.moved = 1;
                // The roller starts 0.3 beyond touching, offset sideways by 0 or 0.8. It is lifted
                // by kSink so it rests on the cloth while the captured ball is kSink below.
                rolling.position = sinking.position + (2.0f * BallRadius + 0.3f) * out +
                                   offset * across + Vec3(0.0f, kSink, 0.0f);
                rolling.velocity = -0.6f * out;
                rolling.moved = 1;
                // Stops once the roller leaves play or starts falling, after 300 frames, or when
                // everything rests.
                for (int frame = 0; frame < 300 && rolling.onTable && !rolling.falling; ++frame) {
                    RunBallPass(balls, rules, noCushions, host.Silent());
                    if (rolling.onTable && !rolling.falling) {
                        // Exact equality: the roller's height and vertical speed must be
                        // untouched, not merely close.
                        ASSERT_EQ(rolling.position.y, kClothHeight)
                            << "direction " << k << " offset " << offset << " frame " << frame;
                        ASSERT_EQ(rolling.velocity.y, 0.0f) << "direction " << k;
                    }
                    if (AllBallsAtRest(balls))
                        break;
                }
                // Counts runs where the rules-facing first contact of the roller is the sinking
                // ball.
                contacts += rolling.firstContactForRules == sinking.id ? 1 : 0;
                ++runs;
            }
        }
    }
    // Every roll reaches the sinking ball before it has dropped out of reach.
    EXPECT_EQ(contacts, runs);
}

// Pins the curve at four relative speeds: 1.86 and 3.0 both give 0, and 0.1 gives a lower value
// than 0.5.
TEST(BallCollide, ClickVolumeFollowsTheRelativeSpeed)
{
    EXPECT_EQ(BallClickVolume(0.5f), -2433);
    EXPECT_EQ(BallClickVolume(1.86f), 0);
    EXPECT_EQ(BallClickVolume(3.0f), 0);
    EXPECT_EQ(BallClickVolume(0.1f), -3153);
}

} // namespace
} // namespace corvanta::test
