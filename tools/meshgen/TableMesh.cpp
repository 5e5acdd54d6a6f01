/*
 * Builds the pool table in world space and then maps it into the table model's local space. Most
 * of the geometry is built for one plan quadrant and mirrored into all four through the signs sx
 * and sz. QuadrantChains traces the cushion-nose outline with its corner and side pocket arcs.
 * Flat, Tops, CushionFaces and Pocket turn those chains into the cloth, rail tops, cushion faces
 * and pocket liners. The legs, apron, underside and sights are added directly. A final pass
 * converts every corner with ToLocal and NormalToLocal, then compensates the normals for the
 * table's scale.
 */
#include "Models.h"
#include "Plan.h"

#include <cmath>

namespace {

// The game places the table with scale (3.2, 2.8, 3.25), turn pi/2 about y and position
// (27.8, 1, -11.1): world = (3.25 z + 27.8, 2.8 y + 1, -3.2 x - 11.1).
V3 ToLocal(const V3& w)
{
    // Inverts the world formula above; for example, the world point (27.8, 1, -11.1) maps to the
    // local origin.
    return {-(w.z + 11.1) / 3.2, (w.y - 1.0) / 2.8, (w.x - 27.8) / 3.25};
}
// Normals go through the transpose of the inverse, so a world normal n maps to n R^T S.
V3 NormalToLocal(const V3& n)
{
    // For example, the world normal (1,0,0) becomes (0,0,3.25) and then (0,0,1), since local +z
    // maps to world +x.
    return Unit({-n.z * 3.2, n.y * 2.8, n.x * 3.25});
}

// Cushion noses where the simulation rebounds (its outline after the 1.4 push), one quadrant.
const P2 kShortNoseEnd{29.4, 13.9};
const P2 kShortJawEnd{31.4, 15.9};
const P2 kLongNoseEnd{26.9, 16.4};
const P2 kLongJawEnd{28.9, 18.4};
const P2 kSideNoseEnd{2.0, 16.4};
const P2 kSideJawEnd{2.0, 19.4};
const P2 kCornerPocket{29.8, 16.7};
const P2 kSidePocket{0.0, 18.0};
constexpr double kPocketRadius = 2.45;
constexpr double kCushionBack = 2.0; // cushion top width behind the long and short noses
constexpr double kOuterX = 34.6;     // outside of the rails
constexpr double kOuterZ = 21.6;
constexpr double kApronBottom = -3.6; // underside of the table body
constexpr int kArcSegments = 40;      // per full turn

// Where the segment p -> q first enters the circle.
P2 EnterCircle(const P2& p, const P2& q, const P2& centre, double radius)
{
    // Solves |p + t(q-p) - centre|² = radius² and takes the smaller root, which is the first
    // crossing along the segment.
    const double dx = q.x - p.x, dz = q.z - p.z;
    const double fx = p.x - centre.x, fz = p.z - centre.z;
    const double a = dx * dx + dz * dz;
    const double b = 2 * (fx * dx + fz * dz);
    const double c = fx * fx + fz * fz - radius * radius;
    const double t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
    return {p.x + t * dx, p.z + t * dz};
}

double AngleOf(const P2& p, const P2& centre)
{
    // The plan angle of p about centre, measured from +x toward +z in radians.
    return std::atan2(p.z - centre.z, p.x - centre.x);
}

struct Chains {
    std::vector<P2> cloth; // play-side edge, pockets bitten out toward the cloth
    std::vector<P2> rail;  // cushion-side edge, pockets bitten out toward the rails
    P2 q1, q2, q3;         // where the jaws meet the pocket holes
};

Chains QuadrantChains()
{
    Chains ch;
    ch.q1 = EnterCircle(kShortNoseEnd, kShortJawEnd, kCornerPocket, kPocketRadius);
    ch.q2 = EnterCircle(kLongNoseEnd, kLongJawEnd, kCornerPocket, kPocketRadius);
    // q1, q2 and q3 are where the short-cushion jaw, the long-cushion jaw and the side jaw each
    // enter their pocket circle.
    ch.q3 = EnterCircle(kSideNoseEnd, kSideJawEnd, kSidePocket, kPocketRadius);
    const double a1 = AngleOf(ch.q1, kCornerPocket);
    const double a2 = AngleOf(ch.q2, kCornerPocket);
    const double a3 = AngleOf(ch.q3, kSidePocket);
    auto build = [&](bool cloth) {
        std::vector<P2> chain = {{29.4, 0.0}, kShortNoseEnd};
        // With these constants, q1 lies at about -91° and q2 at about 176° around the corner
        // pocket. The cloth arc therefore sweeps about -93° through the side facing the table,
        // while the rail arc sweeps about +267° around the outside, so each surface has the hole
        // cut from its own side.
        const std::vector<P2> corner =
            cloth ? Arc(kCornerPocket, kPocketRadius, a1, a2 - 2 * M_PI, kArcSegments)
                  : Arc(kCornerPocket, kPocketRadius, a1, a2, kArcSegments);
        chain.insert(chain.end(), corner.begin(), corner.end());
        chain.push_back(kLongNoseEnd);
        chain.push_back(kSideNoseEnd);
        const std::vector<P2> side =
            Arc(kSidePocket, kPocketRadius, a3, cloth ? -M_PI / 2 : M_PI / 2, kArcSegments);
        chain.insert(chain.end(), side.begin(), side.end());
        chain.back().x = 0.0; // exactly on the axis, so mirrored quadrants meet
        return chain;
    };
    ch.cloth = build(true);
    ch.rail = build(false);
    return ch;
}

struct Table {
    MeshBuilder mesh;
    // Material indices returned by AddMaterial. Flat compares against wood to choose grain
    // coordinates instead of cloth coordinates.
    int cloth = 0, cushion = 0, wood = 0, pocket = 0, sight = 0, under = 0;
};

Corner At(const V3& p, const UV& uv)
{
    return Corner{p, {}, uv, {}};
}

UV ClothUV(double x, double z)
{
    // Maps x in [-31.4, 31.4] and z in [-18.4, 18.4] onto [0,1], so the cloth picture is stretched
    // once across the table and the cushions.
    return {(x + 31.4) / 62.8, (z + 18.4) / 36.8};
}

void Flat(Table& t, const std::vector<P2>& poly, double y, int material, bool grainAlongZ, int sx,
          int sz)
{
    // Triangulates the unmirrored outline and then mirrors each corner. Mirroring one axis
    // reverses the winding, but the upward facing passed to Polygon restores it.
    for (const auto& tri : EarClip(poly)) {
        std::vector<Corner> corners;
        for (const int i : tri) {
            const double x = sx * poly[i].x, z = sz * poly[i].z;
            // The wood grain repeats every 18 units along the rail and every 6 across it.
            // grainAlongZ turns the grain for the end rails.
            UV uv = material == t.wood
                        ? (grainAlongZ ? UV{z / 18.0, x / 6.0} : UV{x / 18.0, z / 6.0})
                        : ClothUV(x, z);
            corners.push_back(At({x, y, z}, uv));
        }
        t.mesh.Polygon(corners, {0, 1, 0}, material);
    }
}

// The rail and cushion tops of one quadrant: cushion cloth inside the rail rectangle, wood
// outside it. Each ear is clipped into the three convex zones.
void Tops(Table& t, const Chains& ch, int sx, int sz)
{
    std::vector<P2> poly = ch.rail;
    // Closes the rail chain around the outer rail corner and back down to z=0, producing one
    // outline for the whole quadrant's top.
    poly.push_back({0.0, kOuterZ});
    poly.push_back({kOuterX, kOuterZ});
    poly.push_back({kOuterX, 0.0});
    // innerX=31.4 and innerZ=18.4: the back edge of the cushion tops.
    const double innerX = 29.4 + kCushionBack, innerZ = 16.4 + kCushionBack;
    for (const auto& tri : EarClip(poly)) {
        const std::vector<P2> piece = {poly[tri[0]], poly[tri[1]], poly[tri[2]]};
        // Cushion is x ≤ innerX and z ≤ innerZ, the end rail is x ≥ innerX, and the side rail is x
        // ≤ innerX and z ≥ innerZ. The outer corner square therefore belongs to the end rail, and
        // the zones share only edges.
        const std::vector<P2> cushion =
            ClipHalfPlane(ClipHalfPlane(piece, -1, 0, innerX), 0, -1, innerZ);
        const std::vector<P2> endRail = ClipHalfPlane(piece, 1, 0, -innerX);
        const std::vector<P2> sideRail =
            ClipHalfPlane(ClipHalfPlane(piece, -1, 0, innerX), 0, 1, -innerZ);
        if (cushion.size() >= 3)
            Flat(t, cushion, kRailY, t.cushion, false, sx, sz);
        if (endRail.size() >= 3)
            Flat(t, endRail, kRailY, t.wood, true, sx, sz);
        if (sideRail.size() >= 3)
            Flat(t, sideRail, kRailY, t.wood, false, sx, sz);
    }
}

// A vertical quad from p to q between two heights, facing `facing` in plan.
void Wall(Table& t, P2 p, P2 q, double y0, double y1, const V3& facing, int material, double uStart,
          double uScale)
{
    const double length = std::hypot(q.x - p.x, q.z - p.z);
    const double u0 = uStart / uScale, u1 = (uStart + length) / uScale;
    // v starts at the rail top and grows downward one unit per 4 world units, so every wall lines
    // up its texture with the rail height.
    const double v0 = (kRailY - y1) / 4.0, v1 = (kRailY - y0) / 4.0;
    t.mesh.Polygon({At({p.x, y0, p.z}, {u0, v1}), At({q.x, y0, q.z}, {u1, v1}),
                    At({q.x, y1, q.z}, {u1, v0}), At({p.x, y1, p.z}, {u0, v0})},
                   facing, material);
}

void CushionFaces(Table& t, const Chains& ch, int sx, int sz)
{
    const P2 m[] = {{29.4, 0.0}, kShortNoseEnd, ch.q1, ch.q2, kLongNoseEnd, kSideNoseEnd, ch.q3};
    // The pairs skip q1→q2, which is the corner pocket mouth, and stop at q3, where the side
    // pocket begins.
    const int pairs[][2] = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 6}};
    for (const auto& pair : pairs) {
        P2 p = m[pair[0]], q = m[pair[1]];
        // The play side lies to the left of the chain's direction.
        const V3 facing{-(q.z - p.z) * sx, 0, (q.x - p.x) * sz};
        p = {sx * p.x, sz * p.z};
        q = {sx * q.x, sz * q.z};
        // Using p.x+p.z as the u offset gives adjacent walls different texture starts without
        // tracking the distance walked.
        Wall(t, p, q, kClothY, kRailY, facing, t.cushion, p.x + p.z, 8.0);
    }
}

