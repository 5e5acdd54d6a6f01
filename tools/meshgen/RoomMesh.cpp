/*
 * Builds one of three room interiors around the table, in world space, from textured panels, then
 * converts it into the room model's local space. Each Room function adds its materials and calls
 * the Panel-based helpers, which read the bounds, heights and lamps from the layout held in
 * Builder. BuildRoom then computes light-map coordinates from world positions and face normals,
 * maps every corner through the room's placement, and finally compensates the normals for the
 * placement scale. The atlas lookup needs world positions, so it runs before the local transform
 * inside the same loop.
 */
#include "Models.h"
#include "PoolRoomLayout.h"

#include <cmath>

namespace {

using poolroom::Room;

struct Builder {
    MeshBuilder mesh;
    const Room& room;
};

std::string Texture(const std::string& stem)
{
    // The literal yields two backslash characters, which is how the path appears inside the X
    // file's quoted TextureFilename.
    return "texture\\\\" + stem + ".bmp";
}

int Textured(Builder& b, const std::string& name, const std::string& stem)
{
    // White, opaque, with zero power and specular, so the texture alone gives the colour.
    return b.mesh.AddMaterial({name, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, Texture(stem)});
}

Corner At(const V3& p, double u, double v)
{
    // The normal is left zero because Triangle replaces it with the flat face normal. BuildRoom
    // fills uv2 later.
    return Corner{p, {}, {u, v}, {}};
}

// A rectangle given by its lower-left corner as seen from the front, its width axis and its
// height axis; the picture is stretched once over it, or tiled every `tile` world units. Large
// surfaces are cut into a grid of `columns` x `rows` quads so that lighting computed at the
// corners and clipping at the near plane both behave.
void Panel(Builder& b, const V3& origin, const V3& across, const V3& up, int material,
           double tileU = 0, double tileV = 0, int columns = 1, int rows = 1)
{
    // us and vs are how many times the picture repeats. A 400-wide wall tiled every 40 units runs
    // u from 0 to 10; with no tile given the picture is stretched once.
    const double w = std::sqrt(Dot(across, across)), h = std::sqrt(Dot(up, up));
    const double us = tileU > 0 ? w / tileU : 1.0, vs = tileV > 0 ? h / tileV : 1.0;
    // For the floor, up=(0,0,d) and across=(w,0,0) give (0,dw,0), so the floor faces upward.
    const V3 facing = Cross(up, across); // left-handed: front faces this way
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const double a0 = static_cast<double>(i) / columns, a1 = (i + 1.0) / columns;
            const double b0 = static_cast<double>(j) / rows, b1 = (j + 1.0) / rows;
            auto at = [&](double a, double c) {
                // v is measured from the top, with 0 at the top edge and vs at the bottom, so the
                // picture stands upright.
                return At(origin + a * across + c * up, a * us, (1.0 - c) * vs);
            };
            b.mesh.Polygon({at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1)}, facing, material);
        }
    }
}

// A box seen from outside, without its bottom.
void Box(Builder& b, const V3& lo, const V3& hi, int material, double tile)
{
    // Five panels: four sides and the top. The bottom is omitted.
    const V3 dx{hi.x - lo.x, 0, 0}, dy{0, hi.y - lo.y, 0}, dz{0, 0, hi.z - lo.z};
    Panel(b, lo, dx, dy, material, tile, tile);                  // facing -z
    Panel(b, lo + dx + dz, -1.0 * dx, dy, material, tile, tile); // facing +z
    Panel(b, lo + dz, -1.0 * dz, dy, material, tile, tile);      // facing -x
    Panel(b, lo + dx, dz, dy, material, tile, tile);             // facing +x
    Panel(b, lo + dy, dx, dz, material, tile, tile);             // top
}

