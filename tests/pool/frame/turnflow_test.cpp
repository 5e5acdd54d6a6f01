/*
 * Tests the turn-ending flow through three stubs: QueuedRandom hands out fixed draws, StubRules
 * judges each shot however the test sets it, and RecordingServices logs every service call and
 * snapshots balls 0 to 2 on each present. NextControl and FlightAfterShot are checked as pure
 * tables of mode, turn, outcome and control. The scripted computer and remote shots are stepped
 * one call at a time, and each returned step is compared against the drop-height table, the stroke
 * table and the strike step. FinishShot runs through the ShotEndTable fixture, which hands its own
 * rules, turn, balls, result, services, eye and random to each call.
 */
#include "CueControl.h"
#include "ShotEnd.h"
#include "TurnFlow.h"

#include "ShotFlow.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

using corvanta::Ball;
using corvanta::Vec3;

namespace {

// Values handed out in order, then zeros.
class QueuedRandom final : public corvanta::RandomSource {
public:
    // The deque keeps the list's order, so the first value given is the first one Next returns.
    explicit QueuedRandom(std::initializer_list<int> values) : values_(values) {}
    void Seed(std::uint32_t) override {}
    int Next() override
    {
        // Once the queue is used up every draw is 0, so a test that supplies too few values sees
        // zeros rather than a failure.
        if (values_.empty())
            return 0;
        const int v = values_.front();
        values_.pop_front();
        return v;
    }
    // Left counts the unused draws; a flight test expecting 2 left for a queue of two proves that
    // flight drew nothing.
    std::size_t Left() const { return values_.size(); }

private:
    std::deque<int> values_;
};

// Judges every shot as it is told: outcome, turn, re-spots, entry and restart.
class StubRules final : public corvanta::GameRules {
public:
    StubRules() : GameRules("stub") {}
    void Reset() override {}
    // The balls are ignored, and exactly one of turn.one and turn.two is set, from playerTwoNext.
    // Re-spots are added in list order, then the entry kind, score and restart are copied
    // unchanged into the result.
    void EvaluateShot(corvanta::TurnFlags& turn, std::span<Ball>,
                      corvanta::ShotResult& result) override
    {
        result.outcome = outcome;
        turn.one = !playerTwoNext;
        turn.two = playerTwoNext;
        for (int id : respots)
            result.AddRespot(id);
        result.highScoreKind = entryKind;
        result.score = entryScore;
        result.restart = restart;
    }
    bool BallInHandAfterFoul() const override { return ballInHand; }

    // The defaults are a miss with player one next, no re-spots, entry kind -1 (no score entry)
    // and ball in hand after fouls.
    int outcome = corvanta::kOutcomeMiss;
    bool playerTwoNext = false;
    std::vector<int> respots;
    int entryKind = -1;
    int entryScore = 0;
    std::uint8_t restart = 0;
    bool ballInHand = true;
};

// One snapshot per RenderAndPresent call, holding the cue ball's table flag plus the shown flag
// and height of balls 1 and 2.
struct Frame {
    bool cueOnTable;
    std::array<bool, 2> shown;    // balls 1 and 2
    std::array<float, 2> heights; // balls 1 and 2
};

// Records the calls; NewGame racks like the application's would, clearing the outcome.
class RecordingServices final : public ShotEndServices {
public:
    explicit RecordingServices(std::span<Ball> balls, corvanta::ShotResult& result)
        : balls_(balls), result_(result)
    {
    }
    void PlayGameOverSound() override { calls.push_back("game over sound"); }
    // The label carries the number of frames presented so far, so "click 16" means the click came
    // after the sixteenth present.
    void PlayDropClick() override { calls.push_back("click " + std::to_string(frames.size())); }
    void ShowRestartNotice() override { calls.push_back("restart notice"); }
    void RenderAndPresent() override
    {
        // Heights are position.y, which the respot test compares against the drop-height table
        // frame by frame.
        frames.push_back({balls_[0].onTable != 0,
                          {balls_[1].onTable != 0, balls_[2].onTable != 0},
                          {balls_[1].position.y, balls_[2].position.y}});
    }
    void Wait(std::uint32_t ms) override { calls.push_back("wait " + std::to_string(ms)); }
    // Clearing outcome and restart on the shared result is what lets the tests see an outcome of 0
    // and a restart of 0 after a game over.
    void NewGame() override
    {
        calls.push_back("new game");
        result_.outcome = 0;
        result_.restart = 0;
    }
    void SaveContestScore(std::int32_t score) override
    {
        calls.push_back("contest " + std::to_string(score));
    }
    // The return value comes from placed; only when it is true does the top-players table get
    // shown afterwards.
    bool InsertTopPlayer(std::int32_t score, std::int32_t kind) override
    {
        calls.push_back("top " + std::to_string(kind) + " " + std::to_string(score));
        return placed;
    }
    void ShowTopPlayers(std::int32_t kind) override
    {
        calls.push_back("show top " + std::to_string(kind));
    }
    void LobbyGameOver(std::int32_t outcome) override
    {
        calls.push_back("lobby " + std::to_string(outcome));
    }

