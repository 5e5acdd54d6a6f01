// The generated models through the game's own reader and loaders: every model parses with the
// face count its generator reports, loads as a mesh with each named texture found (exact case)
// and decoded, and each room loads with its light map as a pair, every face lit by its match.
#include "content_files.h"

#include "CD3DFile_Mesh.h"
#include "FrameworkMesh.h"
#include "MediaSearch.h"

#include "Folders.h"
#include "Hooks.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

using namespace platform;

namespace {

// "name faces" lines of `meshgen --list`.
std::map<std::string, std::uint32_t> GeneratorFaceCounts()
{
    // Reads name and count pairs until the first line that does not match; %63s keeps a name
    // inside the buffer. If the pipe fails the map stays empty and the size assertion fails.
    std::map<std::string, std::uint32_t> counts;
    const std::string command = content::ToolPath("meshgen").string() + " --list";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return counts;
    char name[64] = {};
    unsigned faces = 0;
    while (std::fscanf(pipe, "%63s %u", name, &faces) == 2)
        counts[name] = faces;
    pclose(pipe);
    return counts;
}

// A recording device, the build's data root as the game's and message boxes kept.
class LoadedModels : public testing::Test {
protected:
    // Members are built in declaration order, so the data root variable and the hooks exist before
    // the device. The box hook records each box as caption and text and answers OK, so a loader
    // carries on and tests can require the list to stay empty; the other hooks are null.
    LoadedModels()
        : dataRoot_("CORVANTA_DATA_DIR", CORVANTA_STAGE_DIR),
          hooks_(Hooks{[this](const MessageBoxRequest& box) {
                           boxes.push_back(box.caption + ": " + box.text);
                           return MessageResultOk;
                       },
                       nullptr, nullptr, nullptr, nullptr})
    {
        // A recording backend stands in for real graphics, with texture limits of 4096 each way.
        auto backend = std::make_unique<RecordingBackend>();
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
        device = std::make_unique<Device>(std::move(backend), PresentParameters{}, caps);
    }

    // Loads through the game's reader with the game's backslash path; a failure is an EXPECT, so
    // the test goes on with whatever data came back.
    static XMeshData Parse(const std::string& name)
    {
        XMeshData data;
        EXPECT_EQ(LoadXFile("3df\\" + name + ".3df", data), ResultOk) << name;
        return data;
    }

