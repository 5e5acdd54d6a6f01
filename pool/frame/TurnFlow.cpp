/*
 * Answers the turn-flow questions from their arguments and a random source alone: NextControl
 * picks whose handler runs after a shot, FlightAfterShot picks the camera flight from the judged
 * outcome, and the two Animate functions play a scripted stroke. Each Animate call reads
 * ScriptedShot::frameCounter, fills one ScriptStep and advances the counter. The caller must
 * therefore call it once per frame and act on that step before the next call. Both camera helpers
 * use the eye's horizontal direction, so the new view stays on the camera's side of the table.
 */
#include "TurnFlow.h"

#include "CueControl.h"

#include "ShotResult.h"

namespace {

constexpr int kBehindFrames = 100;
constexpr int kOverviewFrames = 80;
constexpr int kFoulFrames = 120;
constexpr float kBehindDistance = 40.0f;
constexpr float kBehindHeight = 15.0f;
constexpr float kOverviewDistance = 70.0f;
constexpr float kOverviewHeight = 30.0f;
constexpr int kScriptDropBase = 20;
constexpr int kScriptStrokeSteps = 40;

// Always aims at the table origin over kOverviewFrames, and takes two draws through
// RandomOverview.
CameraFlight Overview(const platform::Vector3& eye, corvanta::RandomSource& random)
{
    return {RandomOverview(eye, random), platform::Vector3(0.0f), kOverviewFrames};
}

} // namespace

ControlDecision NextControl(int mode, bool turnTwo, std::int32_t control)
{
    // In mode 0, player two's turn goes to the computer and restarts its script. In mode 1,
    // control stays local and only the restart flag follows player two. In mode 2, player two's
    // turns go to the remote side with no restart.
    switch (mode) {
    case 0:
        return turnTwo ? ControlDecision{ControlComputer, true} : ControlDecision{ControlLocal};
    case 1:
        return {ControlLocal, turnTwo};
    case 2:
        return {turnTwo ? ControlRemote : ControlLocal, false};
    default:
        return {control, false};
    }
}

platform::Vector3 ViewBehindCueBall(const platform::Vector3& eye, const platform::Vector3& cue)
{
    // Only the horizontal direction from the cue ball to the eye counts. Example: cue (0,0,0) and
    // eye (30,50,40) give n (0.6,0,0.8) and the new eye (24,15,32). With the eye straight above
    // the ball, n is zero and the eye goes 15 straight up over the ball.
    const platform::Vector3 n = platform::Normalize({eye.x - cue.x, 0.0f, eye.z - cue.z});
    return {cue.x + kBehindDistance * n.x, cue.y + kBehindHeight, cue.z + kBehindDistance * n.z};
}

platform::Vector3 RandomOverview(const platform::Vector3& eye, corvanta::RandomSource& random)
{
    // The eye's horizontal direction from the origin is scaled to 70 units. The first draw adds
    // 0..19 to the height of 30, and the second picks which way x and z shift by 2. An eye over
    // the origin keeps only the shift.
    platform::Vector3 out = kOverviewDistance * platform::Normalize({eye.x, 0.0f, eye.z});
    out.y = kOverviewHeight + static_cast<float>(random.Next() % 20);
    if (random.Next() % 2 == 1) {
        out.x += 2.0f;
        out.z -= 2.0f;
    } else {
        out.x -= 2.0f;
        out.z += 2.0f;
    }
    return out;
}

std::optional<CameraFlight> FlightAfterShot(int outcome, std::int32_t control,
                                            const platform::Vector3& cue,
                                            const platform::Vector3& eye,
                                            corvanta::RandomSource& random)
{
    const bool local = control == ControlLocal;
    // Random draws happen only on the overview path, which is used whenever the next control is
    // not local.
    switch (outcome) {
    case corvanta::kOutcomeNone:
    case corvanta::kOutcomeMiss:
    case corvanta::kOutcomeGoodShot:
        if (local)
            return CameraFlight{
                ViewBehindCueBall(eye, cue), {cue.x, cue.y + 3.0f, cue.z}, kBehindFrames};
        return Overview(eye, random);
    case corvanta::kOutcomeFoul:
    case corvanta::kOutcomeScratch:
        if (local)
            return CameraFlight{{-1.89f, 80.36f, 23.71f}, {2.1f, 7.2f, 1.53f}, kFoulFrames};
        return Overview(eye, random);
    default:
        return std::nullopt;
    }
}

// With a drop (kind 1), the drop heights play first and the stroke is shifted by kScriptDropBase.
// Once the counter passes the drop table, kind falls to 0 and the step asks for a wait.
ScriptStep AnimateComputerShot(ScriptedShot& shot)
{
    ScriptStep step;
    const int c = shot.frameCounter;
    int base = 0;
    if (shot.kind == 1) {
        base = kScriptDropBase;
        if (c < kDropFrames) {
            step.cueBallHeight = kDropHeights[static_cast<std::size_t>(c)];
            step.dropClick = c == kDropClickFrame;
        } else {
            shot.kind = 0;
            step.wait = true;
        }
    }
    // base < c skips table entry 0. On the last stroke step the strike overrides this pull.
    // Example without a drop: pulls on c = 1..38, strike at c = 39.
    if (base < c && c < base + kScriptStrokeSteps)
        step.cuePull = kStrokeTable[static_cast<std::size_t>(c - base)] * 0.5f;
    if (c == base + kScriptStrokeSteps - 1) {
        step.strike = true;
        step.cuePull = kPullAfterStrike;
    }
    // The counter is never reset here, unlike in AnimateRemoteShot.
    ++shot.frameCounter;
    return step;
}

ScriptStep AnimateRemoteShot(ScriptedShot& shot, bool& pending)
{
    ScriptStep step;
    const int c = shot.frameCounter;
    // Ending the drop zeroes the counter and clears pending, so the stroke is a separate
    // animation. That stroke starts at table entry 0.
    if (shot.kind == 1) {
        if (c < kDropFrames) {
            step.cueBallHeight = kDropHeights[static_cast<std::size_t>(c)];
            step.dropClick = c == kDropClickFrame;
        } else {
            shot.kind = 0;
            shot.frameCounter = 0;
            pending = false;
            step.dropEnded = true;
            step.wait = true;
        }
    } else {
        if (c >= 0 && c < kScriptStrokeSteps)
            step.cuePull = kStrokeTable[static_cast<std::size_t>(c)] * 0.5f;
        if (c == kScriptStrokeSteps - 1) {
            step.strike = true;
            step.cuePull = kPullAfterStrike;
            shot.frameCounter = 0;
            pending = false;
        }
    }
    ++shot.frameCounter;
    return step;
}
