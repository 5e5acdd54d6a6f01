// What the pool benchmarks share: the bundled table outline and a clock fixed at one second, so
// a run depends on nothing but its own seeds.
#pragma once

#include "SimServices.h"
#include "TableRange.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace corvanta::bench {

class FixedClock final : public SecondsClock {
public:
    explicit FixedClock(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t Seconds() const override { return seconds_; }

private:
    std::int64_t seconds_;
};

// The outline in $CORVANTA_DATA_DIR, else in the source tree's data folder; aborts when it
// cannot be read, as a benchmark without its table measures nothing.
inline TableRange BundledTable()
{
    TableRange table;
    const char* dir = std::getenv("CORVANTA_DATA_DIR");
    const std::string path = std::string(dir ? dir : CORVANTA_SOURCE_DATA) + "/tablerange.txt";
    if (!table.Load(path))
        std::abort();
    return table;
}

} // namespace corvanta::bench
