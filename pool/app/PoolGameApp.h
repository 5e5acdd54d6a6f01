// The pool game's one application object: it fills in the framework's steps (device objects,
// frame, render, messages), owns the balls, the rules of every game type, the models, fonts,
// textures and sounds, and the program-wide camera, sound manager, preference block, chooser
// set, settings document and front end. The screens see it through ScreenServices.
#pragma once

#include "AppFramework.h"
#include "AppTextureSlots.h"
#include "BallMesh.h"
#include "Camera.h"
#include "ContentLoader.h"
#include "DirectSoundManager.h"
#include "HudLayout.h"
#include "SceneObject.h"
#include "ShotEnd.h"
#include "SoundBuffer.h"
#include "TextureFont.h"
#include "TurnFlow.h"

#include "LobbyMatch.h"
#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "RemoteTurn.h"
#include "ScreenManager.h"
#include "ScreenServices.h"
#include "SettingsDocument.h"
#include "Widgets.h"
#include "net/LobbyClient.h"
#include "net/PeerLink.h"

#include "Ball.h"
#include "ComputerPlayer.h"
#include "GameTypeTable.h"
#include "ShotResult.h"
#include "SimServices.h"
#include "TableRange.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class HostSocket;
class LobbySocket;

class PoolGameApp : public AppFramework, public ScreenServices, public LobbyClientServices {
public:
    static constexpr int FontCount = 3;
    enum FontIndex : int { Arial10 = 0, Arial13 = 1, Impact18 = 2 };
    // The five sounds, in loading order.
    enum SoundIndex : int { BallClick = 0, PocketDrop, CushionClick, CueHit, GameOver, SoundCount };

    explicit PoolGameApp(GlyphFactory glyphs = platform::OpenFontGlyphs);
    ~PoolGameApp() override;

    // Framework steps.
    HResult ConfirmDevice(const platform::DeviceCaps& caps, std::uint32_t behavior,
                          platform::Format format) override;
    HResult OneTimeSceneInit() override;
    HResult InitDeviceObjects() override;
    HResult RestoreDeviceObjects() override;
    HResult FrameMove() override;
    HResult Render() override;
    HResult InvalidateDeviceObjects() override;
    HResult DeleteDeviceObjects() override;
    HResult FinalCleanup() override;
    HResult MsgProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // Start-up pieces.
    void LoadTableRange();
    void LoadPrefs();
    void ShowTitle();
    // Loading (every device creation) and release.
    void LoadModels();
    // The box naming a model file that did not load; returns its text.
    std::string ShowModelFailure(std::string_view file);
    // False, after a box saying why, when the table's model or outline did not load: no game
    // may start then.
    bool TablePlayable();
    void LoadTextures();
    void LoadTexture(std::string_view file, TextureRef& slot);
    void LoadTextureWithAlpha(std::string_view colourFile, std::string_view alphaFile,
                              TextureRef& slot);
    void ReleaseTextures();
    void LoadPreviews();
    // The rules picture of a game type; other values keep the picture shown. The type shown is
    // kept, so the graphics reload after a display-mode change shows the same game's picture.
    void LoadRulesPicture(int gameType);
    void LoadSounds();
    void ReleaseSounds();
    // Plays one of the five sounds when sound is on and the sound exists.
    void PlaySound(SoundIndex sound, int volume = 0);

    // Game start.
    void SaveGameSettings() override;
    void RestoreGameSettings() override;
    void SelectRules() override;
    void PrepareMatch() override;
    void ResetTurn();
    void NewGame(int gameType) override;
    void EnterGameView() override;
    // Where the camera flies after a new game: 40 units behind the cue ball, 15 up.
    corvanta::Vec3 ViewBehindCueBall() const;
    // The cue at rest behind the cue ball, aimed along the camera's view.
    void PlaceCueAtRest();

    // Rendering (every frame).
    void RenderScene();
    void RenderCue();
    void RenderBallCloseUp();
    void RenderHud();
    void DrawShotMessage(int width, int height);
    void DrawChat();
    // What decides the status lines this frame.
    StatusInputs CurrentStatusInputs() const;
    // The current rules are a Tarvo Pool game type (one picture at the left, no name bars).
    bool TarvoGameShown() const;
    const TextureRef& BallTexture(const corvanta::Ball& ball) const;

    // ScreenServices and ChooserServices.
    platform::Device* GetDevice() override { return device.get(); }
    TextureFont* CurrentFont() override { return currentFont; }
    const AppTextureSlots& Textures() const override { return textures; }
    platform::Rect ClientRect() const override;
    PreferenceBlock& Prefs() override { return prefs; }
    MenuBar& Menu() override { return menuBar; }
    SettingsDocument& Settings() override;
    void OnMenuHover(int x, int y) override;
    void OnMenuClick(int x, int y) override;
    void OnMenuCommand(int x, int y) override;
    int SavedGameMode() const override { return savedGameMode; }
    bool NetworkGameLive() const override;
    void SetPlayerOneName(std::string_view name) override;
    void SetPlayerTwoName(std::string_view name) override;
    void OpenScoreSubmission() override;
    void PostClose() override;
    bool IsFullscreen() const override { return !windowed; }
    void ToggleFullscreen() override { AppFramework::ToggleFullscreen(); }
    void ReleaseDeviceObjects() override;
    void SelectFullscreenMode(int width, int height) override;
    void SavePrefs() override;
    void Initialize3DEnvironment() override { AppFramework::Initialize3DEnvironment(); }
    void SetSoundEnabled(bool enabled) override { soundEnabled = enabled; }
    void RebuildBallMesh(int segments) override;
    void SetShotFrameInterval(double seconds) override;
    void RenderAndPresent() override;

