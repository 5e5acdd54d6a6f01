// The other side's turns: the computer places the cue ball and chooses its shot, a remote
// player's shot and cue-ball drop arrive as game messages; both are played out as the cue's
// scripted stroke before the cue ball is struck. Also what the local turn sends of its own.
#include "PoolGameApp.h"

#include "AppSimServices.h"

#include "CueControl.h"
#include "CuePlacement.h"

#include "net/HostSocket.h"
#include "net/LobbyInbox.h"
#include "net/LobbySocket.h"

#include "Hooks.h"

#include <algorithm>
#include <cstdio>

using corvanta::Ball;
using corvanta::Vec3;

namespace {

// Length of each pause a scripted stroke step asks for. It blocks the frame it falls in.
constexpr std::uint32_t kScriptWaitMs = 200;
// Height at which a placed cue ball is put, both for the computer's placement and for auto-play's.
constexpr float kPlacedHeight = 1.2f;

// Component-wise copies between the platform, game and record vector types.
Vec3 FromVector(const platform::Vector3& v)
{
    return {v.x, v.y, v.z};
}

Vec3f ToRecord(const Vec3& v)
{
    return {v.x, v.y, v.z};
}

Vec3 FromRecord(const Vec3f& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

// The cue's rail clearance comes from the pose the local camera aim would give. The cue is then
// laid along the shot velocity v with that clearance. Does nothing with no balls in play.
void PoolGameApp::PlaceCueAlongShot(const Vec3& v)
{
    const auto inPlay = BallsInPlay();
    if (inPlay.empty())
        return;
    // The rail clearance stays the one of the local aim, from the camera.
    const CuePose aim =
        PlaceCueFromCamera(inPlay, {FromVector(camera.eye), FromVector(camera.target), spinX, spinY,
                                    cueElevation, cuePull});
    // Only the horizontal direction toward the camera is used for the clearance.
    Vec3 toCamera = FromVector(camera.eye) - FromVector(camera.target);
    toCamera.y = 0.0f;
    const float rail = RailClearanceElevation(aim.tip, toCamera);
    const ShotCuePose pose = ::PlaceCueAlongShot(inPlay, cuePull, cueElevation, rail, v);
    cue.SetPosition(pose.position.x, pose.position.y, pose.position.z);
    cue.SetOrientation(pose.elevation, pose.yaw, 0.0f);
}

// Runs each frame while the computer has the turn. A zero frame counter marks a new turn: the cue
// ball is placed after a foul and a shot is chosen once. Later frames only advance the stroke
// script toward its strike.
void PoolGameApp::ComputerTurn()
{
    const auto inPlay = BallsInPlay();
    if (inPlay.empty() || computerPlayer == nullptr)
        return;
    if (scriptedShot.frameCounter == 0) {
        if (corvanta::IsFoulOrScratch(shotResult.outcome)) {
            // Placed directly: the computer's spot may touch a ball, and a refused placement
            // would leave the cue ball hanging above the table.
            const Vec3 spot = computerPlayer->PlaceCueBall(balls, ballCount, *currentRules, turn);
            inPlay[0].position.x = spot.x;
            inPlay[0].position.z = spot.z;
            inPlay[0].position.y = kPlacedHeight;
            inPlay[0].onTable = 1;
            ballInHand = false;
            // Kind 1 makes the script play the cue-ball drop before the stroke.
            scriptedShot.kind = 1;
        }
        const HookSecondsClock clock;
        scriptedShot.computerVelocity = computerPlayer->ChooseShot(
            balls, ballCount, *currentRules, turn, prefs.Level(), random, clock);
    }
    // Every frame steps the script and lays the cue along the chosen velocity.
    AnimateComputerShot();
    PlaceCueAlongShot(scriptedShot.computerVelocity);
    cueVisible = true;
}

// Shoots at once with no stroke script, only while readyToShoot is set. Any placement is sent
// before the shot, so the other side receives the drop first.
void PoolGameApp::AutoPlayTurn()
{
    const auto inPlay = BallsInPlay();
    if (inPlay.empty() || computerPlayer == nullptr || !readyToShoot)
        return;
    Ball& cueBall = inPlay[0];
    if (ballInHand || dropping) {
        const Vec3 spot = computerPlayer->PlaceCueBall(balls, ballCount, *currentRules, turn);
        cueBall.position = {spot.x, kPlacedHeight, spot.z};
        cueBall.onTable = 1;
        ballInHand = false;
        dropping = false;
        SendCueBallPlaced();
    }
    // Aimed true (beyond the top level), so that a match ends in few shots.
    const HookSecondsClock clock;
    const Vec3 velocity =
        computerPlayer->ChooseShot(balls, ballCount, *currentRules, turn,
                                   corvanta::ComputerPlayer::kMaxLevel + 1, random, clock);
    // Auto-play strikes with no spin.
    const Vec3 spin{};
    cueBall.Strike(velocity, spin);
    // The cue ball's position goes out as the tip, with elevation 0.
    SendGameShot(velocity, spin, cueBall.position, 0.0f);
    PlaceCueAlongShot(velocity);
    cueVisible = true;
    // Cleared so later frames do not shoot again until EndOfShot sets it once the balls rest.
    readyToShoot = false;
    ballsRolling = true;
    minFrameInterval = shotFrameInterval;
    PlaySound(CueHit, CueHitVolume(strokeSpeed));
}

// Applies the script step's optional effects in this order. The strike sets only a velocity on the
// cue ball, with no spin.
void PoolGameApp::AnimateComputerShot()
{
    Ball& cueBall = balls[0];
    const ScriptStep step = ::AnimateComputerShot(scriptedShot);
    if (step.cueBallHeight)
        cueBall.position.y = *step.cueBallHeight;
    if (step.dropClick)
        PlaySound(CushionClick, 0);
    if (step.wait)
        WaitPumping(kScriptWaitMs);
    if (step.cuePull)
        cuePull = *step.cuePull;
    if (step.strike) {
        cueBall.SetVelocity(scriptedShot.computerVelocity);
        ballsRolling = true;
        minFrameInterval = shotFrameInterval;
        PlaySound(CueHit, CueHitVolume(strokeSpeed));
    }
}

// Hands the inbox the pose the local camera gives, with the records and the pending flag. An
// incoming aim moves the cue. A pending placement or shot is played out as a scripted stroke.
void PoolGameApp::NetworkTurn()
{
    const CuePose local =
        PlaceCueFromCamera(BallsInPlay(), {FromVector(camera.eye), FromVector(camera.target), spinX,
                                           spinY, cueElevation, cuePull});
    TakeRemoteRecord(GetLobbyInbox(), remoteShotPending, remoteRecords, BallsInPlay(),
                     {local.yaw, effectiveElevation, ToRecord(local.tip)});
    if (remoteRecords.lastType == MsgCueAim) {
        const Vec3f& tip = remoteRecords.aim.tip;
        cue.SetPosition(tip.x, tip.y, tip.z);
        cue.QueueOrientation(remoteRecords.aim.elevation, remoteRecords.aim.yaw, 0.0f);
    }
    if (remoteShotPending) {
        // A pending placement comes before a shot and returns without laying the cue along a
        // velocity.
        if (remoteRecords.lastType == MsgCueBallPlaced) {
            scriptedShot.kind = 1;
            scriptedShot.dropPosition = FromRecord(remoteRecords.drop);
            AnimateRemoteShot();
            cueVisible = true;
            return;
        }
        if (remoteRecords.lastType == MsgGameShot) {
            scriptedShot.kind = 0;
            scriptedShot.velocity = FromRecord(remoteRecords.shot.velocity);
            scriptedShot.spin = FromRecord(remoteRecords.shot.spin);
            AnimateRemoteShot();
            PlaceCueAlongShot(scriptedShot.velocity);
        }
    }
    cueVisible = true;
}

// For a drop, the cue ball is put back on the drop point at every step before the step's height is
// applied, so only its height animates.
void PoolGameApp::AnimateRemoteShot()
{
    Ball& cueBall = balls[0];
    if (scriptedShot.kind == 1)
        cueBall.position = scriptedShot.dropPosition;
    const ScriptStep step = ::AnimateRemoteShot(scriptedShot, remoteShotPending);
    if (step.cueBallHeight)
        cueBall.position.y = *step.cueBallHeight;
    if (step.dropClick)
        PlaySound(CushionClick, 0);
    // The drop's end also ends ball-in-hand on this side.
    if (step.dropEnded) {
        ballInHand = false;
        dropping = false;
    }
    if (step.wait)
        WaitPumping(kScriptWaitMs);
    if (step.cuePull)
        cuePull = *step.cuePull;
    if (step.strike) {
        // Unlike the computer's stroke, a remote shot strikes with both its velocity and its spin.
        cueBall.Strike(scriptedShot.velocity, scriptedShot.spin);
        ballsRolling = true;
        minFrameInterval = shotFrameInterval;
        PlaySound(CueHit, CueHitVolume(strokeSpeed));
    }
}

// Sends the table as x and z of every ball in play with the shot. Lobby and match ids are sent
// only when the internet lobby is checked, and are empty otherwise.
void PoolGameApp::SendGameShot(const Vec3& velocity, const Vec3& spin, const Vec3& tip,
                               float elevation)
{
    GameShotData shot;
    shot.velocity = ToRecord(velocity);
    shot.spin = ToRecord(spin);
    shot.tip = ToRecord(tip);
    shot.elevation = elevation;
    for (const Ball& ball : BallsInPlay())
        shot.balls.push_back({ball.position.x, ball.position.z});
    const bool lobby = menuBar.IsChecked(MenuBar::InternetLobby);
    // In auto-play each sent shot is also noted on stderr.
    if (autoPlay)
        std::fprintf(stderr, "shot sent\n");
    SendGameRecord(
        BuildGameShot(lobby ? lobbyIds : LobbyIds{}, lobby ? matchIds : MatchIds{}, shot));
}

void PoolGameApp::SendCueBallPlaced()
{
    const bool lobby = menuBar.IsChecked(MenuBar::InternetLobby);
    SendGameRecord(BuildCueBallPlaced(lobby ? lobbyIds : LobbyIds{}, lobby ? matchIds : MatchIds{},
                                      ToRecord(balls[0].position)));
}

// Lobby only. The throttle decides by yaw whether this aim is sent, and nothing goes out without a
// lobby socket.
void PoolGameApp::SendCueAim(float elevation, float yaw, const Vec3& tip)
{
    if (lobbySocket == nullptr || !lobbyAimThrottle.ShouldSend(yaw))
        return;
    const Record record = BuildCueAim(lobbyIds, matchIds, {yaw, elevation, ToRecord(tip)});
    lobbySocket->Send(record.data(), record.size());
}

void PoolGameApp::SendCueAimToPeer(float elevation, float yaw, const Vec3& tip)
{
    if (!peerAimThrottle.ShouldSend(yaw))
        return;
    const Record record = BuildCueAim({}, {}, {yaw, elevation, ToRecord(tip)});
    // A joiner sends through its lobby socket and a host through its host socket to the peer.
    if (menuBar.IsChecked(MenuBar::JoinGame) && lobbySocket != nullptr)
        lobbySocket->Send(record.data(), record.size());
    if (menuBar.IsChecked(MenuBar::HostGame) && hostSocket != nullptr)
        hostSocket->SendToPeer(record.data(), record.size());
}

// The internet lobby takes precedence: with it checked, a record never goes to a peer, even when
// no lobby socket exists. Otherwise the record goes out on the checked join or host side.
void PoolGameApp::SendGameRecord(const Record& record)
{
    if (menuBar.IsChecked(MenuBar::InternetLobby)) {
        if (lobbySocket != nullptr)
            lobbySocket->Send(record.data(), record.size());
        return;
    }
    if (menuBar.IsChecked(MenuBar::JoinGame) && lobbySocket != nullptr)
        lobbySocket->Send(record.data(), record.size());
    if (menuBar.IsChecked(MenuBar::HostGame) && hostSocket != nullptr)
        hostSocket->SendToPeer(record.data(), record.size());
}
