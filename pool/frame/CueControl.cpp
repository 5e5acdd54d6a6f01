/*
 * Turns mouse deltas, camera state and ball positions into the cue's answers. Each function works
 * only on its arguments, and those given a SpinPoint, StrokeState or Camera by reference change
 * it. The constants below set how many pixels make one unit. The cue ball is always inPlay[0],
 * with the object balls after it, and the camera's eye-to-target line gives the aim for shots,
 * spin and picking.
 */
#include "CueControl.h"

#include <algorithm>
#include <cmath>

using corvanta::Ball;
using corvanta::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPixelsPerUnit = 30.0f; // ball in hand
constexpr float kSpinPixels = 60.0f;    // spin point
constexpr float kPullPixels = 16.0f;    // cue pull
constexpr float kSpeedPixels = 6.0f;    // stroke speed
constexpr float kElevationPerPixel = 0.0033333334f;
constexpr double kElevationCeiling = 1.365909887396771;
constexpr float kOrbitPerPixel = 0.005f;
constexpr float kCameraPixels = 16.0f; // zoom and raise
constexpr float kFarAway = 100.0f;     // a ray distance no ball reaches
constexpr float kCueRestHeight = 1.3f; // the cue's butt height along a scripted shot
constexpr int kWrapX = 320;
constexpr int kWrapY = 300;
constexpr int kWrapMargin = 5;

Vec3 FromPlatform(const platform::Vector3& v)
{
    return {v.x, v.y, v.z};
}

Vec3 Normalised(const Vec3& v)
{
    return corvanta::SafeNormalize(v);
}

Vec3 CameraToTarget(const Camera& camera)
{
    return FromPlatform(camera.target) - FromPlatform(camera.eye);
}

} // namespace

Vec3 MoveBallInHand(const Vec3& cue, float dx, float dy, const corvanta::TableBounds& bounds)
{
    const float xLimit = static_cast<float>(std::abs(bounds.xMax)) - 1.0f;
    const float zLimit = static_cast<float>(std::abs(bounds.zMax)) - 1.0f;
    Vec3 moved = cue;
    // x moves against the mouse and z with it, at 30 pixels a unit: dx = 60 moves x by -2, and
    // with xMax = 20 the ball stays within ±19.
    moved.x = std::clamp(cue.x - dx / kPixelsPerUnit, -xLimit, xLimit);
    moved.z = std::clamp(cue.z + dy / kPixelsPerUnit, -zLimit, zLimit);
    return moved;
}

bool MoveSpinPoint(SpinPoint& spin, float dx, float dy)
{
    // The whole move is tested against the circle. From (0.5, 0), a dx of 30 gives x = 1.0, which
    // is past 0.8, so the point stays at 0.5 rather than stopping at the edge.
    const SpinPoint candidate{spin.x + dx / kSpinPixels, spin.y + dy / kSpinPixels};
    if (std::sqrt(candidate.x * candidate.x + candidate.y * candidate.y) > kSpinPointRadius)
        return false;
    spin = candidate;
    return true;
}

bool StepStroke(StrokeState& stroke, float dy)
{
    stroke.pull += dy / kPullPixels;
    const float forward = -dy / kSpeedPixels;
    // A zero move counts as a forward sample of speed 0. A backward move clears the sum and leaves
    // one empty sample, so the divisor is always one more than the forward samples.
    if (forward >= 0.0f) {
        stroke.speed += forward;
        stroke.samples += 1.0f;
    } else {
        stroke.speed = 0.0f;
        stroke.samples = 1.0f;
    }
    // From the start state, dy = -12 gives a pull of 1.2 - 0.75 = 0.45 and a sum of 2 over 2
    // samples. The cue strikes with speed 1, and the pull rests at 0.5.
    if (stroke.pull < kStrikePull) {
        stroke.speed /= stroke.samples;
        stroke.pull = kStrikePull;
        return true;
    }
    stroke.pull = std::min(stroke.pull, kMaxCuePull);
    return false;
}

float StepElevation(float elevation, float dy)
{
    // Moving the mouse down lowers the cue, about one radian per 300 pixels.
    elevation -= dy * kElevationPerPixel;
    if (static_cast<double>(elevation) > kElevationCeiling)
        return kMaxCueElevation;
    if (elevation < kMinCueElevation)
        return kMinCueElevation;
    return elevation;
}

void AimCamera(Camera& camera, float dx, float dy, bool rightButtonHeld)
{
    // 200 pixels of dx orbit the eye one radian. Raise lowers by its argument, so moving the mouse
    // down 16 pixels raises the eye one unit.
    camera.Orbit(dx * kOrbitPerPixel);
    if (rightButtonHeld)
        camera.Zoom(dy / kCameraPixels);
    else
        camera.Raise(-dy / kCameraPixels);
}

Vec3 HorizontalDirection(const Vec3& v)
{
    return Normalised({v.x, 0.0f, v.z});
}

float CueYaw(const Vec3& v, const Vec3& n)
{
    // Rounding can take a unit vector's component just past 1.
    const float a = std::acos(std::clamp(n.z, -1.0f, 1.0f));
    // For n = (1, 0, 0) with v.x positive, a = π/2 and the yaw is 3π/2. For n = (0, 0, 1) with v.x
    // = 0, the yaw is π.
    return v.x > 0.0f ? a + kPi : kPi - a;
}

