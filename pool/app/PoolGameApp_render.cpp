// One frame: the front end alone, or the room, table, shadows, cue and balls under the camera
// with the overlay on top.
#include "PoolGameApp.h"

#include "BallDrawing.h"
#include "HudLayout.h"
#include "net/WinSocket.h"

#include <cstdio>

using namespace platform;

namespace {

// The rules' HUD text through the current font, each line fitted to its column.
class FontCanvas final : public corvanta::HudCanvas {
public:
    // The font pointer is not owned. One canvas lives for a single DrawHud call.
    explicit FontCanvas(TextureFont* font) : font_(font) {}
    void text(int x, int y, int right, const std::string& line, std::uint32_t argb,
              int flag) override
    {
        // Each line is cut at the right edge, keeping its start.
        DrawTextWithin(font_, x, y, right, argb, line, TextKeep::Start,
                       static_cast<std::uint32_t>(flag));
    }

private:
    TextureFont* font_;
};

constexpr std::uint32_t StatusColour = 0xC8FFFF64;

// A help line at x 10: y in pixels from the top, its colour and its text.
struct HelpText {
    int y;
    std::uint32_t colour;
    const char* text;
};
// Fixed positions regardless of window size: 15 pixels between lines and 30 between groups.
constexpr HelpText HelpTexts[] = {
    {100, 0xC800FF00, "Controls"},
    {115, 0xC8FFFF00, "Adjust Aim - Move mouse left or right"},
    {130, 0xC8FFFF00, "Raise View - Move mouse forward or backward"},
    {145, 0xC8FFFF00, "Zoom in/out - Press right button and move mouse forward and backward"},
    {160, 0xC8FFFF00, "Shoot - Press 'Ctrl' key and move mouse backward and forward"},
    {175, 0xC8FFFF00, "Adjust Ball Points - Press left button and move mouse"},
    {190, 0xC8FFFF00, "Adjust Cue Angle - Press 'Shift' key and move mouse forward and backward"},
    {220, 0xC800FF00, "Hot Keys"},
    {235, 0xC8FFFF00, "Tab - Show / Hide cursor"},
    {250, 0xC8FFFF00, "Esc - Back to game menu"},
    {265, 0xC8FFFF00, "Return - Send message when play online"},
    {290, 0xC8FFFF00, "If you want to observe any ball closely, hit Tab key to show"},
    {305, 0xC8FFFF00, "the mouse cursor, then move the cursor onto the ball."},
    {335, 0xC800FF00, "For more help information,please read the manual."},
    {350, 0xC800FF00, "Hit F1 to hide this information."},
};

} // namespace

// True when the current rules' name starts with "TA"; rfind at position 0 tests only the prefix.
bool PoolGameApp::TarvoGameShown() const
{
    return currentRules != nullptr && currentRules->Name().rfind("TA", 0) == 0;
}

// hudScale is the width over 1024. A 1280-wide window gives 1.25 and the larger font; 800 wide
// gives about 0.78 and the smaller one.
HResult PoolGameApp::Render()
{
    Device* dev = device.get();
    if (dev == nullptr)
        return ResultOk;
    const Rect client = ClientRect();
    const int W = client.right - client.left;
    hudScale = static_cast<float>(W) * 0.0009765625f;
    currentFont = hudScale > 0.8f ? fonts[Arial13].get() : fonts[Arial10].get();
    dev->SetTransform(TS_VIEW, camera.GetViewMatrix());
    // The colour target is cleared only when the background room is not drawn; the depth buffer is
    // cleared every frame.
    if (menuBar.IsChecked(MenuBar::Background))
        dev->Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0);
    else
        dev->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
    // A failed BeginScene skips the frame but still reports success.
    if (Failed(dev->BeginScene()))
        return ResultOk;
    // A modal page replaces both scene and HUD, with the network notice drawn over the page.
    if (modalPage != nullptr) {
        modalPage->Render();
        DrawNetworkNotice();
    } else {
        RenderScene();
        RenderHud();
    }
    dev->EndScene();
    return ResultOk;
}