    std::vector<std::string> calls;
    std::vector<Frame> frames;
    bool placed = false;

private:
    std::span<Ball> balls_;
    // A reference to the fixture's result, so NewGame's clearing is visible both to FinishShot and
    // to the test's checks.
    corvanta::ShotResult& result_;
};

// Holds one full ball array of kBallRecords, with only the first 10 counted as in play.
struct ShotEndTable : ::testing::Test {
    std::array<Ball, corvanta::kBallRecords> balls{};
    int ballCount = 10;
    corvanta::ShotResult result;
    corvanta::TurnFlags turn;
    StubRules rules;
    // balls and result are declared above services, so both are constructed before services binds
    // its span and its reference to them.
    RecordingServices services{balls, result};
    // Two draws serve FinishShot's flight when a test does not supply its own queue.
    QueuedRandom random{3, 1};
    const platform::Vector3 eye{-30.0f, 25.0f, 0.0f};

    void SetUp() override
    {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            balls[i].id = static_cast<int>(i);
            // The balls are spaced 4 apart along x from -20 at height 1.2, so ball 5 sits at x =
            // 0. Each rest spot matches the start position, so a ball that is re-spotted without a
            // test override returns to where it started.
            balls[i].position = {-20.0f + 4.0f * static_cast<float>(i), 1.2f, 0.0f};
            balls[i].restPosition = balls[i].position;
        }
    }
    ShotEndReport Finish(ShotEndSetup setup)
    {
        // Passes every fixture member through, so tests change the stubs or the result before
        // calling rather than passing arguments.
        return FinishShot(rules, turn, balls, ballCount, result, setup, services, eye, random);
    }
};

} // namespace

TEST(TurnFlow, NextControlByModeAndTurn)
{
    // Player one is always local with no reset. For player two, mode 0 gives computer control and
    // mode 1 local control, both resetting the script, while mode 2 gives remote control with no
    // reset. Unknown modes such as 3 or -1 keep the control passed in as before.
    const struct {
        int mode;
        bool two;
        int before;
        int control;
        bool reset;
    } cases[] = {
        {0, true, 0, ControlComputer, true},
        {0, false, 1, ControlLocal, false},
        {1, true, 0, ControlLocal, true},
        {1, false, 0, ControlLocal, false},
        {2, true, 0, ControlRemote, false},
        {2, false, 2, ControlLocal, false},
        {3, true, 2, 2, false},
        {-1, false, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " two " << c.two);
        const ControlDecision d = NextControl(c.mode, c.two, c.before);
        EXPECT_EQ(d.control, c.control);
        EXPECT_EQ(d.resetScript, c.reset);
    }
}

