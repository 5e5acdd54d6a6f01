#include "GameScript.h"

#include "BlackjackRules.h"
#include "EightBallRules.h"
#include "FifteenBallRules.h"
#include "RotationRules.h"
#include "ScoreGameRules.h"
#include "StraightRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace corvanta::test {
namespace {

// The computer's break (straight along +x at speed 12, a small random sideways part) on every
// full fifteen-ball rack, played on the bundled table and judged as the frame judges it. The
// fixed racks always reach the four cushion balls a break needs; the shuffled racks, whose
// numbers sit elsewhere and which draw five numbers before the break, leave about one break
// in ten void, and the game restarts from a new rack.
TEST(FifteenBallBreaksSlow, VoidBreaksFollowTheCushionRule)
{
    const TableRange table = LoadBundledTable();
    struct Rack {
        const char* name;
        std::function<std::unique_ptr<GameRules>()> make;
        bool shuffled;
    };
    const Rack racks[] = {
        {"eight-ball", [] { return std::make_unique<EightBallRules>(); }, true},
        {"fifteen-ball", [] { return std::make_unique<FifteenBallRules>(); }, false},
        {"straight", [] { return std::make_unique<StraightRules>(); }, true},
        {"rotation", [] { return std::make_unique<RotationRules>(); }, false},
        {"blackjack", [] { return std::make_unique<BlackjackRules>(); }, true},
    };
    for (const Rack& rack : racks) {
        int fewest = 1000;
        int restarts = 0;
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            const auto rules = rack.make();
            PlayedBreak played = PlayComputerBreak(*rules, table, seed);
            ASSERT_TRUE(played.struck);
            ASSERT_GT(played.frames, 0);
            const int reached = GameRules::CountCushionBalls(played.InPlay(), played.count);
            const bool potted = !rules->Pocketed().empty();
            fewest = std::min(fewest, reached);
            TurnFlags turn;
            const EndOfShotReport report =
                EndOfShot(*rules, turn, played.balls, played.count, played.result);
            EXPECT_EQ(report.restart, !potted && reached < ScoreGameRules::kBreakMinimum)
                << rack.name << " seed " << seed << ": " << reached << " at the cushions";
            restarts += report.restart ? 1 : 0;
        }
        if (rack.shuffled) {
            EXPECT_GT(restarts, 0) << rack.name;
            EXPECT_LT(restarts, 25) << rack.name;
            EXPECT_LT(fewest, ScoreGameRules::kBreakMinimum) << rack.name;
        } else {
            EXPECT_EQ(restarts, 0) << rack.name;
            EXPECT_GE(fewest, ScoreGameRules::kBreakMinimum) << rack.name;
        }
    }
}

} // namespace
} // namespace corvanta::test