    testfiles::ScopedEnv dataRoot_;
    ScopedHooks hooks_;
    std::unique_ptr<Device> device;
    std::vector<std::string> boxes;
};

TEST_F(LoadedModels, EveryModelParsesWithItsGeneratorsFaceCount)
{
    const std::map<std::string, std::uint32_t> expected = GeneratorFaceCounts();
    ASSERT_EQ(expected.size(), content::kModelStems.size()) << "meshgen --list";
    for (const char* name : content::kModelStems) {
        SCOPED_TRACE(name);
        const XMeshData data = Parse(name);
        ASSERT_TRUE(expected.count(name));
        EXPECT_EQ(data.TriangleCount(), expected.at(name));
        EXPECT_GT(data.TriangleCount(), 0u);
        EXPECT_LE(data.TriangleCount(), XMaxElements);
        // Three indices per triangle, and every index and material attribute must fall within its
        // array.
        EXPECT_EQ(data.indices.size(), 3u * data.TriangleCount());
        for (const std::uint32_t index : data.indices)
            ASSERT_LT(index, data.vertices.size());
        for (const std::uint32_t material : data.attributes)
            ASSERT_LT(material, data.materials.size());
        EXPECT_TRUE(data.hasNormals);
        EXPECT_TRUE(data.hasTexCoords);
        EXPECT_TRUE(data.hasMaterials);
        if (std::string(name).starts_with("room")) {
            // Room models are paired with light maps, so they must also fit the light-map face
            // limit.
            EXPECT_LE(data.TriangleCount(), LightMapMaxFaces);
        }
    }
}

TEST_F(LoadedModels, EveryNamedTextureResolvesWithItsExactCaseAndDecodes)
{
    int named = 0;
    for (const char* name : content::kModelStems) {
        const XMeshData data = Parse(name);
        for (const XMaterial& material : data.materials) {
            if (material.textureFilename.empty())
                continue;
            ++named;
            SCOPED_TRACE(std::string(name) + " names " + material.textureFilename);
            std::string path;
            // FindMediaFile must resolve the name the way the game does before the case check
            // runs.
            ASSERT_EQ(FindMediaFile(path, material.textureFilename), ResultOk);
            // The folder lists the very name, not one that differs only in case.
            const std::string wanted = ToSlashes(material.textureFilename);
            // With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole name is
            // kept.
            const std::string file = wanted.substr(wanted.find_last_of('/') + 1);
            std::set<std::string> listed;
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
                listed.insert(entry.path().filename().string());
            EXPECT_TRUE(listed.count(file));
        }
        // The loader finds and decodes each of them: a slot per material, filled when named.
        FrameworkMesh mesh(name);
        ASSERT_EQ(mesh.Create(device.get(), std::string("3df\\") + name + ".3df"), ResultOk)
            << name;
        ASSERT_EQ(mesh.textures.size(), data.materials.size()) << name;
        for (std::size_t i = 0; i < data.materials.size(); ++i)
            EXPECT_EQ(mesh.textures[i] != nullptr, !data.materials[i].textureFilename.empty())
                << name << " material " << i << " " << data.materials[i].textureFilename;
        EXPECT_EQ(mesh.loadedMesh->FaceCount(), data.TriangleCount()) << name;
        // Restoring device objects must build the device mesh on the recording device.
        EXPECT_EQ(mesh.RestoreDeviceObjects(device.get()), ResultOk) << name;
        EXPECT_TRUE(mesh.HasDeviceMesh()) << name;
    }
    EXPECT_GT(named, 10) << "the felts, woods and light maps are textured";
    // The message is built only when the assertion fails, so front() is reached only when boxes
    // holds an entry.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(LoadedModels, EachRoomLoadsWithItsLightMapAsAPair)
{
    for (const char* room : {"room1", "room2", "room3"}) {
        SCOPED_TRACE(room);
        const std::string light = std::string(room) + "light";
        CD3DFile_Mesh mesh;
        ASSERT_EQ(
            mesh.Load(device.get(), std::string("3df\\") + room + ".3df", "3df\\" + light + ".3df"),
            ResultOk);
        EXPECT_TRUE(mesh.lightMapped);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        const XMeshData geometryData = Parse(room);
        const XMeshData lightData = Parse(light);
        // The loader adds one texture slot past the geometry's materials, and the last slot holds
        // the light map.
        ASSERT_EQ(mesh.textureCount, geometryData.materials.size() + 1);
        ASSERT_EQ(mesh.textures.size(), mesh.textureCount);
        EXPECT_NE(mesh.textures.back(), nullptr)
            << "light map " << lightData.materials[0].textureFilename;
        ASSERT_TRUE(mesh.loadedMesh.has_value());
        const MeshGeometry& geometry = *mesh.loadedMesh;
        // The loaded geometry takes the light model's face count, with one second coordinate pair
        // per vertex.
        ASSERT_EQ(geometry.FaceCount(), lightData.TriangleCount());
        ASSERT_EQ(geometry.secondTexCoords.size(), geometry.vertices.size());
        // Face for face, each corner carries the light-map coordinates of the same corner.
        for (std::uint32_t f = 0; f < geometry.FaceCount(); ++f) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                // Index f * 3 + k is corner k of face f in both models; positions must agree
                // within 1e-4.
                const std::uint32_t g = geometry.indices[f * 3 + k];
                const std::uint32_t l = lightData.indices[f * 3 + k];
                ASSERT_LT(Length(geometry.vertices[g].position - lightData.vertices[l].position),
                          1e-4f)
                    << "face " << f;
                EXPECT_FLOAT_EQ(geometry.secondTexCoords[g][0], lightData.vertices[l].u)
                    << "face " << f;
                EXPECT_FLOAT_EQ(geometry.secondTexCoords[g][1], lightData.vertices[l].v)
                    << "face " << f;
            }
        }
        EXPECT_EQ(mesh.RestoreDeviceObjects(device.get()), ResultOk);
    }
}

} // namespace