TEST(TurnFlow, FlightAfterAShotByOutcomeAndControl)
{
    const platform::Vector3 cue(10.0f, 1.2f, -5.0f);
    const platform::Vector3 eye(10.0f, 30.0f, -35.0f); // straight behind along -z
    // behind is the cue ball moved 40 back along -z and 15 up: z -5 - 40 = -45 and y 1.2 + 15 =
    // 16.2.
    const platform::Vector3 behind(10.0f, 16.2f, -45.0f);
    // Overview from eye (x, z) = (10, -35): 70 x normalised (10, 0, -35), y 30 + 3 % 20,
    // then an odd draw: x + 2, z - 2.
    const float len = std::sqrt(10.0f * 10.0f + 35.0f * 35.0f);
    // len is sqrt(1325), about 36.40, so the expected eye is about (19.23 + 2, 33, -67.31 - 2).
    const platform::Vector3 overview(70 * 10 / len + 2, 33, 70 * -35 / len - 2);
    enum Kind { None, Behind, Overview, Foul };
    const struct {
        int outcome;
        int control;
        Kind kind;
    } cases[] = {
        {0, 0, Behind}, {1, 0, Behind}, {2, 0, Behind},   {1, 1, Overview}, {2, 2, Overview},
        {5, 0, Foul},   {6, 0, Foul},   {5, 1, Overview}, {6, 2, Overview}, {3, 0, None},
        {4, 1, None},   {7, 0, None},   {8, 2, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "outcome " << c.outcome << " control " << c.control);
        // A fresh queue for each case keeps one case's draws from leaking into the next.
        QueuedRandom random{23, 7};
        const auto flight = FlightAfterShot(c.outcome, c.control, cue, eye, random);
        ASSERT_EQ(flight.has_value(), c.kind != None);
        if (c.kind == Behind) {
            EXPECT_NEAR(platform::Length(flight->eye - behind), 0.0f, 1e-4f);
            // The behind target is the cue ball raised by 3: y 1.2 + 3 = 4.2.
            EXPECT_NEAR(platform::Length(flight->target - platform::Vector3(10, 4.2f, -5)), 0,
                        1e-5f);
            EXPECT_EQ(flight->frames, 100);
        } else if (c.kind == Overview) {
            EXPECT_NEAR(platform::Length(flight->eye - overview), 0.0f, 1e-4f);
            EXPECT_EQ(flight->target, platform::Vector3(0.0f));
            EXPECT_EQ(flight->frames, 80);
        } else if (c.kind == Foul) {
            // The foul view is fixed, the same eye and target whatever the cue ball's position.
            EXPECT_EQ(flight->eye, platform::Vector3(-1.89f, 80.36f, 23.71f));
            EXPECT_EQ(flight->target, platform::Vector3(2.1f, 7.2f, 1.53f));
            EXPECT_EQ(flight->frames, 120);
        }
        // Only the overview uses draws, and it uses both of them; every other kind leaves the
        // queue untouched.
        EXPECT_EQ(random.Left(), c.kind == Overview ? 0u : 2u);
    }
    QueuedRandom even{0, 4};
    // The first draw 0 adds nothing to y, and an even second draw flips the shift to x - 2 and z +
    // 2.
    const platform::Vector3 other = RandomOverview(eye, even);
    EXPECT_NEAR(other.x, 70 * 10 / len - 2, 1e-4f);
    EXPECT_NEAR(other.z, 70 * -35 / len + 2, 1e-4f);
    EXPECT_EQ(other.y, 30.0f);
}

namespace {

// The pending flag is shared across all calls, so a remote step that ends a drop or a stroke
// clears it for the steps that follow.
std::vector<ScriptStep> RunScript(ScriptedShot& shot, int calls, bool remote, bool& pending)
{
    std::vector<ScriptStep> steps;
    for (int i = 0; i < calls; ++i)
        steps.push_back(remote ? AnimateRemoteShot(shot, pending) : AnimateComputerShot(shot));
    return steps;
}

// Checks every step: heights of the drop, the click, the wait, pulls and the single strike.
void ExpectScript(const std::vector<ScriptStep>& steps, int dropSteps, int waitStep, int firstPull,
                  int firstIndex, int strikeStep)
{
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        SCOPED_TRACE(i);
        const ScriptStep& s = steps[static_cast<std::size_t>(i)];
        if (i < dropSteps) {
            ASSERT_TRUE(s.cueBallHeight.has_value());
            EXPECT_EQ(*s.cueBallHeight, kDropHeights[static_cast<std::size_t>(i)]);
        } else {
            EXPECT_FALSE(s.cueBallHeight.has_value());
        }
        // The click is expected only on kDropClickFrame, and only when the script has a drop.
        EXPECT_EQ(s.dropClick, i == kDropClickFrame && dropSteps > 0);
        EXPECT_EQ(s.wait, i == waitStep);
        EXPECT_EQ(s.strike, i == strikeStep);
        if (i == strikeStep) {
            // The strike step carries the fixed after-strike pull rather than a table value.
            EXPECT_EQ(s.cuePull, kPullAfterStrike);
        } else if (i >= firstPull && i < strikeStep) {
            ASSERT_TRUE(s.cuePull.has_value());
            // Pull steps read the stroke table at half scale, starting at firstIndex. For example,
            // step 21 of the foul script reads index 21 and step 38 reads index 38.
            EXPECT_EQ(*s.cuePull,
                      kStrokeTable[static_cast<std::size_t>(firstIndex + i - firstPull)] * 0.5f);
        } else {
            EXPECT_FALSE(s.cuePull.has_value());
        }
    }
}

} // namespace

