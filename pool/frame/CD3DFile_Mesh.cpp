/*
 * Joins a geometry mesh with a light-map mesh of the same faces. Small helpers show message boxes,
 * take face centroids and check a face's index bounds. MergeLightMapCoordinates uses them to copy
 * texture coordinates across, and CD3DFile_Mesh::Load reads both files, adds the light-map texture
 * and runs the merge. Rendering sets stage 1 to modulate by that texture, or falls back to the
 * plain FrameworkMesh draw.
 */
#include "CD3DFile_Mesh.h"

#include "TextureFile.h"

#include "Hooks.h"

using namespace platform;

namespace {

void Box(const char* text, const char* caption)
{
    MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    ShowMessageBox(request);
}

constexpr float kThird = 0.33333334f;

// The average of the face's three corner positions; the caller must already have checked the
// indices.
Vector3 Centroid(const MeshGeometry& mesh, std::size_t face)
{
    const auto& v = mesh.vertices;
    const auto& i = mesh.indices;
    return (v[i[face * 3]].position + v[i[face * 3 + 1]].position + v[i[face * 3 + 2]].position) *
           kThird;
}

float DistanceSquared(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// True only when all three indices lie inside the vertex array and the first index leaves room for
// two more vertices after it.
bool IndicesInside(const MeshGeometry& mesh, std::size_t face)
{
    const std::size_t count = mesh.vertices.size();
    for (int k = 0; k < 3; ++k)
        if (mesh.indices[face * 3 + static_cast<std::size_t>(k)] >= count)
            return false;
    // The merge reads and writes a, a + 1 and a + 2 whatever the other two indices are.
    return static_cast<std::size_t>(mesh.indices[face * 3]) + 2 < count;
}

} // namespace

// Every vertex's second coordinates default to (0, 0). The light faces' centroids and usability
// are computed once; then each usable geometry face searches all light faces, so the work grows
// with the product of the two face counts.
void MergeLightMapCoordinates(MeshGeometry& geometry, const MeshGeometry& lightMap)
{
    geometry.secondTexCoords.assign(geometry.vertices.size(), {0.0f, 0.0f});
    const std::size_t lightFaces = lightMap.indices.size() / 3;
    std::vector<Vector3> lightCentroids(lightFaces);
    std::vector<bool> lightUsable(lightFaces);
    for (std::size_t g = 0; g < lightFaces; ++g) {
        lightUsable[g] = IndicesInside(lightMap, g);
        if (lightUsable[g])
            lightCentroids[g] = Centroid(lightMap, g);
    }
    for (std::size_t f = 0; f * 3 + 2 < geometry.indices.size(); ++f) {
        if (!IndicesInside(geometry, f))
            continue;
        const Vector3 centroid = Centroid(geometry, f);
        const std::uint32_t a = geometry.indices[f * 3];
        const Vector3& corner = geometry.vertices[a].position;
        for (std::size_t g = 0; g < lightFaces; ++g) {
            // Faces match when their centroids lie within a squared distance of 0.00001, about
            // 0.0032 units apart; the first match wins.
            if (!lightUsable[g] || DistanceSquared(centroid, lightCentroids[g]) >= 0.00001f)
                continue;
            const std::uint32_t b = lightMap.indices[g * 3];
            // The rotation is the light corner found at the geometry face's first corner, within a
            // squared distance of 0.0001, which is 0.01 units. With rotation 1, geometry vertex a
            // takes light vertex b + 1, a + 1 takes b + 2, and a + 2 takes b. Without a shared
            // corner, the next light face is tried.
            int rotation = -1;
            for (int k = 0; k < 3 && rotation < 0; ++k)
                if (DistanceSquared(corner,
                                    lightMap.vertices[b + static_cast<std::uint32_t>(k)].position) <
                    0.0001f)
                    rotation = k;
            if (rotation < 0)
                continue;
            for (std::uint32_t k = 0; k < 3; ++k) {
                const XVertex& source =
                    lightMap.vertices[b + (static_cast<std::uint32_t>(rotation) + k) % 3];
                geometry.secondTexCoords[a + k] = {source.u, source.v};
            }
            break;
        }
    }
}

CD3DFile_Mesh::CD3DFile_Mesh() : FrameworkMesh("CD3DFile_Mesh")
{
}

// The qualified call runs this class's Destroy, which runs FrameworkMesh::Destroy and resets the
// two fields.
CD3DFile_Mesh::~CD3DFile_Mesh()
{
    CD3DFile_Mesh::Destroy();
}

// Both files are read before either failure returns, so each missing file gets its own message.
HResult CD3DFile_Mesh::Load(Device* device, std::string_view geometryFile,
                            std::string_view lightMapFile)
{
    if (lightMapFile.empty()) {
        lightMapped = false;
        const HResult result = Create(device, geometryFile);
        textureCount = MaterialCount();
        return result;
    }
    XMeshData lightData;
    XMeshData geometryData;
    const bool lightLoaded = !Failed(LoadXFile(lightMapFile, lightData));
    if (!lightLoaded)
        Box("Fail to load mt mesh file!", "ERROR");
    const bool geometryLoaded = !Failed(LoadXFile(geometryFile, geometryData));
    if (!geometryLoaded)
        Box("Fail to load mesh file!", "ERROR");
    if (!lightLoaded || !geometryLoaded)
        return ResultFail;
    const bool unitLightMap = lightData.hasMaterials && lightData.materials.size() == 1;
    if (!unitLightMap)
        Box("Haven't a unit lightmap!", "ERROR");
    TakeMaterials(device, geometryData);
    textureCount = MaterialCount();
    // The light map's texture goes last in textures, where RenderLightMapped reads it. With no
    // texture name, a null entry is still added and counted.
    if (unitLightMap) {
        std::shared_ptr<Texture> lightMap;
        if (!lightData.materials[0].textureFilename.empty())
            LoadTextureFromFile(device, lightData.materials[0].textureFilename, &lightMap);
        textures.push_back(std::move(lightMap));
        textureCount = MaterialCount() + 1;
    }
    MeshGeometry lightMesh = GeometryFromX(lightData);
    MeshGeometry geometry = GeometryFromX(geometryData);
    // The merged mesh carries position, normal and two texture-coordinate sets, and its normals
    // are recomputed.
    geometry.fvf = FVF_XYZ | FVF_NORMAL | (2u << FVF_TEXCOUNT_SHIFT);
    geometry.ComputeNormals();
    // A face-count mismatch only warns; the merge then leaves unmatched faces at (0, 0).
    if (geometry.FaceCount() != lightMesh.FaceCount())
        Box("Faces' number not match!", "Error");
    // Too many faces keeps the geometry without the merge, unlit by the map, and returns
    // ResultFail.
    if (geometry.FaceCount() > LightMapMaxFaces || lightMesh.FaceCount() > LightMapMaxFaces) {
        Box("Too many faces!", "Error");
        loadedMesh = std::move(geometry);
        lightMapped = false;
        return ResultFail;
    }
    MergeLightMapCoordinates(geometry, lightMesh);
    loadedMesh = std::move(geometry);
    lightMapped = unitLightMap;
    return ResultOk;
}

HResult CD3DFile_Mesh::RenderPlain(Device* device, bool drawOpaque, bool drawAlpha)
{
    Render(device, drawOpaque, drawAlpha);
    return ResultOk;
}

HResult CD3DFile_Mesh::RenderLightMapped(Device* device, bool drawOpaque, bool drawAlpha)
{
    if (!HasDeviceMesh() || device == nullptr)
        return ResultFail;
    if (!lightMapped)
        return RenderPlain(device, drawOpaque, drawAlpha);
    // Stage 0 passes its first argument on unchanged, and stage 1 multiplies the light map with
    // that result. After the passes, stage 1 is disabled and stage 0 is set back to modulate for
    // later draws.
    device->SetVertexShader(loadedMesh->fvf);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device->SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    device->SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
    device->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    device->SetTexture(1, textures.back());
    DrawPasses(device, drawOpaque, drawAlpha);
    device->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    return ResultOk;
}

HResult CD3DFile_Mesh::Destroy()
{
    FrameworkMesh::Destroy();
    lightMapped = false;
    textureCount = 0;
    return ResultOk;
}
