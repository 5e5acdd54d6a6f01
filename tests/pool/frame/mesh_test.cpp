/*
 * Exercises mesh loading and drawing against a Device whose RecordingBackend keeps each draw call
 * with the state it ran under, so tests can read back materials, vertex formats and texture-stage
 * settings. Helper functions generate X-format mesh text, which is written under UserFolder(), the
 * first place the media search looks. Message boxes raised during a load are collected rather than
 * shown. FrameworkMesh tests cover materials and opaque/alpha passes. CD3DFile_Mesh tests load a
 * geometry file paired with a light-map file, whose per-face coordinates MergeLightMapCoordinates
 * copies into the geometry's second coordinate set, and check the stage setup and the named
 * failures.
 */
#include "CD3DFile_Mesh.h"
#include "FrameworkMesh.h"

#include "Folders.h"
#include "Hooks.h"

#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A device that records its draws, and a data folder the media search reads from.
class MeshFixture : public testing::Test {
protected:
    MeshFixture()
    {
        // A raw pointer to the backend is taken before ownership moves into the Device, so
        // recorded draws stay readable while the device lives.
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
        device = std::make_unique<Device>(std::move(backend), PresentParameters{}, caps);
        Hooks hooks;
        // Each box's text is appended to boxes and the box answers OK, letting tests compare the
        // exact messages a load produced.
        hooks.messageBox = [this](const MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return MessageResultOk;
        };
        scopedHooks = std::make_unique<ScopedHooks>(hooks);
    }

    void WriteDataFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = UserFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(testfiles::Write(path, text));
    }

    void WriteBmp(const std::string& name, int w, int h)
    {
        const std::filesystem::path path = UserFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        // A 24-bit surface filled with one colour; tests read back only its size, not its colour.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 100, 50));
        ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
    }

    RecordingBackend* recorder = nullptr;
    std::unique_ptr<Device> device;
    std::vector<std::string> boxes;
    std::unique_ptr<ScopedHooks> scopedHooks;
};

std::string MaterialText(const char* rgba, const char* texture = nullptr)
{
    // Builds an X-format Material: the given face colour, power 4.0, black specular and emissive,
    // and an optional TextureFilename. For example, MaterialText("1;0;0;1.5") gives "Material
    // {1;0;0;1.5;; 4.0; 0;0;0;; 0;0;0;; }".
    std::string text = std::string("Material {") + rgba + ";; 4.0; 0;0;0;; 0;0;0;;";
    if (texture != nullptr)
        text += std::string(" TextureFilename { \"") + texture + "\"; }";
    return text + " }";
}

// Three triangles, one per material.
std::string ThreeMaterialMesh()
{
    // Faces list their indices as 0,2,1 and so on, and all three share the one normal 0,0,-1.
    // Material alphas are 0.5, 1.0 and 1.5; only the middle one names a texture, and the doubled
    // backslash in the C++ literal leaves an escaped backslash in the X text.
    return "xof 0302txt 0032\nMesh {\n 9; 0;0;0;, 1;0;0;, 0;1;0;, 0;0;1;, 1;0;1;, 0;1;1;, 0;0;2;,"
           " 1;0;2;, 0;1;2;;\n 3; 3;0,2,1;, 3;3,5,4;, 3;6,8,7;;\n"
           " MeshNormals { 1; 0;0;-1;; 3; 3;0,0,0;, 3;0,0,0;, 3;0,0,0;; }\n"
           " MeshTextureCoords { 9; 0;0;, 1;0;, 0;1;, 0;0;, 1;0;, 0;1;, 0;0;, 1;0;, 0;1;; }\n"
           " MeshMaterialList { 3; 3; 0, 1, 2;\n" +
           MaterialText("1;1;1;0.5") + MaterialText("0.2;0.4;0.6;1.0", "texture\\\\wood.bmp") +
           MaterialText("1;0;0;1.5") + " }\n}\n";
}