// Draw order is room, table, shadows, cue, balls, then the close-up. The room draws with specular
// off. The table gets specular only when the room was drawn. Balls always get specular.
void PoolGameApp::RenderScene()
{
    Device* dev = device.get();
    dev->SetTransform(TS_WORLD, Identity());
    dev->SetRenderState(RS_SPECULARENABLE, 0);
    if (menuBar.IsChecked(MenuBar::Background)) {
        if (menuBar.IsChecked(MenuBar::LightMaps))
            roomModel.Render(dev);
        else
            roomModel.RenderPlain(dev);
        dev->SetRenderState(RS_SPECULARENABLE, 1);
    }
    dev->SetRenderState(RS_DITHERENABLE, 1);
    tableModel.Render(dev);
    dev->SetRenderState(RS_SPECULARENABLE, 1);

    // The same clamp as BallsInPlay, so a bad count never reads past the array.
    const int count = std::clamp(ballCount, 0, corvanta::kBallRecords);
    for (int i = 0; i < count; ++i) {
        const corvanta::Ball& ball = balls[static_cast<std::size_t>(i)];
        // A cue ball held in hand and not dropping casts no shadow, and neither does any ball off
        // the table or falling.
        if (i == 0 && ballInHand && !dropping)
            continue;
        if (!ball.onTable || ball.falling)
            continue;
        ballShadow.SetPosition(ball.position.x, 0.2f, ball.position.z);
        ballShadow.DrawShadow(dev, textures.shadow, shadowMaterial,
                              {ball.position.x, ball.position.y, ball.position.z},
                              {0.0f, 40.0f, 0.0f});
    }
    RenderCue();
    // This loop draws every ball in the count; the on-table and falling checks above apply only to
    // shadows.
    for (int i = 0; i < count; ++i) {
        const corvanta::Ball& ball = balls[static_cast<std::size_t>(i)];
        RenderBall(dev, ballSphere, ball, ballMaterial, BallTexture(ball));
    }
    RenderBallCloseUp();
}

// Clamps the id, so an out-of-range id takes the first or last texture slot.
const TextureRef& PoolGameApp::BallTexture(const corvanta::Ball& ball) const
{
    const int id = std::clamp(ball.id, 0, AppTextureSlots::BallSlots - 1);
    return textures.balls[static_cast<std::size_t>(id)];
}

// The cue is hidden while the ball is in hand, the balls roll or cueVisible is off. Control value
// 2 uses the animated render.
void PoolGameApp::RenderCue()
{
    if (ballInHand || ballsRolling || !cueVisible)
        return;
    if (control == 2)
        cue.AnimateAndRender(device.get());
    else
        cue.Render(device.get());
}

// Points the camera from a fixed spot at the origin and draws a copy of the hovered ball there
// with depth testing off and blending on. The caller's eye, target and view matrix are put back
// afterward.
void PoolGameApp::RenderBallCloseUp()
{
    if (hoveredBall < 0 || hoveredBall >= corvanta::kBallRecords)
        return;
    Device* dev = device.get();
    const Vector3 eye = camera.eye;
    const Vector3 target = camera.target;
    camera.LookAt({40.0f, 0.0f, 0.0f}, {0.0f, 0.01f, 0.0f});
    dev->SetTransform(TS_VIEW, camera.GetViewMatrix());
    dev->SetRenderState(RS_ZENABLE, 0);
    dev->SetRenderState(RS_SRCBLEND, BLEND_ONE);
    dev->SetRenderState(RS_DESTBLEND, BLEND_DESTCOLOR);
    // A copy, so the real ball's position is untouched.
    corvanta::Ball closeUp = balls[static_cast<std::size_t>(hoveredBall)];
    closeUp.position = {};
    RenderBallUnrotated(dev, ballSphere, closeUp, ballMaterial, BallTexture(closeUp));
    camera.LookAt(eye, target);
    dev->SetTransform(TS_VIEW, camera.GetViewMatrix());
    dev->SetRenderState(RS_ZENABLE, 1);
}

