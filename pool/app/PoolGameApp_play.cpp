// The frame step and the flow of a turn: the camera, the turn handler of whoever plays, the
// ball pass of every frame and, once the balls rest, the end of the shot with the next turn
// and the camera's flight. Waits inside the end of a shot keep the window alive but dispatch
// nothing, so no message can re-enter it.
#include "PoolGameApp.h"

#include "AppSimServices.h"

#include "CueControl.h"

#include "HighScoreTable.h"
#include "TournamentRecord.h"

#include "BallPass.h"
#include "TarvoContestRules.h"

#include "Hooks.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// How long the restart notice stays up. WaitPumping runs it in 10 ms slices, so 3000 ms is 300
// pump-and-sleep steps during which no frame is drawn.
constexpr std::uint32_t kRestartNoticeMs = 3000;
// Each slice pumps the event queue once and then sleeps at most this long, so the window answers
// the system about every 10 ms during a wait.
constexpr std::uint32_t kPumpSliceMs = 10;
// The same value the renderer uses for its status lines, so the notice looks like the lines it
// appears beside.
constexpr std::uint32_t kRestartColour = 0xC8FFFF64;
constexpr int kGameOverVolume = -1250;

// What the end of a shot needs of the application.
class AppShotEnd final : public ShotEndServices {
public:
    // Holds a reference to the application. EndOfShot builds one on its stack for a single
    // FinishShot call, so it never outlives the app.
    explicit AppShotEnd(PoolGameApp& app) : app_(app) {}
    void PlayGameOverSound() override { app_.PlaySound(PoolGameApp::GameOver, kGameOverVolume); }
    void PlayDropClick() override { app_.PlaySound(PoolGameApp::CushionClick, 0); }
    // Draws the single line straight onto the current frame and presents it without a full render,
    // then holds it for three seconds. With no device or font the wait still happens, but nothing
    // is shown.
    void ShowRestartNotice() override
    {
        if (app_.device != nullptr && app_.currentFont != nullptr) {
            const platform::Rect client = app_.ClientRect();
            app_.currentFont->DrawText(5.0f, static_cast<float>(client.bottom - 20), kRestartColour,
                                       "On the first shot,at least four balls must hit the "
                                       "cushions.",
                                       0);
            app_.device->Present();
        }
        app_.WaitPumping(kRestartNoticeMs);
    }
    void RenderAndPresent() override { app_.RenderAndPresent(); }
    void Wait(std::uint32_t milliseconds) override { app_.WaitPumping(milliseconds); }
    // Restarts with whatever game type prefs holds now, not one passed in by the caller.
    void NewGame() override { app_.NewGame(app_.prefs.GameType()); }
    // The score argument is ignored; the application's SaveContestScore reads the score from the
    // current rules instead.
    void SaveContestScore(std::int32_t) override { app_.SaveContestScore(); }
    bool InsertTopPlayer(std::int32_t score, std::int32_t kind) override
    {
        return GetHighScoreTable().Insert(score, kind, app_.Settings().QuickPlayPlayerOneName());
    }
    void ShowTopPlayers(std::int32_t kind) override
    {
        // Kind 0 opens high-score page 1 and any other kind opens page 2. The game view is left,
        // then one frame is presented so the page shows before the end of the shot returns.
        app_.frontEnd.ShowHighScores(kind == 0 ? 1 : 2);
        app_.LeaveGameView();
        app_.RenderAndPresent();
    }
    void LobbyGameOver(std::int32_t outcome) override
    {
        // Either of the two player-one outcome codes counts as a local win.
        const bool localWon =
            outcome == corvanta::kOutcomePlayerOneWins || outcome == corvanta::kOutcomePlayerOneWon;
        // In game type 2 only a loss submits the contest score, and play is neither stopped nor
        // bannered. Any other type stops play, pauses it and raises the result banner.
        if (app_.prefs.GameType() == 2) {
            if (!localWon && app_.lobbySubmitContestScore)
                app_.lobbySubmitContestScore();
            return;
        }
        app_.playRunning = false;
        app_.PausePlay();
        app_.resultBannerShown = true;
        app_.ShowResultBanner(localWon);
        if (localWon && app_.lobbyReportWin)
            app_.lobbyReportWin();
    }

private:
    PoolGameApp& app_;
};

} // namespace

// Clamps ballCount into [0, kBallRecords] so a bad count can never index past the array. For
// example, a count of -1 gives an empty span and an oversized count gives every record.
std::span<corvanta::Ball> PoolGameApp::BallsInPlay()
{
    return std::span<corvanta::Ball>(balls).first(
        static_cast<std::size_t>(std::clamp(ballCount, 0, corvanta::kBallRecords)));
}