// A mesh of faces each with three vertices of its own, at z = depth, listed with the given
// corner order per face (0: a b c, 1: b c a), and texture coordinates u = x * scale.
std::string FlatFaces(int faces, float scale, int rotation, bool lightMaterial)
{
    std::string vertices;
    std::string indices;
    std::string coords;
    for (int f = 0; f < faces; ++f) {
        const float x = static_cast<float>(f) * 2.0f;
        const float corners[3][2] = {{x, 0}, {x, 1}, {x + 1, 0}};
        for (int k = 0; k < 3; ++k) {
            // Rotation picks which corner is written first: with rotation 1, face 1 is written as
            // (2,1), (3,0), (2,0) instead of (2,0), (2,1), (3,0).
            const float* c = corners[(k + rotation) % 3];
            vertices += std::to_string(c[0]) + ";" + std::to_string(c[1]) + ";0;,";
            // Both axes are scaled, so at scale 0.25 the corner (3,0) gets u 0.75 and v 0.
            coords += std::to_string(c[0] * scale) + ";" + std::to_string(c[1] * scale) + ";,";
        }
        indices += "3;" + std::to_string(f * 3) + "," + std::to_string(f * 3 + 1) + "," +
                   std::to_string(f * 3 + 2) + ";,";
    }
    // Each list was built with a trailing comma, and replacing it with a semicolon closes the X
    // array; "3;0,1,2;," becomes "3;0,1,2;;".
    vertices.back() = ';';
    indices.back() = ';';
    coords.back() = ';';
    std::string text = "xof 0302txt 0032\nMesh {" + std::to_string(faces * 3) + ";" + vertices +
                       ";" + std::to_string(faces) + ";" + indices + "; MeshTextureCoords {" +
                       std::to_string(faces * 3) + ";" + coords + "; }";
    // The light material names 3df\light.bmp; a pair load whose light-map file lacks it reports
    // "Haven't a unit lightmap!", as the problem cases show.
    if (lightMaterial)
        text +=
            " MeshMaterialList { 1; 1; 0;; " + MaterialText("1;1;1;1", "3df\\\\light.bmp") + " }";
    return text + " }\n";
}

// Builds geometry directly, without file parsing. Each face gets three vertices of its own from
// nine coordinates, indices a, a+1, a+2 and attribute 0. uvs apply only to faces that have an
// entry.
MeshGeometry Faces(const std::vector<std::array<float, 9>>& corners,
                   const std::vector<std::array<float, 6>>& uvs = {})
{
    MeshGeometry mesh;
    for (std::size_t f = 0; f < corners.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            XVertex v;
            v.position = {corners[f][k * 3], corners[f][k * 3 + 1], corners[f][k * 3 + 2]};
            if (f < uvs.size()) {
                v.u = uvs[f][k * 2];
                v.v = uvs[f][k * 2 + 1];
            }
            mesh.vertices.push_back(v);
        }
        const auto a = static_cast<std::uint32_t>(f * 3);
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2});
        mesh.attributes.push_back(0);
    }
    return mesh;
}

} // namespace

TEST_F(MeshFixture, MaterialsTakeTheirDiffuseAsAmbientAndTexturesComeThroughTheMediaSearch)
{
    WriteDataFile("3df/three.3df", ThreeMaterialMesh());
    WriteBmp("texture/wood.bmp", 3, 2);
    FrameworkMesh mesh("CD3DFile_Mesh");
    // The backslash in the name is turned into a separator by the media search when it looks under
    // UserFolder().
    ASSERT_EQ(mesh.Create(device.get(), "3df\\three.3df"), ResultOk);
    ASSERT_EQ(mesh.MaterialCount(), 3u);
    for (const platform::Material& m : mesh.materials)
        EXPECT_EQ(m.Ambient, m.Diffuse);
    EXPECT_EQ(mesh.textures[0], nullptr);
    ASSERT_NE(mesh.textures[1], nullptr);
    // Width 3 comes from the 3 by 2 BMP written above, which shows the texture was found through
    // the media search.
    EXPECT_EQ(mesh.textures[1]->Width(), 3u);
    EXPECT_EQ(mesh.textures[2], nullptr);
    // A plain load reports this vertex format; the light-mapped pair load in a later test reports
    // 0x212 instead.
    EXPECT_EQ(mesh.loadedMesh->fvf, 0x112u);
}

TEST_F(MeshFixture, OpaqueAndAlphaPassesPickSubsetsByDiffuseAlpha)
{
    WriteDataFile("3df/three.3df", ThreeMaterialMesh());
    FrameworkMesh mesh("CD3DFile_Mesh");
    ASSERT_EQ(mesh.Create(device.get(), "3df\\three.3df"), ResultOk);
    // Render needs the device mesh that RestoreDeviceObjects builds; Create alone leaves only the
    // in-memory copy.
    EXPECT_EQ(mesh.Render(device.get(), true, true), ResultFail) << "no device mesh yet";
    ASSERT_EQ(mesh.RestoreDeviceObjects(device.get()), ResultOk);
    struct Case {
        bool opaque;
        bool alpha;
        std::vector<float> drawnAlphas;
    };
    // Alpha 1.0 and 1.5 are drawn in the opaque pass, and 0.5 and 1.5 in the alpha pass, so the
    // 1.5 material appears in both. With both passes on, the opaque draws come first.
    for (const Case& c : {Case{true, false, {1.0f, 1.5f}}, Case{false, true, {0.5f, 1.5f}},
                          Case{true, true, {1.0f, 1.5f, 0.5f, 1.5f}}}) {
        recorder->draws.clear();
        ASSERT_EQ(mesh.Render(device.get(), c.opaque, c.alpha), ResultOk);
        std::vector<float> drawn;
        for (const auto& draw : recorder->draws) {
            drawn.push_back(draw.state.material.Diffuse.a);
            // Each material owns exactly one of the three triangles, so every subset draw is a
            // single primitive.
            EXPECT_EQ(draw.call.primitiveCount, 1u);
            EXPECT_EQ(draw.state.vertexFormat, 0x112u);
        }
        EXPECT_EQ(drawn, c.drawnAlphas) << c.opaque << c.alpha;
    }
    // Invalidating drops the device mesh, so Render fails again until the next restore.
    mesh.InvalidateDeviceObjects();
    EXPECT_EQ(mesh.Render(device.get(), true, true), ResultFail);
    ASSERT_EQ(mesh.RestoreDeviceObjects(device.get()), ResultOk) << "the memory copy is kept";
}

