// Starting a game and entering the game view; the message routing between front end and play.
#include "PoolGameApp.h"

#include "CuePlacement.h"

#include "WindowMessages.h"

#include <SDL.h>

#include <algorithm>

using namespace platform;

namespace {

Vector3 ToVector(const corvanta::Vec3& v)
{
    return {v.x, v.y, v.z};
}
corvanta::Vec3 FromVector(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

void PoolGameApp::ResetTurn()
{
    turn.one = 1;
    turn.two = 0;
    control = 0;
    shotResult.winsOne = 0;
    shotResult.winsTwo = 0;
}

void PoolGameApp::PrepareMatch()
{
    shotResult.message.clear();
    ResetTurn();
}

void PoolGameApp::EnterGameView()
{
    // Without its table (model or cushions) a game is no game: the front end stays.
    if (!TablePlayable())
        return;
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    playActive = true;
    modalPage = nullptr;
    SDL_ShowCursor(SDL_DISABLE);
    playRunning = true;
}

corvanta::Vec3 PoolGameApp::ViewBehindCueBall() const
{
    const corvanta::Vec3& c = balls[0].position;
    corvanta::Vec3 v = FromVector(camera.eye) - c;
    v.y = 0.0f;
    const corvanta::Vec3 n = corvanta::SafeNormalize(v);
    return {c.x + 40.0f * n.x, c.y + 15.0f, c.z + 40.0f * n.z};
}

void PoolGameApp::NewGame(int gameType)
{
    prefs.SetGameType(gameType);
    receivedChat.assign(1, ' ');
    leftGame = false;
    for (int i = 0; i < 16; ++i) {
        corvanta::Ball& ball = balls[static_cast<std::size_t>(i)];
        ball.position.y = corvanta::kClothHeight;
        ball.onTable = 1;
        ball.falling = 0;
        ball.velocity = {};
        ball.spin = {};
    }
    SelectRules();
    currentRules->Reset();
    LoadRulesPicture(prefs.GameType());
    if (prefs.GameMode() == 2)
        currentRules->RackForNetwork(balls, ballCount);
    else
        currentRules->Rack(balls, ballCount, random);

    previousMouseX = mouseX;
    previousMouseY = mouseY;
    rightButtonHeld = false;
    cueVisible = true;
    chatTyping = false;
    dropFrame = 0;
    scriptedShot.frameCounter = 0;
    shotResult.outcome = corvanta::kOutcomeNone;
    shotResult.restart = 0;
    dropping = false;
    ballInHand = false;
    readyToShoot = true;
    ballsRolling = false;
    // Nothing of the last game's view carries over: no close-up, the cue not raised.
    hoveredBall = -1;
    cueElevation = 0.0f;
    elevationMode = false;

    const corvanta::Vec3& c = balls[0].position;
    camera.LookAt({-60.0f, 20.0f, 0.0f}, {c.x, c.y + 6.0f, c.z});
    camera.StartFlight(ToVector(ViewBehindCueBall()), {c.x, c.y + 3.0f, c.z}, 20);
    rebaseDrag = true;
    PlaceCueAtRest();
}

void PoolGameApp::PlaceCueAtRest()
{
    const int count = std::clamp(ballCount, 1, corvanta::kBallRecords);
    const CuePose pose = PlaceCueFromCamera(
        std::span<const corvanta::Ball>(balls.data(), static_cast<std::size_t>(count)),
        {FromVector(camera.eye), FromVector(camera.target), spinX, spinY, cueElevation, cuePull});
    effectiveElevation = pose.elevation;
    cue.SetPosition(pose.position.x, pose.position.y, pose.position.z);
    cue.SetOrientation(pose.elevation, pose.yaw, 0.0f);
}

HResult PoolGameApp::MsgProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (RouteNetMessage(message, wParam, lParam))
        return ResultOk;
    if (modalPage != nullptr) {
        if (message == WM_LBUTTONDOWN)
            networkNotice.clear(); // read: a click may start the next attempt
        if (!modalPage->HandleMessage(message, wParam, lParam))
            modalPage = nullptr;
    } else {
        // The chat line sees the message first and the game still gets it, so a key released
        // while typing still ends its mode; only the Esc that ends the typing stops here, or it
        // would forfeit a lobby match.
        const bool endsTyping = chatTyping && message == WM_KEYDOWN && wParam == VK_ESCAPE;
        if (chatTyping)
            OnChatKey(message, wParam, lParam);
        if (!endsTyping)
            RoutePlayMessage(message, wParam, lParam);
    }
    // After the game view's own close (pause, forfeit): the connection ends.
    if (message == WM_CLOSE)
        OnLobbyWindowClose();
    return AppFramework::MsgProc(message, wParam, lParam);
}
