// Reader of mesh files in the X text format ("xof 0302txt 0032" and its 0303 / 0064 variants).
// Every Mesh in the file, placed by the transforms of the frames around it, is merged into one
// triangle list with one material index per triangle, as a loader of the original system does.
// Templates and unknown objects are skipped by matching braces; polygons are split as fans;
// vertices keep their order, and a vertex used with two different normals is copied once per
// normal at the end of its mesh. Every count is checked against the values that follow it, so a
// damaged file is refused rather than read past its end. Binary and compressed files are refused.
#pragma once

#include "D3DMath.h"
#include "D3DTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr DeviceResult XFileNotFound = static_cast<DeviceResult>(0x88760359u);
inline constexpr DeviceResult XFileBadFileType = static_cast<DeviceResult>(0x8876035Du);
inline constexpr DeviceResult XFileBadVersion = static_cast<DeviceResult>(0x8876035Eu);
inline constexpr DeviceResult XFileBadFloatSize = static_cast<DeviceResult>(0x8876035Fu);
inline constexpr DeviceResult XFileBadCompression = static_cast<DeviceResult>(0x88760360u);
inline constexpr DeviceResult XFileParseError = static_cast<DeviceResult>(0x88760362u);

struct XMaterial {
    ColorValue faceColor{1.0f, 1.0f, 1.0f, 1.0f};
    float power = 0.0f;
    ColorValue specular;
    ColorValue emissive;
    std::string textureFilename; // as written in the file; empty when none
};

struct XVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};
    float u = 0.0f;
    float v = 0.0f;
};

struct XMeshData {
    std::vector<XVertex> vertices;
    std::vector<std::uint32_t> indices;    // three per triangle
    std::vector<std::uint32_t> attributes; // material index of each triangle
    std::vector<XMaterial> materials;
    bool hasNormals = false;   // every mesh of the file had normals
    bool hasTexCoords = false; // every mesh of the file had texture coordinates
    bool hasMaterials = false; // every mesh had a material list (else a default white one)

    std::uint32_t TriangleCount() const { return static_cast<std::uint32_t>(attributes.size()); }
};

// Limits that keep a hostile file from asking for huge allocations.
inline constexpr std::uint32_t XMaxElements = 1u << 20; // vertices, faces, normals per mesh
inline constexpr std::uint32_t XMaxFaceCorners = 64;
inline constexpr int XMaxDepth = 64; // nesting of objects

// Parses the whole file text into mesh. On failure mesh is left empty, the code says why and
// error (when given) names the place.
DeviceResult ParseXFile(std::string_view text, XMeshData& mesh, std::string* error = nullptr);

} // namespace platform