TEST(TurnFlow, ComputerStrikesOnItsFortiethStep)
{
    bool pending = false;
    ScriptedShot plain;
    // With no drop, step 0 has no pull, steps 1 to 38 pull table indices 1 to 38, and the fortieth
    // call strikes.
    ExpectScript(RunScript(plain, 40, false, pending), 0, -1, 1, 1, 39);
    EXPECT_EQ(plain.frameCounter, 40);

    // After a foul: 20 drop steps, the wait, then table indices 21..38 and the strike at 39.
    ScriptedShot foul;
    // kind 1 asks for the cue-ball drop first; the script sets kind back to 0 once it has run.
    foul.kind = 1;
    ExpectScript(RunScript(foul, 40, false, pending), 20, 20, 21, 21, 39);
    EXPECT_EQ(foul.kind, 0);
}

TEST(TurnFlow, RemoteDropThenShotStartsTheShotAtStepOne)
{
    bool pending = true;
    ScriptedShot shot;
    shot.kind = 1;
    // The 21 calls give 20 drop steps and then a wait on step 20, which ends the drop, clears
    // pending and leaves the counter at 1; no pulls or strike are expected.
    const auto drop = RunScript(shot, 21, true, pending);
    ExpectScript(drop, 20, 20, 99, 0, -1);
    EXPECT_TRUE(drop[20].dropEnded);
    EXPECT_FALSE(pending);
    EXPECT_EQ(shot.frameCounter, 1);

    pending = true; // a shot arrives: 39 steps from table index 1, the strike on the last
    // Because the counter was left at 1, the first pull of this stroke already reads table index
    // 1.
    const auto stroke = RunScript(shot, 39, true, pending);
    ExpectScript(stroke, 0, -1, 0, 1, 38);
    EXPECT_FALSE(pending);
    EXPECT_EQ(shot.frameCounter, 1);

    ScriptedShot fresh; // after NewGame the counter is 0: all 40 table values, strike on 40th
    pending = true;
    ExpectScript(RunScript(fresh, 40, true, pending), 0, -1, 0, 0, 39);
}

// Sweeps modes 0 to 2, both players and five outcomes, resetting balls, log, result and draws on
// each pass so no pass depends on another.
TEST_F(ShotEndTable, ControlFlightBallInHandAndNewGameByModeTurnAndOutcome)
{
    const int outcomes[] = {1, 3, 5, 6, 8};
    for (const int mode : {0, 1, 2}) {
        for (const bool two : {false, true}) {
            for (const int outcome : outcomes) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " two " << two << " outcome " << outcome);
                // SetUp is called again so every pass starts from the same ball positions.
                SetUp();
                services.calls.clear();
                services.frames.clear();
                result = {};
                rules.outcome = outcome;
                rules.playerTwoNext = two;
                QueuedRandom fresh{3, 1};
                const ShotEndSetup setup{mode, false, true, 0};
                const ShotEndReport r =
                    FinishShot(rules, turn, balls, ballCount, result, setup, services, eye, fresh);

                const bool over = corvanta::IsGameOver(outcome);
                const bool foul = corvanta::IsFoulOrScratch(outcome);
                // This mirrors the NextControl table: player two under mode 0 is computer control
                // (1), under mode 2 remote (2), and otherwise local (0).
                const int control = two ? (mode == 0 ? 1 : mode == 2 ? 2 : 0) : 0;
                EXPECT_EQ(r.judged, outcome);
                EXPECT_EQ(r.outcome, over ? 0 : outcome);
                EXPECT_EQ(r.next.control, control);
                EXPECT_EQ(r.next.resetScript, two && mode != 2);
                EXPECT_EQ(r.ballInHand, foul);
                const int newGames = static_cast<int>(
                    std::count(services.calls.begin(), services.calls.end(), "new game"));
                EXPECT_EQ(newGames, over ? 1 : 0);
                // The game-over sound is the first call exactly when the outcome ends the game.
                EXPECT_EQ(services.calls.empty() || services.calls.front() != "game over sound",
                          !over);
                // After a game over the new game's outcome 0 decides the flight.
                ASSERT_TRUE(r.flight.has_value());
                // Non-local control always flies the 80-frame overview. Otherwise a foul gets the
                // 120-frame view and anything else the 100-frame flight behind the ball.
                const int frames = control != 0 ? 80 : foul ? 120 : 100;
                EXPECT_EQ(r.flight->frames, frames);
                if (foul) {
                    // After a foul the cue ball waits in hand at x = 0, raised to y = 3.
                    EXPECT_EQ(balls[0].position.y, 3.0f);
                    EXPECT_EQ(balls[0].position.x, 0.0f);
                }
            }
        }
    }
}