float CueElevationLimit(std::span<const Ball> inPlay, const Vec3& tip, const Vec3& aim, float rail,
                        float playerElevation)
{
    // Starts at -1 and skips index 0, the cue ball, so with no object ball on the table only rail
    // and playerElevation decide.
    float g = -1.0f;
    for (std::size_t i = 1; i < inPlay.size(); ++i) {
        if (inPlay[i].onTable)
            g = std::max(g, inPlay[i].ClearanceElevation(tip, aim));
    }
    return std::max({g, rail, playerElevation});
}

ShotCuePose PlaceCueAlongShot(std::span<const Ball> inPlay, float pull, float playerElevation,
                              float rail, const Vec3& v)
{
    ShotCuePose pose;
    if (inPlay.empty())
        return pose;
    const Vec3 cueBall = inPlay[0].position;
    // The cue lies opposite the ball's travel. A pull of 2 at elevation 0.5 puts the butt at 1.3 +
    // 2·sin 0.5 ≈ 2.26.
    const Vec3 back{-v.x, 0.0f, -v.z};
    const Vec3 n = HorizontalDirection(back);
    pose.yaw = CueYaw(back, n);
    pose.elevation = CueElevationLimit(inPlay, cueBall, n, rail, playerElevation);
    pose.position = {cueBall.x + pull * n.x, kCueRestHeight + pull * std::sin(pose.elevation),
                     cueBall.z + pull * n.z};
    return pose;
}

Vec3 ShotVelocity(const Camera& camera, float playerElevation, float speed)
{
    const Vec3 n = HorizontalDirection(CameraToTarget(camera));
    return std::fabs(std::cos(playerElevation) * speed) * n;
}

Vec3 ComputeSpin(const Camera& camera, const Vec3& cueBall, const Vec3& tip, float playerElevation,
                 float speed)
{
    // n points from target to eye. u tilts n up by the elevation, and j, opposite u, pushes
    // forward and down with twice the speed. The result is r × j, the push's moment about the
    // ball's centre.
    const Vec3 n = HorizontalDirection(FromPlatform(camera.eye) - FromPlatform(camera.target));
    const Vec3 r = tip - cueBall;
    const Vec3 u =
        Normalised({n.x, std::tan(playerElevation) * std::sqrt(n.x * n.x + n.z * n.z), n.z});
    const Vec3 j = -2.0f * std::fabs(speed) * u;
    return {r.y * j.z - r.z * j.y, r.z * j.x - r.x * j.z, r.x * j.y - r.y * j.x};
}

int CueHitVolume(float strokeSpeed)
{
    // For speed 2, 800 - 2000 gives -1200; any speed of 5 or more gives 0, full volume.
    const int r = static_cast<int>(std::fabs(strokeSpeed) * 400.0f - 2000.0f);
    return r <= 0 ? r : 0;
}

int PickBall(std::span<const Ball> inPlay, const platform::Matrix& view,
             const platform::Matrix& projection, float x, float y, float width, float height)
{
    if (width <= 0.0f || height <= 0.0f)
        return -1;
    const auto inverse = platform::Inverse(view);
    if (!inverse)
        return -1;
    // Maps the pixel to -1..1 (y flipped) and undoes the projection scale, giving a view-space ray
    // at depth 1. The inverse view's fourth row is the eye.
    const platform::Vector3 ray((2.0f * x / width - 1.0f) / projection.at(0, 0),
                                -(2.0f * y / height - 1.0f) / projection.at(1, 1), 1.0f);
    const Vec3 direction = Normalised(FromPlatform(platform::TransformNormal(ray, *inverse)));
    const Vec3 origin{inverse->at(3, 0), inverse->at(3, 1), inverse->at(3, 2)};
    float best = kFarAway;
    int picked = -1;
    for (std::size_t i = 0; i < inPlay.size(); ++i) {
        if (!inPlay[i].onTable)
            continue;
        const Vec3 w = inPlay[i].position - origin;
        const float c = corvanta::Dot(direction, Normalised(w));
        // |w|·sin of the angle is the centre's distance from the ray. The ball nearest the ray
        // wins, not the one nearest the eye, and only balls in front (c > 0) count.
        const float distance = corvanta::Length(w) * std::sqrt(std::max(0.0f, 1.0f - c * c));
        if (c > 0.0f && distance < best) {
            best = distance;
            picked = static_cast<int>(i);
        }
    }
    return best > kPickRadius ? -1 : picked;
}

ConfineRect ConfinedRect(int width, int height)
{
    // For 640×480 this gives (20, 60, 620, 460).
    return {20, 60, width - 20, height - 20};
}

CursorWrap WrapCursor(const ConfineRect& rect, int x, int y)
{
    // Right, left, bottom, top are tested in that order, so at a corner only the x wrap happens.
    // With right = 620, x = 616 jumps back 320.
    if (x > rect.right - kWrapMargin)
        return {-kWrapX, 0};
    if (x < rect.left + kWrapMargin)
        return {kWrapX, 0};
    if (y > rect.bottom - kWrapMargin)
        return {0, -kWrapY};
    if (y < rect.top + kWrapMargin)
        return {0, kWrapY};
    return {};
}
