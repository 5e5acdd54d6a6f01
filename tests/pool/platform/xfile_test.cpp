/*
 * Checks that ParseXFile reads text-format X files into a single XMeshData of vertices, triangle
 * indices, a material index per triangle and a material list. It also checks that it refuses
 * damaged input. The sample texts range from a bare triangle to an exporter-style scene with
 * templates, comments, both separators, references and nested frames. Each parse goes through one
 * helper that reports the parser's error text when the result is not DeviceOk. Every mesh in a
 * file is merged into the one result, with its frame transforms applied and its indices and
 * material numbers offset by what came before.
 */
#include "XFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

constexpr const char* kTriangle = R"(xof 0302txt 0032
Mesh Tri {
 3;
 0.0; 0.0; 0.0;,
 1.0; 0.0; 0.0;,
 0.0; 1.0; 0.0;;
 1;
 3; 0, 2, 1;;
}
)";

constexpr const char* kQuadWithNamedMaterial = R"(xof 0303txt 0032
Material Felt {
  0.1; 0.5; 0.2; 1.0;;
  12.5;
  0.3; 0.3; 0.3;;
  0.0; 0.0; 0.0;;
  TextureFilename { "texture\\felt.bmp"; }
}
Mesh Quad {
  4; -1;0;-1;, -1;0;1;, 1;0;1;, 1;0;-1;;
  1; 4; 0, 1, 2, 3;;
  MeshTextureCoords { 4; 0;0;, 0;1;, 1;1;, 1;0;; }
  MeshMaterialList { 1; 1; 0;; { Felt } }
}
)";

// A cube corner: one position used by three faces with three different normals.
constexpr const char* kSplitNormals = R"(xof 0302txt 0032
Mesh Corner {
  4; 0;0;0;, 1;0;0;, 0;1;0;, 0;0;1;;
  3; 3;0,2,1;, 3;0,3,2;, 3;0,1,3;;
  MeshNormals {
    3; 0;0;-1;, -1;0;0;, 0;-1;0;;
    3; 3;0,0,0;, 3;1,1,1;, 3;2,2,2;;
  }
}
)";

// Written the way exporters write: templates, both comment styles, both separator styles,
// references, a header object, an unknown object and meshes under nested frames.
constexpr const char* kExporterStyle = R"(xof 0303txt 0032
// exported scene
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
template Mesh {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 [...]
}
Header { 1; 0; 1; }
# a material used by two meshes
Material Wood {
 0.6,0.4,0.2,1.0;;
 5.0;
 0.0,0.0,0.0;;
 0.0,0.0,0.0;;
}
Frame Scene_Root {
  FrameTransformMatrix {
    1.0, 0.0, 0.0, 0.0,
    0.0, 1.0, 0.0, 0.0,
    0.0, 0.0, 1.0, 0.0,
    10.0, 0.0, 0.0, 1.0;;
  }
  Frame Leg {
    FrameTransformMatrix {
      2.0,0.0,0.0,0.0, 0.0,2.0,0.0,0.0, 0.0,0.0,2.0,0.0, 0.0,5.0,0.0,1.0;;
    }
    Mesh Leg_Mesh {
      3;
      0.0;0.0;0.0;,
      1.0;0.0;0.0;,
      0.0;0.0;1.0;;
      1;
      3;0,1,2;;
      MeshNormals { 1; 0.0;1.0;0.0;; 1; 3;0,0,0;; }
      MeshTextureCoords { 3; 0.0;0.0;, 1.0;0.0;, 0.0;1.0;; }
      MeshMaterialList { 1; 1; 0;; {Wood} }
      VertexDuplicationIndices { 3; 3; 0, 1, 2; }
    }
  }
  AnimationSet Idle { Animation { { Leg } } }
  Mesh Top {
    5,
    0,0,0, 1,0,0, 1,0,1, 0,0,1, 0.5,0,1.5,
    2,
    4,0,1,2,3, 3,3,2,4,
    MeshNormals { 1, 0,1,0, 2, 4,0,0,0,0, 3,0,0,0, }
    MeshTextureCoords { 5, 0,0, 1,0, 1,1, 0,1, 0.5,1.5, }
    MeshMaterialList {
      2, 2, 0, 1,
      { Wood }
      Material Glass { 0.8;0.9;1.0;0.5;; 20.0; 1;1;1;; 0;0;0;; }
    }
  }
}
)";

