/*
 * Tests for Camera check that zoom, raise, pan and orbit change the eye and target only within
 * fixed limits. They also check that a flight moves between two poses over a set number of frames,
 * and that the view matrix is rebuilt from the eye and target. The move checks are table driven:
 * each row sets a pose with LookAt, applies one move through a callable and compares both points
 * within 1e-4.
 */
#include "Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using platform::Vector3;

namespace {

// The eye-to-target distance, which an orbit must keep.
float Distance(const Camera& camera)
{
    return platform::Length(camera.eye - camera.target);
}

// One table row: a starting pose, the move to apply, and the pose expected afterwards.
struct MoveCase {
    const char* what;
    Vector3 eye;
    Vector3 target;
    std::function<void(Camera&)> move;
    Vector3 expectedEye;
    Vector3 expectedTarget;
};

} // namespace

TEST(Camera, MovesStayInsideTheirBounds)
{
    const Vector3 origin(0.0f);
    // The rows show that a move is refused whole rather than clamped. A zoom or raise that starts
    // at its limit does nothing, while one starting just inside is applied in full, even past the
    // limit (69.9 goes to 70.9). A pan that would put the target at x = 80 or the eye at z = -80
    // moves nothing.
    const MoveCase cases[] = {
        {"zoom out at exactly 70 does nothing",
         {0, 70, 0.0f},
         origin,
         [](Camera& c) { c.Zoom(1); },
         {0, 70, 0},
         origin},
        {"zoom out at 69.9 reaches 70.9",
         {0, 69.9f, 0},
         origin,
         [](Camera& c) { c.Zoom(1); },
         {0, 70.9f, 0},
         origin},
        {"zoom in to 0.5 does nothing",
         {0, 1.5f, 0},
         origin,
         [](Camera& c) { c.Zoom(-1); },
         {0, 1.5f, 0},
         origin},
        {"zoom in above 0.5 moves",
         {0, 1.6f, 0},
         origin,
         [](Camera& c) { c.Zoom(-1); },
         {0, 0.6f, 0},
         origin},
        {"zoom 0 does nothing", {3, 4, 0}, origin, [](Camera& c) { c.Zoom(0); }, {3, 4, 0}, origin},
        {"zoom with the eye on the target does nothing", origin, origin,
         [](Camera& c) { c.Zoom(2); }, origin, origin},
        {"raise at height 5 does nothing",
         {0, 5, 10},
         origin,
         [](Camera& c) { c.Raise(1); },
         {0, 5, 10},
         origin},
        {"raise at 5.5 ends at 4.5",
         {0, 5.5f, 10},
         origin,
         [](Camera& c) { c.Raise(1); },
         {0, 4.5f, 10},
         origin},
        {"lift at height 70 does nothing",
         {0, 70, 10},
         origin,
         [](Camera& c) { c.Raise(-1); },
         {0, 70, 10},
         origin},
        {"lift below 70 goes past it",
         {0, 69.5f, 10},
         origin,
         [](Camera& c) { c.Raise(-1); },
         {0, 70.5f, 10},
         origin},
        // Looking along +z: sideways is +x, backwards is -z.
        {"pan right", {0, 0, -10}, origin, [](Camera& c) { c.Pan(2, 0); }, {2, 0, -10}, {2, 0, 0}},
        {"pan back", {0, 0, -10}, origin, [](Camera& c) { c.Pan(0, 3); }, {0, 0, -13}, {0, 0, -3}},
        {"pan bringing the target to x = 80 moves nothing",
         {75, 0, -10},
         {75, 0, 0},
         [](Camera& c) { c.Pan(5, 0); },
         {75, 0, -10},
         {75, 0, 0}},
        {"pan bringing the eye to z = -80 moves nothing",
         {0, 0, -75},
         {0, 0, -65},
         [](Camera& c) { c.Pan(0, 5); },
         {0, 0, -75},
         {0, 0, -65}},
        {"orbit by a quarter turn keeps height",
         {10, 7, 0},
         origin,
         [](Camera& c) { c.Orbit(std::numbers::pi_v<float> / 2); },
         {0, 7, -10},
         origin},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh camera for each row, so no row depends on the one before.
        Camera camera;
        camera.LookAt(c.eye, c.target);
        c.move(camera);
        EXPECT_NEAR(camera.eye.x, c.expectedEye.x, 1e-4f);
        EXPECT_NEAR(camera.eye.y, c.expectedEye.y, 1e-4f);
        EXPECT_NEAR(camera.eye.z, c.expectedEye.z, 1e-4f);
        EXPECT_NEAR(camera.target.x, c.expectedTarget.x, 1e-4f);
        EXPECT_NEAR(camera.target.y, c.expectedTarget.y, 1e-4f);
        EXPECT_NEAR(camera.target.z, c.expectedTarget.z, 1e-4f);
    }
}

