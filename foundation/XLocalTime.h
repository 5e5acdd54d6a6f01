// The local wall-clock time as the log and file names use it, behind a replaceable source so
// that tests can stamp lines with a fixed time.
#pragma once

#include <functional>

struct XLocalTime {
    int year = 1970;     // e.g. 2004
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..60
    int millisecond = 0; // 0..999
};

using XLocalClock = std::function<XLocalTime()>;

// The current local time from the system clock.
XLocalTime CurrentLocalTime();
