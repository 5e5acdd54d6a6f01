/*
 * Supplies the standard clock and the standard-error log, with a single default sink created on
 * first use.
 */
#include "SimServices.h"

#include <cstdio>
#include <ctime>

namespace corvanta {

std::int64_t SystemSecondsClock::Seconds() const
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

void StderrLogSink::Line(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

LogSink& DefaultLogSink()
{
    static StderrLogSink sink;
    return sink;
}

} // namespace corvanta
