// Cost of the computer's shot choice on fixed seeded layouts of 4, 10 and 16 balls past the
// break: the plain in-order search against the threaded one with the workers the process may
// use (its CPU affinity: run under `taskset -c 0,1` to see two CPUs), with one worker, and with
// the eight-worker maximum whatever the CPUs. Besides time, reports machine-independent counters:
// passes per trial and Collide calls.
#include "PoolBenchSupport.h"
#include "ScatteredBalls.h"

#include "ComputerPlayer.h"
#include "GameTypeTable.h"
#include "SimServices.h"
#include "TableRange.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace corvanta;
using bench::BundledTable;
using bench::FixedClock;

struct Layout {
    std::array<Ball, kBallRecords> balls{};
    int count = 0;
    TurnFlags turn;
};

// A game of `type` past its break, its balls scattered at rest by a seeded generator as the
// computer player's tests scatter theirs.
Layout ScatteredLayout(GameRules& rules, std::uint32_t seed)
{
    Layout layout;
    LcgRandom random;
    random.Seed(seed);
    test::ScatterPastBreak(rules, layout.balls, layout.count, layout.turn, random);
    return layout;
}

enum class Kind { Reference, FastAllowedCpus, FastOneThread, FastEightWorkers };

int WorkersFor(Kind kind)
{
    switch (kind) {
    case Kind::FastOneThread:
        return 1;
    case Kind::FastEightWorkers:
        return ComputerPlayer::kMaxWorkers;
    default:
        return 0; // the CPUs the process may run on
    }
}

// state.range(0): the game type (3 three-ball: 4 balls, 7 nine-ball: 10, 5 eight-ball: 16).
void ChooseShot(benchmark::State& state, Kind kind)
{
    const TableRange table = BundledTable();
    const ComputerPlayer player(table, DefaultLogSink(), WorkersFor(kind));
    GameTypeTable types;
    GameRules& rules = types.rulesFor(static_cast<int>(state.range(0)));
    Layout layout = ScatteredLayout(rules, 2024);
    if (rules.BreakPending()) {
        state.SkipWithError("break flag still set");
        return;
    }
    const FixedClock clock(1700000000);
    TrialStats stats;
    for (auto _ : state) {
        LcgRandom random;
        const Vec3 v = kind == Kind::Reference
                           ? player.ChooseShotReference(layout.balls, layout.count, rules,
                                                        layout.turn, 2, random, clock, &stats)
                           : player.ChooseShot(layout.balls, layout.count, rules, layout.turn, 2,
                                               random, clock, &stats);
        benchmark::DoNotOptimize(v);
    }
    const double trials = static_cast<double>(stats.trials);
    state.counters["balls"] = layout.count;
    state.counters["workers"] = kind == Kind::Reference ? 1 : player.Workers();
    state.counters["passes_per_trial"] = static_cast<double>(stats.passes) / trials;
    state.counters["collides_per_search"] =
        static_cast<double>(stats.collideCalls) / trials * ComputerPlayer::kTrialCount;
}

void BM_ChooseShotReference(benchmark::State& state)
{
    ChooseShot(state, Kind::Reference);
}
void BM_ChooseShotFastAllowedCpus(benchmark::State& state)
{
    ChooseShot(state, Kind::FastAllowedCpus);
}
void BM_ChooseShotFastOneThread(benchmark::State& state)
{
    ChooseShot(state, Kind::FastOneThread);
}
void BM_ChooseShotFastEightWorkers(benchmark::State& state)
{
    ChooseShot(state, Kind::FastEightWorkers);
}

#define COMPUTER_LAYOUTS(bm)                                                                       \
    BENCHMARK(bm)                                                                                  \
        ->Arg(3)                                                                                   \
        ->Arg(7)                                                                                   \
        ->Arg(5)                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

COMPUTER_LAYOUTS(BM_ChooseShotReference);
COMPUTER_LAYOUTS(BM_ChooseShotFastAllowedCpus);
COMPUTER_LAYOUTS(BM_ChooseShotFastOneThread);
COMPUTER_LAYOUTS(BM_ChooseShotFastEightWorkers);

} // namespace
