// The generated models: each reads as X text with its faces in bounds, the table's cushions
// lie on the simulation's rebound lines with the cloth just under the ball shadows and open
// pockets, the cue's tip sits at its origin, and every room holds the camera's whole range,
// stands on the table's floor and matches its light-map file face for face.
#include "content_files.h"

#include "Ball.h"
#include "TableRange.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using content::Vec;
using content::XMesh;

// Builds the path with a backslash separator under the content root, reads the whole file and
// parses it as X text; callers check ok before touching any other member.
XMesh Load(const std::string& name)
{
    return content::ReadXMesh(testfiles::Read(content::InRoot("3df\\" + name)));
}

// Plain component-wise vector arithmetic shared by the winding and normal checks below.
Vec Sub(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec CrossOf(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotOf(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The placements the game gives the models.
Vec TableToWorld(const Vec& p)
{
    // Model z scaled by 3.25 becomes world x, y scaled by 2.8 stays up, and model x scaled by -3.2
    // becomes world z; for example the model origin lands at (27.8, 1.0, -11.1).
    return {3.25 * p.z + 27.8, 2.8 * p.y + 1.0, -3.2 * p.x - 11.1};
}
Vec RoomToWorld(int room, const Vec& p)
{
    // Rooms 1 and 3 scale uniformly; room 2 also negates x and z. Any number other than 2 or 3
    // takes the room 1 placement.
    switch (room) {
    case 2:
        return {-210.0 * p.x - 24.0, 210.0 * p.y - 2.0, -210.0 * p.z};
    case 3:
        return {0.12 * p.x + 150.0, 0.12 * p.y - 18.0, 0.12 * p.z + 50.0};
    default:
        return {230.0 * p.x - 4.0, 230.0 * p.y - 1.0, 230.0 * p.z};
    }
}

// One mesh triangle after placement, keeping its material name so tests can pick faces by the
// names the modeller gave.
struct WorldFace {
    Vec v[3];
    std::string material;
    // Left unnormalised: its length is twice the world area, and only its sign or direction is
    // compared, so a zero y marks an upright face.
    Vec winding; // (v1 - v0) x (v2 - v0): the front side of a clockwise face
};

// Indexes vertices and materials with unchecked operator[], so a face or material index out of
// range is undefined; faces keep the mesh's order. The winding is taken after the placement, so it
// describes the face in world space.
template <typename F> std::vector<WorldFace> World(const XMesh& mesh, F toWorld)
{
    std::vector<WorldFace> out;
    for (std::size_t i = 0; i < mesh.faces.size(); ++i) {
        WorldFace f;
        for (int k = 0; k < 3; ++k)
            f.v[k] = toWorld(mesh.vertices[mesh.faces[i][static_cast<std::size_t>(k)]]);
        f.material = mesh.materials[mesh.faceMaterial[i]].name;
        f.winding = CrossOf(Sub(f.v[1], f.v[0]), Sub(f.v[2], f.v[0]));
        out.push_back(f);
    }
    return out;
}

// Projects the face onto the x-z plane and takes the cross product of each edge with the point.
// Accepting all-non-negative or all-non-positive signs makes the test independent of winding, and
// the 1e-9 slack counts points on an edge as inside. An upright face has no plan area and can
// match only points on its plan line.
bool InPlanTriangle(double x, double z, const WorldFace& f)
{
    auto side = [&](const Vec& a, const Vec& b) {
        return (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
    };
    const double s0 = side(f.v[0], f.v[1]), s1 = side(f.v[1], f.v[2]), s2 = side(f.v[2], f.v[0]);
    return (s0 >= -1e-9 && s1 >= -1e-9 && s2 >= -1e-9) || (s0 <= 1e-9 && s1 <= 1e-9 && s2 <= 1e-9);
}

// Height is ignored, so a covering face at any level counts; only faces whose material name
// matches exactly are tried.
bool CoveredBy(double x, double z, const std::vector<WorldFace>& faces, const std::string& material)
{
    return std::any_of(faces.begin(), faces.end(), [&](const WorldFace& f) {
        return f.material == material && InPlanTriangle(x, z, f);
    });
}

// Projects the point onto the segment in plan and clamps t to [0, 1], so beyond an end it measures
// to that end. For a=(0,0), b=(2,0) and point (3,1), t clamps from 1.5 to 1 and the distance is
// hypot(1, 1), about 1.414.
double DistanceToSegment(double x, double z, const corvanta::Vec3& a, const corvanta::Vec3& b)
{
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double t = std::clamp(((x - a.x) * dx + (z - a.z) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), z - (a.z + t * dz));
}

// Runs once per table file; a failed ASSERT in SetUp stops that test before its body runs, so the
// bodies can assume a parsed mesh and a loaded rebound range.
class TableModel : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        mesh_ = Load(GetParam());
        ASSERT_TRUE(mesh_.ok) << mesh_.error;
        faces_ = World(mesh_, TableToWorld);
        ASSERT_TRUE(range_.Load(content::InRoot("tablerange.txt").string()));
    }
    XMesh mesh_;
    std::vector<WorldFace> faces_;
    corvanta::TableRange range_;
};

// A front that faces +y faces up toward the camera. The grid checks 57 by 31 points one unit
// apart, so a gap narrower than a unit can pass unseen.
TEST_P(TableModel, ClothLiesJustUnderTheBallShadowsAndCoversTheBallInHandArea)
{
    int cloth = 0;
    for (const WorldFace& f : faces_) {
        if (f.material != "Cloth")
            continue;
        ++cloth;
        for (const Vec& v : f.v)
            EXPECT_NEAR(v.y, 0.30, 1e-4);
        EXPECT_GT(f.winding.y, 0.0) << "cloth face turned away from the camera";
    }
    EXPECT_GT(cloth, 0);
    for (double x = -28.0; x <= 28.0; x += 1.0)
        for (double z = -15.0; z <= 15.0; z += 1.0)
            EXPECT_TRUE(CoveredBy(x, z, faces_, "Cloth")) << x << ", " << z;
}

// Only upright cushion faces are noses; each of their vertices must lie within 0.1 of some rebound
// edge, with the modulo closing the polygon from the last point back to the first.
TEST_P(TableModel, CushionNosesLieOnTheReboundLines)
{
    int noses = 0;
    for (const WorldFace& f : faces_) {
        if (f.material != "Cushion" || std::fabs(f.winding.y) > 1e-6)
            continue; // only the upright faces
        ++noses;
        for (const Vec& v : f.v) {
            double nearest = 1e9;
            for (std::uint32_t i = 0; i < range_.EdgeCount(); ++i)
                nearest = std::min(nearest,
                                   DistanceToSegment(v.x, v.z, range_.Point(i),
                                                     range_.Point((i + 1) % range_.EdgeCount())));
            EXPECT_LT(nearest, 0.1) << v.x << ", " << v.z;
        }
    }
    EXPECT_GT(noses, 0);
    // Every long and short cushion is there: a nose face stands at each cushion's middle.
    const double middles[][2] = {{14.45, 16.4},   {-14.45, 16.4}, {14.45, -16.4},
                                 {-14.45, -16.4}, {29.4, 0.0},    {-29.4, 0.0}};
    for (const auto& m : middles) {
        // The face corners are flattened to y = 0 and narrowed to float because DistanceToSegment
        // takes the simulation's Vec3 and reads only x and z.
        const bool found = std::any_of(faces_.begin(), faces_.end(), [&](const WorldFace& f) {
            if (f.material != "Cushion" || std::fabs(f.winding.y) > 1e-6)
                return false;
            const corvanta::Vec3 a(static_cast<float>(f.v[0].x), 0.0f,
                                   static_cast<float>(f.v[0].z));
            const corvanta::Vec3 b(static_cast<float>(f.v[1].x), 0.0f,
                                   static_cast<float>(f.v[1].z));
            const corvanta::Vec3 c(static_cast<float>(f.v[2].x), 0.0f,
                                   static_cast<float>(f.v[2].z));
            return DistanceToSegment(m[0], m[1], a, b) < 0.01 ||
                   DistanceToSegment(m[0], m[1], b, c) < 0.01 ||
                   DistanceToSegment(m[0], m[1], c, a) < 0.01;
        });
        EXPECT_TRUE(found) << m[0] << ", " << m[1];
    }
}

// Takes the highest vertex of every material, not just rails, so any part above 1.25 fails this
// check.
TEST_P(TableModel, RailsTopOutAtBallCentreHeight)
{
    double top = -1e9;
    for (const WorldFace& f : faces_)
        for (const Vec& v : f.v)
            top = std::max(top, v.y);
    EXPECT_NEAR(top, 1.2, 0.05);
}

TEST_P(TableModel, PocketsAreOpenHolesDownToTheirFloor)
{
    // Sixteen samples at 22.5-degree steps on a circle of radius 2.39, just inside the 2.4 the
    // ball needs, must clear all three top surfaces in plan.
    for (const corvanta::PocketCentre& p : corvanta::kPocketCentres) {
        // A falling ball stays within 1.5 of the centre; with its radius it needs 2.4 of hole.
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8;
            const double x = p.x + 2.39 * std::cos(a), z = p.z + 2.39 * std::sin(a);
            EXPECT_FALSE(CoveredBy(x, z, faces_, "Cloth")) << p.x << ", " << p.z;
            EXPECT_FALSE(CoveredBy(x, z, faces_, "Cushion")) << p.x << ", " << p.z;
            EXPECT_FALSE(CoveredBy(x, z, faces_, "Rail")) << p.x << ", " << p.z;
        }
        // Only an up-facing Pocket face that covers the centre in plan counts, and only its first
        // vertex is compared with the floor depth of -2.9.
        bool floor = false;
        for (const WorldFace& f : faces_)
            if (f.material == "Pocket" && f.winding.y > 0 && InPlanTriangle(p.x, p.z, f))
                floor = floor || f.v[0].y <= -2.9 + 1e-6;
        EXPECT_TRUE(floor) << p.x << ", " << p.z;
    }
}

// Works in model space and reads the normal stored for each face's first vertex, so the normals
// array runs parallel to the vertices.
TEST_P(TableModel, StoredNormalsAgreeWithTheClockwiseWinding)
{
    for (std::size_t i = 0; i < mesh_.faces.size(); ++i) {
        const auto& f = mesh_.faces[i];
        const Vec w = CrossOf(Sub(mesh_.vertices[f[1]], mesh_.vertices[f[0]]),
                              Sub(mesh_.vertices[f[2]], mesh_.vertices[f[0]]));
        EXPECT_GT(DotOf(w, mesh_.normals[f[0]]), 0.0) << "face " << i;
    }
}

TEST_P(TableModel, OpaqueMaterialsHaveAlphaExactlyOne)
{
    // Compared as text, so "1.0" or "0.999999" fails even where the parsed values would round to
    // one.
    for (const content::XMaterial& m : mesh_.materials)
        EXPECT_EQ(m.diffuseAlphaText, "1.000000") << m.name;
}

INSTANTIATE_TEST_SUITE_P(Tables, TableModel,
                         testing::Values("table1.3df", "table2.3df", "table3.3df"));

TEST(TableColours, EachTableHasItsOwnFelt)
{
    // The felt colour only needs to appear somewhere in the Cloth texture name, not to be the
    // whole name.
    const std::pair<const char*, const char*> tables[] = {
        {"table1.3df", "clothred"}, {"table2.3df", "clothgreen"}, {"table3.3df", "clothblue"}};
    for (const auto& [file, felt] : tables) {
        const XMesh mesh = Load(file);
        ASSERT_TRUE(mesh.ok) << file;
        const auto cloth =
            std::find_if(mesh.materials.begin(), mesh.materials.end(),
                         [](const content::XMaterial& m) { return m.name == "Cloth"; });
        ASSERT_NE(cloth, mesh.materials.end()) << file;
        EXPECT_NE(cloth->texture.find(felt), std::string::npos) << file << " " << cloth->texture;
    }
}

TEST(CueModels, TipAtTheOriginAndButtAlongMinusZ)
{
    for (const char* name : {"cue1.3df", "cue2.3df"}) {
        const XMesh mesh = Load(name);
        ASSERT_TRUE(mesh.ok) << name;
        // minZ and maxZ give the cue's extent along its length; tipRadius looks only at vertices
        // in the z = 0 plane, with a tolerance of 1e-6.
        double minZ = 1e9, maxZ = -1e9, tipRadius = 0;
        for (const Vec& v : mesh.vertices) {
            minZ = std::min(minZ, v.z);
            maxZ = std::max(maxZ, v.z);
        }
        for (const Vec& v : mesh.vertices)
            if (v.z > -1e-6)
                tipRadius = std::max(tipRadius, std::hypot(3.2 * v.x, 3.8 * v.y));
        EXPECT_NEAR(maxZ, 0.0, 1e-6) << name;
        // About 25 ball diameters long in the world (scale 3.2 along z).
        EXPECT_LT(minZ * 3.2, -40.0) << name;
        EXPECT_GT(minZ * 3.2, -50.0) << name;
        EXPECT_GT(tipRadius, 0.1) << name;
        EXPECT_LT(tipRadius, 0.3) << name;
    }
}

// The parameter is the room number used both in the file names and in RoomToWorld.
class RoomModel : public testing::TestWithParam<int> {};

TEST_P(RoomModel, LightMapFileMatchesTheGeometryFaceForFace)
{
    const std::string stem = "room" + std::to_string(GetParam());
    const XMesh geometry = Load(stem + ".3df");
    const XMesh light = Load(stem + "light.3df");
    ASSERT_TRUE(geometry.ok) << geometry.error;
    ASSERT_TRUE(light.ok) << light.error;
    ASSERT_EQ(geometry.faces.size(), light.faces.size());
    EXPECT_LE(geometry.faces.size(), 1000u);
    EXPECT_GT(geometry.faces.size(), 12u);
    // Vertices are not shared, so vertex 3i+k belongs to face i alone. That lets the light-map
    // file be compared position by position, with the sum of the absolute differences below 1e-9.
    for (std::size_t i = 0; i < geometry.faces.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Each face owns three consecutive vertices.
            ASSERT_EQ(geometry.faces[i][k], 3 * i + k);
            ASSERT_EQ(light.faces[i][k], 3 * i + k);
            const Vec& a = geometry.vertices[3 * i + k];
            const Vec& b = light.vertices[3 * i + k];
            ASSERT_LT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z), 1e-9);
            const auto& uv = light.uv[3 * i + k];
            EXPECT_TRUE(uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1);
        }
    }
    ASSERT_EQ(light.materials.size(), 1u);
    EXPECT_FALSE(light.materials[0].texture.empty());
    // The texture name is resolved against the content root, as model names are.
    EXPECT_TRUE(std::filesystem::exists(content::InRoot(light.materials[0].texture)))
        << light.materials[0].texture;
}

