// The cue's resting pose behind the cue ball.
#include "CuePlacement.h"

#include "SimMath.h"

#include <algorithm>
#include <cmath>

using corvanta::Vec3;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float RailX = 29.4f;
constexpr float RailZ = 15.1f;

// Distance along d from p to the line coordinate `line` of one axis, if it lies ahead.
float DistanceAhead(float line, float p, float along, float other, float best)
{
    // Skipped when the direction has almost no component along this axis or the line lies behind
    // p.
    if (std::fabs(along) <= 0.00001f || (line - p) * along < 0.0f)
        return best;
    const float ratio = other / along;
    return std::min(best, std::fabs(line - p) * std::sqrt(1.0f + ratio * ratio));
}

} // namespace

Vec3 CueTipPoint(const Vec3& c, float yaw, float spinX, float spinY)
{
    return {c.x + std::cos(yaw) * spinX * corvanta::BallRadius, c.y - spinY,
            c.z - std::sin(yaw) * spinX * corvanta::BallRadius};
}

float RailClearanceElevation(const Vec3& p, const Vec3& d)
{
    // Starting at 100 means that, with no rail ahead, the test below returns 0.
    float f = 100.0f;
    for (const float line : {RailX, -RailX})
        f = DistanceAhead(line, p.x, d.x, d.z, f);
    for (const float line : {RailZ, -RailZ})
        f = DistanceAhead(line, p.z, d.z, d.x, f);
    if (f >= 25.0f)
        return 0.0f;
    // The angle that lifts the line from the tip's height to the cloth height over the rail
    // distance f.
    return std::atan((corvanta::kClothHeight - p.y) / f);
}

CuePose PlaceCueFromCamera(std::span<const corvanta::Ball> inPlay, const CueAimInputs& in)
{
    CuePose pose;
    // No balls give the default pose, all zeros.
    if (inPlay.empty())
        return pose;
    const Vec3 cueBall = inPlay[0].position;
    Vec3 v = in.eye - in.target;
    v.y = 0.0f;
    const Vec3 n = corvanta::SafeNormalize(v);
    pose.towardCamera = n;
    const float nz = std::clamp(n.z, -1.0f, 1.0f);
    // acos of n.z gives the angle from +z in 0..π; the sign of v.x picks which side of π the yaw
    // falls on.
    pose.yaw = v.x > 0.0f ? std::acos(nz) + Pi : Pi - std::acos(nz);
    pose.tip = CueTipPoint(cueBall, pose.yaw, in.spinX, in.spinY);

    float clearance = -1.0f;
    // Index 0, the cue ball, is skipped; the -1 start lets the rail and the player's elevation
    // decide when no other ball is on the table.
    for (std::size_t i = 1; i < inPlay.size(); ++i) {
        if (inPlay[i].onTable)
            clearance = std::max(clearance, inPlay[i].ClearanceElevation(pose.tip, n));
    }
    // The rail test looks along the camera's line, from the tip.
    const float rail = RailClearanceElevation(pose.tip, v);
    pose.elevation = std::max({clearance, rail, in.cueElevation});
    // The cue origin lies cuePull back toward the camera from the tip, raised by the sine of the
    // chosen elevation.
    pose.position = pose.tip + Vec3{n.x, std::sin(pose.elevation), n.z} * in.cuePull;
    return pose;
}