// The four walls seen from inside, split at the top of the wainscot, with a rail on it.
void Walls(Builder& b, int wallpaper, int wainscot, int rail, double wainscotTop)
{
    const Room& r = b.room;
    const V3 corners[4] = {
        {r.xMin, 0, r.zMin}, {r.xMin, 0, r.zMax}, {r.xMax, 0, r.zMax}, {r.xMax, 0, r.zMin}};
    for (int i = 0; i < 4; ++i) {
        V3 p = corners[i], q = corners[(i + 1) % 4];
        const V3 across = q - p;
        const V3 lowUp{0, wainscotTop - r.floorY, 0}, highUp{0, r.ceilingY - wainscotTop, 0};
        // The wainscot tiles every 40 units across and is stretched once vertically in 8 columns;
        // the wallpaper above tiles every 48 units both ways in an 8×2 grid.
        Panel(b, {p.x, r.floorY, p.z}, across, lowUp, wainscot, 40.0, 0, 8, 1);
        Panel(b, {p.x, wainscotTop, p.z}, across, highUp, wallpaper, 48.0, 48.0, 8, 2);
        // Chair rail: a strip standing 1.5 out of the wall.
        const V3 inward = Unit(Cross(V3{0, 1, 0}, across));
        const V3 out = 1.5 * inward;
        Panel(b, V3{p.x, wainscotTop, p.z} + out, across, {0, 2.5, 0}, rail, 40.0, 0);
        // The rail's top runs from its front edge back to the wall, so up=-out. Its facing,
        // Cross(-out, across), then points +y.
        Panel(b, V3{p.x, wainscotTop + 2.5, p.z} + out, across, -1.0 * out, rail, 40.0, 0);
    }
}

void FloorAndCeiling(Builder& b, int floor, int ceiling, double tile)
{
    const Room& r = b.room;
    const double w = r.xMax - r.xMin, d = r.zMax - r.zMin;
    Panel(b, {r.xMin, r.floorY, r.zMin}, {w, 0, 0}, {0, 0, d}, floor, tile, tile, 8, 8);
    // The ceiling starts at zMax and runs toward -z, which flips its facing downward; the floor
    // runs toward +z and faces up.
    Panel(b, {r.xMin, r.ceilingY, r.zMax}, {w, 0, 0}, {0, 0, -d}, ceiling, tile, tile, 8, 8);
}

// Light fittings under the ceiling above each lamp.
void Fittings(Builder& b, int frame, int glow)
{
    const Room& r = b.room;
    for (int i = 0; i < r.lampCount; ++i) {
        const poolroom::Lamp& l = r.lamps[static_cast<std::size_t>(i)];
        const double y0 = r.ceilingY - 5.0;
        // Each fitting is 32 by 18 in plan, centred on its lamp, and hangs from the ceiling down
        // to 5 units below it.
        const V3 lo{l.x - 16, y0, l.z - 9}, hi{l.x + 16, r.ceilingY, l.z + 9};
        const V3 dx{hi.x - lo.x, 0, 0}, dy{0, hi.y - lo.y, 0}, dz{0, 0, hi.z - lo.z};
        Panel(b, lo, dx, dy, frame, 10, 10);
        Panel(b, lo + dx + dz, -1.0 * dx, dy, frame, 10, 10);
        Panel(b, lo + dz, -1.0 * dz, dy, frame, 10, 10);
        Panel(b, lo + dx, dz, dy, frame, 10, 10);
        Panel(b, lo + dz, dx, -1.0 * dz, glow); // underside, facing down
    }
}

// A picture hung on a wall: `wall` 0..3 as in Walls, `along` 0..1 along it, bottom at y.
void OnWall(Builder& b, int wall, double along, double y, double width, double height, int material,
            double standOff = 0.4)
{
    const Room& r = b.room;
    const V3 corners[4] = {
        {r.xMin, 0, r.zMin}, {r.xMin, 0, r.zMax}, {r.xMax, 0, r.zMax}, {r.xMax, 0, r.zMin}};
    const V3 p = corners[wall], q = corners[(wall + 1) % 4];
    const V3 dir = Unit(q - p);
    const V3 inward = Unit(Cross(V3{0, 1, 0}, q - p));
    const V3 centre = p + along * (q - p);
    // Starts at the point `along` the wall, steps back half the width so the picture is centred,
    // rises to y, and moves standOff inward so it sits in front of the wall panels.
    const V3 origin = V3{centre.x, y, centre.z} + (-width / 2) * dir + standOff * inward;
    Panel(b, origin, width * dir, {0, height, 0}, material);
}

