// The room's model: a FrameworkMesh read from a geometry file and a light-map file that holds the
// same faces with the light map's texture coordinates and the light map as its one material. The
// load gives every geometry face the light-map coordinates of the matching light-map face (same
// centroid, a shared corner fixing the rotation) as its second coordinate set, and draws with the
// light map modulating stage 0 in stage 1.
#pragma once

#include "FrameworkMesh.h"

#include <cstdint>
#include <string_view>

// Most faces a light-mapped pair may have.
inline constexpr std::uint32_t LightMapMaxFaces = 1000;

// Writes into geometry.secondTexCoords the light-map coordinates of each geometry face's matching
// face of lightMap (both meshes with three consecutive vertices a, a+1, a+2 per face). Faces
// whose corners a+1 or a+2 lie outside their mesh are skipped; unmatched faces keep (0, 0).
void MergeLightMapCoordinates(MeshGeometry& geometry, const MeshGeometry& lightMap);

class CD3DFile_Mesh : public FrameworkMesh {
public:
    CD3DFile_Mesh();
    ~CD3DFile_Mesh() override;

    // Without a light-map name: FrameworkMesh::Create. With one: the pair load. Messages name
    // each problem; a missing file, more than LightMapMaxFaces faces or a light-map file without
    // exactly one material leave the mesh unlit by the map (ResultFail for the first two).
    HResult Load(platform::Device* device, std::string_view geometryFile,
                 std::string_view lightMapFile);
    HResult RenderLightMapped(platform::Device* device, bool drawOpaque, bool drawAlpha);
    HResult RenderPlain(platform::Device* device, bool drawOpaque, bool drawAlpha);
    HResult Destroy() override;

    bool lightMapped = false;
    std::uint32_t textureCount = 0;
};
