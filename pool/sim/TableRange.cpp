/*
 * Loads a table outline from text, a point count then that many x z pairs, and accepts it only
 * after every check passes. Each z is pushed away from zero. Edges are then checked for zero
 * length, for crossing the cloth area or each other, for doubling back and for enclosing the
 * origin; each edge's line must be finite and every point must lie within the rails' reach. Only
 * then are points_ and lines_ overwritten, so a refused file leaves the previous outline in place
 * while problem_ names the reason and the log gets a line.
 */
#include "TableRange.h"

#include "SimServices.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace corvanta {

namespace {

// Whitespace-separated tokens, parsed without regard to the user's locale.
class TokenReader {
public:
    // Keeps a reference, so the string must outlive the reader; here it is LoadFromText's
    // parameter.
    explicit TokenReader(const std::string& text) : text_(text) {}

    bool NextInt(long& out) { return Next(out); }
    bool NextFloat(float& out) { return Next(out); }

private:
    template <typename T> bool Next(T& out)
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
        std::size_t end = pos_;
        while (end < text_.size() && !IsSpace(text_[end]))
            ++end;
        std::string_view token(text_.data() + pos_, end - pos_);
        pos_ = end;
        // from_chars refuses a leading '+', so one is dropped: "+2.5" reads as 2.5, and a lone "+"
        // fails.
        if (!token.empty() && token.front() == '+')
            token.remove_prefix(1);
        if (token.empty())
            return false;
        const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
        // The whole token must parse: "3.5" read as an integer stops at the dot and fails. For
        // floats, from_chars accepts "inf" and "nan", which the caller then refuses.
        return ec == std::errc() && ptr == token.data() + token.size();
    }
    static bool IsSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

EdgeLine LineThrough(const Vec3& p, const Vec3& q)
{
    // A vertical edge gets kVerticalSlope instead of a division by zero.
    const float m = q.x == p.x ? TableRange::kVerticalSlope : (q.z - p.z) / (q.x - p.x);
    const float w = std::sqrt(m * m + 1.0f);
    // The line z = m x + c0 is scaled by 1 / sqrt(m^2 + 1), so a^2 + b^2 is 1 before rounding. For
    // example p = (0, 2) and q = (2, 4) give m = 1, c0 = 2 and (0.707, 0.707, 1.414).
    return {m / w, 1.0f / w, (p.z - m * p.x) / w};
}

double Cross(double ax, double az, double bx, double bz)
{
    return ax * bz - az * bx;
}

// Orientation of r against the line p -> q: > 0 left, < 0 right, 0 on it.
double Turn(const Vec3& p, const Vec3& q, const Vec3& r)
{
    // Differences are taken in double so the cross product of float coordinates keeps its
    // precision.
    return Cross(static_cast<double>(q.x) - p.x, static_cast<double>(q.z) - p.z,
                 static_cast<double>(r.x) - p.x, static_cast<double>(r.z) - p.z);
}

bool OnSegment(const Vec3& p, const Vec3& q, const Vec3& r)
{
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.z, q.z) <= r.z &&
           r.z <= std::max(p.z, q.z);
}

// Closed segments: touching counts.
bool SegmentsMeet(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    const double d1 = Turn(c, d, a);
    const double d2 = Turn(c, d, b);
    const double d3 = Turn(a, b, c);
    const double d4 = Turn(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Without a proper crossing, the segments meet only where an end lies on the other segment,
    // collinear and inside its bounding box.
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

struct Area {
    float xMin, zMin, xMax, zMax;
    bool Contains(const Vec3& p) const
    {
        return xMin <= p.x && p.x <= xMax && zMin <= p.z && p.z <= zMax;
    }
};

// Whether the segment p -> q meets the closed rectangle (parametric clipping).
bool SegmentMeetsArea(const Vec3& p, const Vec3& q, const Area& area)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = static_cast<double>(q.x) - p.x;
    const double dz = static_cast<double>(q.z) - p.z;
    const double steps[4][2] = {{-dx, static_cast<double>(p.x) - area.xMin},
                                {dx, static_cast<double>(area.xMax) - p.x},
                                {-dz, static_cast<double>(p.z) - area.zMin},
                                {dz, static_cast<double>(area.zMax) - p.z}};
    // For each side, towards is the signed motion toward it and room the signed distance to it. A
    // segment parallel to a side and outside it misses; sides it enters raise t0 and sides it
    // leaves lower t1. From (-10, 0) to (10, 0) against the square [-1, 1], t0 = 0.45 and t1 =
    // 0.55, so it meets.
    for (const auto& [towards, room] : steps) {
        if (towards == 0.0) {
            if (room < 0.0)
                return false;
            continue;
        }
        const double t = room / towards;
        if (towards < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Even-odd rule: whether (x, z) lies inside the closed outline.
bool Encloses(const std::vector<Vec3>& points, float x, float z)
{
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec3& a = points[i];
        const Vec3& b = points[j];
        // Only edges spanning the horizontal line through z count, which also keeps b.z - a.z from
        // being zero in the division.
        if ((a.z > z) != (b.z > z)) {
            const double at = static_cast<double>(a.x) + (static_cast<double>(z) - a.z) *
                                                             (static_cast<double>(b.x) - a.x) /
                                                             (static_cast<double>(b.z) - a.z);
            if (x < at)
                inside = !inside;
        }
    }
    return inside;
}

// Why the outline cannot be the table's cushions, or empty: it must be a simple closed polygon
// whose points lie outside the area where balls are never tested against the cushions and
// whose edges go around that area without entering it. Anything else lets balls leave the
// table or stops them in mid-cloth.
std::string OutlineProblem(const std::vector<Vec3>& points, const TableBounds& bounds)
{
    // The cloth area is the bounds shrunk by 1 on every side.
    const Area area{static_cast<float>(bounds.xMin + 1), static_cast<float>(bounds.zMin + 1),
                    static_cast<float>(bounds.xMax - 1), static_cast<float>(bounds.zMax - 1)};
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (area.Contains(points[i]))
            return "point " + std::to_string(i) + " lies on the cloth";
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = points[i];
        const Vec3& q = points[(i + 1) % n];
        if (SegmentMeetsArea(p, q, area))
            return "edge " + std::to_string(i) + " crosses the cloth";
        // The next edge must not turn straight back along this one.
        const Vec3& r = points[(i + 2) % n];
        const double along = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.x) - q.x) +
                             (static_cast<double>(q.z) - p.z) * (static_cast<double>(r.z) - q.z);
        // Collinear with a negative dot product means r goes back along p -> q: (0, 0), (5, 0),
        // (2, 0) give along = -15.
        if (Turn(p, q, r) == 0.0 && along < 0.0)
            return "edges " + std::to_string(i) + " and " + std::to_string((i + 1) % n) +
                   " overlap";
        // Starting at i + 2 skips the next edge, which shares point q.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // the closing edge meets the first at point 0
            if (SegmentsMeet(p, q, points[j], points[(j + 1) % n]))
                return "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
        }
    }
    // An outline that passes every other check but lies off to one side still fails here, since
    // (0, 0) must be inside.
    if (!Encloses(points, 0.0f, 0.0f))
        return "the outline does not go around the table";
    return {};
}

} // namespace