// The closed-link polls run before the playActive check, so a dropped connection is noticed on the
// front end too. Turn handlers run only while the balls rest and no camera flight is on. The ball
// pass runs on every active frame.
HResult PoolGameApp::FrameMove()
{
    PollLobbyClosed();
    PollPeerClosed();
    if (!playActive || currentRules == nullptr)
        return ResultOk;
    StepCamera();
    if (!ballsRolling) {
        if (!camera.flightActive) {
            // Auto-play only takes the local turn in game mode 2 with a lobby game or a connected
            // peer. Otherwise a local turn goes to the human handler.
            if (control == ControlLocal && autoPlay && prefs.GameMode() == 2 &&
                (LobbyGame() || peerConnected))
                AutoPlayTurn();
            else if (control == ControlLocal)
                HumanTurn();
            else if (control == ControlComputer)
                ComputerTurn();
            else if (control == ControlRemote)
                NetworkTurn();
        }
    } else if (freeLook) {
        // During a shot with free look, the mouse movement since the last frame pans the camera at
        // one sixteenth scale; 32 pixels to the right pans by 2.0.
        camera.Pan(static_cast<float>(mouseX - previousMouseX) / 16.0f,
                   static_cast<float>(mouseY - previousMouseY) / 16.0f);
        // Stores this frame's mouse position so the next delta starts from here rather than piling
        // up.
        previousMouseX = mouseX;
        previousMouseY = mouseY;
    }

    AppSimEvents events(*this);
    const HookSecondsClock clock;
    corvanta::RunBallPass(BallsInPlay(), *currentRules, tableRange, {random, clock, &events});

    // The end of the shot runs once: ballsRolling is cleared right after it, so the next frame at
    // rest cannot run it again.
    if (ballsRolling && AllBallsAtRest()) {
        if (autoPlay)
            LogBallsAtRest();
        const ShotEndReport report = EndOfShot();
        ballsRolling = false;
        minFrameInterval = aimFrameInterval;
        cueVisible = false;
        // Whose turn comes next is decided by FinishShot and arrives in the report.
        control = report.next.control;
        // A zero frame counter makes ComputerTurn place the ball and choose a fresh shot on its
        // next call.
        if (report.next.resetScript)
            scriptedShot.frameCounter = 0;
        if (report.flight) {
            camera.StartFlight(report.flight->eye, report.flight->target, report.flight->frames);
            rebaseDrag = true;
        }
    }
    return ResultOk;
}

// The counter is static, so it numbers shots from 1 across every game in the process. Each ball
// adds " id:x,z,onTable" to one line.
void PoolGameApp::LogBallsAtRest()
{
    // Exact values (hexadecimal floats), so two programs' tables can be compared bit for bit.
    static int shots = 0;
    std::string line = "balls at rest after shot " + std::to_string(++shots) + ":";
    for (const corvanta::Ball& ball : BallsInPlay()) {
        char text[96];
        std::snprintf(text, sizeof text, " %d:%a,%a,%d", ball.id,
                      static_cast<double>(ball.position.x), static_cast<double>(ball.position.z),
                      static_cast<int>(ball.onTable));
        line += text;
    }
    // Flushed at once so each line reaches stderr even if the process ends soon after.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// Packs the current mode, lobby state, sound and control into the setup. FinishShot may play
// sounds, wait, show pages or start a new game through AppShotEnd. After ball-in-hand or a foul,
// the mouse baseline is reset so the next drag starts from where the mouse is now.
ShotEndReport PoolGameApp::EndOfShot()
{
    AppShotEnd services(*this);
    ShotEndSetup setup;
    setup.mode = prefs.GameMode();
    setup.lobby = LobbyGame();
    setup.sound = soundEnabled;
    setup.control = control;
    const ShotEndReport report = FinishShot(*currentRules, turn, balls, ballCount, shotResult,
                                            setup, services, camera.eye, random);
    if (report.ballInHand) {
        ballInHand = true;
        previousMouseX = mouseX;
        previousMouseY = mouseY;
    } else if (corvanta::IsFoulOrScratch(report.outcome)) {
        previousMouseX = mouseX;
        previousMouseY = mouseY;
    }
    // Set for every outcome, so the next turn handler may shoot again.
    readyToShoot = true;
    freeLook = false;
    return report;
}

bool PoolGameApp::AllBallsAtRest()
{
    return corvanta::AllBallsAtRest(BallsInPlay());
}

void PoolGameApp::StepCamera()
{
    camera.StepFlight();
}

// These fields reach the status lines only through CurrentStatusInputs.
void PoolGameApp::ShowResultBanner(bool win)
{
    bannerCoins = 5;
    resultBannerWin = win;
    bannerRate = 1;
}

// Events are pumped but not taken, so they wait for the frame loop; nothing can re-enter the
// shot's end. For example, 25 ms runs slices of 10, 10 and 5. Zero milliseconds pumps nothing.
void PoolGameApp::WaitPumping(std::uint32_t milliseconds)
{
    // Sliced so the window stays alive; the events stay queued for the frame loop.
    for (std::uint32_t waited = 0; waited < milliseconds; waited += kPumpSliceMs) {
        SDL_PumpEvents();
        // The min keeps the last slice from running past the requested total.
        platform::SleepMilliseconds(std::min(kPumpSliceMs, milliseconds - waited));
    }
}

// Both buffers start zeroed at the contest rules' text capacity before the rules fill them. The
// score saved is the current rules' score.
void PoolGameApp::SaveContestScore()
{
    corvanta::TarvoContestRules& contest = gameTypes.contestRules();
    std::array<char, corvanta::TarvoContestRules::kTextCapacity> display{};
    std::array<char, corvanta::TarvoContestRules::kTextCapacity> letters{};
    contest.FormatSequence(display);
    contest.EncodeSequence(letters);
    ::SaveContestScore(currentRules->Score(), display.data(), letters.data());
}
