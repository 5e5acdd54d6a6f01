/*
 * A stoppable clock over an injected source of seconds. Each Command reads the source once, except
 * that a stopped timer uses its frozen stop time for every command but start and absolute time.
 * ProgramTimer holds one function-local instance on platform::Seconds, and AppTimer narrows its
 * results to float.
 */
#include "AppTimer.h"

#include "Hooks.h"

ApplicationTimer::ApplicationTimer(std::function<double()> clock) : clock_(std::move(clock))
{
}

double ApplicationTimer::Command(int command)
{
    const bool frozen = stopped_ && command != TimerStart && command != TimerAbsoluteTime;
    const double now = frozen ? stopTime_ : clock_();
    switch (command) {
    case TimerElapsedTime: {
        const double elapsed = now - lastElapsedTime_;
        lastElapsedTime_ = now;
        return elapsed;
    }
    case TimerApplicationTime:
        return now - baseTime_;
    case TimerReset:
        baseTime_ = now;
        lastElapsedTime_ = now;
        return 0.0;
    // Restarting shifts the base by the stopped interval. A timer stopped at 5.0 and started at
    // 8.0 moves its base on by 3.0, so application time resumes at the value it had when stopped.
    case TimerStart:
        // On a running timer there is no stopped interval to take out.
        if (stopped_)
            baseTime_ += now - stopTime_;
        stopped_ = false;
        stopTime_ = 0.0;
        lastElapsedTime_ = now;
        return 0.0;
    case TimerStop:
        if (!stopped_) {
            stopTime_ = now;
            stopped_ = true;
        }
        lastElapsedTime_ = now;
        return 0.0;
    case TimerAdvance:
        // Only a frozen clock can be stepped; a running one moves by itself.
        if (stopped_)
            stopTime_ += 0.1;
        return 0.0;
    case TimerAbsoluteTime:
        return now;
    default:
        return -1.0;
    }
}

ApplicationTimer& ProgramTimer()
{
    static ApplicationTimer timer([] { return platform::Seconds(); });
    return timer;
}

float AppTimer(int command)
{
    return static_cast<float>(ProgramTimer().Command(command));
}
