// Cost of simulating whole shots: a sixteen-ball break to rest and a hard speed-50 shot.
// Besides time, reports machine-independent counters: frames, steps and Collide calls.
#include "PoolBenchSupport.h"

#include "BallPass.h"
#include "FifteenBallRules.h"
#include "ShotFlow.h"
#include "SimServices.h"
#include "TableRange.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace corvanta;
using bench::BundledTable;
using bench::FixedClock;

// Each iteration starts a fresh game with a new LcgRandom, so every shot begins from the same
// layout and random state. The counters add up across iterations in total and are reported below
// as averages per shot.
void SimulateShot(benchmark::State& state, const Vec3& velocity)
{
    const TableRange table = BundledTable();
    FixedClock clock(1000);
    PassStats total;
    std::int64_t shots = 0;
    for (auto _ : state) {
        LcgRandom random;
        FifteenBallRules rules;
        std::array<Ball, kBallRecords> balls{};
        int count = 0;
        ShotResult result;
        StartGame(rules, balls, count, random, false, result);
        const std::span<Ball> inPlay =
            std::span<Ball>(balls).first(static_cast<std::size_t>(count));
        // The first in-play record takes the shot velocity; every other ball starts from whatever
        // StartGame left it with.
        inPlay[0].SetVelocity(velocity);
        const int frames =
            RunUntilRest(inPlay, rules, table, {random, clock, nullptr}, 20000, &total);
        // A negative frame count from RunUntilRest, which is given a limit of 20000, is reported
        // as balls still rolling, and the run ends with an error.
        if (frames < 0)
            state.SkipWithError("balls still rolling");
        benchmark::DoNotOptimize(balls);
        ++shots;
    }
    // Totals divided by the shot count: for example, 3000 frames over 10 shots reports 300.
    const double n = static_cast<double>(shots);
    state.counters["frames"] = static_cast<double>(total.frames) / n;
    state.counters["steps"] = static_cast<double>(total.steps) / n;
    state.counters["collides"] = static_cast<double>(total.collideCalls) / n;
}

void BM_SixteenBallBreak(benchmark::State& state)
{
    SimulateShot(state, {12.0f, 0.0f, 0.0f});
}
BENCHMARK(BM_SixteenBallBreak)->Unit(benchmark::kMillisecond);

void BM_SpeedFiftyShot(benchmark::State& state)
{
    SimulateShot(state, {40.0f, 0.0f, 30.0f});
}
BENCHMARK(BM_SpeedFiftyShot)->Unit(benchmark::kMillisecond);

} // namespace
