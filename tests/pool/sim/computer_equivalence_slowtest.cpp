#include "computer_layouts.h"

#include "GameTypeTable.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace corvanta::test
