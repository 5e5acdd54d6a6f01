// The computer opponent: places the cue ball after a foul and chooses its shot by playing 360
// trial shots, one per degree, with the coarse motion, judging each silently by the current
// rules and spoiling the best aim by a level-dependent error. Stateless between calls; the
// search spreads its trials over worker threads yet chooses exactly what the plain in-order
// search chooses, and leaves the balls, the rules and the generator as that search would.
#pragma once

#include "Ball.h"
#include "CoarseTrial.h"
#include "ShotResult.h"

#include <cstdint>
#include <span>

namespace corvanta {

class GameRules;
class LogSink;
class RandomSource;
class SecondsClock;
class TableRange;

class ComputerPlayer {
public:
    static constexpr int kTrialCount = 360;    // one per degree
    static constexpr float kTrialSpeed = 2.0f; // every trial and every chosen shot but the break
    static constexpr float kBreakSpeed = 12.0f;
    static constexpr int kMaxPassesPerTrial = 100000;
    static constexpr int kMaxLevel = 4;
    static constexpr int kMaxWorkers = 8;

    // `workers`: threads the search may use, the caller's included; 0 = AllowedWorkers(),
    // 1 = the caller's thread only, more = that many (at most kMaxWorkers). A trial still rolling
    // after `maxPassesPerTrial` coarse passes is judged as it stands, and the search logs it.
    ComputerPlayer(const TableRange& table, LogSink& log, int workers = 0,
                   int maxPassesPerTrial = kMaxPassesPerTrial);
    explicit ComputerPlayer(const TableRange& table);

    // Ball in hand: where the cue ball goes behind the ball the shooter must hit, moved back
    // inside x +-28, z +-15 (as a player's placement is) when the spot left the table or lies
    // in a pocket's capture circle. Only x and z are meaningful; the caller sets the height.
    Vec3 PlaceCueBall(std::span<const Ball> balls, int ballCount, const GameRules& rules,
                      const TurnFlags& turn) const;

    // The cue ball's velocity for the shooter of `turn` at skill `level` (0..4; above 4 no
    // aim error, below 0 as 0).
    // `balls` is the application's whole array, the first `ballCount` in play; the balls and
    // the rules are returned unchanged, bit for bit. `random` is the program's generator and
    // `clock` the seconds clock its contact reseeding reads. `stats` (may be null) is added to.
    Vec3 ChooseShot(std::span<Ball> balls, int ballCount, GameRules& rules, const TurnFlags& turn,
                    int level, RandomSource& random, const SecondsClock& clock,
                    TrialStats* stats = nullptr) const;
    // The same search played in order on the caller's thread with the plain coarse pass; the
    // reference the fast search is measured and checked against.
    Vec3 ChooseShotReference(std::span<Ball> balls, int ballCount, GameRules& rules,
                             const TurnFlags& turn, int level, RandomSource& random,
                             const SecondsClock& clock, TrialStats* stats = nullptr) const;

    // The break: straight along +x at speed 12, sideways by at most +-0.05; one draw.
    static Vec3 BreakVelocity(RandomSource& random);
    // Trial d's velocity: speed 2 at d degrees.
    static Vec3 TrialVelocity(int degrees);
    // What the aim error adds to the velocity's x component at `level` for the draw
    // f = r / 32767: nothing above level 4 (a level read from the preference file may be
    // anything); a level below 0 counts as 0 so it never indexes outside the table.
    static float AimError(int level, float f);

    int Workers() const { return workers_; }
    // One worker per CPU the calling thread may run on (its affinity mask), 1..kMaxWorkers.
    static int AllowedWorkers();

private:
    using TrialRunner = void (ComputerPlayer::*)(std::span<Ball>, std::size_t, GameRules&,
                                                 const TurnFlags&, RandomSource&,
                                                 const SecondsClock&, float*, TrialStats&) const;

    Vec3 Search(std::span<Ball> balls, int ballCount, GameRules& rules, const TurnFlags& turn,
                int level, RandomSource& random, const SecondsClock& clock, TrialStats* stats,
                TrialRunner runner) const;
    // Fill scores[0..359], one per trial direction.
    void RunTrialsInOrder(std::span<Ball> balls, std::size_t count, GameRules& rules,
                          const TurnFlags& turn, RandomSource& random, const SecondsClock& clock,
                          float* scores, TrialStats& stats) const;
    void RunTrialsInParallel(std::span<Ball> balls, std::size_t count, GameRules& rules,
                             const TurnFlags& turn, RandomSource& random, const SecondsClock& clock,
                             float* scores, TrialStats& stats) const;
    void LogCappedTrials(std::int64_t trials) const;

    const TableRange& table_;
    LogSink& log_;
    int workers_;
    int maxPasses_;
};

} // namespace corvanta