XMeshData Parse(const char* text)
{
    // A failed parse records a test failure but still returns the mesh, so the assertions that
    // follow show what was left.
    XMeshData mesh;
    std::string error;
    EXPECT_EQ(ParseXFile(text, mesh, &error), DeviceOk) << error;
    return mesh;
}

} // namespace

TEST(XFile, TriangleKeepsItsVertexOrderAndWinding)
{
    const XMeshData mesh = Parse(kTriangle);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[1].position, Vector3(1, 0, 0));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    // Even without a material list, each triangle gets attribute 0 and a default material.
    // hasMaterials stays false, so a caller can tell the two cases apart.
    ASSERT_EQ(mesh.materials.size(), 1u) << "a mesh without materials gets a default one";
    EXPECT_EQ(mesh.attributes, (std::vector<std::uint32_t>{0}));
    EXPECT_FALSE(mesh.hasNormals);
    EXPECT_FALSE(mesh.hasMaterials);
}

TEST(XFile, QuadIsSplitAsAFanAndTheNamedMaterialIsResolved)
{
    const XMeshData mesh = Parse(kQuadWithNamedMaterial);
    // A four-corner face 0,1,2,3 becomes the fan (0,1,2) and (0,2,3), and both triangles keep the
    // face's material.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.attributes, (std::vector<std::uint32_t>{0, 0}));
    ASSERT_EQ(mesh.materials.size(), 1u);
    const XMaterial& felt = mesh.materials[0];
    EXPECT_EQ(felt.faceColor, (ColorValue{0.1f, 0.5f, 0.2f, 1.0f}));
    EXPECT_FLOAT_EQ(felt.power, 12.5f);
    // The three specular values are given an alpha of 1.
    EXPECT_EQ(felt.specular, (ColorValue{0.3f, 0.3f, 0.3f, 1.0f}));
    // The filename is kept exactly as written between the quotes, with both backslashes.
    EXPECT_EQ(felt.textureFilename, "texture\\\\felt.bmp");
    EXPECT_TRUE(mesh.hasTexCoords);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].v, 1.0f);
}

TEST(XFile, APositionWithSeveralNormalsIsCopiedOncePerNormal)
{
    const XMeshData mesh = Parse(kSplitNormals);
    // Each vertex keeps its place with the first normal it is used with; a use with another
    // normal appends one copy (vertex 3 is first used in the second face).
    ASSERT_EQ(mesh.vertices.size(), 9u);
    // Face 0 (0,2,1) fixes vertices 0, 2 and 1 to normal 0. In face 1, vertices 0 and 2 need
    // normal 1 and become copies 4 and 5, while vertex 3 is new and stays at 3. In face 2, all
    // three need normal 2 and become copies 6, 7 and 8, which makes 9 vertices in all.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1, 4, 3, 5, 6, 7, 8}));
    struct Case {
        std::uint32_t vertex;
        Vector3 position;
        Vector3 normal;
    };
    for (const Case c : {Case{0, {0, 0, 0}, {0, 0, -1}}, Case{3, {0, 0, 1}, {-1, 0, 0}},
                         Case{4, {0, 0, 0}, {-1, 0, 0}}, Case{5, {0, 1, 0}, {-1, 0, 0}},
                         Case{6, {0, 0, 0}, {0, -1, 0}}, Case{8, {0, 0, 1}, {0, -1, 0}}}) {
        EXPECT_EQ(mesh.vertices[c.vertex].position, c.position) << c.vertex;
        EXPECT_EQ(mesh.vertices[c.vertex].normal, c.normal) << c.vertex;
    }
    EXPECT_TRUE(mesh.hasNormals);
}

