// One whole nine-ball game against the computer through the application's frame step: player
// one is played by a scripted hand through the real message handlers (ball in hand moved and
// clicked, the camera orbited to the computer player's own choice, Ctrl with a pull back and a
// push at the needed speed); the computer plays player two. Ends on the wins counter.
#include "AppTestSupport.h"

#include "AppSimServices.h"
#include "CueControl.h"
#include "WindowMessages.h"

#include <cmath>

using corvanta::Vec3;
using namespace platform;

namespace {

constexpr int kMaxShots = 80;
constexpr int kMaxFrames = 20000; // per wait; a shot rests well within it
constexpr float kPi = 3.14159265358979f;

struct WholeGame : AppFixture {
    int computerShots = 0; // strikes seen while the computer had control
    int mouseX = 400;
    int mouseY = 300;

    void Send(std::uint32_t message, std::uintptr_t wParam = 0)
    {
        app.MsgProc(message, wParam, MakePointParam(mouseX, mouseY));
    }
    void MoveMouse(int dx, int dy)
    {
        mouseX += dx;
        mouseY += dy;
        Send(WM_MOUSEMOVE);
        app.FrameMove();
    }
    // Frames until the local player may act: nothing rolling, no flight, player one's turn.
    bool WaitForLocalTurn(int winsBefore)
    {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (Wins() != winsBefore)
                return false;
            if (app.control == ControlLocal && !app.ballsRolling && !app.camera.flightActive &&
                app.readyToShoot)
                return true;
            const bool wasRolling = app.ballsRolling;
            app.FrameMove();
            if (!wasRolling && app.ballsRolling && app.control == ControlComputer)
                ++computerShots;
        }
        ADD_FAILURE() << "the turn never came back";
        return false;
    }
    int Wins() const { return app.shotResult.winsOne + app.shotResult.winsTwo; }
    float ViewAngle() const
    {
        return std::atan2(app.camera.target.z - app.camera.eye.z,
                          app.camera.target.x - app.camera.eye.x);
    }
    void PlaceInHand()
    {
        const Vec3 spot =
            app.computerPlayer->PlaceCueBall(app.balls, app.ballCount, *app.currentRules, app.turn);
        for (int tries = 0; tries < 5 && app.ballInHand; ++tries) {
            const Vec3 at = app.balls[0].position;
            const float x = spot.x + static_cast<float>(tries) * 0.5f;
            MoveMouse(static_cast<int>(std::lround(-(x - at.x) * 30.0f)),
                      static_cast<int>(std::lround((spot.z - at.z) * 30.0f)));
            Send(WM_LBUTTONDOWN);
            Send(WM_LBUTTONUP);
            for (int frame = 0; frame < 40 && app.ballInHand; ++frame)
                app.FrameMove();
        }
        ASSERT_FALSE(app.ballInHand) << "the cue ball could not be dropped";
    }
    // The push in pixels a step whose averaged stroke speed, from a full pull, is nearest
    // `speed`.
    static int PushForSpeed(float speed)
    {
        int best = 1;
        float bestError = 1e9f;
        for (int push = 1; push <= 400; ++push) {
            StrokeState stroke{kMaxCuePull, 0.0f, 1.0f};
            for (int k = 0; k < 400 && !StepStroke(stroke, static_cast<float>(-push)); ++k) {
            }
            if (std::fabs(stroke.speed - speed) < bestError) {
                bestError = std::fabs(stroke.speed - speed);
                best = push;
            }
        }
        return best;
    }
    // A game of `type` from a fresh start until one side has won; returns player one's shots.
    int PlayGame(int type)
    {
        StartUp();
        app.random.Seed(7);
        app.prefs.SetGameType(type);
        app.prefs.SetGameMode(0);
        app.prefs.SetLevel(4);
        app.PrepareMatch();
        app.NewGame(type);
        app.EnterGameView();
        int shots = 0;
        while (Wins() == 0 && shots < kMaxShots) {
            if (!WaitForLocalTurn(0))
                break;
            if (app.ballInHand)
                PlaceInHand();
            Shoot();
            if (testing::Test::HasFatalFailure())
                break;
            ++shots;
        }
        return shots;
    }
    void Shoot()
    {
        const HookSecondsClock clock;
        const Vec3 v = app.computerPlayer->ChooseShot(app.balls, app.ballCount, *app.currentRules,
                                                      app.turn, 5, app.random, clock);
        const float wanted = std::atan2(v.z, v.x);
        for (int k = 0; k < 400; ++k) {
            float error = wanted - ViewAngle();
            error = std::remainder(error, 2.0f * kPi);
            if (std::fabs(error) < 0.003f)
                break;
            // Orbiting by a positive angle turns the view the other way round.
            const int pixels = static_cast<int>(std::lround(-error / 0.005f));
            MoveMouse(std::clamp(pixels == 0 ? (error > 0 ? -1 : 1) : pixels, -200, 200), 0);
        }
        const int push = PushForSpeed(corvanta::Length(v));
        Send(WM_KEYDOWN, VK_CONTROL);
        MoveMouse(0, 200); // pull right back: the pull stops at 12, the speed sum restarts
        for (int k = 0; k < 400 && !app.ballsRolling; ++k)
            MoveMouse(0, -push);
        Send(WM_KEYUP, VK_CONTROL);
        ASSERT_TRUE(app.ballsRolling);
    }
};

} // namespace

TEST_F(WholeGame, NineBallAgainstTheComputerPlaysToTheEnd)
{
    const int shots = PlayGame(7);
    EXPECT_EQ(Wins(), 1) << "no winner after " << shots << " shots of player one";
    EXPECT_GT(computerShots, 0) << "the computer played player two";
    EXPECT_NE(app.shotResult.message.find("Game over!"), std::string::npos)
        << app.shotResult.message;
}

TEST_F(WholeGame, EveryOtherTwoPlayerTypeAgainstTheComputerPlaysToTheEnd)
{
    // Player one may clear a table alone, so the computer's part is counted over all games.
    int computer = 0;
    for (const int type : {3, 4, 5, 6, 8, 9, 10}) {
        SCOPED_TRACE(type);
        computerShots = 0;
        const int shots = PlayGame(type);
        EXPECT_EQ(Wins(), 1) << "no winner after " << shots << " shots of player one";
        computer += computerShots;
    }
    EXPECT_GT(computer, 0) << "the computer played player two";
}