TEST(Camera, OrbitByAFullTurnReturnsToTheStart)
{
    Camera camera;
    const Vector3 start = camera.eye;
    const float distance = Distance(camera);
    // Eight eighth-turns make a full turn. Rounding builds up, so x and z get 1e-3, while the
    // height, which an orbit never changes, is compared exactly.
    for (int i = 0; i < 8; ++i)
        camera.Orbit(std::numbers::pi_v<float> / 4);
    EXPECT_NEAR(camera.eye.x, start.x, 1e-3f);
    EXPECT_FLOAT_EQ(camera.eye.y, start.y);
    EXPECT_NEAR(camera.eye.z, start.z, 1e-3f);
    EXPECT_NEAR(Distance(camera), distance, 1e-3f);
}

TEST(Camera, FlightMovesOnNFramesAndEndsOnTheNext)
{
    Camera camera;
    EXPECT_FALSE(camera.flightActive);
    const Vector3 eye(-20, 30, 5);
    const Vector3 target(1, 2, 3);
    // A flight of 100 frames reaches its destination on the 100th step. The flag stays set until
    // the 101st step, which clears it without moving.
    camera.StartFlight(eye, target, 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(camera.flightActive);
        camera.StepFlight();
    }
    EXPECT_TRUE(camera.flightActive);
    EXPECT_NEAR(camera.eye.x, eye.x, 1e-3f);
    EXPECT_NEAR(camera.eye.y, eye.y, 1e-3f);
    EXPECT_NEAR(camera.target.z, target.z, 1e-3f);
    const Vector3 last = camera.eye;
    camera.StepFlight();
    EXPECT_FALSE(camera.flightActive);
    EXPECT_EQ(camera.eye, last);
    // The view follows the flight: the target sits straight ahead.
    const Vector3 ahead = platform::TransformCoord(target, camera.GetViewMatrix());
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
}

TEST(Camera, FlightOfZeroFramesTakesOneFrame)
{
    Camera camera;
    // A length of 0 is stored as 1. The first step lands on the destination and the second step
    // ends the flight.
    camera.StartFlight({1, 20, 1}, {0, 0, 0}, 0);
    EXPECT_EQ(camera.flightLength, 1);
    camera.StepFlight();
    EXPECT_EQ(camera.eye, Vector3(1, 20, 1));
    camera.StepFlight();
    EXPECT_FALSE(camera.flightActive);
}

TEST(Camera, ViewIsRebuiltFromFieldsChangedDirectly)
{
    Camera camera;
    camera.eye = Vector3(0, 10, -10);
    camera.target = Vector3(0, 0, 0);
    const platform::Matrix view = camera.GetViewMatrix();
    // For an eye at (0, 10, -10) the distance is sqrt(100 + 100) = sqrt(200), about 14.14. The
    // target's view-space z must equal this, so the matrix follows the fields as they are when it
    // is asked for.
    EXPECT_NEAR(platform::TransformCoord({0, 0, 0}, view).z, std::sqrt(200.0f), 1e-4f);
    // Straight above the target the matrix is degenerate but holds no NaN.
    camera.eye = Vector3(0, 50, 0);
    const platform::Matrix above = camera.GetViewMatrix();
    // All 16 entries are checked through data().
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(std::isnan(above.data()[i])) << i;
}
