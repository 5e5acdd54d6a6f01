#include "TableRange.h"

#include "SimServices.h"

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
        if (!token.empty() && token.front() == '+')
            token.remove_prefix(1);
        if (token.empty())
            return false;
        const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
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
    const float m = q.x == p.x ? TableRange::kVerticalSlope : (q.z - p.z) / (q.x - p.x);
    const float w = std::sqrt(m * m + 1.0f);
    return {m / w, 1.0f / w, (p.z - m * p.x) / w};
}

} // namespace

bool TableRange::Load(const std::string& path)
{
    return Load(path, DefaultLogSink());
}

bool TableRange::Load(const std::string& path, LogSink& log)
{
    bounds_ = TableBounds{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Line("TableRange::Load: cannot open " + path + "; keeping the previous outline");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromText(text.str(), path, log);
}

bool TableRange::LoadFromText(const std::string& text, const std::string& source, LogSink& log)
{
    bounds_ = TableBounds{};
    const auto refuse = [&](const std::string& why) {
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
        if (z > 0.0f)
            z += kZPush;
        else if (z < 0.0f)
            z -= kZPush;
        points.emplace_back(x, 0.0f, z);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        const Vec3& q = points[(i + 1) % points.size()];
        if (p.x == q.x && p.z == q.z)
            return refuse("edge " + std::to_string(i) + " has zero length");
    }

    // The cushion test divides by a^2 + b^2: an edge so steep or so far out that its line
    // overflows (or collapses to zero) would turn every distance into NaN.
    std::array<EdgeLine, kMaxPoints> lines{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const EdgeLine line = LineThrough(points[i], points[(i + 1) % points.size()]);
        const float norm = line.a * line.a + line.b * line.b;
        if (!std::isfinite(line.a) || !std::isfinite(line.b) || !std::isfinite(line.c) ||
            !std::isfinite(norm) || norm <= 0.0f)
            return refuse("edge " + std::to_string(i) + " has no usable line");
        lines[i] = line;
    }

    pointCount_ = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 0; i < pointCount_; ++i) {
        points_[i] = points[i];
        lines_[i] = lines[i];
    }
    return true;
}

} // namespace corvanta