TEST(LightMapMerge, CornersRotationsDuplicatesAndIndicesNearTheEnd)
{
    // Geometry: face 0 at x 0..1, face 1 at x 2..3.
    MeshGeometry geometry = Faces({{0, 0, 0, 0, 1, 0, 1, 0, 0}, {2, 0, 0, 2, 1, 0, 3, 0, 0}});
    // Light map: face 0 matches geometry face 1 with its corners rotated by one (b + 1 first);
    // face 1 has geometry face 0's centroid but no shared corner (a mirror image); face 2 is
    // geometry face 0 as listed; face 3 duplicates it with other coordinates and is never used.
    const MeshGeometry lightMap =
        Faces({{2, 1, 0, 3, 0, 0, 2, 0, 0},
               {2.0f / 3, 0, 0, -1.0f / 3 + 0.0f, 1, 0, 2.0f / 3 + 0.0f, 0, 0},
               {0, 0, 0, 0, 1, 0, 1, 0, 0},
               {0, 0, 0, 0, 1, 0, 1, 0, 0}},
              {{0.21f, 0.22f, 0.31f, 0.32f, 0.11f, 0.12f},
               {9, 9, 9, 9, 9, 9},
               {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f},
               {7, 7, 7, 7, 7, 7}});
    // Each geometry face takes the coordinates of the first light-map face that matches it, with
    // corners reordered into the geometry's own corner order.
    MergeLightMapCoordinates(geometry, lightMap);
    const std::vector<std::array<float, 2>> expected = {
        {0.5f, 0.6f},   {0.7f, 0.8f},   {0.9f, 1.0f},    // face 0 from light-map face 2
        {0.11f, 0.12f}, {0.21f, 0.22f}, {0.31f, 0.32f}}; // face 1, corners put back in place
    // secondTexCoords holds one entry per geometry vertex, indexed like vertices.
    ASSERT_EQ(geometry.secondTexCoords.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(geometry.secondTexCoords[i][0], expected[i][0]) << i;
        EXPECT_FLOAT_EQ(geometry.secondTexCoords[i][1], expected[i][1]) << i;
    }

    // The merge writes a, a + 1 and a + 2: a face whose first index is one of the last two
    // vertices would write past the end, so it is skipped though it matches light-map face 2.
    for (const std::vector<std::uint32_t>& indices :
         {std::vector<std::uint32_t>{2, 0, 1}, std::vector<std::uint32_t>{1, 2, 0}}) {
        MeshGeometry shortMesh = Faces({{0, 0, 0, 0, 1, 0, 1, 0, 0}});
        shortMesh.indices = indices;
        MergeLightMapCoordinates(shortMesh, lightMap);
        // Even when no face is merged, the coordinates are sized to the vertex count and left at
        // zero.
        ASSERT_EQ(shortMesh.secondTexCoords.size(), 3u);
        for (const auto& uv : shortMesh.secondTexCoords)
            EXPECT_EQ(uv, (std::array<float, 2>{0, 0})) << "first index " << indices[0];
    }
}