void Room1(Builder& b)
{
    const int wall = Textured(b, "Wallpaper", "r1wall");
    const int panel = Textured(b, "Wainscot", "r1panel");
    const int rail = Textured(b, "ChairRail", "tablewood");
    const int floor = Textured(b, "Floor", "r1floor");
    const int ceiling = Textured(b, "Ceiling", "r1ceil");
    FloorAndCeiling(b, floor, ceiling, 40.0);
    Walls(b, wall, panel, rail, 10.0);
    Fittings(b, Textured(b, "Fitting", "fitting"), Textured(b, "LampGlow", "lampglow"));
    const int door = Textured(b, "Door", "door");
    const int art1 = Textured(b, "PaintingA", "painting1");
    const int art2 = Textured(b, "PaintingB", "painting2");
    const int rack = Textured(b, "CueRack", "cuerack");
    // A door on wall 1, standing on the floor, 38 wide and 74 tall.
    OnWall(b, 1, 0.75, b.room.floorY, 38, 74, door);
    OnWall(b, 3, 0.28, 22, 56, 40, art1);
    OnWall(b, 3, 0.72, 22, 56, 40, art2);
    OnWall(b, 0, 0.5, 16, 70, 50, art1);
    OnWall(b, 2, 0.5, -6, 40, 64, rack);
    // A side table and two stools in the far corners.
    const int wood = Textured(b, "Furniture", "tablewood");
    // The furniture uses fixed world coordinates rather than values from the layout.
    Box(b, {150, b.room.floorY, 130}, {178, -2, 158}, wood, 20);
    Box(b, {-178, b.room.floorY, -158}, {-150, -2, -130}, wood, 20);
    Box(b, {160, b.room.floorY, 100}, {170, -10, 110}, panel, 20);
    Box(b, {-170, b.room.floorY, -110}, {-160, -10, -100}, panel, 20);
}

void Room2(Builder& b)
{
    const int wall = Textured(b, "Wallpaper", "r2wall");
    const int panel = Textured(b, "Wainscot", "r2panel");
    const int rail = Textured(b, "ChairRail", "r2panel");
    const int floor = Textured(b, "Carpet", "r2floor");
    const int ceiling = Textured(b, "Ceiling", "r2ceil");
    FloorAndCeiling(b, floor, ceiling, 56.0);
    Walls(b, wall, panel, rail, 14.0);
    Fittings(b, Textured(b, "Fitting", "fitting"), Textured(b, "LampGlow", "lampglow"));
    const int window = Textured(b, "Window", "window");
    const int door = Textured(b, "Door", "door");
    const int art = Textured(b, "Painting", "painting2");
    for (const double along : {0.25, 0.5, 0.75})
        OnWall(b, 3, along, 18, 48, 56, window);
    OnWall(b, 1, 0.5, b.room.floorY, 38, 74, door);
    OnWall(b, 2, 0.3, 20, 60, 44, art);
    // The bar along the far end of one wall, beyond the camera's reach.
    const int bar = Textured(b, "Bar", "tablewood");
    // The bar box starts 0.5 short of x=-200.
    Box(b, {-199.5, b.room.floorY, -165}, {-184, 2, -60}, bar, 24);
    Box(b, {-199.5, 30, -160}, {-196, 70, -70}, panel, 24);
    OnWall(b, 2, 0.85, -4, 40, 64, Textured(b, "CueRack", "cuerack"));
}

