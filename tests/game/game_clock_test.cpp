/*
 * Tests GameClock against a fake system clock: the fixture installs a hook that returns time_.now
 * and restores the previous hook on teardown. The cases cover a plain advance, wrap-around of the
 * 32-bit reading, frozen ticks and ResetLastReading.
 */
#include "GameClock.h"
#include "KSystem.h"

#include <gtest/gtest.h>

namespace {

struct FakeTime {
    std::uint32_t now = 0;
};

class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = KSystem::SetClockHook([this] { return time_.now; });
    }
    void TearDown() override { KSystem::SetClockHook(previous_); }

    FakeTime time_;
    KClockHook previous_;
};

TEST_F(GameClockTest, AdvancesOnlyWhileNotFrozenAndAcrossTheWrap)
{
    struct Step {
        std::uint32_t now;
        bool frozen;
        std::uint32_t expectedGameTime;
    };
    time_.now = 0xFFFFFF00u;
    GameClock::Reset(1000, 0xFFFFFF00u, false);
    // From 0xFFFFFF80 to 0x80 the unsigned difference is 256, so 1128 becomes 1384; a frozen tick
    // still takes its reading, so unfreezing at 0x180 adds only 0x80, which is 128.
    const Step steps[] = {
        {0xFFFFFF80u, false, 1128}, // plain advance
        {0x00000080u, false, 1384}, // system clock wraps: still +256
        {0x00000100u, true, 1384},  // frozen: nothing added
        {0x00000180u, false, 1512}, // unfrozen: only the time since the frozen tick counts
    };
    for (const Step& step : steps) {
        time_.now = step.now;
        GameClock::SetFrozen(step.frozen);
        GameClock::Tick();
        EXPECT_EQ(GameClock::GameTime(), step.expectedGameTime) << std::hex << step.now;
        EXPECT_EQ(GameClock::LastReading(), step.now);
    }
}

TEST_F(GameClockTest, ResetLastReadingSkipsTheTimeSpentBefore)
{
    GameClock::Reset(500, 100, true);
    time_.now = 90'000;
    // The 89,900 units since the reading of 100 are dropped, so only the 40 after it count: 500
    // plus 40.
    GameClock::ResetLastReading();
    GameClock::SetFrozen(false);
    time_.now = 90'040;
    GameClock::Tick();
    EXPECT_EQ(GameClock::GameTime(), 540u);
}

} // namespace
