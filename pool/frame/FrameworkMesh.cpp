/*
 * Loads an X-format mesh into memory and builds its device buffers. Create parses the file into
 * MeshGeometry plus materials and textures. RestoreDeviceObjects regroups triangles by material
 * into vertex and index buffers, with one range per subset. Render draws those subsets in an
 * opaque pass and an alpha pass. InvalidateDeviceObjects drops only the device copy, so a later
 * Restore rebuilds it from loadedMesh. Destroy clears everything.
 */
#include "FrameworkMesh.h"

#include "DebugLog.h"
#include "MediaSearch.h"
#include "TextureFile.h"

#include "Folders.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

constexpr std::size_t kMaxMeshFileBytes = 64u << 20;

void Put(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

} // namespace

std::vector<std::uint8_t> MeshGeometry::VertexBytes() const
{
    std::vector<std::uint8_t> bytes;
    // Each vertex is written as 12 bytes of position, then 12 of normal, 8 for the first
    // coordinate set and 8 for the second, each only when fvf has it. Missing second coordinates
    // are written as zeros.
    bytes.reserve(vertices.size() * VertexSize(fvf));
    const std::uint32_t sets = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const XVertex& v = vertices[i];
        Put(bytes, &v.position, 12);
        if (fvf & FVF_NORMAL)
            Put(bytes, &v.normal, 12);
        if (sets >= 1) {
            const float uv[2] = {v.u, v.v};
            Put(bytes, uv, 8);
        }
        if (sets >= 2) {
            const std::array<float, 2> second =
                i < secondTexCoords.size() ? secondTexCoords[i] : std::array<float, 2>{0, 0};
            Put(bytes, second.data(), 8);
        }
    }
    return bytes;
}

void MeshGeometry::ComputeNormals()
{
    for (XVertex& v : vertices)
        v.normal = Vector3(0.0f);
    // A trailing partial triangle and any triangle with an out-of-range index are skipped. Face
    // normals are summed before normalising, so larger faces weigh more.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t];
        const std::uint32_t b = indices[t + 1];
        const std::uint32_t c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        const Vector3 normal = Cross(vertices[b].position - vertices[a].position,
                                     vertices[c].position - vertices[a].position);
        for (const std::uint32_t i : {a, b, c})
            vertices[i].normal += normal;
    }
    for (XVertex& v : vertices)
        v.normal = Normalize(v.normal);
}

HResult LoadXFile(std::string_view name, XMeshData& data)
{
    std::string path;
    FindMediaFile(path, name);
    // Reads at most 64 MiB (64 << 20 bytes).
    const auto bytes = ReadWholeFile(path, kMaxMeshFileBytes);
    if (!bytes)
        return XFileNotFound;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string error;
    const DeviceResult result = ParseXFile(text, data, &error);
    if (Failed(result))
        Trace("%s: %s", path.c_str(), error.c_str());
    return result;
}

MeshGeometry GeometryFromX(const XMeshData& data)
{
    MeshGeometry geometry;
    // At most one coordinate set comes from a file, so secondTexCoords stays empty.
    geometry.fvf = FVF_XYZ | (data.hasNormals ? FVF_NORMAL : 0u) |
                   (data.hasTexCoords ? (1u << FVF_TEXCOUNT_SHIFT) : 0u);
    geometry.vertices = data.vertices;
    geometry.indices = data.indices;
    geometry.attributes = data.attributes;
    return geometry;
}

// The name is cut to 511 characters.
FrameworkMesh::FrameworkMesh(std::string_view meshName) : name(meshName.substr(0, 511))
{
}

FrameworkMesh::~FrameworkMesh()
{
    // Qualified, so this class's Destroy runs even from the destructor.
    FrameworkMesh::Destroy();
}

void FrameworkMesh::TakeMaterials(Device* device, const XMeshData& data)
{
    materials.clear();
    textures.clear();
    for (const XMaterial& x : data.materials) {
        Material material;
        material.Diffuse = x.faceColor;
        material.Ambient = x.faceColor;
        material.Specular = x.specular;
        material.Emissive = x.emissive;
        material.Power = x.power;
        materials.push_back(material);
        std::shared_ptr<Texture> texture;
        // An entry is pushed for every material, empty when no texture is named, so textures[i]
        // always matches materials[i] in DrawPasses.
        if (!x.textureFilename.empty())
            LoadTextureFromFile(device, x.textureFilename, &texture);
        textures.push_back(std::move(texture));
    }
}

HResult FrameworkMesh::Create(Device* device, std::string_view file)
{
    XMeshData data;
    const HResult result = LoadXFile(file, data);
    if (Failed(result))
        return result;
    // Replaces the memory copy only after a successful parse; a failure leaves the old mesh and
    // materials as they were.
    loadedMesh = GeometryFromX(data);
    TakeMaterials(device, data);
    return ResultOk;
}