void Room3(Builder& b)
{
    const int wall = Textured(b, "Concrete", "r3wall");
    const int panel = Textured(b, "Metal", "r3panel");
    const int floor = Textured(b, "Tiles", "r3floor");
    const int ceiling = Textured(b, "Ceiling", "r3ceil");
    FloorAndCeiling(b, floor, ceiling, 32.0);
    Walls(b, wall, panel, panel, 6.0);
    Fittings(b, Textured(b, "Fitting", "fitting"), Textured(b, "LampGlow", "lampglow"));
    const Room& r = b.room;
    for (const int sx : {-1, 1})
        for (const int sz : {-1, 1}) {
            // The pillars are 14 square and stand 10 units in from both walls: x from xMax-24 to
            // xMax-10 on the positive side, or from xMin+10 to xMin+24 on the negative side.
            const double x = sx > 0 ? r.xMax - 24 : r.xMin + 10;
            const double z = sz > 0 ? r.zMax - 24 : r.zMin + 10;
            Box(b, {x, r.floorY, z}, {x + 14, r.ceilingY - 0.5, z + 14}, panel, 24);
        }
    OnWall(b, 0, 0.5, 24, 90, 40, Textured(b, "Neon", "neon"));
    OnWall(b, 2, 0.5, 20, 64, 46, Textured(b, "Painting", "painting1"));
    OnWall(b, 1, 0.3, r.floorY, 38, 74, Textured(b, "Door", "door"));
    OnWall(b, 3, 0.5, -6, 40, 64, Textured(b, "CueRack", "cuerack"));
}

// The game's placement of the room model. A world point maps to local as (world - position) /
// scale, with x and z then negated when turned.
struct Placement {
    double scale;
    bool turned; // half a turn about y
    V3 position;
};

// Indexed by room-1; only room 2 is turned half a turn.
const Placement kPlacements[3] = {
    {230.0, false, {-4, -1, 0}}, {210.0, true, {-24, -2, 0}}, {0.12, false, {150, -18, 50}}};

} // namespace

MeshBuilder BuildRoom(int room, std::string& lightMapTexture)
{
    // Room numbers other than 2 and 3 get room 1's contents, while RoomLayout still receives the
    // raw number.
    Builder b{MeshBuilder{}, poolroom::RoomLayout(room)};
    if (room == 2)
        Room2(b);
    else if (room == 3)
        Room3(b);
    else
        Room1(b);
    lightMapTexture = "texture\\\\room" + std::to_string(room) + "lm.bmp";

    // Out-of-range room numbers fall back to the first placement.
    const Placement& p = kPlacements[(room < 1 || room > 3) ? 0 : room - 1];
    for (Face& f : b.mesh.MutableFaces()) {
        // Triangle gave all three corners the same flat normal, so the first corner's normal picks
        // the atlas cell for the whole face.
        const V3 n = f.c[0].normal;
        const int cell = poolroom::CellOf(n.x, n.y, n.z);
        for (Corner& c : f.c) {
            // Light-map coordinates come from the world-space position, so this must run before
            // the position is overwritten below.
            poolroom::AtlasUV(b.room, cell, c.position.x, c.position.y, c.position.z, c.uv2.u,
                              c.uv2.v);
            V3 local = (1.0 / p.scale) * (c.position - p.position);
            V3 normal = c.normal;
            if (p.turned) {
                // Half a turn about y negates x and z and leaves y unchanged, for positions and
                // normals alike.
                local = {-local.x, local.y, -local.z};
                normal = {-normal.x, normal.y, -normal.z};
            }
            c.position = local;
            c.normal = normal;
        }
    }
    // A uniform scale keeps each direction and multiplies the length by p.scale. A unit normal in
    // room 1 becomes 230 long, and the device's inverse transpose shrinks it back to unit length.
    b.mesh.CompensateNormalsForScale({p.scale, p.scale, p.scale});
    return std::move(b.mesh);
}