// The pocket liner: a tube from the pocket bottom up to the cloth (play side) or the rail
// top (cushion side), and its floor.
void Pocket(Table& t, const P2& centre, double railFrom, double railTo, int sx, int sz)
{
    // A full circle of 40 segments gives 41 points, and the last one repeats the first.
    const std::vector<P2> ring = Arc(centre, kPocketRadius, 0, 2 * M_PI, kArcSegments);
    // Lifts the angle into [railFrom, railFrom+2π) and tests whether it falls at or before railTo.
    // The corner pocket's rail side is the outer span running from about -91° to about 176°.
    auto onRailSide = [&](double angle) {
        double a = angle;
        while (a < railFrom)
            a += 2 * M_PI;
        return a <= railTo + 1e-9;
    };
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const P2 p{sx * ring[i].x, sz * ring[i].z};
        const P2 q{sx * ring[i + 1].x, sz * ring[i + 1].z};
        // The segment's mid-angle, using ring.size()-1 = 40 segments.
        const double mid = 2 * M_PI * (i + 0.5) / (ring.size() - 1);
        const double top = onRailSide(mid) ? kRailY : kClothY;
        const P2 c{sx * centre.x, sz * centre.z};
        // The liner faces the pocket centre, so it is seen from inside the hole.
        const V3 facing{c.x - (p.x + q.x) / 2, 0, c.z - (p.z + q.z) / 2};
        Wall(t, p, q, kPocketDepth, top, facing, t.pocket, static_cast<double>(i), 4.0);
    }
    std::vector<Corner> floor;
    // The last ring point is left out, because it repeats the first.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        floor.push_back(At({sx * ring[i].x, kPocketDepth, sz * ring[i].z}, {0.5, 0.5}));
    t.mesh.Polygon(floor, {0, 1, 0}, t.pocket);
}