void PoolGameApp::RenderHud()
{
    Device* dev = device.get();
    const Rect client = ClientRect();
    const int W = client.right - client.left;
    const int H = client.bottom - client.top;
    // The layout depends on the window size and on whether a Tarvo game is shown.
    const HudLayout layout = ComputeHudLayout(W, H, TarvoGameShown());
    if (helpShown && currentFont != nullptr) {
        for (const HelpText& line : HelpTexts)
            currentFont->DrawText(10.0f, static_cast<float>(line.y), line.colour, line.text, 0);
    }
    DrawTexturedRect(dev, layout.bottomBar, textures.bottomBar, DrawBlended);
    if (layout.nameBars) {
        DrawTexturedRect(dev, layout.leftNameBar, textures.nameBar, DrawBlended);
        DrawTexturedRect(dev, layout.rightNameBar, textures.nameBar, DrawBlended);
    }
    DrawTexturedRect(dev, layout.rulesPicture, textures.rulesPicture, DrawBlended);
    if (layout.nameBars && currentFont != nullptr) {
        char score[32];
        // Holds two ints as "wins:wins"; 32 bytes fit any pair.
        std::snprintf(score, sizeof score, "%d:%d", shotResult.winsOne, shotResult.winsTwo);
        currentFont->DrawText(static_cast<float>(layout.scoreX), static_cast<float>(layout.scoreY),
                              0xFFFFFF00, score, 0);
    }
    if (spinMode) {
        DrawTexturedRect(dev, layout.spinIndicator, textures.cueBallPicture, DrawBlended);
        DrawFilledRect(dev, SpinDot(layout.spinIndicator, spinX, spinY), 0xFFFF0000, true);
    }
    if (currentRules != nullptr) {
        FontCanvas canvas(currentFont);
        currentRules->DrawHud(canvas, turn, shotResult, W);
    }
    // Status lines are placed by their distance from the bottom, so they follow the window height.
    for (const StatusLine& line : ComposeStatusLines(CurrentStatusInputs())) {
        if (currentFont != nullptr)
            currentFont->DrawText(5.0f, static_cast<float>(H - line.fromBottom), StatusColour,
                                  line.text.c_str(), 0);
    }
    // The shot message shows only while the camera flies after a shot.
    if (camera.flightActive)
        DrawShotMessage(W, H);
    DrawChat();
}

// The local address is looked up only while a running peer game hosts and waits, so other frames
// skip that query.
StatusInputs PoolGameApp::CurrentStatusInputs() const
{
    StatusInputs in;
    in.playRunning = playRunning;
    in.lobbyChecked = menuBar.IsChecked(MenuBar::InternetLobby);
    in.resultBannerShown = resultBannerShown;
    in.resultBannerWin = resultBannerWin;
    in.bannerRate = bannerRate;
    in.bannerCoins = bannerCoins;
    in.ballInHand = ballInHand;
    in.control = control;
    in.turnOne = turn.one != 0;
    in.gameMode = prefs.GameMode();
    in.peerToPeerChecked = menuBar.IsChecked(MenuBar::PeerToPeer);
    in.hostChecked = menuBar.IsChecked(MenuBar::HostGame);
    in.waitingForOpponent = waitingForOpponent;
    if (in.playRunning && in.gameMode == 2 && in.peerToPeerChecked && in.hostChecked &&
        in.waitingForOpponent)
        in.localAddress = GetLocalAddress(1);
    return in;
}

// Centres the message: x is W/2 minus half the text width. W 1024 with a 200-pixel width gives x
// 412, and y is a third of the height plus 60.
void PoolGameApp::DrawShotMessage(int W, int H)
{
    GameFont* impact = fonts[Impact18].get();
    if (impact == nullptr || shotResult.message.empty())
        return;
    int extent[2] = {0, 0};
    impact->GetTextExtent(shotResult.message.c_str(), extent);
    const int x =
        static_cast<int>(static_cast<float>(W / 2) - static_cast<float>(extent[0]) * 0.5f);
    impact->DrawTextSized(static_cast<float>(x), static_cast<float>(H / 3 + 60), 1.0f, 0xC8FFFFFF,
                          shotResult.message.c_str(), 0);
}

void PoolGameApp::DrawChat()
{
    // Chat lines show only in game mode 2 and only with a font.
    if (prefs.GameMode() != 2 || currentFont == nullptr)
        return;
    const Rect client = ClientRect();
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const std::string theirs = "[" + shotResult.playerTwoName + "]: " + receivedChat;
    const std::string mine = "[" + shotResult.playerOneName + "]: " + chatBox.editText;
    // Both lines hold a name (and the opponent's a chat text) from the network: cut at the window.
    // The player's own line keeps its end in view, as an edit box does, so the typing shows.
    DrawTextWithin(currentFont, 20, h - 100, w, 0xC864FF00, theirs);
    DrawTextWithin(currentFont, 20, h - 70, w, 0xFFC8C8FF, mine, TextKeep::End);
}
