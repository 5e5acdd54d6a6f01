// One pool ball record and its motion: sliding and rolling friction, step-wise movement,
// ball-ball contact, the fall into a pocket and the rest test. Plain public fields, as the
// rules, the frame and the network read and write them; values from outside enter through
// the validated setters (Strike, SetVelocity, PlaceAt), which refuse NaN and infinities.
#pragma once

#include "SimMath.h"
#include "TableRange.h"

#include <array>
#include <cstdint>
#include <span>

namespace corvanta {

class RandomSource;
class SecondsClock;
class SimEvents;

inline constexpr float BallRadius = 0.89f;  // table units
inline constexpr float BallStep = 0.01f;    // length of one movement step
inline constexpr int kBallRecords = 30;     // records the application holds
inline constexpr float kClothHeight = 1.2f; // centre height of a ball on the cloth

struct PocketCentre {
    float x;
    float z;
};
// Pocket index 0..5: the four corners, then the side pockets at +z and -z.
inline constexpr std::array<PocketCentre, 6> kPocketCentres = {{{-29.8f, -16.7f},
                                                                {29.8f, -16.7f},
                                                                {-29.8f, 16.7f},
                                                                {29.8f, 16.7f},
                                                                {0.0f, 18.0f},
                                                                {0.0f, -18.0f}}};

struct Ball {
    std::uint8_t onTable = 1;               // in play: on the cloth or falling into a pocket
    std::uint8_t falling = 0;               // captured by a pocket, not yet dropped out
    std::uint8_t moved = 0;                 // struck or stepped against the others; cleared at rest
    std::uint8_t cushion = 0;               // reflected by a cushion during the current shot
    std::int32_t firstContact = -1;         // id of the first ball touched since last at rest
    std::int32_t firstContactForRules = -1; // copy kept until the rules take it
    Vec3 spin;                              // radians per frame; y is the side spin
    Vec3 position;                          // centre
    Vec3 restPosition;                    // where the ball last came to rest; re-spots return here
    Vec3 velocity;                        // table units per frame
    std::int32_t id = 0;                  // ball number, equal to its index (0 = cue ball)
    std::int32_t travelBeforeContact = 0; // computer trial shots only
    std::int32_t travelAfterContact = 0;  // computer trial shots only
    std::int32_t contactCount = 0; // contacts made while this ball was stepped, since its strike
    std::int32_t pocket = 0;       // 0..5, the pocket that captured the ball
    Matrix4 orientation;           // accumulated rolling rotation

    // Back in play, still, no contacts recorded; orientation and id are kept.
    void Reset();

    // One frame of friction, spin and fall; on finishing a fall the ball leaves play and
    // `events` (may be null) hears the pocket sound.
    void ApplyFriction(SimEvents* events);
    // Number of BallStep steps this frame: |velocity| / 0.01 truncated, at most kMaxSteps
    // (an absurd but finite speed would otherwise overflow the count and stall the frame);
    // none for a velocity that is not finite.
    int StepCount() const;
    // One BallStep along the velocity; a falling ball stays within 1.5 of its pocket.
    void MoveStep();
    // Contact of this ball (the one being stepped) with `other`. Returns the relative speed
    // before the contact, or -1 when there was none. A ball that is not falling leaves the
    // contact with no vertical speed. When the two touch and separate, yet this ball (not
    // falling) moves into the other, it returns kStepBlocked: the pass takes the step back. Every
    // distance test that passes reseeds `random` from `clock` and draws one value, as the
    // computer's aim error depends on it.
    float Collide(Ball& other, RandomSource& random, const SecondsClock& clock);
    // Rest test; records the rest position as a side effect.
    bool IsAtRest();

    // The validated ways in: false (and nothing changed) for a non-finite vector.
    bool SetVelocity(const Vec3& v);
    bool Strike(const Vec3& v, const Vec3& spinIn);
    bool PlaceAt(const Vec3& p);

    bool Overlaps(const Ball& other) const;
    void Respot();
    int TakeFirstContact();
    // Lowest cue elevation (radians) that passes over this ball, for a cue at `cuePoint`
    // aiming along the horizontal unit vector `aim`.
    float ClearanceElevation(const Vec3& cuePoint, const Vec3& aim) const;

