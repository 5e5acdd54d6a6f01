// The application timer of the frame loop: seven commands over one clock of double seconds since
// program start. Stopping freezes application time; starting again takes the stopped interval
// out of it. The state lives in one ApplicationTimer; AppTimer() drives the program's own.
#pragma once

#include <functional>

enum AppTimerCommand : int {
    TimerReset = 0,
    TimerStart = 1,
    TimerStop = 2,
    TimerAdvance = 3,      // moves a stopped timer on by 0.1 s
    TimerAbsoluteTime = 4, // the clock itself, stopped or not
    TimerApplicationTime = 5,
    TimerElapsedTime = 6, // since the last elapsed-time query, reset, start or stop
};

class ApplicationTimer {
public:
    // clock: seconds since program start.
    explicit ApplicationTimer(std::function<double()> clock);

    // The command's result in seconds; 0 for reset, start, stop and advance; -1 for an unknown
    // command. Before the first start the timer counts as stopped at time 0.
    double Command(int command);

    bool IsStopped() const { return stopped_; }

private:
    std::function<double()> clock_;
    bool stopped_ = true;
    double stopTime_ = 0.0;
    double lastElapsedTime_ = 0.0;
    double baseTime_ = 0.0;
};

// The program's timer over the platform's high-resolution clock. Main thread only.
float AppTimer(int command);
// The same timer, for callers that keep double precision (the frame loop).
ApplicationTimer& ProgramTimer();
