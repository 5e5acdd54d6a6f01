// Starting a local game from the front end: the turn reset, the rack, the camera's flight and
// the cue resting behind the cue ball, clear of the other balls and the rails.
#include "AppTestSupport.h"

#include "CuePlacement.h"

#include <cmath>

using namespace platform;

// Every field starts away from its reset value: turn with player two, control 2, wins 3 and 4, and
// a message. Each reset PrepareMatch performs is therefore observed.
TEST_F(AppFixture, PrepareMatchGivesPlayerOneTheTurnUnderLocalControl)
{
    StartUp();
    app.turn = {0, 1};
    app.control = 2;
    app.shotResult.winsOne = 3;
    app.shotResult.winsTwo = 4;
    app.shotResult.message = "Foul";
    app.PrepareMatch();
    EXPECT_EQ(app.turn.one, 1);
    EXPECT_EQ(app.turn.two, 0);
    EXPECT_EQ(app.control, 0);
    EXPECT_EQ(app.shotResult.winsOne, 0);
    EXPECT_EQ(app.shotResult.winsTwo, 0);
    EXPECT_TRUE(app.shotResult.message.empty());
}

// Each case names a game type, its ball count and the rules picture NewGame loads. Pocketing ball
// 2 and setting ball 4 moving checks that the new rack puts every ball back on the table at rest
// at height 1.2.
TEST_F(AppFixture, NewGameRacksTheChosenTypeAndFliesTheCameraBehindTheCueBall)
{
    struct Case {
        int gameType;
        int balls;
        const char* rulesPicture;
    };
    for (const Case& c : {Case{5, 16, "texture\\8rule.bmp"}, Case{7, 10, "texture\\9rule.bmp"},
                          Case{3, 4, "texture\\3rule.bmp"}}) {
        StartUp();
        app.balls[2].onTable = 0;
        app.balls[4].velocity = {1.0f, 0.0f, 0.0f};
        // Clearing the loader's list means the comparison sees only what NewGame loads: exactly
        // one picture.
        loader.textures.clear();
        app.NewGame(c.gameType);
        EXPECT_EQ(app.ballCount, c.balls) << c.gameType;
        EXPECT_EQ(app.prefs.GameType(), c.gameType);
        EXPECT_EQ(loader.textures, std::vector<std::string>{c.rulesPicture});
        for (int i = 0; i < c.balls; ++i) {
            EXPECT_EQ(app.balls[i].onTable, 1) << i;
            EXPECT_FLOAT_EQ(app.balls[i].position.y, 1.2f) << i;
        }
        EXPECT_EQ(app.balls[4].velocity.x, 0.0f);
        EXPECT_TRUE(app.camera.flightActive);
        EXPECT_TRUE(app.readyToShoot);
        EXPECT_TRUE(app.cueVisible);
    }
}

// The mouse is placed at (300, 200) first, to show that entering the game view copies the current
// position into the previous one.
TEST_F(AppFixture, EnterGameViewHandsTheWindowToPlay)
{
    StartUp();
    app.mouseX = 300;
    app.mouseY = 200;
    app.EnterGameView();
    EXPECT_TRUE(app.playActive);
    EXPECT_TRUE(app.playRunning);
    EXPECT_EQ(app.modalPage, nullptr);
    EXPECT_EQ(app.previousMouseX, 300);
    EXPECT_EQ(app.previousMouseY, 200);
}

// The cue sits 1.2 from the cue ball measured across the cloth and is raised by 1.2 times the sine
// of the effective elevation. At elevation 0, cue and ball are level.
TEST_F(AppFixture, CueRestsBehindTheCueBallOnTheCamerasSide)
{
    StartUp();
    app.NewGame(5);
    const corvanta::Vec3 ball = app.balls[0].position;
    const Vector3 cue = app.cue.position;
    const float dx = cue.x - ball.x;
    const float dz = cue.z - ball.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1.2f, 1e-3f) << "the cue pull, horizontally";
    EXPECT_LT(dx, 0.0f) << "the camera starts at x = -60";
    EXPECT_NEAR(cue.y - ball.y, 1.2f * std::sin(app.effectiveElevation), 1e-4f);
    EXPECT_GE(app.effectiveElevation, 0.0f);
}

// Rails lie at x = 29.4 and z = 15.1, and a clearance of 0.5 is asked for. A tip at x = 20 heading
// +x is 9.4 away, giving atan(0.5 / 9.4). Direction (3, 0, 4) has length 5 and z part 0.8, so the
// long rail is 5.1 / 0.8 = 5.1 × 1.25 along it. Direction (0, 0, 2) gives the same as a unit
// direction.
TEST(CuePlacement, RailClearanceOnlyForANearRailAheadOfTheTip)
{
    struct Case {
        corvanta::Vec3 tip;
        corvanta::Vec3 d;
        float expected;
    };
    const Case cases[] = {
        {{0.0f, 0.7f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},                    // 29.4 away
        {{20.0f, 0.7f, 0.0f}, {1.0f, 0.0f, 0.0f}, std::atan(0.5f / 9.4f)}, // 9.4 away
        {{20.0f, 0.7f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.0f},                  // behind
        {{0.0f, 0.7f, 10.0f}, {0.0f, 0.0f, 2.0f}, std::atan(0.5f / 5.1f)}, // long rail
        {{0.0f, 0.7f, 10.0f}, {3.0f, 0.0f, 4.0f}, std::atan(0.5f / (5.1f * 1.25f))},
        {{20.0f, 1.2f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f}, // a tip at cloth height clears
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RailClearanceElevation(c.tip, c.d), c.expected, 1e-5f)
            << c.tip.x << "," << c.tip.z << " along " << c.d.x << "," << c.d.z;
}

// The same aim is placed twice: once with the second ball behind the cue ball, and once with that
// ball taken off the table. The cue is raised only by the ball that is present. The player's own
// elevation is used when it is higher than the clearance.
TEST(CuePlacement, RaisedOverABallBehindTheCueBall)
{
    std::array<corvanta::Ball, 2> balls{};
    balls[0].position = {0.0f, 1.2f, 0.0f};
    balls[1].position = {-2.0f, 1.2f, 0.0f}; // between the cue ball and the camera
    const CueAimInputs aim{{-40.0f, 20.0f, 0.0f}, {0.0f, 1.2f, 0.0f}, 0.0f, 0.0f, 0.0f, 1.2f};
    const CuePose over = PlaceCueFromCamera(balls, aim);
    balls[1].onTable = 0;
    const CuePose free = PlaceCueFromCamera(balls, aim);
    EXPECT_GT(over.elevation, free.elevation);
    EXPECT_FLOAT_EQ(free.elevation, 0.0f);
    CueAimInputs raised = aim;
    raised.cueElevation = 1.0f;
    EXPECT_FLOAT_EQ(PlaceCueFromCamera(balls, raised).elevation, 1.0f)
        << "the player's own elevation when higher";
}