HResult FrameworkMesh::RestoreDeviceObjects(Device* device)
{
    if (!loadedMesh || device == nullptr)
        return ResultFail;
    const MeshGeometry& mesh = *loadedMesh;
    const std::vector<std::uint8_t> bytes = mesh.VertexBytes();
    if (bytes.empty() || mesh.indices.empty())
        return ResultFail;
    // Triangles grouped by material, each group in file order, so a subset is one range.
    std::uint32_t subsetCount = 0;
    for (const std::uint32_t a : mesh.attributes)
        subsetCount = std::max(subsetCount, a + 1);
    // At least one subset per material, so DrawPasses can ask for every material index. A material
    // with no triangles gets an empty range that DrawSubset skips.
    subsetCount = std::max<std::uint32_t>(subsetCount, MaterialCount());
    std::vector<std::uint32_t> ordered;
    ordered.reserve(mesh.indices.size());
    subsets_.assign(subsetCount, Subset{});
    for (std::uint32_t s = 0; s < subsetCount; ++s) {
        subsets_[s].startIndex = static_cast<std::uint32_t>(ordered.size());
        for (std::size_t t = 0; t < mesh.attributes.size(); ++t) {
            if (mesh.attributes[t] != s)
                continue;
            ordered.insert(ordered.end(), mesh.indices.begin() + static_cast<long>(t * 3),
                           mesh.indices.begin() + static_cast<long>(t * 3 + 3));
            ++subsets_[s].triangleCount;
        }
    }
    // 16-bit indices reach vertex 65535, so up to 65536 vertices could fit. This test already
    // switches to 32-bit at 65536 vertices.
    const bool wide = mesh.vertices.size() > 0xFFFF;
    const std::uint32_t indexSize = wide ? 4u : 2u;
    std::shared_ptr<VertexBuffer> vertices;
    std::shared_ptr<IndexBuffer> indices;
    if (Failed(device->CreateVertexBuffer(static_cast<std::uint32_t>(bytes.size()), mesh.fvf,
                                          &vertices)) ||
        Failed(device->CreateIndexBuffer(static_cast<std::uint32_t>(ordered.size()) * indexSize,
                                         wide ? FMT_INDEX32 : FMT_INDEX16, &indices)))
        return ResultFail;
    std::uint8_t* data = nullptr;
    vertices->Lock(0, 0, &data, 0);
    std::memcpy(data, bytes.data(), bytes.size());
    vertices->Unlock();
    indices->Lock(0, 0, &data, 0);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (wide) {
            std::memcpy(data + i * 4, &ordered[i], 4);
        } else {
            const auto index = static_cast<std::uint16_t>(ordered[i]);
            std::memcpy(data + i * 2, &index, 2);
        }
    }
    indices->Unlock();
    // The buffers are kept only after both are filled.
    deviceVertices_ = std::move(vertices);
    deviceIndices_ = std::move(indices);
    return ResultOk;
}

HResult FrameworkMesh::InvalidateDeviceObjects()
{
    deviceVertices_.reset();
    deviceIndices_.reset();
    subsets_.clear();
    return ResultOk;
}

HResult FrameworkMesh::Destroy()
{
    InvalidateDeviceObjects();
    textures.clear();
    materials.clear();
    loadedMesh.reset();
    return ResultOk;
}

void FrameworkMesh::DrawSubset(Device* device, std::uint32_t subset)
{
    if (subset >= subsets_.size() || subsets_[subset].triangleCount == 0)
        return;
    device->SetVertexShader(loadedMesh->fvf);
    device->SetStreamSource(0, deviceVertices_, VertexSize(loadedMesh->fvf));
    device->SetIndices(deviceIndices_, 0);
    device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0,
                                 static_cast<std::uint32_t>(loadedMesh->vertices.size()),
                                 subsets_[subset].startIndex, subsets_[subset].triangleCount);
}

void FrameworkMesh::DrawPasses(Device* device, bool drawOpaque, bool drawAlpha)
{
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0 && !drawOpaque) || (pass == 1 && !drawAlpha))
            continue;
        for (std::uint32_t i = 0; i < MaterialCount(); ++i) {
            const float alpha = materials[i].Diffuse.a;
            // Alpha 1 draws only in the opaque pass, and 0.5 only in the alpha pass.
            if ((pass == 0 && !(alpha >= 1.0f)) || (pass == 1 && alpha == 1.0f))
                continue;
            device->SetMaterial(materials[i]);
            device->SetTexture(0, textures[i]);
            DrawSubset(device, i);
        }
    }
}

HResult FrameworkMesh::Render(Device* device, bool drawOpaque, bool drawAlpha)
{
    // Needs RestoreDeviceObjects to have succeeded since the last invalidate.
    if (!HasDeviceMesh() || device == nullptr)
        return ResultFail;
    DrawPasses(device, drawOpaque, drawAlpha);
    return ResultOk;
}
