/*
 * Plan-view polygon helpers. EarClip triangulates a simple outline by repeatedly cutting off a
 * convex corner whose triangle holds no other remaining vertex. ClipHalfPlane keeps the part of a
 * polygon where a x + b z + c is non-negative. Arc samples evenly spaced points on a circle. Area2
 * and Turn supply the orientation signs that ear clipping relies on.
 */
#include "Plan.h"

#include <algorithm>
#include <cmath>

namespace {

// Shoelace sum, equal to twice the signed area. The square (0,0),(1,0),(1,1),(0,1) gives 2, and
// the same points in reverse order give -2.
double Area2(const std::vector<P2>& p)
{
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const P2& a = p[i];
        const P2& b = p[(i + 1) % p.size()];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum;
}

// Has the same sign as Area2 of the triangle a, b, c, and is 0 when the three points are
// collinear.
double Turn(const P2& a, const P2& b, const P2& c)
{
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Strict test for a triangle with positive orientation; points on an edge or a corner count as
// outside.
bool Inside(const P2& p, const P2& a, const P2& b, const P2& c)
{
    return Turn(a, b, p) > 1e-12 && Turn(b, c, p) > 1e-12 && Turn(c, a, p) > 1e-12;
}

} // namespace

std::vector<std::array<int, 3>> EarClip(const std::vector<P2>& polygon)
{
    std::vector<int> ring;
    for (int i = 0; i < static_cast<int>(polygon.size()); ++i)
        ring.push_back(i);
    // Multiplying by sign makes every convex corner give a positive turn, whichever way the
    // polygon winds.
    const double sign = Area2(polygon) > 0 ? 1.0 : -1.0;
    std::vector<std::array<int, 3>> triangles;
    // Caps the outer loop at n²+10 passes so that degenerate input cannot loop forever. Once the
    // cap runs out, the triangles found so far are returned.
    int guard = static_cast<int>(ring.size()) * static_cast<int>(ring.size()) + 10;
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const int n = static_cast<int>(ring.size());
        for (int i = 0; i < n; ++i) {
            const int ia = ring[(i + n - 1) % n];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % n];
            const P2& a = polygon[ia];
            const P2& b = polygon[ib];
            const P2& c = polygon[ic];
            const double turn = Turn(a, b, c) * sign;
            if (turn <= 1e-12)
                continue; // reflex or straight: not an ear
            bool empty = true;
            for (int j = 0; j < n && empty; ++j) {
                const int k = ring[j];
                if (k == ia || k == ib || k == ic)
                    continue;
                const P2& p = polygon[k];
                // For clockwise input the corners are passed as a, c, b so that Inside sees a
                // positively oriented triangle.
                empty = sign > 0 ? !Inside(p, a, b, c) : !Inside(p, a, c, b);
            }
            if (!empty)
                continue;
            triangles.push_back({ia, ib, ic});
            // Removes the ear's tip b; its neighbours a and c stay in the ring.
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only straight runs remain: drop the middle point of one.
            ring.erase(ring.begin());
        }
    }
    // The last three ring entries form the final triangle without a convexity check.
    if (ring.size() == 3)
        triangles.push_back({ring[0], ring[1], ring[2]});
    return triangles;
}

std::vector<P2> ClipHalfPlane(const std::vector<P2>& polygon, double a, double b, double c)
{
    std::vector<P2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P2& p = polygon[i];
        const P2& q = polygon[(i + 1) % n];
        const double dp = a * p.x + b * p.z + c;
        const double dq = a * q.x + b * q.z + c;
        if (dp >= 0)
            out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // For example, dp=2 and dq=-1 give t=2/3, the point where the edge crosses the line.
            const double t = dp / (dp - dq);
            out.push_back({p.x + t * (q.x - p.x), p.z + t * (q.z - p.z)});
        }
    }
    return out;
}

std::vector<P2> Arc(const P2& centre, double radius, double from, double to, int segmentsPerTurn)
{
    const double sweep = to - from;
    // steps = ceil(|sweep| / 2π × segmentsPerTurn), at least 1. A quarter turn at 40 segments per
    // turn gives 10 steps and 11 points.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * M_PI) * segmentsPerTurn)));
    std::vector<P2> points;
    for (int i = 0; i <= steps; ++i) {
        const double angle = from + sweep * i / steps;
        points.push_back(
            {centre.x + radius * std::cos(angle), centre.z + radius * std::sin(angle)});
    }
    return points;
}
