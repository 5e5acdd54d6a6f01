/*
 * Tests for the cue-control helpers: moving the ball in hand, the spin point, the stroke and the
 * cue elevation. They also cover shot velocity, cue placement along a scripted shot, the elevation
 * limit, spin, hit volume, ball picking under the cursor and cursor wrapping. Most checks are
 * table driven. Their expected numbers follow from fixed scale factors that the rows themselves
 * show, such as pixels per unit of movement. Each row labels its failures with SCOPED_TRACE.
 */
#include "CueControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using corvanta::Ball;
using corvanta::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ball ids are 0, 1, 2 and so on in the order given, so an index into the vector is also the
// ball's id. Every other field keeps its default.
std::vector<Ball> BallsAt(std::initializer_list<Vec3> positions)
{
    std::vector<Ball> balls;
    int id = 0;
    for (const Vec3& p : positions) {
        Ball b;
        b.id = id++;
        b.position = p;
        balls.push_back(b);
    }
    return balls;
}

} // namespace

TEST(CueControl, BallInHandFollowsTheMouseInsideTheBounds)
{
    const corvanta::TableBounds bounds; // x +-29, z +-16
    // The rows use 30 pixels per unit, with x reversed: dx 15 gives -0.5. In the second row, (2,
    // 3) moved by (30, 60) gives x = 2 - 1 and z = 3 + 2. The clamp rows overshoot, for example 27
    // + 3 = 30, and stop at 28 or 15, one unit inside the bounds.
    const struct {
        const char* what;
        Vec3 from;
        float dx, dy;
        float x, z;
    } cases[] = {
        {"a small move is not lost to integer division", {0, 1.2f, 0}, 15, -15, -0.5f, -0.5f},
        {"right moves toward -x, down toward +z", {2, 1.2f, 3}, 30, 60, 1, 5},
        {"x stops one unit inside", {27, 1.2f, 0}, -90, 0, 28, 0},
        {"-x stops one unit inside", {-27, 1.2f, 0}, 300, 0, -28, 0},
        {"z stops one unit inside", {0, 1.2f, 14}, 0, 120, 0, 15},
        {"-z stops one unit inside", {0, 1.2f, -14}, 0, -600, 0, -15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The ball keeps its height whatever the mouse does.
        const Vec3 moved = MoveBallInHand(c.from, c.dx, c.dy, bounds);
        EXPECT_FLOAT_EQ(moved.x, c.x);
        EXPECT_FLOAT_EQ(moved.z, c.z);
        EXPECT_EQ(moved.y, c.from.y);
    }
}

TEST(CueControl, SpinPointStaysInsideItsCircle)
{
    // The rows use 60 pixels per unit, so 24 gives 0.4. The rim is at radius 0.8: 0.7 + 0.1 is
    // allowed, but 0.7 + 0.2 is refused whole and returns false. The diagonal lands at (0.6, 0.6),
    // about 0.85 from the centre, and is refused. Moving back from -0.8 by 0.5 ends at -0.3.
    const struct {
        const char* what;
        SpinPoint from;
        float dx, dy;
        bool moved;
        SpinPoint to;
    } cases[] = {
        {"inside", {0, 0}, 24, -12, true, {0.4f, -0.2f}},
        {"to the rim", {0.7f, 0}, 6, 0, true, {0.8f, 0}},
        {"past the rim is ignored whole", {0.7f, 0}, 12, 0, false, {0.7f, 0}},
        {"diagonal past the rim", {0.5f, 0.5f}, 6, 6, false, {0.5f, 0.5f}},
        {"back in from the rim", {0, -0.8f}, 0, 30, true, {0, -0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpinPoint spin = c.from;
        EXPECT_EQ(MoveSpinPoint(spin, c.dx, c.dy), c.moved);
        EXPECT_FLOAT_EQ(spin.x, c.to.x);
        EXPECT_FLOAT_EQ(spin.y, c.to.y);
    }
}

TEST(CueControl, StrokeAveragesTheForwardSpeedAndStrikesBelowHalfAUnit)
{
    // The pull moves 1/16 unit per pixel from a start of 1.2. In the no-strike row, 1.2 - 2 × 3/16
    // = 0.825, which is still above 0.5. In the last row, 1.2 + 400/16 would be 26.2, but the pull
    // stops at 12.
    const struct {
        const char* what;
        std::vector<float> dy; // mouse moves, the last one strikes (or none does)
        bool strikes;
        float speed;
        float pull;
    } cases[] = {
        // pull 1.2 + 1 = 2.2, then three pushes of 0.75: 1.45, 0.7, -0.05; speeds 2, 2, 2
        // over 1 + 3 samples (the pull back restarted the sum).
        {"pull back then three pushes", {16, -12, -12, -12}, true, 1.5f, 0.5f},
        // a push, a pull back (restart), then two pushes
        // a push, a pull back (restart), then pushes of 1 and 2 over 1 + 2 samples
        {"a backward sample restarts the average", {-6, 3, -6, -12}, true, 1.0f, 0.5f},
        {"no strike while the pull stays above", {-3, -3}, false, 1.0f, 0.825f},
        {"the pull stops at 12", {400}, false, 0.0f, 12.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StrokeState stroke;
        bool struck = false;
        // Every move before the last must not strike. ASSERT ends the row at the first early
        // strike.
        for (std::size_t i = 0; i < c.dy.size(); ++i) {
            struck = StepStroke(stroke, c.dy[i]);
            if (i + 1 < c.dy.size()) {
                ASSERT_FALSE(struck) << "early strike at move " << i;
            }
        }
        EXPECT_EQ(struck, c.strikes);
        EXPECT_FLOAT_EQ(stroke.speed, c.speed);
        EXPECT_FLOAT_EQ(stroke.pull, c.pull);
    }
}

TEST(CueControl, ElevationStaysWithinItsLimits)
{
    // The rows use 300 pixels per unit, with an upward move raising the cue: -30 gives +0.1. The
    // result never drops below 0.09 and never rises above kMaxCueElevation. The floor applies even
    // with no movement, so 0.0 becomes 0.09.
    const struct {
        float from, dy, to;
    } cases[] = {
        {0.5f, -30, 0.6f}, {0.5f, 30, 0.4f},
        {0.1f, 30, 0.09f}, {1.3f, -300, kMaxCueElevation},
        {0.0f, 0, 0.09f},  {kMaxCueElevation, 0, kMaxCueElevation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_FLOAT_EQ(StepElevation(c.from, c.dy), c.to);
    }
}

TEST(CueControl, ShotVelocityIsHorizontalAndScaledByTheElevation)
{
    // A flat shot keeps its full speed along +x and has no vertical part.
    const Camera camera(-40, 20, 0, 0, 1.2f, 0);
    const Vec3 flat = ShotVelocity(camera, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(flat.x, 5.0f);
    EXPECT_EQ(flat.y, 0.0f);
    EXPECT_FLOAT_EQ(flat.z, 0.0f);
    const Vec3 steep = ShotVelocity(camera, kMaxCueElevation, 5.0f);
    // At the maximum elevation the horizontal speed is about a fifth of the flat one, which is the
    // cosine factor the call applies.
    EXPECT_NEAR(steep.x / flat.x, 0.2f, 0.01f);
    EXPECT_EQ(steep.y, 0.0f);
    const Vec3 negative = ShotVelocity(camera, 0.0f, -5.0f); // the size is |cos e x speed|
    EXPECT_FLOAT_EQ(negative.x, 5.0f);
}

TEST(CueControl, ScriptedCueLiesBehindTheShotForEightDirections)
{
    const float r = std::sqrt(0.5f);
    const auto balls = BallsAt({{2, 1.2f, -1}, {-20, 1.2f, 10}});
    // v is the shot's velocity; the cue lies on the other side, its yaw that of -v.
    const struct {
        Vec3 v;
        float yaw;
    } cases[] = {
        {{0, 0, -1}, kPi},         {{-r, 0, -r}, 1.25f * kPi}, {{-1, 0, 0}, 1.5f * kPi},
        {{-r, 0, r}, 1.75f * kPi}, {{0, 0, 1}, 0.0f},          {{r, 0, r}, 0.25f * kPi},
        {{1, 0, 0}, 0.5f * kPi},   {{r, 0, -r}, 0.75f * kPi},
    };
    // The expected yaws run over [0, 2π). A shot toward +z gives 0, toward +x gives π/2, and each
    // eighth of a turn adds π/4.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.z);
        const Vec3 velocity = 3.0f * c.v + Vec3(0, 0.4f, 0); // any size, vertical part ignored
        const ShotCuePose pose = PlaceCueAlongShot(balls, 2.0f, 0.0f, 0.0f, velocity);
        EXPECT_NEAR(pose.yaw, c.yaw, 1e-5f);
        // The cue sits 2 units behind ball 0 at (2, -1), along the unit horizontal direction
        // opposite the shot.
        EXPECT_NEAR(pose.position.x, 2.0f - 2.0f * c.v.x, 1e-5f);
        EXPECT_NEAR(pose.position.z, -1.0f - 2.0f * c.v.z, 1e-5f);
        EXPECT_FLOAT_EQ(pose.elevation, 0.09f); // the least a ball on the table gives
        // The cue rises 2 × sin(0.09) above a base height of 1.3.
        EXPECT_FLOAT_EQ(pose.position.y, 1.3f + 2.0f * std::sin(0.09f));
        // The same yaw as the local aim's formula for a camera behind the shot.
        EXPECT_NEAR(CueYaw(-1.0f * c.v, HorizontalDirection(-1.0f * c.v)), c.yaw, 1e-5f);
    }
    const ShotCuePose raised = PlaceCueAlongShot(balls, 2.0f, 0.5f, 0.3f, {1, 0, 0});
    EXPECT_FLOAT_EQ(raised.elevation, 0.5f) << "the player's elevation when higher";
    EXPECT_FLOAT_EQ(PlaceCueAlongShot(balls, 2.0f, 0.0f, 0.3f, {1, 0, 0}).elevation, 0.3f)
        << "the rail's clearance when higher";
}

// The limit is the largest of the two values passed in, each ball's clearance and the 0.09 floor.
TEST(CueControl, ElevationLimitTakesTheLargestClearance)
{
    // Cue ball at the origin, aim direction (the cue's butt side) toward -x.
    const Vec3 tip{0, 1.2f, 0};
    const Vec3 aim{-1, 0, 0};
    auto balls = BallsAt({{0, 1.2f, 0}, {-2, 1.2f, 0}, {5, 1.2f, 0}});
    const float overBall = balls[1].ClearanceElevation(tip, aim);
    ASSERT_GT(overBall, 0.5f);
    // The ball at -2 lies on the butt side of the cue, and its clearance sets the limit.
    EXPECT_FLOAT_EQ(CueElevationLimit(balls, tip, aim, 0.0f, 0.0f), overBall);
    EXPECT_FLOAT_EQ(CueElevationLimit(balls, tip, aim, 0.0f, 1.3f), 1.3f);
    EXPECT_FLOAT_EQ(CueElevationLimit(balls, tip, aim, 1.2f, 0.0f), std::max(1.2f, overBall));
    balls[1].onTable = 0; // a pocketed ball is not in the way
    // With that ball pocketed, only the 0.09 floor is left.
    EXPECT_FLOAT_EQ(CueElevationLimit(balls, tip, aim, 0.0f, 0.0f), 0.09f);
}

TEST(CueControl, SpinFollowsTheTipOffset)
{
    const Camera camera(-40, 15, 0, 0, 1.2f, 0); // looking along +x
    const Vec3 cue{0, 1.2f, 0};
    // In every row the spin is four times the tip's offset from the cue position: 0.445 to the
    // side gives 1.78, and 0.3 low gives 1.2.
    const struct {
        const char* what;
        Vec3 tip; // where spin point (0.5, 0) and (0, 0.3) put it for this camera
        Vec3 expected;
    } cases[] = {
        {"centre hit has no spin", {0, 1.2f, 0}, {0, 0, 0}},
        {"side offset gives side spin", {0, 1.2f, -0.445f}, {0, -1.78f, 0}},
        {"low hit gives draw", {0, 0.9f, 0}, {0, 0, 1.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 spin = ComputeSpin(camera, cue, c.tip, 0.0f, -2.0f);
        EXPECT_NEAR(spin.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(spin.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(spin.z, c.expected.z, 1e-5f);
    }
}

// The rows fit -2000 + 400 × |speed|. So 2 gives -1200, and -3 gives -800 because the sign is
// dropped. The volume reaches 0 at 5 and stays there above 5. At 4.9999 the formula gives about
// -0.04, which becomes 0 as an int.
TEST(CueControl, CueHitVolumeRisesWithTheStrokeAndStopsAtFull)
{
    const struct {
        float speed;
        int volume;
    } cases[] = {{0, -2000}, {2, -1200}, {-3, -800}, {4.9999f, 0}, {5, 0}, {6, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CueHitVolume(c.speed), c.volume) << c.speed;
}

TEST(CueControl, PickingFindsTheBallUnderTheCursor)
{
    Camera camera(-30, 25, 5, 0, 1.2f, 0);
    const platform::Matrix view = camera.GetViewMatrix();
    const platform::Matrix projection = platform::PerspectiveFovLH(kPi / 5, 800.0f / 600, 1, 1000);
    auto balls = BallsAt({{-10, 1.2f, 0}, {0, 1.2f, 0}, {10, 1.2f, 4}, {0.5f, 1.2f, 0.3f}});
    // A world point is mapped through view × projection, then from clip space to 800 × 600 pixels
    // with y flipped. This puts the cursor exactly over the point.
    const auto screenOf = [&](const Vec3& p) {
        const platform::Vector3 clip =
            platform::TransformCoord({p.x, p.y, p.z}, platform::Multiply(view, projection));
        return std::pair{(clip.x + 1) * 400.0f, (1 - clip.y) * 300.0f};
    };
    const struct {
        const char* what;
        Vec3 at;
        int picked;
    } cases[] = {
        {"the cue ball", balls[0].position, 0},
        {"a far ball", balls[2].position, 2},
        {"of two close balls the one nearer the ray", balls[3].position, 3},
        {"cloth between balls", {-5, 1.2f, -6}, -1},
    };
    // Ball 3 sits close to ball 1, yet the cursor over its centre picks 3, the ball nearer the
    // ray. A point on the cloth picks nothing (-1).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [x, y] = screenOf(c.at);
        EXPECT_EQ(PickBall(balls, view, projection, x, y, 800, 600), c.picked);
    }
    const auto [x, y] = screenOf(balls[2].position);
    // Pocketing ball 2 makes the same cursor position pick nothing.
    balls[2].onTable = 0;
    EXPECT_EQ(PickBall(balls, view, projection, x, y, 800, 600), -1) << "pocketed";
}

TEST(CueControl, CursorWrapsAtMostOnceAMove)
{
    const ConfineRect rect = ConfinedRect(800, 600); // 20..780 x 60..580
    // A wrap starts within 4 pixels of an edge: 776 wraps but 775 does not, and 24 wraps the other
    // way. In a corner only x moves, so each call wraps at most one axis.
    const struct {
        int x, y;
        int dx, dy;
    } cases[] = {
        {400, 300, 0, 0},    {776, 300, -320, 0}, {775, 300, 0, 0},    {24, 300, 320, 0},
        {400, 576, 0, -300}, {400, 64, 0, 300},   {776, 576, -320, 0}, {24, 64, 320, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const CursorWrap wrap = WrapCursor(rect, c.x, c.y);
        EXPECT_EQ(wrap.dx, c.dx);
        EXPECT_EQ(wrap.dy, c.dy);
    }
}
