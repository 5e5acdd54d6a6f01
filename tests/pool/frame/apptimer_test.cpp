/*
 * Tests drive an ApplicationTimer through its single Command entry point, using a clock that the
 * fixture sets by hand so every reading is exact. Each check moves the clock, issues one command
 * and compares the double it returns. Application time leaves out the spans while the timer is
 * stopped, and absolute time follows the clock. Advance steps a stopped timer forward, and reset
 * restarts application time from zero.
 */
#include "AppTimer.h"

#include <gtest/gtest.h>

namespace {

// A timer over a clock the test sets by hand.
class AppTimerTest : public testing::Test {
protected:
    double now_ = 0.0;
    // The lambda reads now_ on every call. now_ is declared first, so it is initialised before the
    // timer that captures it.
    ApplicationTimer timer_{[this] { return now_; }};

    // The clock is set before the command so the command sees the new time.
    double At(double seconds, int command)
    {
        now_ = seconds;
        return timer_.Command(command);
    }
};

} // namespace

TEST_F(AppTimerTest, StoppedIntervalIsTakenOutOfApplicationTime)
{
    At(0, TimerStart);
    At(10, TimerStop);
    EXPECT_DOUBLE_EQ(At(12, TimerApplicationTime), 10.0); // frozen while stopped
    At(15, TimerStart);
    // The clock reads 16, minus the 5 seconds stopped between 10 and 15, which gives 11.
    EXPECT_DOUBLE_EQ(At(16, TimerApplicationTime), 11.0);
    EXPECT_DOUBLE_EQ(At(16, TimerAbsoluteTime), 16.0);
}

TEST_F(AppTimerTest, FirstStartCountsFromNow)
{
    At(100, TimerStart);
    EXPECT_DOUBLE_EQ(At(103, TimerApplicationTime), 3.0);
}

TEST_F(AppTimerTest, StartOnARunningTimerKeepsTheBase)
{
    At(1, TimerStart);
    At(5, TimerStart);
    // The second start is ignored, so time still counts from 1: 6 - 1 = 5.
    EXPECT_DOUBLE_EQ(At(6, TimerApplicationTime), 5.0);
}

TEST_F(AppTimerTest, AdvanceStepsAStoppedTimerByATenth)
{
    At(0, TimerStart);
    At(10, TimerStop);
    At(11, TimerAdvance);
    At(11, TimerAdvance);
    // Two steps of 0.1 give 10.2. NEAR is used because 0.1 is not exact in binary.
    EXPECT_NEAR(At(20, TimerApplicationTime), 10.2, 1e-9);
    EXPECT_NEAR(At(20, TimerElapsedTime), 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(At(21, TimerElapsedTime), 0.0);
    // A running timer is not stepped.
    At(30, TimerStart);
    At(30, TimerAdvance);
    // The advance while running adds nothing, so one second after the restart the time reads 10.2
    // + 1.
    EXPECT_NEAR(At(31, TimerApplicationTime), 10.2 + 1.0, 1e-9);
}

TEST_F(AppTimerTest, ElapsedTimeAndReset)
{
    At(0, TimerStart);
    EXPECT_DOUBLE_EQ(At(2.5, TimerElapsedTime), 2.5);
    EXPECT_DOUBLE_EQ(At(2.5, TimerElapsedTime), 0.0);
    EXPECT_DOUBLE_EQ(At(4, TimerReset), 0.0);
    EXPECT_DOUBLE_EQ(At(4.25, TimerApplicationTime), 0.25);
    EXPECT_DOUBLE_EQ(At(4.5, TimerElapsedTime), 0.5);
}

TEST_F(AppTimerTest, UnknownCommandGivesMinusOne)
{
    // A value outside the known commands returns -1 instead of a time.
    EXPECT_DOUBLE_EQ(At(1, 7), -1.0);
    EXPECT_DOUBLE_EQ(At(1, -1), -1.0);
}
