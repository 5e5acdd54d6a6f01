// The application object: construction, start-up, device objects and clean-up.
#include "PoolGameApp.h"

#include "DebugLog.h"
#include "HighScoreTable.h"
#include "TextureFile.h"
#include "TournamentRecord.h"

#include "Folders.h"
#include "Hooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace platform;

namespace {

// Used only as Pi / 5, a vertical field of view of 36 degrees, for the projection set in
// RestoreDeviceObjects.
constexpr float Pi = 3.14159265358979f;

// Builds a material whose emissive colour is always zero, so a surface gives off no light of its
// own; the caller supplies the other three colours and the specular power.
Material MakeMaterial(ColorValue diffuse, ColorValue ambient, ColorValue specular, float power)
{
    Material material;
    material.Diffuse = diffuse;
    material.Ambient = ambient;
    material.Specular = specular;
    material.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    material.Power = power;
    return material;
}

// Every light made here is white with 0.4 grey ambient, points straight down along -Y, and has a
// constant attenuation of 0.9; only the height of its position is set, and the other position
// components keep the Light type's defaults.
Light MakeLight(LightType type, float y)
{
    Light light;
    light.Type = type;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    light.Position[1] = y;
    light.Direction[0] = 0.0f;
    light.Direction[1] = -1.0f;
    light.Direction[2] = 0.0f;
    light.Attenuation0 = 0.9f;
    return light;
}

} // namespace

