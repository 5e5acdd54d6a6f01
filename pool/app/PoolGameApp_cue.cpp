// The local player's controls: keys and mouse buttons, the mouse that aims, strokes, raises
// the cue, moves the spin point or the cue ball in hand, and one step of the local turn. The
// cursor is hidden, confined and wrapped while play runs, so the mouse moves without limit.
#include "PoolGameApp.h"

#include "CueControl.h"
#include "CuePlacement.h"

#include "Folders.h"
#include "Hooks.h"
#include "WindowMessages.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

using corvanta::Ball;
using corvanta::Vec3;
using namespace platform;

namespace {

// The virtual-key code of F2, the key that opens the manual.
constexpr std::uint32_t kKeyF2 = 0x71;
// The back-buffer point that a right click moves the cursor to while the balls roll.
constexpr int kCentreX = 320;
constexpr int kCentreY = 240;
// How long WaitPumping keeps the window answering after a forfeit on close.
constexpr std::uint32_t kCloseWaitMs = 300;

Vec3 FromVector(const platform::Vector3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

// Sets the previous mouse position to the current one so the next frame's movement is zero,
// removes the cursor confinement and shows the cursor. OnMouseMove sets the confinement again once
// play resumes.
void PoolGameApp::PausePlay()
{
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    if (window != nullptr)
        SDL_SetWindowMouseRect(window->Sdl(), nullptr);
    SDL_ShowCursor(SDL_ENABLE);
    Pause(true);
}

// The hovered ball is cleared so that no close-up stays on screen during play.
void PoolGameApp::ResumePlay()
{
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    // The close-up belongs to the pause.
    hoveredBall = -1;
    SDL_ShowCursor(SDL_DISABLE);
    Pause(false);
}

bool PoolGameApp::LobbyGame() const
{
    return prefs.GameMode() == 2 && menuBar.IsChecked(MenuBar::InternetLobby);
}

// Only the low 16 bits of the key are used. While a lobby game's result banner shows, Esc leaves
// the game without forfeit (0) and any other key removes the banner and resumes play.
void PoolGameApp::OnKeyDown(std::uint32_t key)
{
    key &= 0xFFFF;
    if (LobbyGame() && resultBannerShown) {
        if (key == VK_ESCAPE) {
            if (lobbyLeaveGame)
                lobbyLeaveGame(0);
        } else {
            playRunning = true;
            ResumePlay();
            resultBannerShown = false;
        }
        return;
    }
    switch (key) {
    // Tab toggles the pause and draws one frame at once.
    case VK_TAB:
        playRunning = !playRunning;
        if (playRunning)
            ResumePlay();
        else
            PausePlay();
        RenderAndPresent();
        break;
    case VK_SHIFT:
        elevationMode = true;
        // Elevation starts from the angle that was actually drawn last frame, not from the
        // requested one, so the cue does not jump.
        cueElevation = effectiveElevation;
        break;
    case VK_CONTROL:
        // Ctrl starts a stroke except when hosting a peer game that is still waiting for an
        // opponent.
        if (!(prefs.GameMode() == 2 && menuBar.IsChecked(MenuBar::PeerToPeer) &&
              menuBar.IsChecked(MenuBar::HostGame) && waitingForOpponent)) {
            strokeMode = true;
            freeLook = false;
        }
        break;
    case VK_ESCAPE:
        // In a lobby game of any type other than 2, Esc forfeits (1) and does not leave the view
        // here; with no leave hook set, it does nothing. All other games leave the game view.
        if (LobbyGame() && prefs.GameType() != 2) {
            if (lobbyLeaveGame)
                lobbyLeaveGame(1);
            break;
        }
        LeaveGameView();
        break;
    case VK_F1:
        helpShown = !helpShown;
        break;
    case kKeyF2:
        // The document hook takes an absolute path; there is no shell in between.
        if (const auto manual = platform::FindDataFile("manual.htm"))
            platform::OpenDocument(std::filesystem::absolute(*manual).string());
        break;
    default:
        break;
    }
}

void PoolGameApp::OnChar(std::uint32_t key)
{
    // In network mode (2), any key other than Enter, Ctrl, Space or Esc starts chat typing. The
    // flag is only ever set here, so calling this twice for one key changes nothing.
    if (key != VK_RETURN && key != VK_CONTROL && key != VK_SPACE && prefs.GameMode() == 2 &&
        key != VK_ESCAPE)
        chatTyping = true;
}

void PoolGameApp::OnKeyUp(std::uint32_t key)
{
    key &= 0xFFFF;
    if (key == VK_SHIFT) {
        elevationMode = false;
    } else if (key == VK_CONTROL) {
        strokeMode = false;
        // Releasing Ctrl resets the pull, turns on free look and resets the previous mouse
        // position, so the end of the stroke does not also turn the camera.
        cuePull = kReleasedCuePull;
        freeLook = true;
        previousMouseX = mouseX;
        previousMouseY = mouseY;
    }
}

void PoolGameApp::OnLeftButtonDown(int x, int y)
{
    // With the ball in hand, a click drops the cue ball only where it touches no other ball; while
    // paused, the click also goes to the menu.
    if (ballInHand) {
        if (!BallOverlapsAny(0))
            dropping = true;
        if (!playRunning)
            OnMenuCommand(x, y);
        return;
    }
    if (playRunning)
        spinMode = true;
    else
        OnMenuCommand(x, y);
}

void PoolGameApp::OnLeftButtonUp(int, int)
{
    spinMode = false;
}

void PoolGameApp::OnRightButtonDown(int, int)
{
    // The button counts as held only while a shot can be taken.
    if (readyToShoot)
        rightButtonHeld = true;
    if (ballsRolling) {
        // Both the current and the previous position move to the centre, so this jump adds no
        // movement.
        mouseX = previousMouseX = kCentreX;
        mouseY = previousMouseY = kCentreY;
        if (window != nullptr) {
            int x = kCentreX;
            int y = kCentreY;
            BackBufferToWindow(&x, &y);
            SDL_WarpMouseInWindow(window->Sdl(), x, y);
        }
    }
}

void PoolGameApp::OnRightButtonUp(int, int)
{
    rightButtonHeld = false;
    freeLook = false;
}

void PoolGameApp::OnMouseMove(int x, int y)
{
    // While paused, moving the mouse only picks the ball under the cursor for the close-up and
    // redraws; during a camera flight the position is not recorded.
    if (!playRunning) {
        hoveredBall = BallUnderCursor();
        RenderAndPresent();
    } else {
        hoveredBall = -1;
    }
    if (camera.flightActive)
        return;
    mouseX = x;
    mouseY = y;
    // The first move after rebaseDrag becomes the new base, so that move adds no movement.
    if (rebaseDrag) {
        previousMouseX = x;
        previousMouseY = y;
        rebaseDrag = false;
    }
    if (!playRunning || window == nullptr)
        return;
    const platform::Rect client = ClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const ::ConfineRect confined = ConfinedRect(width, height);
    // The confinement and the warps are in back-buffer pixels; the pointer lives in the window's.
    int clipLeft = confined.left;
    int clipTop = confined.top;
    int clipRight = confined.right;
    int clipBottom = confined.bottom;
    BackBufferToWindow(&clipLeft, &clipTop);
    BackBufferToWindow(&clipRight, &clipBottom);
    const SDL_Rect clip{clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop};
    if (clip.w > 0 && clip.h > 0)
        SDL_SetWindowMouseRect(window->Sdl(), &clip);
    // At an edge the pointer is warped by the offset from WrapCursor, and both mouse positions
    // shift by the same amount, so the movement HumanTurn reads is unchanged. For example, with an
    // offset of -200 at x 600 and a previous x of 590, the positions become 400 and 390, and the
    // movement stays 10.
    const CursorWrap wrap = WrapCursor(confined, x, y);
    if (wrap.dx != 0 || wrap.dy != 0) {
        int warpX = x + wrap.dx;
        int warpY = y + wrap.dy;
        BackBufferToWindow(&warpX, &warpY);
        SDL_WarpMouseInWindow(window->Sdl(), warpX, warpY);
        mouseX += wrap.dx;
        previousMouseX += wrap.dx;
        mouseY += wrap.dy;
        previousMouseY += wrap.dy;
    }
}

void PoolGameApp::RoutePlayMessage(std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam)
{
    const auto key = static_cast<std::uint32_t>(wParam);
    const int x = platform::PointParamX(lParam);
    const int y = platform::PointParamY(lParam);
    switch (message) {
    // Closing pauses play. In a lobby game it also forfeits and waits, pumping messages; nothing
    // here closes the window itself.
    case WM_CLOSE:
        PausePlay();
        if (menuBar.IsChecked(MenuBar::InternetLobby) && lobbyLeaveGame) {
            lobbyLeaveGame(1);
            WaitPumping(kCloseWaitMs);
        }
        break;
    case WM_KEYDOWN:
        // A key-down goes to both handlers, so keys that send no character message can still start
        // chat.
        OnKeyDown(key);
        OnChar(key);
        break;
    case WM_CHAR:
        OnChar(key);
        break;
    case WM_KEYUP:
        OnKeyUp(key);
        break;
    case WM_MOUSEMOVE:
        // Mouse moves are dropped while the cue ball is off the table, so the recorded position
        // freezes.
        if (balls[0].onTable)
            OnMouseMove(x, y);
        break;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(x, y);
        break;
    case WM_LBUTTONUP:
        OnLeftButtonUp(x, y);
        break;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(x, y);
        break;
    case WM_RBUTTONUP:
        OnRightButtonUp(x, y);
        break;
    default:
        break;
    }
}

bool PoolGameApp::BallOverlapsAny(int index) const
{
    // Only the first ballCount records, clamped to the array size, are in play; an index outside
    // them is reported as overlapping nothing.
    const int count = std::clamp(ballCount, 0, corvanta::kBallRecords);
    if (index < 0 || index >= count)
        return false;
    const Ball& ball = balls[static_cast<std::size_t>(index)];
    for (int j = 0; j < count; ++j) {
        if (j != index && ball.Overlaps(balls[static_cast<std::size_t>(j)]))
            return true;
    }
    return false;
}

int PoolGameApp::BallUnderCursor() const
{
    // Returns -1 without a device or window. Otherwise it picks with the device's current view and
    // projection at the cursor's position in back-buffer pixels.
    if (device == nullptr || window == nullptr)
        return -1;
    platform::Matrix view;
    platform::Matrix projection;
    device->GetTransform(platform::TS_VIEW, &view);
    device->GetTransform(platform::TS_PROJECTION, &projection);
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    WindowToBackBuffer(&x, &y);
    const auto inPlay = std::span<const Ball>(balls).first(
        static_cast<std::size_t>(std::clamp(ballCount, 0, corvanta::kBallRecords)));
    return PickBall(inPlay, view, projection, static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(backBufferDesc.Width),
                    static_cast<float>(backBufferDesc.Height));
}

// One frame of the local player's turn. The drop animation, ball-in-hand movement, the stroke,
// spin, elevation or aim, and the cue placement all run from the mouse movement since the last
// frame.
void PoolGameApp::HumanTurn()
{
    const auto inPlay = BallsInPlay();
    if (inPlay.empty())
        return;
    Ball& cueBall = inPlay[0];
    if (dropping) {
        // The frame index is clamped to 0..20 before it reads the drop heights.
        cueBall.position.y = kDropHeights[static_cast<std::size_t>(std::clamp(dropFrame, 0, 20))];
        ++dropFrame;
        if (dropFrame == kDropClickFrame)
            PlaySound(CushionClick, 0);
        // When the drop ends, the camera looks from (-60, 20, 0) at a point 5 units above the
        // ball, the ball is on the table again and, in a network game, its placement is sent.
        if (dropFrame >= kDropFrames) {
            const Vec3& c = cueBall.position;
            camera.LookAt({-60.0f, 20.0f, 0.0f}, {c.x, c.y + 5.0f, c.z});
            cueBall.onTable = 1;
            ballInHand = false;
            dropping = false;
            dropFrame = 0;
            if (prefs.GameMode() == 2)
                SendCueBallPlaced();
        }
    }
    if (ballInHand) {
        const auto dx = static_cast<float>(mouseX - previousMouseX);
        const auto dy = static_cast<float>(mouseY - previousMouseY);
        previousMouseX = mouseX;
        previousMouseY = mouseY;
        // The ball moves within the table's bounds; the return skips the cue placement for this
        // frame.
        cueBall.position = MoveBallInHand(cueBall.position, dx, dy, tableRange.Bounds());
        cueVisible = true;
        return;
    }

    const auto dx = static_cast<float>(mouseX - previousMouseX);
    const auto dy = static_cast<float>(mouseY - previousMouseY);
    // Only one control acts per frame, in this order: spin, stroke, elevation, then aim.
    if (readyToShoot) {
        if (spinMode) {
            SpinPoint spin{spinX, spinY};
            MoveSpinPoint(spin, dx, dy);
            spinX = spin.x;
            spinY = spin.y;
        } else if (strokeMode) {
            StrokeState stroke{cuePull, strokeSpeed, strokeSamples};
            const bool struck = StepStroke(stroke, dy);
            cuePull = stroke.pull;
            strokeSpeed = stroke.speed;
            strokeSamples = stroke.samples;
            // A finished stroke fires the shot. Velocity and spin come from the camera and the
            // stroke speed; spin and elevation are reset to zero for the next shot, and the frame
            // interval switches to the shot interval while the balls roll.
            if (struck) {
                const CuePose aim =
                    PlaceCueFromCamera(inPlay, {FromVector(camera.eye), FromVector(camera.target),
                                                spinX, spinY, cueElevation, cuePull});
                const Vec3 spin =
                    ComputeSpin(camera, cueBall.position, aim.tip, cueElevation, strokeSpeed);
                const Vec3 velocity = ShotVelocity(camera, cueElevation, strokeSpeed);
                cueBall.Strike(velocity, spin);
                if (prefs.GameMode() == 2)
                    SendGameShot(velocity, spin, aim.tip, cueElevation);
                cuePull = kStrikePull;
                readyToShoot = false;
                spinX = 0.0f;
                spinY = 0.0f;
                cueElevation = 0.0f;
                ballsRolling = true;
                minFrameInterval = shotFrameInterval;
                PlaySound(CueHit, CueHitVolume(strokeSpeed));
            }
        } else if (elevationMode) {
            cueElevation = StepElevation(cueElevation, dy);
        } else {
            AimCamera(camera, dx, dy, rightButtonHeld);
        }
    }
    // The previous position is updated so the next frame counts only new movement.
    previousMouseX = mouseX;
    previousMouseY = mouseY;

    // The cue is placed every frame, even between shots. The elevation it was drawn with is kept
    // for Shift, and in network mode the aim goes out to each connection whose menu item is
    // checked.
    const CuePose pose =
        PlaceCueFromCamera(inPlay, {FromVector(camera.eye), FromVector(camera.target), spinX, spinY,
                                    cueElevation, cuePull});
    effectiveElevation = pose.elevation;
    cue.SetPosition(pose.position.x, pose.position.y, pose.position.z);
    cue.SetOrientation(pose.elevation, pose.yaw, 0.0f);
    if (prefs.GameMode() == 2) {
        if (menuBar.IsChecked(MenuBar::PeerToPeer) && peerConnected)
            SendCueAimToPeer(effectiveElevation, pose.yaw, pose.tip);
        if (menuBar.IsChecked(MenuBar::InternetLobby))
            SendCueAim(effectiveElevation, pose.yaw, pose.tip);
    }
    cueVisible = true;
}
