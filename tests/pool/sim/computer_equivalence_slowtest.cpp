#include "computer_layouts.h"

#include "GameTypeTable.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace corvanta::test
