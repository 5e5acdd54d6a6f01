/*
 * Chooses the computer's shot and its ball-in-hand spot. Search snapshots the rules, prepares and
 * saves them, then has a runner fill one score per degree. It restores the rules, keeps the
 * highest score and adds a level-dependent aim error from one draw. The in-order runner plays
 * every trial on the caller's own balls with RunCoarseUntilRest. The parallel runner gives each
 * worker a private CoarseTrial, hands out directions through an atomic counter and judges each
 * result against the shared rules under one mutex. Both runners leave a score array the same
 * Search reads.
 */
#include "ComputerPlayer.h"

#include "BallPass.h"
#include "GameRules.h"
#include "SimServices.h"
#include "TableRange.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace corvanta {

namespace {

constexpr float kDegree = 0.017453292f; // radians
constexpr float kNoScore = -1000.0f;    // below every score a trial can reach
// BreakVelocity and Search divide a draw by this, so a draw of 0..32767 maps to 0..1.
constexpr float kRandomMax = 32767.0f;
// The sideways part of the break is (r / 32767 - 0.5) * 0.1. A draw of 0 gives -0.05 and a draw of
// 32767 gives +0.05.
constexpr float kBreakSpread = 0.1f;
// A spot counts as over a pocket when its x-z distance to a pocket centre is strictly below this.
constexpr float kCaptureRadius = 1.5f;
// Bounds the walk toward the centre, so placement ends even when every nudge lands on a ball.
constexpr int kMaxCentreNudges = 32;

// The aim error by level: applies when f < below, adds +amount when f > plusAbove, else
// -amount.
struct AimRow {
    float below;
    float plusAbove;
    float amount;
};
constexpr std::array<AimRow, ComputerPlayer::kMaxLevel + 1> kAimRows = {{
    {0.95f, 0.4f, 0.04f},
    {0.9f, 0.4f, 0.03f},
    {0.4f, 0.25f, 0.03f},
    {0.25f, 0.2f, 0.03f},
    {0.15f, 0.1f, 0.03f},
}};

std::size_t BallsInPlay(std::span<const Ball> balls, int ballCount)
{
    // The smallest of the array length, the record limit and the count. A negative ballCount
    // becomes 0, so callers see no balls in play.
    return std::min({balls.size(), static_cast<std::size_t>(kBallRecords),
                     static_cast<std::size_t>(std::max(ballCount, 0))});
}

bool InCaptureCircle(const Vec3& p)
{
    // Only x and z are compared, so the spot's height plays no part.
    return std::any_of(kPocketCentres.begin(), kPocketCentres.end(), [&](const PocketCentre& c) {
        const float dx = p.x - c.x;
        const float dz = p.z - c.z;
        return std::sqrt(dx * dx + dz * dz) < kCaptureRadius;
    });
}

bool OverlapsObjectBall(const Vec3& p, std::span<const Ball> inPlay)
{
    // Starts at 1 to skip the cue ball, the ball being placed. Balls off the table never block a
    // spot.
    for (std::size_t j = 1; j < inPlay.size(); ++j) {
        if (inPlay[j].onTable && Ball::OverlapsPoint(p, inPlay[j]))
            return true;
    }
    return false;
}

} // namespace

int ComputerPlayer::AllowedWorkers()
{
    // The CPUs this process may run on, not the machine's: under an affinity mask more threads
    // than CPUs only take turns and the search gets slower.
    int cpus = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    // Pid 0 asks for the calling thread's mask.
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        cpus = CPU_COUNT(&set);
    if (cpus <= 0) // a mask wider than cpu_set_t, or no answer
        cpus = static_cast<int>(std::thread::hardware_concurrency());
    // For example, 16 allowed CPUs give 8 workers, and 0 from both sources gives 1.
    return std::clamp(cpus, 1, kMaxWorkers);
}

