#include "Models.h"

#include <cmath>

namespace {

// The game scales the cue by (3.2, 3.8, 3.2); the cross-section is drawn elliptical here so
// the cue is round in the world.
constexpr double kScaleX = 3.2, kScaleY = 3.8, kScaleZ = 3.2;
constexpr int kSides = 16;

struct Station {
    double along;  // world units behind the tip
    double radius; // world units
};

} // namespace

MeshBuilder BuildCue(int style)
{
    MeshBuilder mesh;
    const std::string texture = style == 2 ? "texture\\\\cue2.bmp" : "texture\\\\cue1.bmp";
    const int material = mesh.AddMaterial({"Cue", 0.85, 0.85, 0.85, 1.0, 30.0, 0.45, texture});
    // Tip, ferrule, tapering shaft, joint, forearm, wrap and butt: the picture's rows follow
    // the same lengths (v = distance / length).
    const Station stations[] = {{0.0, 0.19},   {0.25, 0.19}, {1.3, 0.195}, {12.0, 0.235},
                                {22.0, 0.28},  {22.6, 0.31}, {23.3, 0.31}, {32.0, 0.37},
                                {33.0, 0.385}, {41.0, 0.42}, {42.0, 0.44}, {45.6, 0.45},
                                {46.0, 0.43}};
    const double length = 46.0;
    auto corner = [&](const Station& s, int side) {
        const double angle = 2 * M_PI * side / kSides;
        const double c = std::cos(angle), si = std::sin(angle);
        Corner k;
        k.position = {s.radius * c / kScaleX, s.radius * si / kScaleY, -s.along / kScaleZ};
        k.normal = Unit({c * kScaleX, si * kScaleY, 0});
        k.uv = {static_cast<double>(side) / kSides, s.along / length};
        return k;
    };
    const int count = static_cast<int>(sizeof stations / sizeof stations[0]);
    for (int i = 0; i + 1 < count; ++i) {
        for (int side = 0; side < kSides; ++side) {
            const Corner a = corner(stations[i], side);
            const Corner b = corner(stations[i], side + 1);
            const Corner c = corner(stations[i + 1], side + 1);
            const Corner d = corner(stations[i + 1], side);
            const V3 out = a.normal + b.normal;
            mesh.Triangle(a, b, c, out, material, true);
            mesh.Triangle(a, c, d, out, material, true);
        }
    }
    // End caps: the tip facing +z, the butt facing -z.
    for (const int end : {0, count - 1}) {
        std::vector<Corner> cap;
        for (int side = 0; side < kSides; ++side) {
            Corner k = corner(stations[end], side);
            k.uv = {0.5, end == 0 ? 0.002 : 0.998};
            cap.push_back(k);
        }
        mesh.Polygon(cap, {0, 0, end == 0 ? 1.0 : -1.0}, material);
    }
    mesh.CompensateNormalsForScale({kScaleX, kScaleY, kScaleZ});
    return mesh;
}
