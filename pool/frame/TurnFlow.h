// The decisions of the turn flow that do not touch the frame: whose turn handler runs next,
// where the camera flies after a judged shot, and the computer's and a remote player's
// scripted cue stroke, one step per frame. The application carries out what each answer says
// (sound, waits, the strike) so these stay testable without a window.
#pragma once

#include "Camera.h"

#include "SimMath.h"
#include "SimServices.h"

#include <array>
#include <cstdint>
#include <optional>

// Whose turn handler the frame step calls.
enum PlayControl : std::int32_t { ControlLocal = 0, ControlComputer = 1, ControlRemote = 2 };

struct ControlDecision {
    std::int32_t control = ControlLocal;
    bool resetScript = false; // the scripted shot's frame counter starts again at 0
};

// After a shot: from the game mode (0 computer, 1 same machine, 2 network) and whether
// player two is to shoot. Any other mode keeps `control`.
ControlDecision NextControl(int mode, bool turnTwo, std::int32_t control);

struct CameraFlight {
    platform::Vector3 eye{0.0f};
    platform::Vector3 target{0.0f};
    int frames = 0;
};

// 40 units behind the cue ball on the camera's side and 15 up.
platform::Vector3 ViewBehindCueBall(const platform::Vector3& eye, const platform::Vector3& cue);
// A random view of the whole table from the eye's side; draws two values.
platform::Vector3 RandomOverview(const platform::Vector3& eye, corvanta::RandomSource& random);
// The flight after a shot, by the outcome left after the end of the shot and the control
// that plays next; nothing for a game-over outcome (the new game has its own flight).
std::optional<CameraFlight> FlightAfterShot(int outcome, std::int32_t control,
                                            const platform::Vector3& cue,
                                            const platform::Vector3& eye,
                                            corvanta::RandomSource& random);

// Pull of the scripted stroke, x 0.5: a practice stroke, a pause, a long back swing, the shot.
inline constexpr std::array<float, 40> kStrokeTable = {
    0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f, 3.6f, 4.0f, 4.4f, 4.4f, 4.0f, 3.0f, 2.0f,
    1.0f, 0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f, 3.6f, 4.0f, 4.4f, 4.8f, 5.2f, 5.6f,
    6.0f, 6.4f, 6.8f, 7.2f, 7.6f, 8.0f, 8.4f, 7.0f, 5.5f, 3.5f, 2.0f, 0.5f};
inline constexpr float kPullAfterStrike = 0.8f;

// The stroke being played out for the computer or the remote player.
struct ScriptedShot {
    std::uint8_t kind = 0;           // 1: the cue ball drops onto the table first; 0: stroke only
    corvanta::Vec3 dropPosition;     // a remote cue-ball drop
    corvanta::Vec3 computerVelocity; // the computer's chosen shot
    corvanta::Vec3 velocity;         // a remote shot
    corvanta::Vec3 spin;             // a remote shot
    std::int32_t frameCounter = 0;   // animation step
};

// What one animation step asks of the application, in this order.
struct ScriptStep {
    std::optional<float> cueBallHeight; // the drop: the cue ball's height this frame
    bool dropClick = false;             // the landing click (volume 0)
    bool dropEnded = false;             // remote drop done: ball in hand and dropping end
    bool wait = false;                  // wait 200 ms, pumping the window
    std::optional<float> cuePull;
    bool strike = false; // strike now: the pull then becomes kPullAfterStrike
};

// One step of the computer's animation (advances the counter).
ScriptStep AnimateComputerShot(ScriptedShot& shot);
// One step of a remote drop or shot; clears `pending` when the drop or the stroke ends and
// restarts the counter so that the next remote animation begins at step 1.
ScriptStep AnimateRemoteShot(ScriptedShot& shot, bool& pending);
