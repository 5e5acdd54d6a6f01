// The local player's cue handling as plain maths over the balls and the camera: ball in hand,
// spin point, the Ctrl stroke with its averaged speed, elevation and its clearances, the camera
// moves of aiming, the cue's placement and picking a ball under the cursor. The application
// feeds mouse deltas in client pixels and applies the answers; nothing here draws or sounds.
#pragma once

#include "Camera.h"

#include "Ball.h"
#include "D3DMath.h"
#include "TableRange.h"

#include <array>
#include <span>

// Heights of a ball dropped onto the cloth, one per frame: from 3.0, a bounce, settled at 1.2.
inline constexpr std::array<float, 21> kDropHeights = {
    3.0f,  2.99f, 2.96f, 2.91f, 2.84f, 2.75f, 2.64f, 2.51f, 2.19f, 2.0f, 1.79f,
    1.56f, 1.31f, 1.2f,  1.45f, 1.61f, 1.7f,  1.61f, 1.45f, 1.2f,  1.2f};
inline constexpr int kDropClickFrame = 15; // the cushion click of a landing ball
inline constexpr int kDropFrames = 20;     // a drop ends when this many frames have run

inline constexpr float kMinCueElevation = 0.09f;      // radians, while Shift moves it
inline constexpr float kMaxCueElevation = 1.3659099f; // radians
inline constexpr float kSpinPointRadius = 0.8f;
inline constexpr float kMaxCuePull = 12.0f;
inline constexpr float kStrikePull = 0.5f; // the stroke strikes when the pull falls below this
inline constexpr float kStartCuePull = 1.2f;
inline constexpr float kReleasedCuePull = 1.1f; // after Ctrl is let go
inline constexpr float kPickRadius = 0.89f;     // a cursor ray this close picks the ball

struct SpinPoint {
    float x = 0.0f; // sideways offset of the cue tip on the ball's face, in radii
    float y = 0.0f; // downward offset, table units
};

// The cue behind a scripted (computer or remote) shot.
struct ShotCuePose {
    corvanta::Vec3 position;
    float elevation = 0.0f; // radians, the effective one
    float yaw = 0.0f;       // radians
};

// Ball in hand: the cue ball follows the mouse (x against dx, z with dy, 30 pixels a unit)
// and stays one unit inside the table bounds.
corvanta::Vec3 MoveBallInHand(const corvanta::Vec3& cue, float dx, float dy,
                              const corvanta::TableBounds& bounds);

// Moves the spin point by (dx, dy) / 60; a move that would leave the radius-0.8 circle is
// ignored as a whole. True when it moved.
bool MoveSpinPoint(SpinPoint& spin, float dx, float dy);

// The Ctrl stroke: pulling back (mouse down) draws the cue, pushing forward adds the forward
// speed to an average that a backward sample restarts.
struct StrokeState {
    float pull = kStartCuePull;
    float speed = 0.0f;   // sum of the forward speeds, after a strike their average
    float samples = 1.0f; // samples in the sum
};
// One step of the stroke with the mouse's vertical move `dy` (current - previous, pixels).
// True when the cue struck: the speed is then the average and the caller plays the shot.
bool StepStroke(StrokeState& stroke, float dy);

// Shift: the player's elevation follows the mouse, kept within 0.09..1.3659099.
float StepElevation(float elevation, float dy);

// Aiming moves of the camera: orbit with dx; zoom with dy while the right button is held,
// else raise.
void AimCamera(Camera& camera, float dx, float dy, bool rightButtonHeld);

// Horizontal unit vector of (v.x, 0, v.z) (zero for a vertical v) and the cue yaw for it.
corvanta::Vec3 HorizontalDirection(const corvanta::Vec3& v);
float CueYaw(const corvanta::Vec3& v, const corvanta::Vec3& n);

// The largest of the clearance over every object ball on the table, `rail` and the
// player's elevation.
float CueElevationLimit(std::span<const corvanta::Ball> inPlay, const corvanta::Vec3& tip,
                        const corvanta::Vec3& aim, float rail, float playerElevation);

// The cue behind a shot of velocity `v` (the computer's or a remote one), its butt at 1.3 plus
// the pull's rise; `rail` is the rail clearance of the local aim.
ShotCuePose PlaceCueAlongShot(std::span<const corvanta::Ball> inPlay, float pull,
                              float playerElevation, float rail, const corvanta::Vec3& v);

// The stroke's velocity: |cos(elevation) x speed| along the camera's horizontal view.
corvanta::Vec3 ShotVelocity(const Camera& camera, float playerElevation, float speed);
// The spin of a stroke of speed `speed` hit at `tip` (the tip point of the camera's aim).
corvanta::Vec3 ComputeSpin(const Camera& camera, const corvanta::Vec3& cueBall,
                           const corvanta::Vec3& tip, float playerElevation, float speed);
// Volume of the cue hit (hundredths of a dB) for a stroke speed.
int CueHitVolume(float strokeSpeed);

// The ball in play on the table under the client pixel (x, y), or -1.
int PickBall(std::span<const corvanta::Ball> inPlay, const platform::Matrix& view,
             const platform::Matrix& projection, float x, float y, float width, float height);

// Cursor wrapping inside the confined rectangle (client pixels): how far the cursor and both
// remembered positions jump, at most one wrap per move.
struct CursorWrap {
    int dx = 0;
    int dy = 0;
};
struct ConfineRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The confinement inside a client area of `width` x `height`: 20 pixels in, 60 at the top.
ConfineRect ConfinedRect(int width, int height);
CursorWrap WrapCursor(const ConfineRect& rect, int x, int y);
