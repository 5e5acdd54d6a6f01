#include "RemoteTurn.h"
#include "net/LobbyInbox.h"
#include "net/LobbyReceiver.h"
#include "net/LobbyRecords.h"
#include "net/NetLog.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

using corvanta::Ball;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Lines {
    std::vector<std::string> lines;
    ScopedNetLogSink sink{[this](std::string_view line) { lines.emplace_back(line); }};
};

struct RemoteTable : ::testing::Test {
    std::array<Ball, 10> balls{};
    LobbyInbox inbox;
    RemoteRecords received;
    bool pending = false;
    const LocalCue local{1.5f, 0.2f, {3.0f, 1.2f, 4.0f}};
    const LobbyIds ids{11, 22};
    const MatchIds match{33, 44};

    void SetUp() override
    {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            balls[i].id = static_cast<int>(i);
            balls[i].position = {static_cast<float>(i), 1.2f, -static_cast<float>(i)};
        }
    }
    // Through the real receiver, as the network thread queues it.
    void Arrive(const Record& record)
    {
        LobbyReceiver receiver(inbox, nullptr);
        ASSERT_TRUE(receiver.Feed(record));
    }
    void Take() { TakeRemoteRecord(inbox, pending, received, balls, local); }
    GameShotData Shot(float first)
    {
        GameShotData shot;
        shot.velocity = {first, 0.0f, 0.5f};
        shot.spin = {0.0f, 0.1f, 0.0f};
        shot.tip = {-1.0f, 1.2f, 0.0f};
        shot.elevation = 0.3f;
        for (std::size_t i = 0; i < balls.size(); ++i)
            shot.balls.push_back({10.0f + static_cast<float>(i), 5.0f});
        return shot;
    }
};

} // namespace

TEST_F(RemoteTable, AtMostOneRecordAFrameAndNoneWhileAShotPlaysOut)
{
    Arrive(BuildCueAim(ids, match, {0.5f, 0.1f, {1, 1.2f, 1}}));
    Arrive(BuildCueAim(ids, match, {1.0f, 0.2f, {2, 1.2f, 2}}));
    Arrive(BuildCueBallPlaced(ids, match, {4.0f, 1.2f, -2.0f}));
    Arrive(BuildGameShot(ids, match, Shot(2.0f)));

    // Two aims move the cue on two consecutive frames.
    Take();
    EXPECT_EQ(received.lastType, MsgCueAim);
    EXPECT_EQ(received.aim.yaw, 0.5f);
    EXPECT_FALSE(pending);
    Take();
    EXPECT_EQ(received.lastType, MsgCueAim);
    EXPECT_EQ(received.aim.yaw, 1.0f);

    Take(); // the drop starts playing out
    EXPECT_EQ(received.lastType, MsgCueBallPlaced);
    EXPECT_TRUE(pending);
    EXPECT_EQ(received.drop.x, 4.0f);
    for (int frame = 0; frame < 5; ++frame) {
        Take(); // the shot waits in the queue meanwhile
        EXPECT_EQ(received.lastType, MsgCueBallPlaced);
        EXPECT_EQ(balls[3].position.x, 3.0f);
    }
    pending = false; // the drop has ended
    Take();
    EXPECT_EQ(received.lastType, MsgGameShot);
    EXPECT_TRUE(pending);
    EXPECT_EQ(received.shot.velocity.x, 2.0f);
    // The sender's positions are on the table before the strike.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        EXPECT_EQ(balls[i].position.x, 10.0f + static_cast<float>(i));
        EXPECT_EQ(balls[i].position.z, 5.0f);
    }
    pending = false;
    Take();
    EXPECT_EQ(received.lastType, -1) << "an empty queue";
}