TEST_P(RoomModel, EnclosesTheCameraRangeOnTheTableFloor)
{
    const int room = GetParam();
    const XMesh geometry = Load("room" + std::to_string(room) + ".3df");
    ASSERT_TRUE(geometry.ok);
    const std::vector<WorldFace> faces =
        World(geometry, [room](const Vec& p) { return RoomToWorld(room, p); });
    // An axis-aligned box around the placed room, started at the opposite extremes so the first
    // vertex sets both corners.
    Vec lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const WorldFace& f : faces)
        for (const Vec& v : f.v) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
    // Eyes reach about 150 out and 81 up, and the near plane lies 1 in front of them.
    EXPECT_LT(lo.x, -152.0);
    EXPECT_GT(hi.x, 152.0);
    EXPECT_LT(lo.z, -152.0);
    EXPECT_GT(hi.z, 152.0);
    EXPECT_GT(hi.y, 83.0);
    // The far plane (1000) reaches every corner from any eye.
    EXPECT_LT(std::hypot(hi.x - lo.x, hi.z - lo.z, hi.y - lo.y), 1000.0);

    // Only table1 sets the floor; the test checks that the room's lowest point sits within 0.01 of
    // that table's lowest placed vertex.
    const XMesh table = Load("table1.3df");
    ASSERT_TRUE(table.ok);
    double tableFloor = 1e9;
    for (const Vec& v : table.vertices)
        tableFloor = std::min(tableFloor, TableToWorld(v).y);
    EXPECT_NEAR(lo.y, tableFloor, 0.01);

    // The bounding walls, floor and ceiling face inwards: their fronts look at the table.
    int walls = 0;
    for (const WorldFace& f : faces) {
        const Vec centre{(f.v[0].x + f.v[1].x + f.v[2].x) / 3, (f.v[0].y + f.v[1].y + f.v[2].y) / 3,
                         (f.v[0].z + f.v[1].z + f.v[2].z) / 3};
        // A face counts as a wall only when its centroid lies within 0.01 of one of the six box
        // planes; inner furniture is skipped.
        const bool onBounds =
            std::fabs(centre.x - lo.x) < 0.01 || std::fabs(centre.x - hi.x) < 0.01 ||
            std::fabs(centre.y - lo.y) < 0.01 || std::fabs(centre.y - hi.y) < 0.01 ||
            std::fabs(centre.z - lo.z) < 0.01 || std::fabs(centre.z - hi.z) < 0.01;
        if (!onBounds)
            continue;
        ++walls;
        // Points from the centroid to (0, 30, 0), above the table. For a floor face this is mostly
        // +y, so its winding must point up.
        const Vec toMiddle{-centre.x, 30.0 - centre.y, -centre.z};
        EXPECT_GT(DotOf(f.winding, toMiddle), 0.0)
            << centre.x << ", " << centre.y << ", " << centre.z;
    }
    // More than six faces are required, at least as many as one triangle per side of the box would
    // give.
    EXPECT_GT(walls, 6);
}