TEST(XFile, ExporterStyleFileLoadsEveryMeshWithItsFrameTransforms)
{
    const XMeshData mesh = Parse(kExporterStyle);
    // Leg: 3 vertices, 1 triangle. Top: 5 vertices, a quad and a triangle.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.TriangleCount(), 4u);
    ASSERT_EQ(mesh.materials.size(), 3u);
    // Each mesh appends its own materials, so Wood appears twice: once for Leg (0) and once for
    // Top (1), with Glass at 2. Top's quad splits into two triangles that both use 1.
    EXPECT_EQ(mesh.attributes, (std::vector<std::uint32_t>{0, 1, 1, 2}));
    EXPECT_FLOAT_EQ(mesh.materials[2].faceColor.a, 0.5f);
    EXPECT_FLOAT_EQ(mesh.materials[1].faceColor.r, 0.6f);
    // Leg vertex 1 = (1, 0, 0) scaled by 2, raised by 5, then moved 10 along x by the root.
    EXPECT_EQ(mesh.vertices[1].position, Vector3(12, 5, 0));
    // The Leg frame scales by 2 and the root frame does not scale, so normal (0,1,0) becomes
    // (0,2,0).
    EXPECT_EQ(mesh.vertices[0].normal, Vector3(0, 2, 0)) << "normals are not renormalised";
    // Top sits under the root only.
    EXPECT_EQ(mesh.vertices[7].position, Vector3(10.5f, 0, 1.5f));
    // Leg's 3 indices and the quad's 6 come before Top's triangle, and its first corner, 3, is
    // offset by Leg's 3 vertices.
    EXPECT_EQ(mesh.indices[9], 3u + 3u);
    EXPECT_TRUE(mesh.hasNormals);
    EXPECT_TRUE(mesh.hasTexCoords);
    EXPECT_TRUE(mesh.hasMaterials);
}

TEST(XFile, DamagedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::string text;
        DeviceResult code;
    };
    const std::string head = "xof 0302txt 0032\n";
    const Case cases[] = {
        {"binary", "xof 0302bin 0032\x01\x02", XFileBadFileType},
        {"compressed", "xof 0303tzip0032xxxx", XFileBadCompression},
        {"not an X file", "hello world, this is text", XFileBadFileType},
        {"short", "xof 03", XFileBadFileType},
        {"version", "xof 0501txt 0032\n", XFileBadVersion},
        {"more vertices than given", head + "Mesh { 100; 0;0;0;, 1;0;0;; 0;; }", XFileParseError},
        {"index beyond the vertices", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }",
         XFileParseError},
        {"negative count", head + "Mesh { -3; 0;0;0;; 0;; }", XFileParseError},
        {"huge count", head + "Mesh { 4000000000; 0;0;0;; 0;; }", XFileParseError},
        {"a two-corner face", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",
         XFileParseError},
        {"normal faces short",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;1;0;; 0;; } }",
         XFileParseError},
        {"normal index beyond the normals",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;1;0;; 1; "
                "3;0,0,1;; } }",
         XFileParseError},
        {"texture coordinates short",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, "
                "1;1;; } }",
         XFileParseError},
        {"material index beyond the materials",
         head + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; "
                "1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; { M } } }",
         XFileParseError},
        {"fewer materials than counted",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 2; 1; 0;; "
                "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
         XFileParseError},
        {"unknown material reference",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; "
                "{ Nowhere } } }",
         XFileParseError},
        {"unclosed", head + "Frame A { Frame B { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;",
         XFileParseError},
        {"not a number", head + "Mesh { 1; 0;zero;0;; 0;; }", XFileParseError},
        {"infinite", head + "Mesh { 1; 0;1e999;0;; 0;; }", XFileParseError},
        {"unclosed template", head + "template T { <1234> DWORD x;", XFileParseError},
        {"deep nesting", head + std::string(200, '{'), XFileParseError},
    };
    for (const Case& c : cases) {
        XMeshData mesh;
        // The mesh is filled beforehand so the test can show that a refusal clears it rather than
        // leaving earlier or half-parsed data.
        mesh.vertices.resize(2);
        std::string error;
        // The header alone decides between a binary file, a compressed file, a wrong version and a
        // file that is not an X file. Counts, indices, numbers, references and nesting that do not
        // fit give XFileParseError.
        EXPECT_EQ(ParseXFile(c.text, mesh, &error), c.code) << c.what;
        EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty()) << c.what;
    }
}
