#include "computer_layouts.h"

#include "CoarseTrial.h"
#include "GameTypeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace corvanta::test {
namespace {

// Two hundred seeded layouts over every game type (4, 10, 11 and 16 balls): the threaded
// search and the plain in-order one choose the same shot and leave the generator alike.
TEST(ComputerSearchEquivalence, TwoHundredSeededLayoutsAcrossTheGameTypes)
{
    const TableRange table = LoadBundledTable();
    RecordingLog log;
    const ComputerPlayer fast(table, log, 4);
    GameTypeTable types;
    int searched = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        GameRules& rules = types.rulesFor(static_cast<int>(seed % kGameTypeCount));
        const Layout layout = ScatteredLayout(rules, seed);
        searched += rules.BreakPending() ? 0 : 1;
        ExpectSameChoice(fast, fast, rules, layout, static_cast<int>(seed % 5));
    }
    // The single-player games never clear their break flag, so they break without a search.
    EXPECT_GE(searched, 140);
    EXPECT_TRUE(log.lines.empty());
}

// The tables that scattered balls never give: frozen balls (the cue ball among them), balls
// against the cushions and in the pocket mouths, a cluster of touching balls.
TEST(ComputerSearchEquivalence, AwkwardLayoutsAcrossTheGameTypes)
{
    const TableRange table = LoadBundledTable();
    RecordingLog log;
    const ComputerPlayer fast(table, log, 3);
    GameTypeTable types;
    for (const Awkward kind : kAwkwardKinds) {
        int searched = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            GameRules& rules = types.rulesFor(static_cast<int>(seed % kGameTypeCount));
            const Layout layout = AwkwardLayout(rules, seed, kind);
            searched += rules.BreakPending() ? 0 : 1;
            SCOPED_TRACE(std::string(AwkwardName(kind)) + " seed " + std::to_string(seed));
            ExpectSameChoice(fast, fast, rules, layout, static_cast<int>(seed % 5));
        }
        EXPECT_GE(searched, 12) << AwkwardName(kind);
    }
    EXPECT_TRUE(log.lines.empty());
}

// Trial by trial, not only the chosen shot: every direction on scattered and awkward tables ends
// with the trial table's records (positions, flags, contacts, travel counts) and pocketed list
// exactly as the plain coarse pass leaves them.
TEST(ComputerSearchEquivalence, EveryTrialEndsWhereThePlainCoarsePassEnds)
{
    const TableRange table = LoadBundledTable();
    GameTypeTable types;
    std::vector<std::pair<std::string, Layout>> layouts;
    for (const std::uint32_t seed : {3u, 8u}) {
        GameRules& rules = types.rulesFor(static_cast<int>(seed));
        layouts.emplace_back("scattered " + std::to_string(seed), ScatteredLayout(rules, seed));
        for (const Awkward kind : kAwkwardKinds) {
            layouts.emplace_back(std::string(AwkwardName(kind)) + " " + std::to_string(seed),
                                 AwkwardLayout(rules, seed, kind));
        }
    }
    for (const auto& [name, layout] : layouts) {
        CoarseTrial trial(table, layout.balls, layout.count);
        const std::size_t count = static_cast<std::size_t>(layout.count);
        for (int d = 0; d < ComputerPlayer::kTrialCount; ++d) {
            const Vec3 velocity = ComputerPlayer::TrialVelocity(d);
            trial.Strike(velocity);
            const bool rested = trial.RunUntilRest(ComputerPlayer::kMaxPassesPerTrial);

            BallArray plain = layout.balls;
            for (std::size_t i = 0; i < count; ++i) {
                plain[i].travelBeforeContact = 0;
                plain[i].travelAfterContact = 0;
            }
            plain[0].SetVelocity(velocity);
            CollectingRules rules;
            SimHost host;
            const int passes =
                RunCoarseUntilRest(std::span<Ball>(plain).first(count), rules, table, host.random,
                                   host.clock, ComputerPlayer::kMaxPassesPerTrial);
            ASSERT_EQ(rested, passes > 0) << name << " trial " << d;
            ASSERT_EQ(std::memcmp(trial.Balls().data(), plain.data(), sizeof(Ball) * count), 0)
                << name << " trial " << d;
            ASSERT_EQ(trial.Pocketed().size(), rules.Pocketed().size()) << name << " trial " << d;
            for (std::size_t k = 0; k < rules.Pocketed().size(); ++k)
                EXPECT_EQ(trial.Pocketed()[k], rules.Pocketed()[k]) << name << " trial " << d;
        }
    }
}

} // namespace
} // namespace corvanta::test