TEST_F(RemoteTable, ValuesThatAreNotNumbersOrOffTheTableBecomeTheLocalOnes)
{
    Lines log;
    GameShotData shot = Shot(kNaN);
    shot.balls[2] = {kNaN, 5.0f};    // a NaN position
    shot.balls[4] = {41.0f, 5.0f};   // past any pocket
    shot.balls[5] = {10.0f, -31.0f}; // off the table's far side
    shot.balls[6] = {-32.0f, 17.5f}; // a pocketed ball lies past the cushion: kept
    shot.spin.z = -kInf;
    Arrive(BuildGameShot(ids, match, shot));
    Take();
    ASSERT_TRUE(pending) << "the shot is played, not dropped";
    EXPECT_EQ(received.shot.velocity.x, 0.0f); // the cue ball is still here
    EXPECT_EQ(received.shot.velocity.z, 0.5f);
    EXPECT_EQ(received.shot.spin.z, 0.0f);
    EXPECT_EQ(balls[2].position.x, 2.0f);
    EXPECT_EQ(balls[2].position.z, 5.0f);
    EXPECT_EQ(balls[4].position.x, 4.0f);
    EXPECT_EQ(balls[5].position.z, -5.0f);
    EXPECT_EQ(balls[6].position.x, -32.0f);
    EXPECT_EQ(balls[6].position.z, 17.5f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("3795"), std::string::npos);
    EXPECT_NE(log.lines[0].find("5 value"), std::string::npos) << log.lines[0];
}

