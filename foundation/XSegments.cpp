/*
 * Tests segment crossings with the parametric form of two lines in double precision.
 * SegmentIntersectsRect builds the four edges of an enlarged rectangle and reports a crossing with
 * any of them.
 */
#include "XSegments.h"

#include <algorithm>
#include <climits>

bool SegmentsIntersect(const XPoint& p1, const XPoint& p2, const XPoint& p3, const XPoint& p4)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double x3 = p3.x, y3 = p3.y, x4 = p4.x, y4 = p4.y;
    // d is the cross product of the two directions; it is 0 for parallel or collinear segments and
    // for a zero-length segment, which therefore never cross.
    const double d = (y2 - y1) * (x4 - x3) - (x2 - x1) * (y4 - y3);
    if (d == 0.0) {
        return false;
    }
    // t is where the crossing lies along p1-p2: (0,0)-(2,2) against (0,2)-(2,0) gives d = 8 and t
    // = 4 / 8 = 0.5.
    const double t = ((y3 - y1) * (x4 - x3) - (x3 - x1) * (y4 - y3)) / d;
    // t of exactly 0 or 1 is a touch at an end of p1-p2, not a crossing.
    if (!(t > 0.0 && t < 1.0)) {
        return false;
    }
    const double u = ((y3 - y1) * (x2 - x1) - (x3 - x1) * (y2 - y1)) / d;
    // u is the same position along p3-p4, 0.5 in the example, and must also lie strictly inside.
    return u > 0.0 && u < 1.0;
}

bool SegmentIntersectsRect(const XRect& rect, const XPoint& p, const XPoint& q)
{
    // Corners one pixel beyond the width and height, as the collision code expects; computed in
    // 64 bits and clamped so a huge rectangle cannot overflow.
    const auto beyond = [](int origin, int size) {
        // Rectangle (10, 10, 5, 5) gets edges at 10 and 16 in both directions.
        const long long edge = static_cast<long long>(origin) + size + 1;
        return static_cast<int>(std::clamp<long long>(edge, INT_MIN, INT_MAX));
    };
    const XPoint topLeft{rect.x, rect.y};
    const XPoint topRight{beyond(rect.x, rect.w), rect.y};
    const XPoint bottomLeft{rect.x, beyond(rect.y, rect.h)};
    const XPoint bottomRight{topRight.x, bottomLeft.y};
    // The calls short-circuit at the first crossed edge; a segment that only touches a corner
    // crosses no edge.
    return SegmentsIntersect(p, q, topLeft, topRight) ||
           SegmentsIntersect(p, q, bottomLeft, bottomRight) ||
           SegmentsIntersect(p, q, topLeft, bottomLeft) ||
           SegmentsIntersect(p, q, topRight, bottomRight);
}
