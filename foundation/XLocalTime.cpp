/*
 * The system clock is split into local calendar fields, plus the milliseconds of the same instant.
 */
#include "XLocalTime.h"

#include <chrono>
#include <ctime>

XLocalTime CurrentLocalTime()
{
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills the caller's tm, with no shared static buffer.
    localtime_r(&seconds, &local);
    XLocalTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    // The milliseconds come from the same now as the seconds, so the two fields agree.
    time.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    return time;
}