TEST_F(RemoteTable, DropAndAimAreMendedValueByValue)
{
    const struct {
        const char* what;
        Record record;
        int logged;
    } cases[] = {
        {"drop off the table", BuildCueBallPlaced(ids, match, {50.0f, 1.2f, kNaN}), 1},
        {"sound drop", BuildCueBallPlaced(ids, match, {-28.0f, 1.2f, 15.0f}), 0},
        {"aim with a NaN yaw and a far tip",
         BuildCueAim(ids, match, {kNaN, 0.4f, {1.0f, 1.2f, 300.0f}}), 1},
        {"aim with an infinite elevation", BuildCueAim(ids, match, {0.7f, kInf, {1, 1, 1}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines log;
        pending = false;
        Arrive(c.record);
        Take();
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.logged);
        for (const float v :
             {received.drop.x, received.drop.y, received.drop.z, received.aim.yaw,
              received.aim.elevation, received.aim.tip.x, received.aim.tip.y, received.aim.tip.z})
            EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_EQ(received.drop.x, -28.0f);
    EXPECT_EQ(received.aim.yaw, 0.7f);
    EXPECT_EQ(received.aim.elevation, local.elevation);

    Vec3f drop{50.0f, 1.2f, kNaN};
    EXPECT_EQ(MendCueBallPlaced(drop, balls), 2);
    EXPECT_EQ(drop.x, 0.0f); // the cue ball's own spot
    EXPECT_EQ(drop.z, 0.0f);
    CueAimData aim{kNaN, 0.4f, {1.0f, 1.2f, 300.0f}};
    EXPECT_EQ(MendCueAim(aim, local), 2);
    EXPECT_EQ(aim.yaw, local.yaw);
    EXPECT_EQ(aim.tip.z, local.tip.z);
    EXPECT_EQ(aim.tip.x, 1.0f);
}

TEST_F(RemoteTable, OtherRecordsInTheGameQueueAreDropped)
{
    inbox.PushGameMessage(BuildChatMessage(ids, match, "hello"));
    Take();
    EXPECT_FALSE(pending);
    EXPECT_EQ(received.lastType, MsgChatMessage);
    Take();
    EXPECT_EQ(received.lastType, -1);
}

TEST(AimThrottle, SendsOnlyPastFourTenthsOfARadian)
{
    const struct {
        float yaw;
        bool sent;
    } steps[] = {{0.4f, false}, {-0.4f, false}, {0.41f, true},  {0.7f, false},
                 {0.82f, true}, {0.5f, false},  {0.43f, false}, {-0.1f, true}};
    AimThrottle throttle;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.yaw);
        EXPECT_EQ(throttle.ShouldSend(s.yaw), s.sent);
    }
    EXPECT_EQ(throttle.LastSentYaw(), -0.1f);
    EXPECT_FALSE(throttle.ShouldSend(kNaN)) << "a yaw that is not a number is never sent";
}

// Finite but absurd values are bounded by what a local stroke can produce: each past its bound
// takes the local value as a value that is not a number does; values a stroke can give pass.
TEST_F(RemoteTable, FiniteValuesPastAnyLocalStrokeBecomeTheLocalOnes)
{
    const struct {
        const char* what;
        GameShotData shot;
        CueAimData aim;
        int replaced; // by the shot and the aim together
    } cases[] = {
        {"the strongest stroke",
         [&] {
             GameShotData s = Shot(kMaxStrokeSpeed);
             s.spin = {kMaxStrokeSpin, -kMaxStrokeSpin, 0.0f};
             s.elevation = kMaxRemoteElevation;
             return s;
         }(),
         CueAimData{-kMaxRemoteYaw, kMaxRemoteElevation, {1, 1.2f, 1}}, 0},
        {"a velocity of 3e38", Shot(3e38f), CueAimData{0.5f, 0.1f, {1, 1.2f, 1}}, 1},
        {"spin and elevation of 1e30",
         [&] {
             GameShotData s = Shot(1.0f);
             s.spin = {1e30f, 0.0f, -1e30f};
             s.elevation = 1e30f;
             return s;
         }(),
         CueAimData{100.0f, 1e30f, {1, 1.2f, 1}}, 5},
        {"a cue below the cloth",
         [&] {
             GameShotData s = Shot(1.0f);
             s.elevation = -0.5f;
             return s;
         }(),
         CueAimData{0.5f, -0.5f, {1, 1.2f, 1}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameShotData shot = c.shot;
        CueAimData aim = c.aim;
        EXPECT_EQ(MendGameShot(shot, balls) + MendCueAim(aim, local), c.replaced);
        for (const float v : {shot.velocity.x, shot.velocity.y, shot.velocity.z})
            EXPECT_LE(std::fabs(v), kMaxStrokeSpeed);
        for (const float v : {shot.spin.x, shot.spin.y, shot.spin.z})
            EXPECT_LE(std::fabs(v), kMaxStrokeSpin);
        EXPECT_GE(shot.elevation, 0.0f);
        EXPECT_LE(shot.elevation, kMaxRemoteElevation);
        EXPECT_LE(std::fabs(aim.yaw), kMaxRemoteYaw);
        EXPECT_GE(aim.elevation, 0.0f);
        EXPECT_LE(aim.elevation, kMaxRemoteElevation);
        if (c.replaced == 0) {
            EXPECT_EQ(shot.velocity.x, kMaxStrokeSpeed);
            EXPECT_EQ(aim.yaw, -kMaxRemoteYaw);
        }
    }
    // Through the queue, as a lobby or peer record arrives: the cue ball at rest gives no stroke.
    Lines log;
    Arrive(BuildGameShot(ids, match, Shot(3e38f)));
    Take();
    ASSERT_TRUE(pending);
    EXPECT_EQ(received.shot.velocity.x, 0.0f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("past any stroke"), std::string::npos) << log.lines[0];
}

// The record always carries a position for every ball of the largest rack; only the balls in
// play read theirs. The records past them (here of the balls of a larger rack) are not touched,
// and their far-off pairs are neither mended nor logged.
TEST_F(RemoteTable, PositionsPastTheBallsInPlayAreNotRead)
{
    const std::span<Ball> inPlay = std::span<Ball>(balls).first(6);
    GameShotData shot = Shot(1.0f);
    shot.balls.resize(16); // a record holds as many pairs as the largest rack has balls
    for (std::size_t i = inPlay.size(); i < shot.balls.size(); ++i)
        shot.balls[i] = {kNaN, 500.0f};

    GameShotData mended = shot;
    EXPECT_EQ(MendGameShot(mended, inPlay), 0);

    Lines log;
    Arrive(BuildGameShot(ids, match, shot));
    TakeRemoteRecord(inbox, pending, received, inPlay, local);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(i);
        const bool played = i < inPlay.size();
        const auto f = static_cast<float>(i);
        EXPECT_EQ(balls[i].position.x, played ? 10.0f + f : f);
        EXPECT_EQ(balls[i].position.z, played ? 5.0f : -f);
    }
}
