// The cushion outline of the table, read from "tablerange.txt", with one normalised line
// equation per edge, and the fixed table bounds. A load parses the whole file first and only
// then replaces the outline, so a bad file leaves the previous outline in place.
#pragma once

#include "SimMath.h"

#include <array>
#include <cstdint>
#include <string>

namespace corvanta {

class LogSink;

struct TableBounds {
    std::int32_t xMin = -29;
    std::int32_t zMin = -16;
    std::int32_t xMax = 29;
    std::int32_t zMax = 16;
};

// Line of one edge, normalised: distance of (x, z) = |a x - b z + c| / (a^2 + b^2).
struct EdgeLine {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};

class TableRange {
public:
    static constexpr std::uint32_t kMaxPoints = 50;
    static constexpr std::uint32_t kMinPoints = 3;
    static constexpr float kZPush = 1.4f; // z moved outward by this on load
    static constexpr float kVerticalSlope = 100000.0f;
    // Table units a point may lie beyond the bounds (after the z push): the table's rails end
    // 5.6 beyond them, so no real cushion lies farther out. Farther points make spikes that the
    // cushion test cannot hold a ball in.
    static constexpr float kOutlineReach = 6.0f;

    // Reads the outline. Returns false, logs why and keeps the previous outline when the file
    // cannot be opened or is malformed (count outside 3..50, truncated, non-finite value,
    // zero-length edge, an edge whose line overflows float) or is no table's cushions: not a
    // simple closed polygon, a point on the cloth (inside the bounds less 1, where balls are not
    // tested), an edge across the cloth, an outline that does not go around it, or a point
    // beyond the rails (outside the bounds plus kOutlineReach).
    bool Load(const std::string& path, LogSink& log);
    bool Load(const std::string& path);
    // The same from text already in memory; `source` names it in log lines.
    bool LoadFromText(const std::string& text, const std::string& source, LogSink& log);

    const TableBounds& Bounds() const { return bounds_; }
    std::uint32_t PointCount() const { return pointCount_; }
    std::uint32_t EdgeCount() const { return pointCount_; }
    // Outline point i (y = 0), after the z push.
    const Vec3& Point(std::uint32_t i) const { return points_[i]; }
    const EdgeLine& Line(std::uint32_t i) const { return lines_[i]; }
    // Why the last load was refused ("<file>: <reason>"); empty after a successful one.
    const std::string& Problem() const { return problem_; }

private:
    TableBounds bounds_;
    std::uint32_t pointCount_ = 0;
    std::array<Vec3, kMaxPoints> points_{};
    std::array<EdgeLine, kMaxPoints> lines_{};
    std::string problem_;
};

} // namespace corvanta
