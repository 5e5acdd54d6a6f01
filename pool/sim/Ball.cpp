/*
 * Advances one ball per frame. Friction turns sliding into rolling, side spin decays, the ball
 * rotates by its spin and a captured ball sinks. Movement is split into BallStep-sized steps
 * counted by StepCount, and each step may call Collide, which swaps the velocity parts along the
 * line of centres and records first contacts. The setters refuse non-finite input, so bad values
 * never reach the per-frame arithmetic. ClearanceElevation tells the cue how steeply to aim over
 * this ball.
 */
#include "Ball.h"

#include "SimServices.h"

#include <algorithm>

namespace corvanta {

namespace {

constexpr float kSlideLimit = 0.2f;     // contact-point speed above which the ball slides
constexpr float kSlideSpin = 0.3f;      // spin change per sliding frame
constexpr float kSlideBrake = 0.03f;    // speed lost per sliding frame
constexpr float kRollBrake = 0.0025f;   // speed lost per rolling frame
constexpr float kSideSpinLimit = 1.5f;  // radians per frame
constexpr float kSideSpinDecay = 0.01f; // radians per frame
constexpr float kGravity = 0.06f;       // vertical speed gained per falling frame
constexpr float kDropOutDepth = -2.0f;  // below this height a falling ball leaves play
constexpr int kPocketVolume = -1666;
constexpr float kPocketWall = 1.5f; // a falling ball stays this close to its pocket
// Multiplies the horizontal velocity of a falling ball that strays past kPocketWall: the velocity
// is reversed and cut to 90%.
constexpr float kWallBounce = -0.9f;
// Share of the exchanged velocity that both balls keep after a contact.
constexpr float kContactLoss = 0.8f;

} // namespace

// Leaves restPosition, pocket, moved, cushion, contactCount and travelAfterContact as they were.
void Ball::Reset()
{
    firstContact = -1;
    firstContactForRules = -1;
    spin = {};
    velocity = {};
    position = {};
    onTable = 1;
    falling = 0;
    travelBeforeContact = 0;
}

void Ball::ApplyFriction(SimEvents* events)
{
    const Vec3 dir = SafeNormalize(velocity);

    // Side spin is clamped to ±1.5, with a NaN becoming 0. It then moves 0.01 toward zero per
    // frame and lands exactly on zero: 0.005 becomes 0 and -0.3 becomes -0.29.
    spin.y = std::isfinite(spin.y) ? std::clamp(spin.y, -kSideSpinLimit, kSideSpinLimit) : 0.0f;
    if (std::fabs(spin.y) <= kSideSpinDecay)
        spin.y = 0.0f;
    else
        spin.y += spin.y > 0.0f ? -kSideSpinDecay : kSideSpinDecay;

    // The direction is taken before friction, so the rolling brake acts along the frame's starting
    // direction even if sliding has turned the velocity.
    SlideOrRoll(dir);

    // The ball turns by |spin| radians about the spin's own axis, side spin included.
    const float angle = Length(spin);
    if (angle > 0.0f)
        orientation = orientation * Matrix4::RotationAxis(spin * (1.0f / angle), angle);

    Fall(events);
}

// Unlike ApplyFriction, the travel count comes first, and side spin and orientation are left
// untouched.
void Ball::ApplyFrictionCoarse()
{
    CountTravel();
    SlideOrRoll(SafeNormalize(velocity));
    Fall(nullptr);
}

void Ball::SlideOrRoll(const Vec3& dir)
{
    // A velocity or spin that is not finite would never come to rest: the ball stops.
    if (!IsFinite(velocity) || !std::isfinite(spin.x) || !std::isfinite(spin.z)) {
        velocity = {};
        spin.x = 0.0f;
        spin.z = 0.0f;
    }
    // Velocity of the cloth contact point, which is zero when the spin matches rolling. Example:
    // velocity (1,0,0) with no spin gives length 1 > 0.2, so the ball slides. Spin.z drops by 0.3
    // and velocity.x to 0.97, and the next frame sees 0.97 - 0.267 = 0.703.
    const Vec3 contact = velocity + Vec3(spin.z * BallRadius, 0.0f, -spin.x * BallRadius);
    if (Length(contact) > kSlideLimit) {
        const Vec3 u = SafeNormalize(contact);
        spin.x += kSlideSpin * u.z;
        spin.z -= kSlideSpin * u.x;
        velocity -= kSlideBrake * u;
    } else {
        // Rolling: the spin is set so the contact point is still. The speed then falls by 0.0025
        // per frame and stops outright below that.
        spin.x = velocity.z / BallRadius;
        spin.z = -velocity.x / BallRadius;
        if (Length(velocity) < kRollBrake)
            velocity = {};
        else
            velocity -= kRollBrake * dir;
    }
}

// Position is not touched here; the ball sinks through the steps, which follow the velocity's
// growing downward part.
void Ball::Fall(SimEvents* events)
{
    if (!falling)
        return;
    velocity.y -= kGravity;
    if (position.y < kDropOutDepth) {
        if (events)
            events->PocketDrop(kPocketVolume);
        falling = 0;
        onTable = 0;
    }
}

// Example: speed 0.257 gives 25.7, so the ball takes 25 steps of 0.01 this frame.
int Ball::StepCount() const
{
    const float steps = Length(velocity) / BallStep;
    if (steps < static_cast<float>(kMaxSteps))
        return static_cast<int>(steps);
    return IsFinite(velocity) ? kMaxSteps : 0; // a NaN fails the comparison too
}

void Ball::MoveCoarseStep()
{
    if (!onTable)
        return;
    position += kCoarseStepLength * SafeNormalize(velocity);
}

// The step follows the full velocity, so a falling ball also sinks; only its horizontal speed is
// turned back by the pocket wall.
void Ball::MoveStep()
{
    if (!onTable)
        return;
    position += BallStep * SafeNormalize(velocity);
    if (falling) {
        const PocketCentre& c = kPocketCentres[static_cast<std::size_t>(pocket)];
        const float dx = position.x - c.x;
        const float dz = position.z - c.z;
        if (std::sqrt(dx * dx + dz * dz) > kPocketWall) {
            velocity.x *= kWallBounce;
            velocity.z *= kWallBounce;
        }
    }
}

// Sets moved on this ball even when no contact follows.
float Ball::Collide(Ball& other, RandomSource& random, const SecondsClock& clock)
{
    moved = 1;
    if (!other.onTable)
        return -1.0f;
    if (IsZero(velocity) && IsZero(other.velocity))
        return -1.0f;
    const Vec3 d = position - other.position;
    const float dist = Length(d);
    if (dist > 2.0f * BallRadius || dist <= 0.01f)
        return -1.0f;

    const Vec3 v = velocity - other.velocity;
    // Reached only for balls within a diameter and more than 0.01 apart, when at least one of them
    // moves; the seed depends only on the clock's whole seconds.
    random.Seed(static_cast<std::uint32_t>(clock.Seconds()));
    random.Next();

    const float relative = Length(v);
    // Side spin given to the other ball is a tenth of the relative speed, and it is set even when
    // the balls are separating.
    other.spin.y = 0.1f * relative;
    // A dot product of 0 or more means the centres are not closing; the step counts as blocked
    // only if this ball itself still heads into the other.
    if (Dot(d, v) >= 0.0f)
        return !falling && Dot(d, velocity) < 0.0f ? kStepBlocked : -1.0f;

    const Vec3 n = SafeNormalize(d);
    const Vec3 t(-n.z, 0.0f, n.x);
    const Vec3 a = velocity;
    const Vec3 b = other.velocity;
    // Normal parts swap and tangential parts stay, both scaled by 0.8. Example: this ball at x 0
    // moves at (1,0,0) into a still ball at x 1.7, so n is (-1,0,0). This ball stops and the other
    // leaves at (0.8,0,0); relative speed 1 is returned and the other gets side spin 0.1.
    velocity = kContactLoss * (Dot(b, n) * n + Dot(a, t) * t);
    other.velocity = kContactLoss * (Dot(a, n) * n + Dot(b, t) * t);
    // Nothing pushes a ball upward; a ball on the cloth touched by one sinking below it (whose
    // centre line points down) stays on the cloth rather than sinking through the table.
    velocity.y = falling ? std::min(velocity.y, 0.0f) : 0.0f;
    other.velocity.y = other.falling ? std::min(other.velocity.y, 0.0f) : 0.0f;

    // Each ball records its first contact only once until IsAtRest clears firstContact; the rules
    // copy is filled alongside it.
    ++contactCount;
    if (firstContact == -1) {
        firstContact = other.id;
        firstContactForRules = other.id;
    }
    if (other.firstContact == -1) {
        other.firstContact = id;
        other.firstContactForRules = id;
    }
    return relative;
}

// Starting a new shot clears the per-shot travel and contact counts.
bool Ball::SetVelocity(const Vec3& v)
{
    if (!IsFinite(v))
        return false;
    velocity = v;
    moved = 1;
    travelBeforeContact = 0;
    travelAfterContact = 0;
    contactCount = 0;
    return true;
}

// Spin is validated together with velocity, so a refused strike changes nothing.
bool Ball::Strike(const Vec3& v, const Vec3& spinIn)
{
    if (!IsFinite(v) || !IsFinite(spinIn))
        return false;
    spin = spinIn;
    return SetVelocity(v);
}

bool Ball::PlaceAt(const Vec3& p)
{
    if (!IsFinite(p))
        return false;
    position = p;
    return true;
}

// Horizontal test only; heights are ignored.
bool Ball::Overlaps(const Ball& other) const
{
    const float dx = position.x - other.position.x;
    const float dz = position.z - other.position.z;
    return std::sqrt(dx * dx + dz * dz) < 2.0f * BallRadius;
}

void Ball::Respot()
{
    onTable = 1;
    position = restPosition;
    velocity = {};
}

// Hands out the rules copy and refills it from firstContact, which is -1 once the ball has rested.
int Ball::TakeFirstContact()
{
    const int taken = firstContactForRules;
    firstContactForRules = firstContact;
    return taken;
}

float Ball::ClearanceElevation(const Vec3& cuePoint, const Vec3& aim) const
{
    // Elevation returned when this ball is not in the cue's way: behind the cue, more than a
    // radius off the aim line, or below the cue point.
    constexpr float kNoClearance = 0.09f;
    const Vec3 q(position.x - cuePoint.x, 0.0f, position.z - cuePoint.z);
    const Vec3 n = SafeNormalize(q);
    // Rounding can push the cosine of two unit vectors past 1.
    const float m = std::clamp(Dot(aim, n), -1.0f, 1.0f);
    if (m <= 0.0f)
        return kNoClearance;
    const float o = Length(q);
    // u is the sideways distance of the ball centre from the aim line, and o·m is the distance
    // along it.
    const float u = std::sqrt(1.0f - m * m) * o;
    if (u > BallRadius)
        return kNoClearance;
    // t is the height of the ball's surface at offset u above its lowest point, taken as
    // BallRadius below the centre, less the cue point's height.
    const float t = std::sqrt(BallRadius * BallRadius - u * u) + BallRadius - cuePoint.y;
    if (t <= 0.0f)
        return kNoClearance;
    // Example: a ball 10 ahead on the aim line with the cue point at height 1 gives t = 0.89 +
    // 0.89 - 1 = 0.78, so the elevation is atan(1.58 / 10) ≈ 0.157 rad, with 0.8 added to t.
    return std::atan((t + 0.8f) / (o * m));
}

} // namespace corvanta