    // Online play (PoolGameApp_lobby.cpp).
    LobbyClient* Lobby() override { return &lobbyClient; }
    void StartLobbyMatch(const RoomMatchInfo& info) override;
    void StartContestGame() override;
    void LobbyMessageBox(const std::string& text, const std::string& caption) override;
    void LobbyWait(int ms) override;
    void LobbyNotice(const std::string& text, int ms) override;
    // A network message: the lobby client's business first, then the front end's or the game
    // view's. False for any other message.
    bool RouteNetMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Once per frame: a close whose message may still be queued.
    void PollLobbyClosed();
    void LeaveDeadLobbyScreens();
    void ApplyMatchSetup(const MatchSetup& setup);
    void LobbyLeaveGame(bool forfeit);
    void OnDisconnected();
    void OnOpponentLeft();
    // Ends the game view (a paused game is resumed first) and shows the front end.
    void ReturnToFrontEnd();
    // The same, then the settings saved and the front end's current screen activated again.
    void LeaveGameView();
    // The window closes: a running lobby match is forfeited, the connection ends.
    void OnLobbyWindowClose();
    // While chat typing is on, every message of the game view: Enter sends the line, Esc ends
    // typing and keeps it; the box edits.
    bool OnChatKey(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void SendChatLine();
    // The play code's lobby calls and links, set from the lobby client.
    void InitLobbyHooks();
    // The socket, ids and match words the play code sends with; after anything that may free
    // the socket.
    void SyncLobbyLinks();
    LobbyClient lobbyClient{*this, ReadLobbyServerAddress()};

    // Peer-to-peer play (PoolGameApp_peer.cpp).
    void StartPeerGame(std::string_view playerName, std::string_view hostAddress) override;
    // A network message of the peer connection (hosting or joining); false when it is not one.
    bool RoutePeerMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // The joining side's connection attempt ended (error 0: connected, the game view opens and
    // waits for the host's settings).
    void OnPeerConnected(int error);
    // WM_NET_SETTINGS in the game view: an opponent was accepted (hosting: the settings go out)
    // or the host's settings arrived (joining: its game, name and break are taken).
    void OnPeerSettings();
    // Once per frame: a peer connection whose close message may still be queued.
    void PollPeerClosed();
    void ShowNetworkNotice(const std::string& text) override;
    // The notice over the front end, when there is one.
    void DrawNetworkNotice();
    PeerLink peerLink;
    std::string networkNotice; // shown over the front end until the player's next click

    // Play: the frame step's turn flow (PoolGameApp_play.cpp).
    // One step of the balls' judgement and what follows it; the report decides the next turn.
    ShotEndReport EndOfShot();
    // Test-only (autoPlay): one line on standard error with every ball's resting place.
    void LogBallsAtRest();
    bool AllBallsAtRest();
    void StepCamera();
    void ShowResultBanner(bool win);
    // Blocks for `milliseconds` while keeping the window alive; window messages wait meanwhile.
    void WaitPumping(std::uint32_t milliseconds);
    void SaveContestScore();
    // Cue control and the local player's turn (PoolGameApp_cue.cpp).
    void OnKeyDown(std::uint32_t key);
    void OnKeyUp(std::uint32_t key);
    void OnChar(std::uint32_t key);
    void OnLeftButtonDown(int x, int y);
    void OnLeftButtonUp(int x, int y);
    void OnRightButtonDown(int x, int y);
    void OnRightButtonUp(int x, int y);
    void OnMouseMove(int x, int y);
    void PausePlay();
    void ResumePlay();
    void HumanTurn();
    bool BallOverlapsAny(int index) const;
    int BallUnderCursor() const;
    // Routes one window message of the game view to the handlers above.
    void RoutePlayMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // The computer's and the remote player's turns (PoolGameApp_remote.cpp).
    void ComputerTurn();
    void AutoPlayTurn();
    void NetworkTurn();
    void AnimateComputerShot();
    void AnimateRemoteShot();
    // The cue behind a shot of velocity `v`.
    void PlaceCueAlongShot(const corvanta::Vec3& v);
    void SendCueAim(float elevation, float yaw, const corvanta::Vec3& tip);
    void SendCueAimToPeer(float elevation, float yaw, const corvanta::Vec3& tip);
    void SendGameShot(const corvanta::Vec3& velocity, const corvanta::Vec3& spin,
                      const corvanta::Vec3& tip, float elevation);
    void SendCueBallPlaced();
    // A game record to the opponent: the lobby socket in a lobby game, else the peer
    // connections; nothing without a socket.
    void SendGameRecord(const Record& record);
    // A network game through the lobby ("Internet Lobby" checked).
    bool LobbyGame() const;
    std::span<corvanta::Ball> BallsInPlay();

    // Program-wide objects.
    Camera camera;
    PreferenceBlock prefs;
    MenuBar menuBar;
    std::unique_ptr<SettingsDocument> settings; // opened by the first use
    ScreenManager frontEnd;
    std::unique_ptr<DirectSoundManager> soundManager;
    std::array<std::unique_ptr<SoundBuffer>, SoundCount> sounds{};
    bool soundEnabled = true;
    BallMesh ballSphere;
    corvanta::TableRange tableRange;

    // Play state.
    Panel* modalPage = nullptr;
    corvanta::TurnFlags turn; // player one shoots first
    corvanta::LcgRandom random;
    std::unique_ptr<corvanta::ComputerPlayer> computerPlayer;
    std::array<corvanta::Ball, corvanta::kBallRecords> balls{};
    corvanta::GameTypeTable gameTypes;
    CueStick cue;
    EditBox chatBox;
    TableModel tableModel;
    RoomModel roomModel;
    ShadowSprite ballShadow;
    static constexpr float ShadowHalfSize = 1.29f;
    float aimFrameInterval = 1.0f / 60.0f;
    float shotFrameInterval = 0.025f;
    bool remoteShotPending = false;
    bool ballInHand = false;
    bool spinMode = false;
    bool elevationMode = false;
    bool peerConnected = false;
    bool leftGame = false;
    int ballCount = 0;
    bool waitingForOpponent = true;
    float spinX = 0.0f;
    float spinY = 0.0f;
    float cueElevation = 0.0f;
    float effectiveElevation = 0.0f;
    float hudScale = 1.0f;
    bool helpShown = false;
    bool chatTyping = false;
    bool statisticsWanted = false;
    bool loginWanted = false;
    int savedGameType = 0;
    int savedGameMode = -1;
    int savedLevel = 0;
    int mouseX = 0;
    int mouseY = 0;
    int previousMouseX = 0;
    int previousMouseY = 0;
    int hoveredBall = -1;
    bool rightButtonHeld = false;
    bool strokeMode = false;
    float cuePull = 1.2f;
    float strokeSpeed = 0.0f;
    bool freeLook = false;
    float strokeSamples = 1.0f;
    bool readyToShoot = true;
    bool cueVisible = true;
    bool ballsRolling = false;
    bool dropping = false;
    // Test-only switch (CORVANTA_TEST_AUTOPLAY=1): the local network turns are played by the
    // computer player's choice, so two processes can play a whole match unattended.
    bool autoPlay = false;
    bool playRunning = false;
    int control = 0; // 0 local player, 1 computer, 2 remote player
    int dropFrame = 0;
    bool rebaseDrag = false;
    bool resultBannerShown = false;
    bool resultBannerWin = false;
    int bannerCoins = 5;
    int bannerRate = 1;
    corvanta::GameRules* currentRules = nullptr;
    bool playActive = false;
    std::vector<TextureRef> loadedTextures;
    platform::Material ballMaterial{};
    platform::Material shadowMaterial{};
    AppTextureSlots textures;
    corvanta::ShotResult shotResult;
    TextureFont* currentFont = nullptr;
    std::array<std::unique_ptr<GameFont>, FontCount> fonts;
    std::string receivedChat = " "; // the opponent's last chat line

    // Play state of the turns (Parts of the play issue).
    ScriptedShot scriptedShot;          // the computer's or the remote player's stroke
    RemoteRecords remoteRecords;        // what the remote player's turn has taken in
    AimThrottle lobbyAimThrottle;       // last yaw sent to the lobby, for the whole run
    AimThrottle peerAimThrottle;        // last yaw sent to the peer, for the whole run
    LobbySocket* lobbySocket = nullptr; // the lobby connection, or the joining side's connection
    HostSocket* hostSocket = nullptr;   // the hosting peer connection, owned by peerLink
    LobbyIds lobbyIds;                  // of the last login reply
    MatchIds matchIds;                  // of the match start
    // The lobby operations at the end of a lobby game, filled in by the online code.
    std::function<void()> lobbyReportWin;
    std::function<void()> lobbySubmitContestScore;
    std::function<void(int forfeit)> lobbyLeaveGame;

    // Things done once in the program's life although device objects are made many times.
    bool firstRackDone = false;
    bool cameraPlaced = false;
    int rulesPictureType = corvanta::kEightBallGameType; // the game type whose picture shows

    // Injected: where models and textures come from (files by default).
    ContentLoader* loader = &fileLoader_;

private:
    FileContentLoader fileLoader_;
    TextureRef titleTexture_;   // held only while the title is shown
    bool sphereFailed_ = false; // the ball sphere could not be built: start-up fails
    // Why no game can start on this table: the model file or the outline that failed at the
    // last device creation; empty when both loaded.
    std::string tableModelProblem_;
    std::string tableOutlineProblem_;
};
