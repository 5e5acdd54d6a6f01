/*
 * Finds where the cue ball can go behind a target ball, on the line from the target's nearest
 * pocket through the target. It steps outward until a spot is clear of the other balls or leaves
 * the table bounds.
 */
#include "Ball.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

bool Ball::OverlapsPoint(const Vec3& point, const Ball& other)
{
    const float dx = point.x - other.position.x;
    const float dz = point.z - other.position.z;
    return std::sqrt(dx * dx + dz * dz) < 2.0f * BallRadius;
}

bool Ball::InsideBounds(const Vec3& point, const TableBounds& bounds)
{
    return static_cast<float>(bounds.xMin) < point.x && point.x < static_cast<float>(bounds.xMax) &&
           static_cast<float>(bounds.zMin) < point.z && point.z < static_cast<float>(bounds.zMax);
}

Vec3 Ball::FindPlacementBehind(std::span<const Ball> balls, int count) const
{
    // Ties keep the lower pocket index; if no distance is below 3000, pocket 0 is used.
    float best = 3000.0f;
    std::size_t nearest = 0;
    for (std::size_t p = 0; p < kPocketCentres.size(); ++p) {
        const float dx = position.x - kPocketCentres[p].x;
        const float dz = position.z - kPocketCentres[p].z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    const Vec3 away = SafeNormalize(
        Vec3(position.x - kPocketCentres[nearest].x, 0.0f, position.z - kPocketCentres[nearest].z));
    // count is clamped to 0..balls.size(), and ball 0 is never checked because the loop below
    // starts at 1.
    const std::size_t n = std::min(balls.size(), static_cast<std::size_t>(std::max(count, 0)));
    // Default-constructed bounds, not taken from a TableRange.
    const TableBounds bounds;

    Vec3 spot = position;
    // A ball sitting on a pocket centre has no direction away from it, and every spot would
    // then be the ball itself: the tries are counted.
    for (int k = 2; k < 2 + kMaxPlacementTries; ++k) {
        // k = 2 puts the spot 4 radii (3.56 units) behind the ball, k = 3 puts it 6 radii behind,
        // and so on.
        spot = position + (2.0f * static_cast<float>(k) * BallRadius) * away;
        // A spot off the table is returned as it is.
        if (!InsideBounds(spot, bounds))
            return spot;
        bool clear = true;
        for (std::size_t j = 1; j < n && clear; ++j)
            clear = !OverlapsPoint(spot, balls[j]);
        if (clear)
            return spot;
    }
    return spot;
}

} // namespace corvanta