// Works without a device: the fonts are only constructed here and get their device objects in
// InitDeviceObjects.
PoolGameApp::PoolGameApp(GlyphFactory glyphs)
{
    // The rules start as eight-ball; everything else waits for the first device.
    currentRules = &gameTypes.rulesFor(corvanta::kEightBallGameType);
    prefs.SetStartDefaults();
    shotResult.highScoreKind = -1;
    shotResult.respotCount = 0;
    useDepthBuffer = true;
    const char* autoPlayValue = std::getenv("CORVANTA_TEST_AUTOPLAY");
    // Autoplay is on only when the variable is exactly "1"; "true", "01" or an unset variable all
    // leave it off.
    autoPlay = autoPlayValue != nullptr && std::strcmp(autoPlayValue, "1") == 0;
    fonts[Arial10] = std::make_unique<GameFont>("Arial", 10, 0, glyphs);
    fonts[Arial13] = std::make_unique<GameFont>("Arial", 13, 0, glyphs);
    fonts[Impact18] = std::make_unique<GameFont>("Impact", 18, 0, glyphs);
    currentFont = fonts[Arial10].get();
    // Each ball record's id equals its array index, and the rest of the app treats balls[0] as the
    // cue ball.
    for (int i = 0; i < corvanta::kBallRecords; ++i)
        balls[static_cast<std::size_t>(i)].id = i;
    ballMaterial = MakeMaterial({0.8f, 0.8f, 0.8f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f},
                                {1.0f, 1.0f, 1.0f, 0.0f}, 80.0f);
    shadowMaterial = MakeMaterial({1.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f},
                                  {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
}

PoolGameApp::~PoolGameApp() = default;

// Rejects any behaviour that has the 0x10 bit set. Otherwise it accepts only when the texture caps
// include the 0x80 bit or PTEXTURECAPS_ALPHA. The format argument is ignored.
HResult PoolGameApp::ConfirmDevice(const DeviceCaps& caps, std::uint32_t behavior, Format)
{
    constexpr std::uint32_t PureDevice = 0x10;
    constexpr std::uint32_t AlphaPalette = 0x80;
    if ((behavior & PureDevice) != 0)
        return ResultFail;
    if ((caps.TextureCaps & (AlphaPalette | PTEXTURECAPS_ALPHA)) != 0)
        return ResultOk;
    return ResultFail;
}

HResult PoolGameApp::OneTimeSceneInit()
{
    netEventType = NetEventType();
    // The local addresses the hosting side shows to the player who is to join.
    if (InitWinsock() != SocketOk)
        Trace("local network addresses unknown");
    InitLobbyHooks();
    menuBar.Build();
    // The chat line starts as one space rather than empty, and it is capped at 80 characters.
    chatBox.editText.assign(1, ' ');
    chatBox.maxLength = 80;
    CheckContestRecord();
    return ResultOk;
}

SettingsDocument& PoolGameApp::Settings()
{
    // The document is created on the first call; every later call returns that same object.
    if (settings == nullptr)
        settings = std::make_unique<SettingsDocument>();
    return *settings;
}

// Runs on every device creation. The preferences come first, so the menu shows them. The title
// stays on screen while the models, textures, outline, sounds and high scores load. Only a failed
// ball sphere makes this return ResultFail; the other loaders report their own problems.
HResult PoolGameApp::InitDeviceObjects()
{
    Trace("Loading begin!");
    LoadPrefs();
    for (auto& font : fonts)
        font->InitDeviceObjects(device.get());
    ShowTitle();
    LoadModels();
    Trace("Cue Loaded!");
    LoadTextures();
    Trace("Balls Loaded!");
    LoadTableRange();
    Trace("Table Loaded!");
    LoadSounds();
    Trace("Sound Loaded!");
    GetHighScoreTable().Load();
    Trace("Record Loaded!");
    // The title texture is kept only for as long as loading takes.
    titleTexture_.reset();
    // The camera is placed once in the program's life, so rebuilding the device after a
    // display-mode change does not move it. It sits at (20, 20, 0) and looks at a point 5 units
    // above the cue ball, with the z of that point set to 0.
    if (!cameraPlaced) {
        const corvanta::Vec3& cueBall = balls[0].position;
        camera.LookAt({20.0f, 20.0f, 0.0f}, {cueBall.x, cueBall.y + 5.0f, 0.0f});
        cameraPlaced = true;
    }
    LoadTexture("texture\\intro.jpg", textures.intro);
    // There are seven buttons, each with two images (the files ending in 1 and 2), giving fourteen
    // names; every one of them uses the same alpha file.
    static constexpr const char* ButtonFiles[AppTextureSlots::ButtonSlots] = {
        "texture\\newgamebt1.bmp",  "texture\\newgamebt2.bmp",  "texture\\continuebt1.bmp",
        "texture\\continuebt2.bmp", "texture\\loginbt1.bmp",    "texture\\loginbt2.bmp",
        "texture\\registerbt1.bmp", "texture\\registerbt2.bmp", "texture\\leavebt1.bmp",
        "texture\\leavebt2.bmp",    "texture\\moveonbt1.bmp",   "texture\\moveonbt2.bmp",
        "texture\\movebackbt1.bmp", "texture\\movebackbt2.bmp",
    };
    for (int i = 0; i < AppTextureSlots::ButtonSlots; ++i)
        LoadTextureWithAlpha(ButtonFiles[i], "texture\\bt1_a.bmp",
                             textures.buttons[static_cast<std::size_t>(i)]);
    LoadTexture("texture\\roomicon.bmp", textures.roomIcon);
    LoadTexture("texture\\lobby.jpg", textures.lobby);
    Trace("Textures Loaded!");
    currentFont = fonts[Arial10].get();
    // Each device creation ends with the front end open as the modal page and play marked
    // inactive.
    frontEnd.Attach(*this);
    frontEnd.Open();
    playActive = false;
    modalPage = &frontEnd;
    Trace("Intro Menu Loaded!");
    // The sphere is the one thing play cannot go without.
    return sphereFailed_ ? ResultFail : ResultOk;
}

// Does nothing without a device. It first clears to black and presents, so the old picture goes
// before the title loads. It then draws the title over the whole client rect with point filtering,
// presents it and blocks for one second.
void PoolGameApp::ShowTitle()
{
    Device* dev = device.get();
    if (dev == nullptr)
        return;
    dev->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
    dev->Present();
    loader->LoadTexture(dev, "texture\\title.jpg", &titleTexture_);
    const Rect client = ClientRect();
    dev->BeginScene();
    dev->SetTextureStageState(0, TSS_MAGFILTER, TEXF_POINT);
    dev->SetTextureStageState(0, TSS_MINFILTER, TEXF_POINT);
    dev->SetRenderState(RS_DITHERENABLE, 1);
    DrawTexturedRect(dev, {client.left, client.top, client.right, client.bottom}, titleTexture_,
                     DrawOpaque);
    dev->EndScene();
    Trace("Title showed!");
    dev->Present();
    SleepMilliseconds(1000);
    dev->SetRenderState(RS_DITHERENABLE, 0);
}

// Any later reload builds no new computer player; the first one made here is kept.
void PoolGameApp::LoadTableRange()
{
    // The outline is read from the user folder first, then the data root.
    const auto path = FindDataFile("tablerange.txt");
    // When no copy is found in either folder, the bare name is passed, so it is looked up relative
    // to the working directory.
    const bool loaded = tableRange.Load(path ? path->string() : std::string("tablerange.txt"));
    // A table without its cushions lets balls roll off the cloth for ever: say so, and no game
    // starts on it (the previous outline may be kept, but the file the player has is wrong).
    tableOutlineProblem_.clear();
    // The problem text is cleared first, so an outline that loads on a later device creation
    // removes an earlier failure.
    if (!loaded) {
        tableOutlineProblem_ = "the table outline " + tableRange.Problem() + ".";
        ShowMessageBox({"Could not use " + tableOutlineProblem_, "3D Corvanta", MessageButtons::Ok,
                        MessageResultOk});
    }
    if (computerPlayer == nullptr)
        computerPlayer = std::make_unique<corvanta::ComputerPlayer>(tableRange);
}

void PoolGameApp::LoadPrefs()
{
    prefs.Load();
    menuBar.ApplyPreferences(prefs, *this);
}

void PoolGameApp::SavePrefs()
{
    prefs.Save();
}

// Without a device this succeeds and does nothing. Only the ball sphere's vertex buffer can make
// it fail; the results of the other models are not checked.
HResult PoolGameApp::RestoreDeviceObjects()
{
    Trace("Restore objects.");
    Device* dev = device.get();
    if (dev == nullptr)
        return ResultOk;
    if (Failed(ballSphere.RestoreDeviceObjects(dev))) {
        ShowMessage("Could not create the vertex buffer of the ball sphere.");
        return ResultFail;
    }
    cue.RestoreDeviceObjects(dev);
    tableModel.RestoreDeviceObjects(dev);
    roomModel.RestoreDeviceObjects(dev);
    for (auto& font : fonts)
        font->RestoreDeviceObjects();
    Trace("Restore 3D settings...");
    const SurfaceDesc back = dev->GetBackBufferDesc();
    // The aspect is width over height, for example 800 x 600 gives 1.333. A zero height falls back
    // to 1.0 so there is no division by zero.
    const float aspect =
        back.Height > 0 ? static_cast<float>(back.Width) / static_cast<float>(back.Height) : 1.0f;
    dev->SetTransform(TS_PROJECTION, PerspectiveFovLH(Pi / 5.0f, aspect, 1.0f, 1000.0f));
    // Stage 0 multiplies the texture by the lit diffuse colour. Stage 1 reads texture coordinate
    // set 1 and combines it with stage 0's result.
    dev->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    dev->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    dev->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    dev->SetTextureStageState(0, TSS_MINFILTER, TEXF_LINEAR);
    dev->SetTextureStageState(0, TSS_MAGFILTER, TEXF_LINEAR);
    dev->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    dev->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    dev->SetTextureStageState(1, TSS_MINFILTER, TEXF_LINEAR);
    dev->SetTextureStageState(1, TSS_MAGFILTER, TEXF_LINEAR);
    dev->SetTextureStageState(1, TSS_TEXCOORDINDEX, 1);
    dev->SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    dev->SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
    dev->SetRenderState(RS_DITHERENABLE, 1);
    dev->SetRenderState(RS_ZENABLE, 1);
    dev->SetRenderState(RS_ALPHABLENDENABLE, 0);
    // Light 0, a directional light, is switched on. Light 1, a point light at height 20, is set up
    // but left off.
    Light sun = MakeLight(LIGHT_DIRECTIONAL, 10.0f);
    sun.Range = 1000.0f;
    dev->SetLight(0, sun);
    dev->LightEnable(0, true);
    Light lamp = MakeLight(LIGHT_POINT, 20.0f);
    lamp.Range = 500.0f;
    dev->SetLight(1, lamp);
    dev->LightEnable(1, false);
    dev->SetRenderState(RS_LIGHTING, 1);
    // The camera's view is applied again because a restored device has lost the view it had
    // before.
    dev->SetTransform(TS_VIEW, camera.GetViewMatrix());
    Trace("Restore Over");
    return ResultOk;
}

// The ball sphere and the shadow are left alone here; DeleteDeviceObjects releases them.
HResult PoolGameApp::InvalidateDeviceObjects()
{
    for (auto& font : fonts)
        font->InvalidateDeviceObjects();
    cue.InvalidateDeviceObjects();
    tableModel.InvalidateDeviceObjects();
    roomModel.InvalidateDeviceObjects();
    return ResultOk;
}

HResult PoolGameApp::DeleteDeviceObjects()
{
    for (auto& font : fonts)
        font->DeleteDeviceObjects();
    cue.DeleteDeviceObjects();
    tableModel.DeleteDeviceObjects();
    ballShadow.Release();
    ballSphere.Release();
    roomModel.DeleteDeviceObjects();
    return ResultOk;
}

// Preferences and high scores are saved before anything is released.
HResult PoolGameApp::FinalCleanup()
{
    SavePrefs();
    GetHighScoreTable().Save();
    // All three fonts go, not only the one in use: the others would outlive their device.
    for (auto& font : fonts)
        font->DeleteDeviceObjects();
    cue.DeleteDeviceObjects();
    tableModel.DeleteDeviceObjects();
    ballShadow.Release();
    roomModel.DeleteMesh();
    ReleaseTextures();
    ReleaseSounds();
    return ResultOk;
}

Rect PoolGameApp::ClientRect() const
{
    // One rule in a window and in full screen: lay out in the picture that is drawn.
    return BackBufferRect();
}

// Invalidate comes before delete, the same order the two framework steps use.
void PoolGameApp::ReleaseDeviceObjects()
{
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
}

void PoolGameApp::SelectFullscreenMode(int width, int height)
{
    AppFramework::SelectFullscreenMode(static_cast<std::uint32_t>(width),
                                       static_cast<std::uint32_t>(height));
}

// The old sphere is released even when there is no device; in that case no new one is built and
// the sphere stays empty.
void PoolGameApp::RebuildBallMesh(int segments)
{
    ballSphere.Release();
    if (device != nullptr)
        ballSphere.Create(device.get(), corvanta::BallRadius, static_cast<std::uint32_t>(segments));
}

// Kept as a float; HumanTurn copies it into minFrameInterval when a shot is struck.
void PoolGameApp::SetShotFrameInterval(double seconds)
{
    shotFrameInterval = static_cast<float>(seconds);
}

void PoolGameApp::RenderAndPresent()
{
    if (device == nullptr)
        return;
    Render();
    device->Present();
}

void PoolGameApp::OnMenuHover(int x, int y)
{
    menuBar.OnMenuHover(x, y);
}

void PoolGameApp::OnMenuClick(int x, int y)
{
    menuBar.OnMenuClick(x, y);
}

// The click position is ignored; the menu bar acts on the current preferences.
void PoolGameApp::OnMenuCommand(int, int)
{
    menuBar.OnMenuCommand(prefs, *this);
}

void PoolGameApp::SetPlayerOneName(std::string_view name)
{
    // At most the first 49 bytes are kept; a 60-byte name loses its last 11.
    shotResult.playerOneName.assign(name.substr(0, std::min<std::size_t>(name.size(), 49)));
}

void PoolGameApp::SetPlayerTwoName(std::string_view name)
{
    shotResult.playerTwoName.assign(name.substr(0, std::min<std::size_t>(name.size(), 49)));
}

// Pushes SDL_QUIT into the event queue rather than closing at once, so the close happens when the
// event loop next reads the queue.
void PoolGameApp::PostClose()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void PoolGameApp::OpenScoreSubmission()
{
    frontEnd.submitDialog.Show(*this);
}

// Saves a snapshot of the game type, mode and level. If RestoreGameSettings runs before any save,
// it writes the initial values 0, -1 and 0.
void PoolGameApp::SaveGameSettings()
{
    savedGameType = prefs.GameType();
    savedGameMode = prefs.GameMode();
    savedLevel = prefs.Level();
}

void PoolGameApp::RestoreGameSettings()
{
    prefs.SetGameType(savedGameType);
    prefs.SetGameMode(savedGameMode);
    prefs.SetLevel(savedLevel);
}

void PoolGameApp::SelectRules()
{
    // The preference's game type goes through GuardedRulesIndex before the lookup. The pointer
    // refers into gameTypes, which the app itself owns.
    currentRules = &gameTypes.rulesFor(GuardedRulesIndex(prefs.GameType()));
}
