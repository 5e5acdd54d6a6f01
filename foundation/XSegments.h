// Segment crossing tests on integer points, computed in double precision so that large
// coordinates cannot overflow. Touching at an end point or running along a line is no crossing.
#pragma once

#include "XPoint.h"
#include "XRect.h"

// Whether p1-p2 crosses p3-p4 strictly inside both segments.
bool SegmentsIntersect(const XPoint& p1, const XPoint& p2, const XPoint& p3, const XPoint& p4);

// Whether p-q crosses an edge of rect, whose corners are taken one pixel beyond its width and
// height: (x, y) to (x + w + 1, y + h + 1). A segment wholly inside crosses nothing.
bool SegmentIntersectsRect(const XRect& rect, const XPoint& p, const XPoint& q);