TEST_P(RoomModel, OpaqueMaterialsHaveAlphaExactlyOne)
{
    const XMesh geometry = Load("room" + std::to_string(GetParam()) + ".3df");
    ASSERT_TRUE(geometry.ok);
    for (const content::XMaterial& m : geometry.materials)
        EXPECT_EQ(m.diffuseAlphaText, "1.000000") << m.name;
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomModel, testing::Values(1, 2, 3));

} // namespace

// The device transforms normals by the inverse transpose of the scaling world matrix and does
// not renormalise them, so a stored normal n shows as n / scale: each must come out unit.
struct ScaledModel {
    // The model file under the 3df folder.
    const char* file;
    // The per-axis magnitude of that model's world scale; signs are left out because only the
    // length of the result is checked.
    Vec scale;
};

// Outside the anonymous namespace, but it still reaches Vec, Load and DotOf because that
// namespace's names are visible in the rest of this file.
class PlacedNormals : public testing::TestWithParam<ScaledModel> {};

TEST_P(PlacedNormals, ComeOutUnitLengthUnderTheModelsScale)
{
    const ScaledModel& model = GetParam();
    const XMesh mesh = Load(model.file);
    ASSERT_TRUE(mesh.ok) << mesh.error;
    ASSERT_FALSE(mesh.normals.empty());
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
        const Vec& n = mesh.normals[i];
        // Dividing by the scale is what the device's inverse transpose does to a scaling matrix;
        // for example a table normal stored as (0, 2.8, 0) comes out as (0, 1, 0).
        const Vec world{n.x / model.scale.x, n.y / model.scale.y, n.z / model.scale.z};
        // ASSERT stops at the first bad normal, so one message names the file and the index.
        ASSERT_NEAR(std::sqrt(DotOf(world, world)), 1.0, 1e-3) << model.file << " normal " << i;
    }
}

// The table and room scales restate the factors in TableToWorld and RoomToWorld, and the cue
// scales those in the cue test; changing a placement means changing its line here as well.
INSTANTIATE_TEST_SUITE_P(Models, PlacedNormals,
                         testing::Values(ScaledModel{"table1.3df", {3.2, 2.8, 3.25}},
                                         ScaledModel{"table2.3df", {3.2, 2.8, 3.25}},
                                         ScaledModel{"table3.3df", {3.2, 2.8, 3.25}},
                                         ScaledModel{"cue1.3df", {3.2, 3.8, 3.2}},
                                         ScaledModel{"cue2.3df", {3.2, 3.8, 3.2}},
                                         ScaledModel{"room1.3df", {230, 230, 230}},
                                         ScaledModel{"room2.3df", {210, 210, 210}},
                                         ScaledModel{"room3.3df", {0.12, 0.12, 0.12}}));