TEST_F(ShotEndTable, RespottedBallsDropWhileTheCueBallIsAway)
{
    // Balls 1 and 2 share a rest spot: the second is shifted toward x = 0 onto the first's
    // edge, where the second pass moves each of them once more.
    balls[1].restPosition = {6.0f, 1.2f, 2.0f};
    balls[2].restPosition = {6.0f, 1.2f, 2.0f};
    balls[1].onTable = 0;
    balls[2].onTable = 0;
    rules.outcome = corvanta::kOutcomeScratch;
    rules.respots = {1, 2};
    const ShotEndReport r = Finish({0, false, true, 0});
    EXPECT_TRUE(r.ballInHand);
    EXPECT_FLOAT_EQ(balls[1].position.x, 6.0f - corvanta::kRespotShift);
    EXPECT_FLOAT_EQ(balls[2].position.x, 6.0f - 2 * corvanta::kRespotShift);
    EXPECT_FALSE(balls[1].Overlaps(balls[2]));

    // Frame 0 is drawn with both re-spotted balls and the cue ball off the table, then each of the
    // 21 drop frames shows the balls falling through the drop-height table.
    ASSERT_EQ(services.frames.size(), 22u); // the cleared table, then 21 drop frames
    EXPECT_FALSE(services.frames[0].cueOnTable);
    EXPECT_FALSE(services.frames[0].shown[0]) << "not at its spot before it drops";
    EXPECT_FALSE(services.frames[0].shown[1]);
    for (std::size_t k = 1; k < services.frames.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(services.frames[k].cueOnTable);
        EXPECT_TRUE(services.frames[k].shown[0]);
        EXPECT_EQ(services.frames[k].heights[0], kDropHeights[k - 1]);
        EXPECT_EQ(services.frames[k].heights[1], kDropHeights[k - 1]);
    }
    // One 500 ms wait, then one click per re-spotted ball, both after the sixteenth frame.
    const std::vector<std::string> calls = {"wait 500", "click 16", "click 16"};
    EXPECT_EQ(services.calls, calls);
    EXPECT_EQ(balls[0].onTable, 1);
    // After the drop the cue ball is back on the table, in hand at (0, 3, 0), and ball 1 rests at
    // its spot's height.
    EXPECT_EQ(balls[0].position, Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(balls[1].position.y, 1.2f);
}

TEST_F(ShotEndTable, EntriesRestartAndLobbyEndInTheirOrder)
{
    const struct {
        const char* what;
        int outcome;
        int kind;
        std::uint8_t restart;
        bool placed;
        bool lobby;
        std::vector<std::string> calls;
    } cases[] = {
        {"void break", 1, -1, 1, false, false, {"restart notice", "new game"}},
        {"tournament entry", 4, 2, 0, false, false, {"game over sound", "contest 77", "new game"}},
        {"top player without a place",
         3,
         0,
         0,
         false,
         false,
         {"game over sound", "top 0 77", "new game"}},
        {"top player with a place",
         4,
         1,
         0,
         true,
         false,
         {"game over sound", "top 1 77", "show top 1", "new game"}},
        {"lobby loss", 8, -1, 0, false, true, {"game over sound", "lobby 8", "new game"}},
        {"lobby flag outside a network game",
         7,
         -1,
         0,
         false,
         false,
         {"game over sound", "new game"}},
        {"an unknown entry kind is ignored", 1, 5, 0, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services.calls.clear();
        result = {};
        rules.outcome = c.outcome;
        rules.entryKind = c.kind;
        rules.entryScore = 77;
        rules.restart = c.restart;
        services.placed = c.placed;
        // The first setup value is the mode and the second the lobby flag; lobby cases use mode 2.
        Finish({c.lobby ? 2 : 0, c.lobby, true, 0});
        EXPECT_EQ(services.calls, c.calls);
        // Restart is always clear afterwards, whether NewGame or FinishShot cleared it.
        EXPECT_EQ(result.restart, 0);
        if (c.kind >= 0 && c.kind <= 2) {
            // A recorded entry of kind 0 to 2 is consumed, leaving kind -1 and score 0 behind.
            EXPECT_EQ(result.highScoreKind, -1);
            EXPECT_EQ(result.score, 0);
        }
    }
}
