// Playing through the application without a window: the local stroke and what it sends, the
// computer's scripted stroke after a foul, a remote drop and shot from the game-message queue
// with values that are not numbers or lie off the table, and the waits that dispatch nothing.
#include "AppTestSupport.h"

#include "CueControl.h"
#include "net/LobbyInbox.h"
#include "net/LobbyRecords.h"
#include "net/LobbySocket.h"
#include "net/NetLog.h"

#include <SDL.h>

#include <cmath>
#include <limits>

using corvanta::Vec3;
using namespace platform;

namespace {

// Keeps every record the application sends instead of writing it to a connection.
class CapturingSocket final : public LobbySocket {
public:
    // Records sends the same way as SentRecords, and adds a filter on the record type.
    CapturingSocket() : LobbySocket(inbox_) {}
    int Send(const std::uint8_t* bytes, std::size_t length) override
    {
        sent.emplace_back(bytes, bytes + length);
        return 0;
    }
    // The type is the 32-bit value at byte 0 of each record, and records of that type come back in
    // the order they were sent.
    std::vector<Record> OfType(std::uint32_t type) const
    {
        std::vector<Record> out;
        for (const Record& r : sent) {
            if (RecordReader(r).U32(0) == type)
                out.push_back(r);
        }
        return out;
    }
    std::vector<Record> sent;

private:
    LobbyInbox inbox_;
};

struct PlayFixture : AppFixture {
    // The camera flight is switched off at the end, because mouse moves are ignored while it runs,
    // which would leave Stroke and the aim tests without any effect.
    void StartGame(int gameType, int gameMode)
    {
        StartUp();
        app.prefs.SetGameType(gameType);
        app.prefs.SetGameMode(gameMode);
        app.PrepareMatch();
        app.NewGame(gameType);
        app.EnterGameView();
        app.camera.flightActive = false;
    }
    // Ctrl held: pull the cue back, then push until it strikes. Returns the steps taken.
    int Stroke()
    {
        // Three moves of 30 pixels down pull the cue back. Then each 60-pixel move up pushes it,
        // until the balls roll or 20 steps have passed; a result of 20 means there was no strike.
        app.strokeMode = true;
        for (int k = 0; k < 3; ++k) {
            app.mouseY += 30;
            app.HumanTurn();
        }
        int steps = 0;
        while (!app.ballsRolling && steps < 20) {
            app.mouseY -= 60;
            app.HumanTurn();
            ++steps;
        }
        return steps;
    }
};

} // namespace

TEST_F(PlayFixture, NetworkStrikeSendsTheShotWithThePlayersElevation)
{
    StartGame(7, 2);
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
    CapturingSocket socket;
    app.lobbySocket = &socket;
    // These ids are expected back at bytes 8, 12, 16 and 20 of the shot record, in that order.
    app.lobbyIds = {11, 22};
    app.matchIds = {33, 44};
    app.cueElevation = 0.3f;
    ASSERT_LT(Stroke(), 20);
    ASSERT_TRUE(app.ballsRolling);

    const auto shots = socket.OfType(MsgGameShot);
    ASSERT_EQ(shots.size(), 1u);
    const RecordReader reader(shots[0]);
    EXPECT_EQ(reader.U32(8), 11u);
    EXPECT_EQ(reader.U32(12), 22u);
    EXPECT_EQ(reader.U32(16), 33u);
    EXPECT_EQ(reader.U32(20), 44u);
    const auto shot = ParseGameShot(shots[0]);
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->elevation, 0.3f) << "the player's, not the effective elevation";
    EXPECT_EQ(shot->velocity.x, app.balls[0].velocity.x);
    EXPECT_EQ(shot->velocity.z, app.balls[0].velocity.z);
    EXPECT_EQ(shot->velocity.y, 0.0f);
    // The record has room for 16 balls, but only the first ballCount are filled and the rest stay
    // zero.
    for (int i = 0; i < 16; ++i) {
        const BallXZ& pair = shot->balls[static_cast<std::size_t>(i)];
        if (i < app.ballCount) {
            EXPECT_EQ(pair.x, app.balls[static_cast<std::size_t>(i)].position.x) << i;
        } else {
            EXPECT_EQ(pair.x, 0.0f) << "only the balls in play are written";
        }
    }
    // After the strike the player's elevation goes back to 0 and the player is no longer ready to
    // shoot.
    EXPECT_EQ(app.cueElevation, 0.0f);
    EXPECT_FALSE(app.readyToShoot);
}

