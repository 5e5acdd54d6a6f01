// Plan-view (x, z) polygon helpers for the table: ear clipping of a simple polygon and
// clipping of a convex piece by a half-plane. Both are small and exact enough for outlines of
// a few hundred points.
#pragma once

#include <array>
#include <vector>

struct P2 {
    double x = 0, z = 0;
};

// Triangles of a simple polygon (either winding), as index triples into `polygon`.
std::vector<std::array<int, 3>> EarClip(const std::vector<P2>& polygon);

// The part of a convex polygon where a x + b z + c >= 0.
std::vector<P2> ClipHalfPlane(const std::vector<P2>& polygon, double a, double b, double c);

// Points of a circular arc from angle `from` to `to` (radians, either direction), both ends
// included, with about `segmentsPerTurn` segments per full turn.
std::vector<P2> Arc(const P2& centre, double radius, double from, double to, int segmentsPerTurn);
