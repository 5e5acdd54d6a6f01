// Cost of the computer's shot choice on fixed seeded layouts of 4, 10 and 16 balls past the
// break: the plain in-order search against the threaded one (all hardware threads, and one).
// Besides time, reports machine-independent counters: passes per trial and Collide calls.
#include "ComputerPlayer.h"
#include "GameTypeTable.h"
#include "ShotFlow.h"
#include "SimServices.h"
#include "TableRange.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using namespace corvanta;

class FixedClock final : public SecondsClock {
public:
    std::int64_t Seconds() const override { return 1700000000; }
};

TableRange BundledTable()
{
    TableRange table;
    const char* dir = std::getenv("CORVANTA_DATA_DIR");
    const std::string path = std::string(dir ? dir : CORVANTA_SOURCE_DATA) + "/tablerange.txt";
    if (!table.Load(path))
        std::abort();
    return table;
}

struct Layout {
    std::array<Ball, kBallRecords> balls{};
    int count = 0;
    TurnFlags turn;
};

// A game of `type` past its break, its balls scattered at rest by a seeded generator.
Layout ScatteredLayout(GameRules& rules, std::uint32_t seed)
{
    Layout layout;
    LcgRandom random;
    random.Seed(seed);
    ShotResult result;
    StartGame(rules, layout.balls, layout.count, random, false, result);
    EndOfShot(rules, layout.turn, layout.balls, layout.count, result);
    const auto uniform = [&](float low, float high) {
        return low + (high - low) * static_cast<float>(random.Next()) / 32767.0f;
    };
    for (int i = 0; i < layout.count; ++i) {
        Ball& b = layout.balls[static_cast<std::size_t>(i)];
        b.Reset();
        for (int attempt = 0; attempt < 1000; ++attempt) {
            b.position = {uniform(-27.0f, 27.0f), kClothHeight, uniform(-14.0f, 14.0f)};
            bool clear = true;
            for (int j = 0; j < i && clear; ++j)
                clear =
                    Length(b.position - layout.balls[static_cast<std::size_t>(j)].position) >= 1.9f;
            if (clear)
                break;
        }
        b.restPosition = b.position;
        b.moved = 0;
    }
    return layout;
}

enum class Kind { Reference, Fast, FastOneThread };

// state.range(0): the game type (3 three-ball: 4 balls, 7 nine-ball: 10, 5 eight-ball: 16).
void ChooseShot(benchmark::State& state, Kind kind)
{
    const TableRange table = BundledTable();
    const ComputerPlayer player(table, DefaultLogSink(), kind == Kind::FastOneThread ? 1 : 0);
    GameTypeTable types;
    GameRules& rules = types.rulesFor(static_cast<int>(state.range(0)));
    Layout layout = ScatteredLayout(rules, 2024);
    if (rules.BreakPending()) {
        state.SkipWithError("break flag still set");
        return;
    }
    const FixedClock clock;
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
void BM_ChooseShotFast(benchmark::State& state)
{
    ChooseShot(state, Kind::Fast);
}
void BM_ChooseShotFastOneThread(benchmark::State& state)
{
    ChooseShot(state, Kind::FastOneThread);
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
COMPUTER_LAYOUTS(BM_ChooseShotFast);
COMPUTER_LAYOUTS(BM_ChooseShotFastOneThread);

} // namespace
