// A model read from one X-format file with its materials and textures: a memory copy of the
// geometry (kept across device resets), a device copy made by RestoreDeviceObjects, and one
// subset per material drawn in an opaque pass (diffuse alpha at least 1) and an alpha pass
// (diffuse alpha not exactly 1). Texture names written in the file go through the media search.
#pragma once

#include "ResultCodes.h"

#include "D3DTypes.h"
#include "Device.h"
#include "XFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Geometry in memory: vertices in the mesh's vertex format, a triangle list and the material of
// each triangle.
struct MeshGeometry {
    std::uint32_t fvf = 0; // position, and normal / one or two coordinate sets as the file had
    std::vector<platform::XVertex> vertices;
    std::vector<std::array<float, 2>> secondTexCoords; // used when fvf has two sets
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> attributes;

    std::uint32_t FaceCount() const { return static_cast<std::uint32_t>(attributes.size()); }
    // The vertices as bytes of the vertex format.
    std::vector<std::uint8_t> VertexBytes() const;
    // Per-vertex normals from the faces using each vertex (face normals summed, then normalised).
    void ComputeNormals();
};

// Reads and parses an X file found by the media search; the parser's code on failure.
HResult LoadXFile(std::string_view name, platform::XMeshData& data);

// The geometry of parsed data in the format the file had.
MeshGeometry GeometryFromX(const platform::XMeshData& data);

class FrameworkMesh {
public:
    explicit FrameworkMesh(std::string_view name);
    virtual ~FrameworkMesh();
    FrameworkMesh(const FrameworkMesh&) = delete;
    FrameworkMesh& operator=(const FrameworkMesh&) = delete;

    HResult Create(platform::Device* device, std::string_view file);
    HResult RestoreDeviceObjects(platform::Device* device);
    HResult InvalidateDeviceObjects();
    virtual HResult Destroy();
    HResult Render(platform::Device* device, bool drawOpaque, bool drawAlpha);

    std::string name;
    std::optional<MeshGeometry> loadedMesh;
    std::vector<platform::Material> materials;
    std::vector<std::shared_ptr<platform::Texture>> textures;

    bool HasDeviceMesh() const { return deviceVertices_ != nullptr; }
    std::uint32_t MaterialCount() const { return static_cast<std::uint32_t>(materials.size()); }

protected:
    // Materials of the data with ambient set to diffuse, and their textures.
    void TakeMaterials(platform::Device* device, const platform::XMeshData& data);
    void DrawSubset(platform::Device* device, std::uint32_t subset);
    void DrawPasses(platform::Device* device, bool drawOpaque, bool drawAlpha);

private:
    struct Subset {
        std::uint32_t startIndex = 0;
        std::uint32_t triangleCount = 0;
    };
    std::shared_ptr<platform::VertexBuffer> deviceVertices_;
    std::shared_ptr<platform::IndexBuffer> deviceIndices_;
    std::vector<Subset> subsets_;
};