    // Cushion and pocket test after one step; `events` (may be null) hears the click.
    void CollideCushions(const TableRange& table, SimEvents* events);
    void CapturePocket();

    // --- The computer's coarse trial motion: ten BallSteps per step, no sound, no side-spin
    // decay or rolling rotation, no pocket wall.

    // Counts this frame's travel, then the sliding, rolling and falling of ApplyFriction.
    void ApplyFrictionCoarse();
    // Travel count of one frame: +1, or +4 after a cushion, before or after the first contact;
    // nothing while falling. `frames` counts that many alike frames at once.
    void CountTravel(int frames = 1);
    // trunc(|velocity| / 0.01 x 0.1), at most kMaxCoarseSteps; none for a non-finite velocity.
    int CoarseStepCount() const { return CoarseStepsAt(Length(velocity)); }
    // The same for `length`, the velocity's Length already known.
    int CoarseStepsAt(float length) const;
    // Ten BallSteps along the velocity for a ball on the table.
    void MoveCoarseStep();

    // Where the cue ball goes behind this (target) ball, seen from its nearest pocket: 4, 6,
    // 8 ... radii behind it until the spot is clear of balls 1..count-1 or leaves the bounds.
    // Gives up after kMaxPlacementTries spots and returns the last.
    Vec3 FindPlacementBehind(std::span<const Ball> balls, int count) const;
    // Whether `point` is closer than a ball diameter to `other`, horizontally.
    static bool OverlapsPoint(const Vec3& point, const Ball& other);
    // Strictly inside the table bounds.
    static bool InsideBounds(const Vec3& point, const TableBounds& bounds);

private:
    // The friction shared by the fine and the coarse motion; `dir` is the velocity's direction
    // from before it. A non-finite velocity or spin is stopped first.
    void SlideOrRoll(const Vec3& dir);
    // A falling ball sinks; below the drop-out depth it leaves play (`events` may be null).
    void Fall(SimEvents* events);
};

// Collide's answer for a step into a ball that is already moving away faster: balls move one
// after another, so without taking it back the later one would walk into the earlier.
inline constexpr float kStepBlocked = -2.0f;

inline constexpr int kMaxSteps = 100000;         // about 1000 table units in one frame
inline constexpr int kMaxCoarseSteps = 10000;    // about 1000 table units in one frame
inline constexpr float kCoarseStepScale = 0.1f;  // a coarse frame takes a tenth of the steps...
inline constexpr float kCoarseStepLength = 0.1f; // ...each ten BallSteps long
inline constexpr int kMaxPlacementTries = 64;    // 128 radii: well past the table's length

// Small and called for every ball in every pass, so the compiler sees them.

inline void Ball::CountTravel(int frames)
{
    if (falling)
        return;
    const int travel = (cushion ? 4 : 1) * frames;
    if (firstContact == -1)
        travelBeforeContact += travel;
    else
        travelAfterContact += travel;
}

inline int Ball::CoarseStepsAt(float length) const
{
    // The cap keeps an absurd but finite speed from overflowing the count; a NaN fails the
    // comparison too and is told apart from a large speed only here, off the common path.
    const float steps = length / BallStep * kCoarseStepScale;
    if (steps < static_cast<float>(kMaxCoarseSteps))
        return static_cast<int>(steps);
    return IsFinite(velocity) ? kMaxCoarseSteps : 0;
}

inline bool Ball::IsAtRest()
{
    if (!onTable) {
        moved = 0;
        firstContact = -1;
        spin = {};
        return true;
    }
    if (Dot(velocity, velocity) < 0.0001f && !falling &&
        spin.x * spin.x + spin.z * spin.z < 0.0001f) {
        restPosition = position;
        moved = 0;
        firstContact = -1;
        return true;
    }
    return false;
}

// The cushion test of a trial shot: the same reflection, no sound.
inline void CollideCushionsQuiet(Ball& ball, const TableRange& table)
{
    ball.CollideCushions(table, nullptr);
}

} // namespace corvanta