// A workers value of 0 or less asks AllowedWorkers; more than 8 is cut to 8. The pass cap is at
// least 1, so every trial runs at least one pass.
ComputerPlayer::ComputerPlayer(const TableRange& table, LogSink& log, int workers,
                               int maxPassesPerTrial)
    : table_(table), log_(log),
      workers_(workers > 0 ? std::min(workers, kMaxWorkers) : AllowedWorkers()),
      maxPasses_(std::max(maxPassesPerTrial, 1))
{
}

ComputerPlayer::ComputerPlayer(const TableRange& table) : ComputerPlayer(table, DefaultLogSink())
{
}

Vec3 ComputerPlayer::BreakVelocity(RandomSource& random)
{
    const float r = static_cast<float>(random.Next());
    return {kBreakSpeed, 0.0f, (r / kRandomMax - 0.5f) * kBreakSpread};
}

Vec3 ComputerPlayer::TrialVelocity(int degrees)
{
    // Degrees to radians. For example, d = 90 gives about (0, 0, 2), straight along +z.
    const float theta = static_cast<float>(degrees) * kDegree;
    return {kTrialSpeed * std::cos(theta), 0.0f, kTrialSpeed * std::sin(theta)};
}

float ComputerPlayer::AimError(int level, float f)
{
    if (level > kMaxLevel)
        return 0.0f; // beyond the top level the computer aims true
    // A negative level reads row 0.
    const AimRow& row = kAimRows[static_cast<std::size_t>(std::max(level, 0))];
    // Written as a negation, so any f that is not below the row's limit, NaN included, adds
    // nothing.
    if (!(f < row.below))
        return 0.0f;
    return f > row.plusAbove ? row.amount : -row.amount;
}

Vec3 ComputerPlayer::PlaceCueBall(std::span<const Ball> balls, int ballCount,
                                  const GameRules& rules, const TurnFlags& turn) const
{
    const std::span<const Ball> inPlay = balls.first(BallsInPlay(balls, ballCount));
    // No ball in play: the table's centre at cloth height.
    if (inPlay.empty())
        return {0.0f, kClothHeight, 0.0f};
    const int target = rules.TargetBall(turn);
    // A target of 0, or an index past the balls in play, falls back to the cue's start spot.
    Vec3 spot =
        target > 0 && static_cast<std::size_t>(target) < inPlay.size()
            ? inPlay[static_cast<std::size_t>(target)].FindPlacementBehind(inPlay, ballCount)
            : Vec3(GameRules::kCueStartX, kClothHeight, 0.0f);

    const TableBounds& b = table_.Bounds();
    // A spot already inside the bounds and clear of every capture circle is used as it is.
    if (Ball::InsideBounds(spot, b) && !InCaptureCircle(spot))
        return spot;
    // Off the table or over a pocket: kept a unit inside the bounds as a player's drop is,
    // then walked toward the centre by a diameter while that lands on a ball.
    const float xLimit = static_cast<float>(std::abs(b.xMax) - 1);
    const float zLimit = static_cast<float>(std::abs(b.zMax) - 1);
    spot.x = std::clamp(spot.x, -xLimit, xLimit);
    spot.z = std::clamp(spot.z, -zLimit, zLimit);
    // The direction is fixed once, from the clamped spot toward the centre.
    const Vec3 inward = SafeNormalize(Vec3(-spot.x, 0.0f, -spot.z));
    // Each nudge moves one ball diameter inward. The loop stops when no object ball overlaps or
    // after 32 nudges, and the spot is returned where it then stands.
    for (int k = 0; k < kMaxCentreNudges && OverlapsObjectBall(spot, inPlay); ++k)
        spot += (2.0f * BallRadius) * inward;
    return spot;
}