// The spin point moved with the left button holds for one strike: the next shot starts from the
// ball's centre, so it goes out exactly as it would have without the earlier spin.
TEST_F(PlayFixture, TheSideSpinOfAStrikeIsGoneByTheNextShot)
{
    struct Shots {
        GameShotData first;
        GameShotData second;
    };
    // Each run starts a new game, so the run without spin and the run with spin begin from the
    // same state.
    const auto play = [this](bool spin) {
        StartGame(7, 2);
        app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
        CapturingSocket socket;
        app.lobbySocket = &socket;
        if (spin) {
            // A left-button drag of 24 pixels right and 12 up moves the spin point for the coming
            // strike only.
            app.OnLeftButtonDown(app.mouseX, app.mouseY);
            app.mouseX += 24;
            app.mouseY -= 12;
            app.HumanTurn();
            app.OnLeftButtonUp(app.mouseX, app.mouseY);
        }
        Stroke();
        EXPECT_TRUE(app.ballsRolling);
        // The balls come to rest where they stand and the same player shoots again.
        app.ballsRolling = false;
        app.readyToShoot = true;
        Stroke();
        // The socket is a local of the lambda, so the application must drop it before the lambda
        // returns.
        app.lobbySocket = nullptr;
        const auto sent = socket.OfType(MsgGameShot);
        EXPECT_EQ(sent.size(), 2u);
        Shots shots;
        if (sent.size() == 2) {
            // A record that cannot be parsed gives an all-zero shot, which makes the comparisons
            // below fail instead of crashing.
            shots.first = ParseGameShot(sent[0]).value_or(GameShotData{});
            shots.second = ParseGameShot(sent[1]).value_or(GameShotData{});
        }
        return shots;
    };
    const Shots plain = play(false);
    const Shots spun = play(true);
    // The first shots must differ in the tip, or the later check of equal second shots would prove
    // nothing.
    EXPECT_TRUE(spun.first.tip.x != plain.first.tip.x || spun.first.tip.y != plain.first.tip.y ||
                spun.first.tip.z != plain.first.tip.z)
        << "the spin point reached the first shot";
    EXPECT_EQ(spun.second.spin.x, plain.second.spin.x);
    EXPECT_EQ(spun.second.spin.y, plain.second.spin.y);
    EXPECT_EQ(spun.second.spin.z, plain.second.spin.z);
    EXPECT_EQ(spun.second.tip.x, plain.second.tip.x);
    EXPECT_EQ(spun.second.tip.y, plain.second.tip.y);
    EXPECT_EQ(spun.second.tip.z, plain.second.tip.z);
}

