// Feeds arbitrary text to the table outline reader: it keeps the previous outline or gives one
// of 3..50 points whose every edge line is finite, as the cushion collision divides by them,
// and whose every point lies within the rails.
#include "TableRange.h"

#include "SimServices.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class QuietLog final : public corvanta::LogSink {
public:
    void Line(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    QuietLog log;
    corvanta::TableRange range;
    if (!range.LoadFromText(text, "tablerange.txt", log)) {
        Check(range.PointCount() == 0);
        return 0;
    }
    Check(range.PointCount() >= corvanta::TableRange::kMinPoints &&
          range.PointCount() <= corvanta::TableRange::kMaxPoints);
    const corvanta::TableBounds& bounds = range.Bounds();
    const float reach = corvanta::TableRange::kOutlineReach;
    for (std::uint32_t i = 0; i < range.EdgeCount(); ++i) {
        const corvanta::EdgeLine& line = range.Line(i);
        Check(std::isfinite(line.a) && std::isfinite(line.b) && std::isfinite(line.c));
        Check(line.a * line.a + line.b * line.b > 0.0f);
        const corvanta::Vec3& point = range.Point(i);
        Check(std::isfinite(point.x) && std::isfinite(point.z));
        Check(static_cast<float>(bounds.xMin) - reach <= point.x &&
              point.x <= static_cast<float>(bounds.xMax) + reach);
        Check(static_cast<float>(bounds.zMin) - reach <= point.z &&
              point.z <= static_cast<float>(bounds.zMax) + reach);
    }
    return 0;
}
