/*
 * Tests the computer player's shot search, both as a whole and in parts: the aim error for each
 * level, the break velocity and break shortcut, tie-breaking, aiming, restoring state after
 * trials, worker counts and the pass cap. FoulEveryTrial makes every trial score the same, so the
 * returned velocity shows only the first direction plus the level's aim error.
 * AimDrawAfterContacts replays the generator that the search reseeds from the fixed clock, so a
 * test can predict that error. FixedDraw counts how many values the break takes. AffinityScope
 * narrows the CPUs the thread may use while the worker tests read ComputerPlayer's counts.
 */
#include "computer_layouts.h"

#include "ComputerPlayer.h"
#include "GameTypeTable.h"
#include "ShotFlow.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace corvanta::test {
namespace {

// Every trial judged a foul: all score -7, so the search keeps its first direction.
class FoulEveryTrial final : public GameRules {
public:
    // Starts with the break flag cleared, so the search runs its trials against these rules
    // instead of a break.
    FoulEveryTrial() : GameRules("FOUL")
    {
        breakFlag_ = 0;
        balls_ = BallList::Range(1, 3);
    }
    // Only the silent judgement matters to these tests, so the other hooks are left empty.
    void DrawHudFixed(HudCanvas&, const TurnFlags&, const ShotResult&) const override {}
    void EvaluateShot(TurnFlags&, std::span<Ball>, ShotResult&) override {}
    void Reset() override {}
    void Rack(std::span<Ball>, int&, RandomSource&) override {}
    // Every silent judgement raises a foul, which ComputerScore values at exactly -7 whatever the
    // balls did. It also empties the pocketed list, so nothing carries from one trial into the
    // next.
    void EvaluateSilently(const TurnFlags&, std::span<Ball>) override
    {
        RaiseOutcome(kOutcomeFoul);
        ClearPocketed();
    }
};

// A generator that hands out one fixed value.
class FixedDraw final : public RandomSource {
public:
    explicit FixedDraw(int value) : value_(value) {}
    void Seed(std::uint32_t) override {}
    // Counts each call so the break test can check that BreakVelocity takes exactly one value.
    int Next() override
    {
        ++draws;
        return value_;
    }
    int draws = 0;

private:
    int value_;
};

// The aim error f the search draws after trials that reseeded at `seconds`.
float AimDrawAfterContacts(std::int64_t seconds)
{
    // Seeds a fresh LcgRandom with the clock seconds, throws away the first value and scales the
    // second by 32767, so the full draw range maps onto 0 to 1.
    LcgRandom expected;
    expected.Seed(static_cast<std::uint32_t>(seconds));
    expected.Next();
    return static_cast<float>(expected.Next()) / 32767.0f;
}

float DegreesOf(const Vec3& v)
{
    // Heading in degrees in the cloth plane, from atan2 of z over x, with height ignored.
    return std::atan2(v.z, v.x) * 180.0f / std::numbers::pi_v<float>;
}

// Shared fixture: the bundled table, a log the tests can read back, and a player built with three
// workers.
struct Search : ::testing::Test {
    TableRange table = LoadBundledTable();
    RecordingLog log;
    ComputerPlayer player{table, log, 3};
    GameTypeTable types;
};

TEST(ComputerAim, ErrorByLevelAtTheBoundaries)
{
    struct Row {
        int level;
        float f;
        float added;
    };
    // Each row pins a boundary. Level 0 adds nothing from 0.95 up, adds +0.04 above 0.4 and -0.04
    // at 0.4 and below. Level 4 adds nothing at 0.15 or 0.5, +0.03 at 0.12 and -0.03 at 0.1.
    // Levels 5 and 9 never add error, and level -3 behaves like level 0.
    const Row rows[] = {
        {0, 0.95f, 0.0f},    {0, 0.9499f, 0.04f}, {0, 0.4001f, 0.04f}, {0, 0.4f, -0.04f},
        {0, 0.0f, -0.04f},   {1, 0.9f, 0.0f},     {1, 0.8999f, 0.03f}, {1, 0.4f, -0.03f},
        {2, 0.4f, 0.0f},     {2, 0.3999f, 0.03f}, {2, 0.25f, -0.03f},  {3, 0.25f, 0.0f},
        {3, 0.2001f, 0.03f}, {3, 0.2f, -0.03f},   {4, 0.15f, 0.0f},    {4, 0.12f, 0.03f},
        {4, 0.1f, -0.03f},   {4, 0.05f, -0.03f},  {4, 0.5f, 0.0f},     {5, 0.12f, 0.0f},
        {5, 0.05f, 0.0f},    {5, 0.5f, 0.0f},     {9, 0.12f, 0.0f},    {9, 0.0f, 0.0f},
        {9, 0.5f, 0.0f},     {-3, 0.5f, 0.04f},   {-3, 0.96f, 0.0f},
    };
    // EXPECT_EQ compares floats exactly, so AimError must return these constants unchanged.
    for (const Row& row : rows)
        EXPECT_EQ(ComputerPlayer::AimError(row.level, row.f), row.added)
            << "level " << row.level << " f " << row.f;
}

TEST(ComputerBreak, StraightAlongXWithinAHundredthSideways)
{
    struct Row {
        int draw;
        float z;
    };
    // The single draw maps linearly onto z from -0.05 to 0.05. A draw of 0 gives -0.05 and 32767
    // gives 0.05. A draw of 16384 gives 0.1 * 16384 / 32767 - 0.05, about 1.5e-6, which is inside
    // the 2e-6 tolerance.
    for (const Row row : {Row{0, -0.05f}, Row{32767, 0.05f}, Row{16384, 0.0f}}) {
        FixedDraw random(row.draw);
        const Vec3 v = ComputerPlayer::BreakVelocity(random);
        EXPECT_EQ(v.x, 12.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_NEAR(v.z, row.z, 2e-6f) << row.draw;
        EXPECT_EQ(random.draws, 1);
    }
}

TEST_F(Search, BreakPlaysNoTrialsAndDrawsOnce)
{
    GameRules& rules = types.rulesFor(7);
    Layout layout;
    LcgRandom random;
    ShotResult result;
    // Racks type 7 and leaves its break pending, so the search is handed a break.
    StartGame(rules, layout.balls, layout.count, random, false, result);
    ASSERT_TRUE(rules.BreakPending());
    const BallArray before = layout.balls;

    LcgRandom used;
    // Two default-constructed generators start in the same state, so this one yields both the
    // expected velocity and the value the search should leave next.
    LcgRandom expected;
    const Vec3 expectedVelocity = ComputerPlayer::BreakVelocity(expected);
    TrialStats stats;
    const FixedClock clock;
    const Vec3 v =
        player.ChooseShot(layout.balls, layout.count, rules, layout.turn, 0, used, clock, &stats);
    EXPECT_EQ(v, expectedVelocity);
    EXPECT_EQ(stats.trials, 0);
    // Equal next values show the search drew exactly the one value BreakVelocity takes and nothing
    // for trials.
    EXPECT_EQ(used.Next(), expected.Next());
    // Byte comparison of the whole array: the break path must not move or mark any ball.
    EXPECT_EQ(0, std::memcmp(before.data(), layout.balls.data(), sizeof(before)));
}

TEST_F(Search, EqualScoresKeepZeroDegreesThenTheAimErrorOfTheLevel)
{
    FoulEveryTrial rules;
    GameRules& rack = types.rulesFor(3);
    // Each level gets its own scattered layout. The fixed clock at that layout's seconds makes the
    // reseed, and therefore f, reproducible.
    for (const int level : {0, 2, 4, 7}) {
        Layout layout = ScatteredLayout(rack, 11u + static_cast<std::uint32_t>(level));
        LcgRandom random;
        const FixedClock clock(layout.seconds);
        const Vec3 v =
            player.ChooseShot(layout.balls, layout.count, rules, layout.turn, level, random, clock);
        const float f = AimDrawAfterContacts(layout.seconds);
        // All trials tie at -7, so the first direction (+x at speed 2) survives, and the level's
        // aim error lands on its x component alone.
        EXPECT_EQ(v, Vec3(2.0f + ComputerPlayer::AimError(level, f), 0.0f, 0.0f))
            << "level " << level << " f " << f;
    }
}

TEST_F(Search, StraightInPotAimsAlongTheLineThroughTheBall)
{
    GameRules& rules = types.rulesFor(3); // three-ball: ball 1 is the one to hit
    Layout layout = ScatteredLayout(rules, 5);
    const Vec3 pocket(29.8f, kClothHeight, 16.7f);
    const Vec3 object(20.0f, kClothHeight, 10.0f);
    const Vec3 line = SafeNormalize(pocket - object);
    // Cue ten units behind the object ball on the pocket line, with the other two balls parked at
    // the far end.
    layout.balls[0].position = object - 10.0f * line;
    layout.balls[1].position = object;
    layout.balls[2].position = {-24.0f, kClothHeight, -12.0f};
    layout.balls[3].position = {-24.0f, kClothHeight, 12.0f};
    // Copies each moved position into restPosition so the two fields agree for every ball in play.
    for (Ball& b : layout.InPlay())
        b.restPosition = b.position;

    // A clock second after which the level-4 draw adds no error, so the aim shows unspoiled.
    std::int64_t seconds = 1000;
    // Steps from second 1000 to the first whose level-4 draw adds no error. Level 4 has zero bands
    // (f of 0.15 and 0.5 both give 0), so the loop ends.
    while (ComputerPlayer::AimError(4, AimDrawAfterContacts(seconds)) != 0.0f)
        ++seconds;
    LcgRandom random;
    const FixedClock clock(seconds);
    const Vec3 v =
        player.ChooseShot(layout.balls, layout.count, rules, TurnFlags{1, 0}, 4, random, clock);
    EXPECT_FLOAT_EQ(Length(v), 2.0f);
    // The line from (20, 10) to the pocket at (29.8, 16.7) heads about 34.4 degrees. The shot must
    // stay within 2 degrees of it at speed 2.
    EXPECT_NEAR(DegreesOf(v), DegreesOf(line), 2.0f);
}

TEST_F(Search, LeavesBallsAndRulesAsItFoundThemAfterALegalPot)
{
    for (const int type : {3, 5, 7, 8, 10}) {
        GameRules& rules = types.rulesFor(type);
        Layout layout = ScatteredLayout(rules, 40u + static_cast<std::uint32_t>(type));
        // A judged shot that pots the target legally leaves a last legal pot and a list with
        // a ball marked down; the search must hand both back untouched.
        const int target = rules.TargetBall(layout.turn);
        ShotResult result;
        ApplyShot(rules, layout.balls, {target, 1, 4, {target}});
        rules.EvaluateShot(layout.turn, layout.balls, result);
        // Clears the cushion flags and first-contact marks the judged shot left on the balls,
        // before anything is recorded.
        ClearCushionFlags(layout.InPlay());
        for (Ball& b : layout.balls)
            b.firstContactForRules = -1;

        // Records the trial-visible rules state, both players' targets and the score, all to be
        // compared after the search.
        const GameRules::TrialSnapshot before = rules.SnapshotForTrials();
        const int targetOne = rules.TargetBall({1, 0});
        const int targetTwo = rules.TargetBall({0, 1});
        const int score = rules.Score();
        const BallArray balls = layout.balls;
        LcgRandom random;
        const FixedClock clock(layout.seconds);
        player.ChooseShot(layout.balls, layout.count, rules, layout.turn, 2, random, clock);

        // Byte comparison: trials must hand back every ball exactly as they found it.
        EXPECT_EQ(0, std::memcmp(balls.data(), layout.balls.data(), sizeof(balls))) << type;
        const GameRules::TrialSnapshot after = rules.SnapshotForTrials();
        EXPECT_EQ(after.lastLegalPot, before.lastLegalPot) << type;
        EXPECT_EQ(after.outcome, before.outcome) << type;
        EXPECT_EQ(after.savedOutcome, before.savedOutcome) << type;
        EXPECT_EQ(after.balls, before.balls) << type;
        EXPECT_EQ(after.savedBalls, before.savedBalls) << type;
        EXPECT_EQ(after.pocketedCount, before.pocketedCount) << type;
        EXPECT_EQ(rules.TargetBall({1, 0}), targetOne) << type;
        EXPECT_EQ(rules.TargetBall({0, 1}), targetTwo) << type;
        EXPECT_EQ(rules.Score(), score) << type;
        // Trials must not leave a break pending either.
        EXPECT_FALSE(rules.BreakPending()) << type;
    }
}

TEST_F(Search, FastAndPlainSearchAgreeOnAFewLayouts)
{
    // A one-worker player to set against the fixture's three-worker player.
    const ComputerPlayer oneThread(table, log, 1);
    for (const int type : {3, 7, 5}) {
        GameRules& rules = types.rulesFor(type);
        const Layout layout = ScatteredLayout(rules, 100u + static_cast<std::uint32_t>(type));
        // Pairs the three-worker player with itself at level 1, then the one-worker player with it
        // at level 3. Per the test name, worker count must not change the chosen shot.
        ExpectSameChoice(player, player, rules, layout, 1);
        ExpectSameChoice(oneThread, player, rules, layout, 3);
    }
}

TEST_F(Search, TrialsStillRollingAtThePassCapAreJudgedAsTheyStandAndLogged)
{
    // Two workers and a cap of 5 passes, the cap the expected log line names.
    const ComputerPlayer capped(table, log, 2, 5);
    GameRules& rules = types.rulesFor(7);
    const Layout layout = ScatteredLayout(rules, 9);
    ExpectSameChoice(capped, capped, rules, layout, 0);
    // Exactly two log lines must appear, the first naming the trials still rolling and the pass
    // cap.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("360 trial shots still rolling after 5 passes"), std::string::npos)
        << log.lines[0];
}

// Restricts the calling thread to a set of CPUs for the scope, then puts the old mask back.
class AffinityScope {
public:
    explicit AffinityScope(const cpu_set_t& set)
    {
        // Saves the current mask first. restore_ stays false if that read fails, so the destructor
        // never writes back a mask it did not read. Pid 0 means the calling thread.
        restore_ = sched_getaffinity(0, sizeof(old_), &old_) == 0;
        applied_ = sched_setaffinity(0, sizeof(set), &set) == 0;
    }
    // Writes the saved mask back only when it was read successfully.
    ~AffinityScope()
    {
        if (restore_)
            sched_setaffinity(0, sizeof(old_), &old_);
    }
    // Copying is deleted so the saved mask is restored exactly once.
    AffinityScope(const AffinityScope&) = delete;
    AffinityScope& operator=(const AffinityScope&) = delete;
    bool Applied() const { return applied_; }

private:
    cpu_set_t old_;
    bool restore_ = false;
    bool applied_ = false;
};

// The default worker count follows the CPUs the process may run on, not the machine's count:
// more threads than allowed CPUs would only take turns.
TEST(ComputerWorkers, TheDefaultIsOnePerAllowedCpu)
{
    const TableRange table;
    RecordingLog log;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    std::vector<int> cpus;
    // Collects the indices of every CPU this thread may run on.
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &allowed))
            cpus.push_back(c);
    }
    ASSERT_FALSE(cpus.empty());
    // With the mask untouched, the default count is the number of allowed CPUs, capped at
    // kMaxWorkers.
    EXPECT_EQ(ComputerPlayer(table, log).Workers(),
              std::min(static_cast<int>(cpus.size()), ComputerPlayer::kMaxWorkers));

    // Narrows to the first one, two and three allowed CPUs, stopping early on machines that have
    // fewer.
    for (const std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (n > cpus.size())
            break;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t k = 0; k < n; ++k)
            CPU_SET(cpus[k], &some);
        const AffinityScope scope(some);
        // ASSERT, because the count checks below mean nothing unless the narrower mask took
        // effect.
        ASSERT_TRUE(scope.Applied());
        EXPECT_EQ(ComputerPlayer::AllowedWorkers(), static_cast<int>(n));
        EXPECT_EQ(ComputerPlayer(table, log).Workers(), static_cast<int>(n)) << n << " CPUs";
        // An explicit count is taken as asked (the tests force threads on any machine).
        EXPECT_EQ(ComputerPlayer(table, log, 4).Workers(), 4);
    }
}

TEST_F(Search, NoBallsInPlayGivesAStillCueBall)
{
    GameRules& rules = types.rulesFor(7);
    Layout layout = ScatteredLayout(rules, 3);
    LcgRandom random;
    const FixedClock clock;
    // A count of 0 leaves no balls in play whatever the layout holds, and the search returns the
    // zero vector.
    EXPECT_EQ(player.ChooseShot(layout.balls, 0, rules, layout.turn, 0, random, clock), Vec3());
}

} // namespace
} // namespace corvanta::test