TEST_F(PlayFixture, GameRecordsGoOnlyWhereAConnectionExists)
{
    const struct {
        const char* what;
        int networkMode;
        int hostJoin;
        bool socket;
        std::size_t records;
        bool ids;
    } cases[] = {
        {"lobby without a socket sends nothing", MenuBar::InternetLobby, MenuBar::JoinGame, false,
         0, false},
        {"lobby with a socket", MenuBar::InternetLobby, MenuBar::HostGame, true, 1, true},
        {"peer joining through the socket, ids unset", MenuBar::PeerToPeer, MenuBar::JoinGame, true,
         1, false},
        {"peer hosting has no connection", MenuBar::PeerToPeer, MenuBar::HostGame, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame(7, 2);
        app.menuBar.Check(ChooserGroup::NetworkMode, c.networkMode);
        app.menuBar.Check(ChooserGroup::HostJoin, c.hostJoin);
        CapturingSocket socket;
        // The host socket is cleared in every case, so a peer host has nothing to send through
        // even though a lobby socket is present.
        app.lobbySocket = c.socket ? &socket : nullptr;
        app.hostSocket = nullptr;
        // The ids are set in every case, but a peer joiner writes 0 at byte 8, as the ids column
        // shows.
        app.lobbyIds = {11, 22};
        Stroke();
        EXPECT_TRUE(app.ballsRolling) << "the shot is played either way";
        const auto shots = socket.OfType(MsgGameShot);
        ASSERT_EQ(shots.size(), c.records);
        if (!shots.empty()) {
            EXPECT_EQ(RecordReader(shots[0]).U32(8), c.ids ? 11u : 0u);
        }
        app.lobbySocket = nullptr;
    }
}

TEST_F(PlayFixture, AimIsSentOnlyWhenTheYawMovesPastFourTenths)
{
    StartGame(7, 2);
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
    CapturingSocket socket;
    app.lobbySocket = &socket;
    // Sixty steps of 0.05 radians turn the aim by 3 radians, which is enough for at least three
    // aim records.
    for (int k = 0; k < 60; ++k) {
        app.mouseX += 10; // 0.05 rad of orbit a step
        app.HumanTurn();
    }
    const auto aims = socket.OfType(MsgCueAim);
    ASSERT_GE(aims.size(), 3u);
    const float last = app.lobbyAimThrottle.LastSentYaw();
    for (std::size_t i = 1; i < aims.size(); ++i) {
        const float a = ParseCueAim(aims[i - 1])->yaw;
        const float b = ParseCueAim(aims[i])->yaw;
        // Each gap lies above kAimResendYaw by less than 0.06, which is about one 0.05 step, so
        // the aim goes out on the first step past the limit.
        EXPECT_GT(std::fabs(b - a), kAimResendYaw);
        EXPECT_LT(std::fabs(b - a), kAimResendYaw + 0.06f) << "sent as soon as it passed";
    }
    // The throttle remembers the last yaw it sent, and that is the yaw of the last record.
    EXPECT_EQ(ParseCueAim(aims.back())->yaw, last);
    const std::size_t before = socket.sent.size();
    // With elevation mode on, the mouse moves change only the elevation, so no record is expected.
    for (int k = 0; k < 10; ++k) {
        app.elevationMode = true;
        app.mouseY -= 20;
        app.HumanTurn();
    }
    EXPECT_EQ(socket.sent.size(), before) << "elevation alone sends nothing";
}

TEST_F(PlayFixture, ComputerStrikesOnItsFortiethStepAlsoAfterAFoul)
{
    for (const bool foul : {false, true}) {
        SCOPED_TRACE(foul ? "after a foul" : "plain shot");
        StartGame(7, 0);
        // The computer is player two, the one whose turn it is.
        app.turn = {0, 1};
        app.control = ControlComputer;
        app.shotResult.outcome = foul ? corvanta::kOutcomeFoul : corvanta::kOutcomeMiss;
        // Ball 1 is put somewhere on the cloth, away from its place in the rack.
        app.balls[1].position = {-5.0f, 1.2f, 3.0f}; // past the break: somewhere on the cloth
        if (foul) {
            // The cue ball is raised to 3 and in hand, so for the first 20 steps its height
            // follows kDropHeights step by step.
            app.balls[0].position = {0.0f, 3.0f, 0.0f};
            app.ballInHand = true;
        }
        // The spot is worked out beforehand from the same balls, rules and turn, and it is where
        // the cue ball must end up after a foul.
        const Vec3 spot =
            app.computerPlayer->PlaceCueBall(app.balls, app.ballCount, *app.currentRules, app.turn);
        const Vec3 start = app.balls[0].position;
        for (int step = 0; step < 39; ++step) {
            app.ComputerTurn();
            ASSERT_FALSE(app.ballsRolling) << "step " << step;
            if (foul && step < 20) {
                EXPECT_EQ(app.balls[0].position.y, kDropHeights[static_cast<std::size_t>(step)]);
            }
        }
        app.ComputerTurn();
        ASSERT_TRUE(app.ballsRolling);
        EXPECT_FALSE(app.ballInHand);
        EXPECT_EQ(app.balls[0].position.x, foul ? spot.x : start.x);
        EXPECT_EQ(app.balls[0].position.z, foul ? spot.z : start.z);
        EXPECT_EQ(app.balls[0].velocity, app.scriptedShot.computerVelocity);
        EXPECT_EQ(app.balls[0].spin, Vec3()) << "the computer plays without spin";
        EXPECT_FLOAT_EQ(app.cuePull, kPullAfterStrike);
    }
}

TEST_F(PlayFixture, RemoteDropThenShotWithBadValuesIsPlayedWithTheLocalOnes)
{
    StartGame(7, 2);
    LobbyInbox& inbox = GetLobbyInbox();
    // The queue is emptied first, so only the drop and the shot pushed below are read.
    inbox.ClearGameMessages();
    std::vector<std::string> logged;
    // Each log line is collected; exactly one line is expected, and it names the 2 values that
    // were refused.
    const ScopedNetLogSink sink([&](std::string_view line) { logged.emplace_back(line); });
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const Vec3 ball3 = app.balls[3].position;
    const Vec3 ball4 = app.balls[4].position;
    GameShotData shot;
    shot.velocity = {1.5f, 0.0f, 0.25f};
    shot.spin = {0.0f, 0.2f, 0.0f};
    for (int i = 0; i < app.ballCount; ++i)
        shot.balls.push_back({app.balls[static_cast<std::size_t>(i)].position.x + 0.5f,
                              app.balls[static_cast<std::size_t>(i)].position.z});
    // The shot's cue ball is placed where the drop puts it, so this position is not counted as a
    // refused value.
    shot.balls[0] = {-10.0f, 2.0f}; // where the drop put it
    shot.balls[3].x = nan;
    shot.balls[4].x = 41.0f;
    // The shot is queued behind the drop and must wait until the drop is over.
    ASSERT_TRUE(inbox.PushGameMessage(BuildCueBallPlaced({}, {}, {-10.0f, 1.2f, 2.0f})));
    ASSERT_TRUE(inbox.PushGameMessage(BuildGameShot({}, {}, shot)));
    app.control = ControlRemote;

    int steps = 0;
    while (!app.ballsRolling && steps < 100) {
        app.NetworkTurn();
        ++steps;
        // At step 21 the drop is over, but the queued shot has not yet moved ball 3.
        if (steps == 21) {
            EXPECT_FALSE(app.remoteShotPending) << "the drop has ended";
            EXPECT_EQ(app.balls[0].position.x, -10.0f);
            EXPECT_EQ(app.balls[3].position.x, ball3.x) << "the shot waited in the queue";
        }
    }
    // 21 drop steps, then the shot from step 1: 39 more, the last one striking.
    EXPECT_EQ(steps, 21 + 39);
    EXPECT_EQ(app.balls[3].position.x, ball3.x) << "not a number: the local value";
    EXPECT_EQ(app.balls[4].position.x, ball4.x) << "off the table: the local value";
    EXPECT_EQ(app.balls[5].position.x, shot.balls[5].x) << "the sender's position";
    EXPECT_EQ(app.balls[0].velocity, Vec3(1.5f, 0.0f, 0.25f));
    EXPECT_EQ(app.balls[0].spin, Vec3(0.0f, 0.2f, 0.0f));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("2 value"), std::string::npos) << logged[0];
    // The frame counter is left at 1, so the next remote animation starts counting from there.
    EXPECT_EQ(app.scriptedShot.frameCounter, 1) << "a following remote animation starts at 1";
}