TEST_F(MeshFixture, PairLoadMergesAndLightMappedDrawSetsUpAndResetsTheStages)
{
    // The light map lists the same two faces with corners rotated by one and coordinates a quarter
    // of the positions; the merge has to undo the rotation for the per-vertex check below to hold.
    WriteDataFile("3df/room.3df", FlatFaces(2, 1.0f, 0, false));
    WriteDataFile("3df/roomlight.3df", FlatFaces(2, 0.25f, 1, true));
    // This is the file named by the light material that FlatFaces writes.
    WriteBmp("3df/light.bmp", 4, 4);
    CD3DFile_Mesh room;
    ASSERT_EQ(room.Load(device.get(), "3df\\room.3df", "3df\\roomlight.3df"), ResultOk);
    // A well-formed pair raises no message box.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(room.lightMapped);
    // The light-map texture is appended after the material textures, one slot past them.
    EXPECT_EQ(room.textureCount, room.MaterialCount() + 1);
    ASSERT_NE(room.textures.back(), nullptr);
    EXPECT_EQ(room.loadedMesh->fvf, 0x212u);
    // The light-map coordinates are a quarter of the positions, corner by corner.
    for (std::size_t i = 0; i < room.loadedMesh->vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(room.loadedMesh->secondTexCoords[i][0],
                        room.loadedMesh->vertices[i].position.x * 0.25f);
        EXPECT_FLOAT_EQ(room.loadedMesh->secondTexCoords[i][1],
                        room.loadedMesh->vertices[i].position.y * 0.25f);
        // Normals recomputed from the clockwise faces point at -z.
        EXPECT_EQ(room.loadedMesh->vertices[i].normal, Vector3(0, 0, -1));
    }
    ASSERT_EQ(room.RestoreDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(room.RenderLightMapped(device.get(), true, true), ResultOk);
    ASSERT_FALSE(recorder->draws.empty());
    const DeviceState& during = recorder->draws.back().state;
    EXPECT_EQ(during.vertexFormat, 0x212u);
    // During the draw, stage 0 takes its colour from a single argument and stage 1 multiplies by
    // the light-map texture.
    EXPECT_EQ(during.stageStates[0][TSS_COLOROP], static_cast<std::uint32_t>(TOP_SELECTARG1));
    EXPECT_EQ(during.stageStates[1][TSS_COLOROP], static_cast<std::uint32_t>(TOP_MODULATE));
    EXPECT_EQ(during.textures[1], room.textures.back());
    std::uint32_t op = 0;
    // After RenderLightMapped returns, stage 1 is disabled and stage 0 is back to modulate, so
    // later plain draws are unaffected.
    device->GetTextureStageState(1, TSS_COLOROP, &op);
    EXPECT_EQ(op, static_cast<std::uint32_t>(TOP_DISABLE));
    device->GetTextureStageState(0, TSS_COLOROP, &op);
    EXPECT_EQ(op, static_cast<std::uint32_t>(TOP_MODULATE));
}

TEST_F(MeshFixture, PairLoadProblemsAreNamed)
{
    struct Case {
        const char* what;
        std::string geometry;
        std::string lightMap; // empty: not written
        HResult result;
        std::vector<std::string> boxes;
        bool lightMapped;
    };
    // Each row gives the pair load's result, the exact message boxes in order, and whether it ends
    // light-mapped. Differing face counts only warn, a missing light material loads plain, and a
    // missing file or 1001 faces fail.
    const Case cases[] = {
        {"missing light map",
         FlatFaces(1, 1, 0, false),
         "",
         ResultFail,
         {"Fail to load mt mesh file!"},
         false},
        {"face counts differ",
         FlatFaces(2, 1, 0, false),
         FlatFaces(1, 1, 0, true),
         ResultOk,
         {"Faces' number not match!"},
         true},
        {"no unit light map",
         FlatFaces(1, 1, 0, false),
         FlatFaces(1, 1, 0, false),
         ResultOk,
         {"Haven't a unit lightmap!"},
         false},
        {"too many faces",
         FlatFaces(1001, 1, 0, false),
         FlatFaces(1001, 1, 0, true),
         ResultFail,
         {"Too many faces!"},
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string geometryName = "3df/g" + std::to_string(n) + ".3df";
        // n is incremented only after both names are built, so each case's pair shares one index
        // and no case reuses another's files.
        const std::string lightName = "3df/l" + std::to_string(n++) + ".3df";
        WriteDataFile(geometryName, c.geometry);
        // An empty lightMap leaves the file unwritten, which produces the missing-light-map case.
        if (!c.lightMap.empty())
            WriteDataFile(lightName, c.lightMap);
        boxes.clear();
        CD3DFile_Mesh room;
        EXPECT_EQ(room.Load(device.get(), geometryName, lightName), c.result) << c.what;
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(room.lightMapped, c.lightMapped) << c.what;
    }
    // Without a light-map name the load is a plain one and the light-mapped draw is plain too.
    CD3DFile_Mesh plain;
    // g0 is the one-face mesh from the first case; a name with a forward slash is accepted as
    // well.
    ASSERT_EQ(plain.Load(device.get(), "3df/g0.3df", ""), ResultOk);
    ASSERT_EQ(plain.RestoreDeviceObjects(device.get()), ResultOk);
    recorder->draws.clear();
    ASSERT_EQ(plain.RenderLightMapped(device.get(), true, true), ResultOk);
    // Only one draw, with stage 1 disabled: without a light map, RenderLightMapped draws the plain
    // way.
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].state.stageStates[1][TSS_COLOROP],
              static_cast<std::uint32_t>(TOP_DISABLE));
}