Vec3 ComputerPlayer::ChooseShot(std::span<Ball> balls, int ballCount, GameRules& rules,
                                const TurnFlags& turn, int level, RandomSource& random,
                                const SecondsClock& clock, TrialStats* stats) const
{
    // ChooseShot and ChooseShotReference differ only in the runner they give Search, so scoring,
    // tie-breaking and aim error are shared.
    return Search(balls, ballCount, rules, turn, level, random, clock, stats,
                  &ComputerPlayer::RunTrialsInParallel);
}

Vec3 ComputerPlayer::ChooseShotReference(std::span<Ball> balls, int ballCount, GameRules& rules,
                                         const TurnFlags& turn, int level, RandomSource& random,
                                         const SecondsClock& clock, TrialStats* stats) const
{
    return Search(balls, ballCount, rules, turn, level, random, clock, stats,
                  &ComputerPlayer::RunTrialsInOrder);
}

Vec3 ComputerPlayer::Search(std::span<Ball> balls, int ballCount, GameRules& rules,
                            const TurnFlags& turn, int level, RandomSource& random,
                            const SecondsClock& clock, TrialStats* stats, TrialRunner runner) const
{
    const std::size_t count = BallsInPlay(balls, ballCount);
    // Nothing in play: a zero velocity, with no draw and no change to the rules.
    if (count == 0)
        return {};
    // The break plays no trials and adds no stats; it makes its one draw.
    if (rules.BreakPending())
        return BreakVelocity(random);

    // The snapshot is taken before PrepareTrialJudgement, and the state is saved after it. Each
    // trial's RestoreState returns to that saved state, and the two restores below undo them in
    // reverse order.
    const GameRules::TrialSnapshot snapshot = rules.SnapshotForTrials();
    rules.PrepareTrialJudgement();
    rules.SaveState();
    std::array<float, kTrialCount> scores{};
    TrialStats work;
    (this->*runner)(balls, count, rules, turn, random, clock, scores.data(), work);
    rules.RestoreState();
    rules.RestoreAfterTrials(snapshot);
    // One log line per search, carrying the count of capped trials.
    if (work.cappedTrials > 0)
        LogCappedTrials(work.cappedTrials);

    // Equal scores keep the earlier direction.
    float best = kNoScore;
    Vec3 velocity = TrialVelocity(0);
    for (int d = 0; d < kTrialCount; ++d) {
        if (scores[static_cast<std::size_t>(d)] > best) {
            best = scores[static_cast<std::size_t>(d)];
            velocity = TrialVelocity(d);
        }
    }
    // The one aim draw comes after all trials and any reseed they replay. The error touches only
    // x, so the chosen velocity's length is no longer exactly 2.
    const float f = static_cast<float>(random.Next()) / kRandomMax;
    velocity.x += AimError(level, f);

    if (stats) {
        stats->trials += work.trials;
        stats->passes += work.passes;
        stats->collideCalls += work.collideCalls;
        stats->cappedTrials += work.cappedTrials;
    }
    return velocity;
}

void ComputerPlayer::RunTrialsInOrder(std::span<Ball> balls, std::size_t count, GameRules& rules,
                                      const TurnFlags& turn, RandomSource& random,
                                      const SecondsClock& clock, float* scores,
                                      TrialStats& stats) const
{
    // Trials run on the caller's own records. The copy holds their starting state and is put back
    // after each trial.
    const std::span<Ball> inPlay = balls.first(count);
    std::array<Ball, kBallRecords> copy{};
    std::copy(inPlay.begin(), inPlay.end(), copy.begin());
    PassStats passes;
    for (int d = 0; d < kTrialCount; ++d) {
        // Travel counts start at zero for every trial, as CoarseTrial::Strike does.
        for (Ball& b : inPlay) {
            b.travelBeforeContact = 0;
            b.travelAfterContact = 0;
        }
        inPlay[0].SetVelocity(TrialVelocity(d));
        rules.ClearPocketed();
        // A negative result marks a trial still rolling at the pass cap.
        if (RunCoarseUntilRest(inPlay, rules, table_, random, clock, maxPasses_, &passes) < 0)
            ++stats.cappedTrials;
        // Judged on the whole array, not just the balls in play.
        rules.EvaluateSilently(turn, balls);
        scores[d] = rules.ComputerScore(turn, balls);
        std::copy_n(copy.begin(), count, inPlay.begin());
        // Rewinds the rules to the saved state, so the next direction is judged from the same
        // start.
        rules.RestoreState();
    }
    stats.trials += kTrialCount;
    stats.passes += passes.frames;
    stats.collideCalls += passes.collideCalls;
}