bool TableRange::Load(const std::string& path)
{
    return Load(path, DefaultLogSink());
}

bool TableRange::Load(const std::string& path, LogSink& log)
{
    bounds_ = TableBounds{};
    // Read in binary so the text reaches the parser byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem_ = path + ": cannot be opened";
        log.Line("TableRange::Load: cannot open " + path + "; keeping the previous outline");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromText(text.str(), path, log);
}

bool TableRange::LoadFromText(const std::string& text, const std::string& source, LogSink& log)
{
    // bounds_ goes back to its default before any check, so the cloth and rail areas below come
    // from the default TableBounds.
    bounds_ = TableBounds{};
    const auto refuse = [&](const std::string& why) {
        problem_ = source + ": " + why;
        log.Line("TableRange::Load: " + source + ": " + why + "; keeping the previous outline");
        return false;
    };

    TokenReader reader(text);
    long count = 0;
    if (!reader.NextInt(count))
        return refuse("no point count");
    if (count < static_cast<long>(kMinPoints) || count > static_cast<long>(kMaxPoints))
        return refuse("point count " + std::to_string(count) + " outside 3..50");

    std::vector<Vec3> points;
    for (long i = 0; i < count; ++i) {
        float x = 0.0f;
        float z = 0.0f;
        if (!reader.NextFloat(x) || !reader.NextFloat(z))
            return refuse("point " + std::to_string(i) + " missing or malformed");
        if (!std::isfinite(x) || !std::isfinite(z))
            return refuse("point " + std::to_string(i) + " is not a finite number");
        // A nonzero z moves kZPush further from the centre line; a z of exactly 0 stays.
        if (z > 0.0f)
            z += kZPush;
        else if (z < 0.0f)
            z -= kZPush;
        points.emplace_back(x, 0.0f, z);
    }
    // The closing edge is included, so a file that repeats its first point at the end fails as
    // edge count - 1.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        const Vec3& q = points[(i + 1) % points.size()];
        if (p.x == q.x && p.z == q.z)
            return refuse("edge " + std::to_string(i) + " has zero length");
    }
    if (const std::string problem = OutlineProblem(points, bounds_); !problem.empty())
        return refuse(problem);

    // The cushion test divides by a^2 + b^2: an edge so steep or so far out that its line
    // overflows (or collapses to zero) would turn every distance into NaN.
    std::array<EdgeLine, kMaxPoints> lines{};
    // Lines go into a local array first so that a refused edge leaves lines_ untouched.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const EdgeLine line = LineThrough(points[i], points[(i + 1) % points.size()]);
        const float norm = line.a * line.a + line.b * line.b;
        if (!std::isfinite(line.a) || !std::isfinite(line.b) || !std::isfinite(line.c) ||
            !std::isfinite(norm) || norm <= 0.0f)
            return refuse("edge " + std::to_string(i) + " has no usable line");
        lines[i] = line;
    }
    const Area reach{static_cast<float>(bounds_.xMin) - kOutlineReach,
                     static_cast<float>(bounds_.zMin) - kOutlineReach,
                     static_cast<float>(bounds_.xMax) + kOutlineReach,
                     static_cast<float>(bounds_.zMax) + kOutlineReach};
    // Each point must lie within kOutlineReach of the bounds; OutlineProblem only required points
    // to be off the cloth.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!reach.Contains(points[i]))
            return refuse("point " + std::to_string(i) + " lies beyond the rails");
    }

    // Commits only after every check; pointCount_ is at most kMaxPoints because the count was
    // checked on entry.
    pointCount_ = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 0; i < pointCount_; ++i) {
        points_[i] = points[i];
        lines_[i] = lines[i];
    }
    problem_.clear();
    return true;
}

} // namespace corvanta
