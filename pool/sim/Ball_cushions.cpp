/*
 * Handles a ball near the table's edge after a step. The ball may be captured by a pocket; its
 * velocity is then reflected off the first cushion edge or edge end it presses into, and a click
 * is reported. Edges come from TableRange as points with line coefficients, and edge i runs from
 * point i to point i+1, wrapping back to 0.
 */
#include "Ball.h"
#include "SimServices.h"
#include "TableRange.h"

#include <algorithm>

namespace corvanta {

namespace {

// A ball whose centre comes within this horizontal distance of a pocket centre starts falling.
constexpr float kCaptureRadius = 1.5f;
constexpr float kCushionKeep = 0.6f; // share of the speed a cushion edge gives back
constexpr float kPointBounce = 1.6f; // 1 + the share of the normal speed an edge end gives back
constexpr int kCushionVolumeBase = -1666;
constexpr float kCushionVolumePerSpeed = 400.0f;

bool WithinCapture(const Vec3& p, int pocket)
{
    const PocketCentre& c = kPocketCentres[static_cast<std::size_t>(pocket)];
    const float dx = p.x - c.x;
    const float dz = p.z - c.z;
    return std::sqrt(dx * dx + dz * dz) < kCaptureRadius;
}

// Reflection off an edge end: the normal part reversed at 0.6 of its size.
bool ReflectOffPoint(const Vec3& c, Vec3& v)
{
    // c runs from the edge end to the ball centre, and only a ball within a radius moving toward
    // the end bounces. Example: a normal speed of -1 becomes -1 + 1.6 = 0.6 outward.
    if (HorizontalLength(c) > BallRadius || Dot(c, v) >= 0.0f)
        return false;
    const Vec3 n = SafeNormalize(c);
    v = v + kPointBounce * std::fabs(Dot(v, n)) * n;
    return true;
}

} // namespace

void Ball::CapturePocket()
{
    if (!onTable || falling)
        return;
    // The two pockets of the ball's quarter; a ball on x = 0 tries both rows of its half.
    struct Row {
        bool applies;
        int first;
        int second;
    };
    // The side pocket is tried before the corner; a ball exactly on z = 0 matches no row and is
    // not captured.
    const Row rows[] = {
        {position.x >= 0.0f && position.z > 0.0f, 4, 3},
        {position.x <= 0.0f && position.z > 0.0f, 4, 2},
        {position.x >= 0.0f && position.z < 0.0f, 5, 1},
        {position.x <= 0.0f && position.z < 0.0f, 5, 0},
    };
    for (const Row& row : rows) {
        if (!row.applies)
            continue;
        for (const int p : {row.first, row.second}) {
            if (WithinCapture(position, p)) {
                pocket = p;
                falling = 1;
                return;
            }
        }
    }
}

void Ball::CollideCushions(const TableRange& table, SimEvents* events)
{
    // Balls that have not been struck or stepped since their last rest are skipped.
    if (!onTable || !moved)
        return;
    const TableBounds& b = table.Bounds();
    // Early exit: a centre more than one unit inside the bounds leads to no capture or reflection
    // here.
    if (position.x >= static_cast<float>(b.xMin + 1) &&
        position.x <= static_cast<float>(b.xMax - 1) &&
        position.z >= static_cast<float>(b.zMin + 1) &&
        position.z <= static_cast<float>(b.zMax - 1))
        return;

    // Capture comes before reflection, so a ball that has just begun falling can still bounce off
    // an edge.
    CapturePocket();

    const Vec3 p0 = Horizontal(position);
    Vec3 v = velocity;
    if (IsZero(v) || table.EdgeCount() == 0)
        return;

    bool reflected = false;
    const std::uint32_t n = table.EdgeCount();
    // The loop stops at the first edge that reflects.
    for (std::uint32_t i = 0; i < n && !reflected; ++i) {
        const EdgeLine& line = table.Line(i);
        const Vec3& p = table.Point(i);
        const Vec3& q = table.Point((i + 1) % n);
        const float dist =
            std::fabs(line.a * p0.x - line.b * p0.z + line.c) / (line.a * line.a + line.b * line.b);
        if (dist > BallRadius)
            continue;
        const Vec3 edge = q - p;
        const float len = HorizontalLength(edge);
        const Vec3 u = SafeNormalize(edge);
        const Vec3 toP = p0 - p;
        const Vec3 toQ = p0 - q;
        const float d1 = std::sqrt(Dot(toP, toP) - dist * dist);
        const float d2 = std::sqrt(Dot(toQ, toQ) - dist * dist);
        // When both end distances are within the edge length, the foot of the perpendicular lies
        // on the edge itself.
        if (d1 <= len && d2 <= len) {
            const Vec3 foot = p + d1 * u;
            const Vec3 normal = p0 - foot;
            if (Dot(normal, v) < 0.0f) {
                const float vy = v.y;
                // Mirrors the velocity about the edge direction: the along-edge part stays, the
                // normal part flips and the whole is scaled by 0.6, while vertical speed is kept.
                // Example: v = (0,0,-1) against an edge along x leaves at (0,0,0.6).
                v = kCushionKeep * (2.0f * Dot(v, u) * u - v);
                v.y = vy;
                reflected = true;
            }
            // On the edge's span, a ball that is moving away is not tried against the ends.
            continue;
        }
        // Past an end, the end P is tried before Q.
        reflected = ReflectOffPoint(toP, v) || ReflectOffPoint(toQ, v);
    }
    if (!reflected)
        return;

    velocity = v;
    // A falling ball's bounce leaves cushion unset.
    if (!falling)
        cushion = 1;
    if (events) {
        // Example: speed 2 gives 800 - 1666 = -866; from about 4.17 upward the volume is capped at
        // 0.
        const int volume = static_cast<int>(Length(v) * kCushionVolumePerSpeed +
                                            static_cast<float>(kCushionVolumeBase));
        events->CushionClick(std::min(volume, 0));
    }
}

} // namespace corvanta