void ComputerPlayer::RunTrialsInParallel(std::span<Ball> balls, std::size_t count, GameRules& rules,
                                         const TurnFlags& turn, RandomSource& random,
                                         const SecondsClock& clock, float* scores,
                                         TrialStats& stats) const
{
    // Each fetch_add hands out a distinct direction; a worker stops at the first index at or past
    // 360.
    std::atomic<int> next{0};
    // The rules and their pocketed list are shared: every judgement holds this lock.
    // Each starts from the state RestoreState leaves, so the order of judging is free.
    std::mutex judging;
    // One slot per worker, so no two threads write the same entry. Slots of workers that never ran
    // stay zero and add nothing.
    std::array<TrialStats, kMaxWorkers> workerStats{};
    std::array<bool, kMaxWorkers> reseeded{};

    // Each worker copies the caller's balls into its own CoarseTrial, so the caller's array is
    // only read.
    const auto work = [&](std::size_t w) {
        CoarseTrial trial(table_, balls, static_cast<int>(count));
        for (int d = next.fetch_add(1); d < kTrialCount; d = next.fetch_add(1)) {
            trial.Strike(TrialVelocity(d));
            trial.RunUntilRest(maxPasses_);
            // The lock covers the rules' pocketed list, the judgement, the score write and the
            // rewind.
            const std::lock_guard lock(judging);
            // The rules' pocketed list is rebuilt from this trial's list before judging.
            rules.ClearPocketed();
            for (const std::int8_t id : trial.Pocketed())
                rules.AddPocketed(id);
            rules.EvaluateSilently(turn, trial.Balls());
            scores[d] = rules.ComputerScore(turn, trial.Balls());
            rules.RestoreState();
        }
        workerStats[w] = trial.Stats();
        reseeded[w] = trial.Reseeded();
    };

    {
        std::array<std::jthread, kMaxWorkers> helpers;
        for (std::size_t w = 1; w < static_cast<std::size_t>(workers_); ++w) {
            try {
                // Worker w runs the same lambda as worker 0.
                helpers[w] = std::jthread(work, w);
            } catch (const std::system_error&) {
                break; // the trials are pulled one by one: fewer threads just take longer
            }
        }
        // The caller is worker 0, so with one worker no thread starts.
        work(0);
    } // joins the helpers

    bool anyReseed = false;
    for (std::size_t w = 0; w < kMaxWorkers; ++w) {
        stats.trials += workerStats[w].trials;
        stats.passes += workerStats[w].passes;
        stats.collideCalls += workerStats[w].collideCalls;
        stats.cappedTrials += workerStats[w].cappedTrials;
        anyReseed = anyReseed || reseeded[w];
    }
    // The in-order search reseeds at every contact and draws once; only the last reseed
    // shows, so it is replayed once here.
    if (anyReseed) {
        // The real clock is read only here; the workers' trials read a clock that always gives 0.
        random.Seed(static_cast<std::uint32_t>(clock.Seconds()));
        random.Next();
    }
}

void ComputerPlayer::LogCappedTrials(std::int64_t trials) const
{
    // Reports the total of capped trials together with the pass cap.
    log_.Line("ComputerPlayer::ChooseShot: " + std::to_string(trials) +
              " trial shots still rolling after " + std::to_string(maxPasses_) +
              " passes, judged as they stood");
}

} // namespace corvanta