void Box(Table& t, const V3& lo, const V3& hi, int material)
{
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    const double h = (y1 - y0) / 8.0;
    auto side = [&](V3 a, V3 b, V3 c, V3 d, V3 n, double w) {
        t.mesh.Polygon({At(a, {0, h}), At(b, {w, h}), At(c, {w, 0}), At(d, {0, 0})}, n, material);
    };
    side({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1}, (x1 - x0) / 8);
    side({x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {0, 0, 1}, (x1 - x0) / 8);
    side({x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {-1, 0, 0}, (z1 - z0) / 8);
    side({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0}, (z1 - z0) / 8);
    t.mesh.Polygon({At({x0, y0, z0}, {0, 0}), At({x1, y0, z0}, {1, 0}), At({x1, y0, z1}, {1, 1}),
                    At({x0, y0, z1}, {0, 1})},
                   {0, -1, 0}, material);
}

void Sight(Table& t, double x, double z, bool alongX)
{
    const double a = alongX ? 0.45 : 0.25, b = alongX ? 0.25 : 0.45;
    const double y = kRailY + 0.01;
    t.mesh.Polygon({At({x - a, y, z}, {0, 0.5}), At({x, y, z - b}, {0.5, 0}),
                    At({x + a, y, z}, {1, 0.5}), At({x, y, z + b}, {0.5, 1})},
                   {0, 1, 0}, t.sight);
}

} // namespace

MeshBuilder BuildTable(int colour)
{
    static const char* kCloth[] = {"texture\\\\clothred.bmp", "texture\\\\clothgreen.bmp",
                                   "texture\\\\clothblue.bmp"};
    Table t;
    t.cloth = t.mesh.AddMaterial({"Cloth", 0.78, 0.78, 0.78, 1.0, 4.0, 0.05, kCloth[colour]});
    t.cushion = t.mesh.AddMaterial({"Cushion", 0.62, 0.62, 0.62, 1.0, 6.0, 0.08, kCloth[colour]});
    t.wood =
        t.mesh.AddMaterial({"Rail", 0.80, 0.80, 0.80, 1.0, 24.0, 0.35, "texture\\\\tablewood.bmp"});
    t.pocket = t.mesh.AddMaterial({"Pocket", 0.10, 0.09, 0.08, 1.0, 0.0, 0.0, ""});
    t.sight = t.mesh.AddMaterial({"Sight", 0.95, 0.93, 0.85, 1.0, 40.0, 0.6, ""});
    t.under = t.mesh.AddMaterial({"Under", 0.16, 0.12, 0.09, 1.0, 0.0, 0.0, ""});

    const Chains ch = QuadrantChains();
    const double railFromCorner = AngleOf(ch.q1, kCornerPocket);
    const double railToCorner = AngleOf(ch.q2, kCornerPocket);
    const double railFromSide = AngleOf(ch.q3, kSidePocket);
    for (const int sx : {1, -1}) {
        for (const int sz : {1, -1}) {
            std::vector<P2> cloth = {{0.0, 0.0}};
            cloth.insert(cloth.end(), ch.cloth.begin(), ch.cloth.end());
            Flat(t, cloth, kClothY, t.cloth, false, sx, sz);
            Tops(t, ch, sx, sz);
            CushionFaces(t, ch, sx, sz);
            // Angles are measured in the unmirrored quadrant, so the tube is built there.
            Pocket(t, kCornerPocket, railFromCorner, railToCorner, sx, sz);
            // The side pocket is centred on x=0, so it is built once for each sz rather than once
            // per quadrant. π - railFrom mirrors the rail span across x=0; with railFrom at about
            // -35°, that gives about 215°.
            if (sx == 1)
                Pocket(t, kSidePocket, railFromSide, M_PI - railFromSide, 1, sz);
            // Legs are 3.4-unit-square boxes running from the floor to the apron bottom, one near
            // each corner.
            Box(t, {sx > 0 ? 24.0 : -27.4, kFloorY, sz > 0 ? 12.0 : -15.4},
                {sx > 0 ? 27.4 : -24.0, kApronBottom, sz > 0 ? 15.4 : -12.0}, t.wood);
        }
    }
    // Apron, underside and the sights on the rails.
    const P2 c[] = {
        {kOuterX, kOuterZ}, {-kOuterX, kOuterZ}, {-kOuterX, -kOuterZ}, {kOuterX, -kOuterZ}};
    for (int i = 0; i < 4; ++i) {
        const P2 p = c[i], q = c[(i + 1) % 4];
        // The midpoint of each outer edge points away from the table centre, so the apron faces
        // outward.
        const V3 facing{(p.x + q.x) / 2, 0, (p.z + q.z) / 2};
        Wall(t, p, q, kApronBottom, kRailY, facing, t.wood, p.x + p.z, 18.0);
    }
    t.mesh.Polygon({At({kOuterX, kApronBottom, kOuterZ}, {0, 0}),
                    At({-kOuterX, kApronBottom, kOuterZ}, {1, 0}),
                    At({-kOuterX, kApronBottom, -kOuterZ}, {1, 1}),
                    At({kOuterX, kApronBottom, -kOuterZ}, {0, 1})},
                   {0, -1, 0}, t.under);
    // railMid = (18.4+21.6)/2 = 20 and endMid = (31.4+34.6)/2 = 33, the middles of the wooden side
    // and end rails.
    const double railMid = (16.4 + kCushionBack + kOuterZ) / 2;
    const double endMid = (29.4 + kCushionBack + kOuterX) / 2;
    for (const int s : {1, -1}) {
        // Three sights on each side of centre along both long rails, plus three on each end rail
        // below.
        for (const double x : {7.45, 14.9, 22.35}) {
            Sight(t, x, s * railMid, true);
            Sight(t, -x, s * railMid, true);
        }
        for (const double z : {-8.35, 0.0, 8.35})
            Sight(t, s * endMid, z, false);
    }

    // Runs after every piece has been added, because Triangle computed the flat normals from
    // world-space corners.
    for (Face& f : t.mesh.MutableFaces()) {
        for (Corner& corner : f.c) {
            corner.position = ToLocal(corner.position);
            corner.normal = NormalToLocal(corner.normal);
        }
    }
    // Matches the table's world scale, so the device's inverse transpose returns unit-length
    // normals.
    t.mesh.CompensateNormalsForScale({3.2, 2.8, 3.25});
    return std::move(t.mesh);
}