TEST_F(PlayFixture, WaitsKeepMessagesQueuedUntilTheyEnd)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    std::uint32_t slept = 0;
    // The second hook is the sleep, and it adds up the milliseconds instead of sleeping.
    const platform::ScopedHooks sleepHook(platform::Hooks{
        nullptr, [&](std::uint32_t ms) { slept += ms; }, nullptr, nullptr, nullptr});
    // Events are flushed first, so the queue holds only the key pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    // The wait sleeps the full 500 ms through the hook and leaves the key in the queue for the
    // frame loop.
    app.WaitPumping(500);
    EXPECT_EQ(slept, 500u);
    SDL_Event waiting{};
    EXPECT_EQ(SDL_PeepEvents(&waiting, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1)
        << "the key waits for the frame loop";
    // The event subsystem is shut down again, so later tests do not start with it.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(PlayFixture, KeysAndButtonsOfTheGameView)
{
    StartGame(7, 0);
    // Tab twice: paused with the cursor free, then back in play with the pause count at zero.
    app.OnKeyDown(VK_TAB);
    EXPECT_FALSE(app.playRunning);
    EXPECT_EQ(app.pauseCount, 1);
    app.OnKeyDown(VK_TAB);
    EXPECT_TRUE(app.playRunning);
    EXPECT_EQ(app.pauseCount, 0);

    // Shift takes the shown elevation as the player's; Ctrl up leaves the pull at 1.1.
    app.effectiveElevation = 0.4f;
    app.OnKeyDown(VK_SHIFT);
    EXPECT_TRUE(app.elevationMode);
    EXPECT_EQ(app.cueElevation, 0.4f);
    app.OnKeyUp(VK_SHIFT);
    EXPECT_FALSE(app.elevationMode);
    app.OnKeyDown(VK_CONTROL);
    EXPECT_TRUE(app.strokeMode);
    app.OnKeyUp(VK_CONTROL);
    EXPECT_FALSE(app.strokeMode);
    EXPECT_FLOAT_EQ(app.cuePull, 1.1f);
    EXPECT_TRUE(app.freeLook);

    // Ball in hand: a click on a ball does not drop, a click on free cloth does.
    app.ballInHand = true;
    // With the cue ball on top of ball 1, a click cannot drop it.
    app.balls[0].position = app.balls[1].position;
    app.OnLeftButtonDown(10, 10);
    EXPECT_FALSE(app.dropping);
    EXPECT_FALSE(app.spinMode);
    // On free cloth the same click starts the drop.
    app.balls[0].position = {-20.0f, 1.2f, 10.0f};
    app.OnLeftButtonDown(10, 10);
    EXPECT_TRUE(app.dropping);
    // Without ball in hand, the same click moves the spin point instead.
    app.ballInHand = false;
    app.dropping = false;
    app.OnLeftButtonDown(10, 10);
    EXPECT_TRUE(app.spinMode);
    app.OnLeftButtonUp(10, 10);
    EXPECT_FALSE(app.spinMode);

    // F2: the manual through the document hook, by its absolute path.
    std::vector<std::string> opened;
    // The fifth hook opens documents; it records the target and reports success.
    const platform::ScopedHooks documents(
        platform::Hooks{nullptr, nullptr, nullptr, nullptr, [&](const std::string& target) {
                            opened.push_back(target);
                            return true;
                        }});
    app.OnKeyDown(0x71);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(std::filesystem::path(opened[0]).is_absolute()) << opened[0];
    EXPECT_EQ(std::filesystem::path(opened[0]).filename(), "manual.htm");

    // Esc while paused: back to the front end with the pause count at zero.
    app.OnKeyDown(VK_TAB);
    app.OnKeyDown(VK_ESCAPE);
    EXPECT_FALSE(app.playActive);
    EXPECT_FALSE(app.playRunning);
    EXPECT_EQ(app.modalPage, &app.frontEnd);
    EXPECT_EQ(app.pauseCount, 0);
}

TEST_F(PlayFixture, MouseMovesDuringAFlightAreIgnoredEntirely)
{
    StartGame(7, 0);
    app.mouseX = 100;
    app.mouseY = 100;
    // During the flight a move must change neither of the stored coordinates.
    app.camera.StartFlight(app.camera.eye, app.camera.target, 10);
    app.MsgProc(WM_MOUSEMOVE, 0, MakePointParam(300, 200));
    EXPECT_EQ(app.mouseX, 100);
    EXPECT_EQ(app.mouseY, 100);
    // Once the flight is off, the same move is taken as given.
    app.camera.flightActive = false;
    app.MsgProc(WM_MOUSEMOVE, 0, MakePointParam(300, 200));
    EXPECT_EQ(app.mouseX, 300);
    EXPECT_EQ(app.mouseY, 200);
}
