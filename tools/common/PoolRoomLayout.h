// The pool rooms as both generators see them: the room's box in world units, its lamps and
// the light-map atlas (one 128 x 128 cell per facing direction in a 512 x 256 picture). The
// mesh generator gives every face light-map coordinates by this atlas and the picture
// generator lights each texel of the atlas from the same lamps, so the two always agree.
#pragma once

#include <array>
#include <cmath>

namespace poolroom {

struct Lamp {
    double x, y, z; // world position
    double power;   // relative brightness
};

struct Room {
    double xMin, xMax, zMin, zMax; // walls, world units
    double floorY, ceilingY;
    std::array<Lamp, 4> lamps;
    int lampCount;
    double ambient; // light-map value of a texel no lamp reaches
};

inline constexpr double kFloor = -24.0;

// Rooms 1..3 (index 0..2). Every eye position the camera allows (about 150 out, heights up
// to about 81) lies inside.
inline const Room& RoomLayout(int room)
{
    static const Room rooms[3] = {
        {-190,
         190,
         -170,
         170,
         kFloor,
         92,
         {{{-55, 84, 0, 1}, {0, 84, 0, 1}, {55, 84, 0, 1}, {}}},
         3,
         0.30},
        {-200,
         200,
         -175,
         175,
         kFloor,
         96,
         {{{-45, 88, -30, 1}, {45, 88, -30, 1}, {-45, 88, 30, 1}, {45, 88, 30, 1}}},
         4,
         0.24},
        {-185,
         185,
         -185,
         185,
         kFloor,
         100,
         {{{0, 92, 0, 1.6}, {-110, 92, -110, 0.6}, {110, 92, 110, 0.6}, {}}},
         3,
         0.34},
    };
    return rooms[(room < 1 || room > 3) ? 0 : room - 1];
}

inline constexpr int kAtlasWidth = 512;
inline constexpr int kAtlasHeight = 256;
inline constexpr int kCell = 128;
inline constexpr int kInset = 4; // texels kept free round each cell against bleeding

// Cell of a facing direction: 0 floor (normal +y), 1 ceiling (-y), 2 facing +x, 3 facing -x,
// 4 facing +z, 5 facing -z.
inline int CellOf(double nx, double ny, double nz)
{
    const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
    if (ay >= ax && ay >= az)
        return ny >= 0 ? 0 : 1;
    if (ax >= az)
        return nx >= 0 ? 2 : 3;
    return nz >= 0 ? 4 : 5;
}

// The two room-relative coordinates (0..1) a cell spreads over its square.
inline void CellAxes(const Room& r, int cell, double x, double y, double z, double& s, double& t)
{
    const double fx = (x - r.xMin) / (r.xMax - r.xMin);
    const double fy = (r.ceilingY - y) / (r.ceilingY - r.floorY);
    const double fz = (z - r.zMin) / (r.zMax - r.zMin);
    if (cell <= 1) {
        s = fx;
        t = fz;
    } else if (cell <= 3) {
        s = fz;
        t = fy;
    } else {
        s = fx;
        t = fy;
    }
    s = std::fmin(1.0, std::fmax(0.0, s));
    t = std::fmin(1.0, std::fmax(0.0, t));
}

// Texture coordinates of a point in the atlas.
inline void AtlasUV(const Room& r, int cell, double x, double y, double z, double& u, double& v)
{
    double s = 0, t = 0;
    CellAxes(r, cell, x, y, z, s, t);
    const double span = kCell - 2 * kInset;
    u = ((cell % 4) * kCell + kInset + s * span) / kAtlasWidth;
    v = ((cell / 4) * kCell + kInset + t * span) / kAtlasHeight;
}

// The world point and normal a texel of a cell stands for (inverse of AtlasUV); false for
// texels outside the used cells.
inline bool TexelPoint(const Room& r, int px, int py, double& x, double& y, double& z, double n[3])
{
    const int cell = (py / kCell) * 4 + px / kCell;
    if (cell > 5)
        return false;
    const double span = kCell - 2 * kInset;
    double s = ((px % kCell) + 0.5 - kInset) / span;
    double t = ((py % kCell) + 0.5 - kInset) / span;
    s = std::fmin(1.0, std::fmax(0.0, s));
    t = std::fmin(1.0, std::fmax(0.0, t));
    const double wx = r.xMin + s * (r.xMax - r.xMin);
    const double wz1 = r.zMin + t * (r.zMax - r.zMin);
    const double wy = r.ceilingY - t * (r.ceilingY - r.floorY);
    n[0] = n[1] = n[2] = 0;
    switch (cell) {
    case 0:
        x = wx;
        y = r.floorY;
        z = wz1;
        n[1] = 1;
        break;
    case 1:
        x = wx;
        y = r.ceilingY;
        z = wz1;
        n[1] = -1;
        break;
    case 2:
        x = r.xMin;
        y = wy;
        z = r.zMin + s * (r.zMax - r.zMin);
        n[0] = 1;
        break;
    case 3:
        x = r.xMax;
        y = wy;
        z = r.zMin + s * (r.zMax - r.zMin);
        n[0] = -1;
        break;
    case 4:
        x = wx;
        y = wy;
        z = r.zMin;
        n[2] = 1;
        break;
    default:
        x = wx;
        y = wy;
        z = r.zMax;
        n[2] = -1;
        break;
    }
    return true;
}

} // namespace poolroom
