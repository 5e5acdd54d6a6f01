/*
 * Collects materials and triangles into a face list and writes them out as the text of one
 * X-format mesh. AddMaterial hands out indices that Triangle and Polygon store on each face.
 * Triangle orders its corners so the front looks along a given direction, and it drops degenerate
 * triangles. CompensateNormalsForScale rewrites the stored normals in place, so it belongs after
 * every face has been added. WriteXFile then emits the templates, the material blocks and one
 * frame holding the mesh, giving each face its own three vertices so that vertex 3i+k is corner k
 * of face i.
 */
#include "MeshBuilder.h"

#include <cstdio>
#include <utility>

int MeshBuilder::AddMaterial(const Material& material)
{
    materials_.push_back(material);
    // The index is the material's position in materials_, counted from 0. Faces keep this index,
    // and MeshMaterialList writes the materials in this same order.
    return static_cast<int>(materials_.size()) - 1;
}

void MeshBuilder::Triangle(Corner a, Corner b, Corner c, const V3& facing, int material,
                           bool smooth)
{
    // The cross product of two edges has a length of twice the triangle's area and points along
    // the normal for the current corner order.
    const V3 n = Cross(b.position - a.position, c.position - a.position);
    const double area = std::sqrt(Dot(n, n));
    if (area < 1e-9)
        return; // slivers add nothing and upset normal recomputation
    // Swapping b and c reverses the winding and the normal. facing only has to lie on the correct
    // side; the cue, for example, passes the sum of two corner normals.
    if (Dot(n, facing) < 0)
        std::swap(b, c);
    // Flat normals are computed after the swap so that they agree with the final winding. Smooth
    // triangles keep the caller's per-corner normals.
    if (!smooth) {
        const V3 flat = Unit(Cross(b.position - a.position, c.position - a.position));
        a.normal = b.normal = c.normal = flat;
    }
    faces_.push_back(Face{{a, b, c}, material});
}

void MeshBuilder::Polygon(const std::vector<Corner>& corners, const V3& facing, int material)
{
    // Fans from corner 0, so n corners give n-2 triangles and fewer than three give none. Each
    // triangle goes through Triangle, so collinear runs are dropped as slivers and the normals are
    // flat.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        Triangle(corners[0], corners[i], corners[i + 1], facing, material);
}

namespace {

void Append(std::string& out, const char* format, double a)
{
    char buffer[64];
    // snprintf truncates anything longer than 63 characters; a "%.6f" value needs that length only
    // above about 1e55 in magnitude.
    std::snprintf(buffer, sizeof buffer, format, a);
    out += buffer;
}

std::string Number(double value)
{
    // Six decimals as exporters write them; -0 printed as 0 keeps the bytes stable.
    if (std::fabs(value) < 5e-7)
        value = 0;
    // For example, -3e-7 would otherwise print as "-0.000000"; clamping it to 0 makes it
    // "0.000000".
    std::string out;
    Append(out, "%.6f", value);
    return out;
}

// Writes the diffuse RGBA, the power, the grey specular repeated for r, g and b, and a fixed black
// emissive. Each colour ends with ";;". A TextureFilename child is added only when a texture is
// set.
void WriteMaterial(std::string& out, const Material& m, const std::string& indent)
{
    out += indent + "Material " + m.name + " {\n";
    out += indent + " " + Number(m.r) + ";" + Number(m.g) + ";" + Number(m.b) + ";" + Number(m.a) +
           ";;\n";
    out += indent + " " + Number(m.power) + ";\n";
    out += indent + " " + Number(m.specular) + ";" + Number(m.specular) + ";" + Number(m.specular) +
           ";;\n";
    out += indent + " 0.000000;0.000000;0.000000;;\n";
    if (!m.texture.empty()) {
        out += indent + " TextureFilename {\n";
        out += indent + "  \"" + m.texture + "\";\n";
        out += indent + " }\n";
    }
    out += indent + "}\n";
}

// Template declarations, copied verbatim after the header. The material blocks and the mesh
// records below follow these layouts field by field.
const char* kTemplates = R"(template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}

template MeshFace {
 <3d82ab5f-62da-11cf-ab39-0020af71e433>
 DWORD nFaceVertexIndices;
 array DWORD faceVertexIndices[nFaceVertexIndices];
}

template Mesh {
 <3d82ab44-62da-11cf-ab39-0020af71e433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nFaces;
 array MeshFace faces[nFaces];
 [...]
}

template MeshNormals {
 <f6f23f43-7686-11cf-8f52-0040333594a3>
 DWORD nNormals;
 array Vector normals[nNormals];
 DWORD nFaceNormals;
 array MeshFace faceNormals[nFaceNormals];
}

template Coords2d {
 <f6f23f44-7686-11cf-8f52-0040333594a3>
 FLOAT u;
 FLOAT v;
}

template MeshTextureCoords {
 <f6f23f40-7686-11cf-8f52-0040333594a3>
 DWORD nTextureCoords;
 array Coords2d textureCoords[nTextureCoords];
}

template ColorRGBA {
 <35ff44e0-6c7c-11cf-8f52-0040333594a3>
 FLOAT red;
 FLOAT green;
 FLOAT blue;
 FLOAT alpha;
}

template ColorRGB {
 <d3e16e81-7835-11cf-8f52-0040333594a3>
 FLOAT red;
 FLOAT green;
 FLOAT blue;
}

template Material {
 <3d82ab4d-62da-11cf-ab39-0020af71e433>
 ColorRGBA faceColor;
 FLOAT power;
 ColorRGB specularColor;
 ColorRGB emissiveColor;
 [...]
}

template TextureFilename {
 <a42790e1-7810-11cf-8f52-0040333594a3>
 STRING filename;
}

template MeshMaterialList {
 <f6f23f42-7686-11cf-8f52-0040333594a3>
 DWORD nMaterials;
 DWORD nFaceIndexes;
 array DWORD faceIndexes[nFaceIndexes];
 [Material <3d82ab4d-62da-11cf-ab39-0020af71e433>]
}

template Matrix4x4 {
 <f6f23f45-7686-11cf-8f52-0040333594a3>
 array FLOAT matrix[16];
}

template FrameTransformMatrix {
 <f6f23f41-7686-11cf-8f52-0040333594a3>
 Matrix4x4 frameMatrix;
}

template Frame {
 <3d82ab46-62da-11cf-ab39-0020af71e433>
 [...]
}

)";

} // namespace

void MeshBuilder::CompensateNormalsForScale(const V3& scale)
{
    for (Face& face : faces_) {
        for (Corner& corner : face.c) {
            const V3& n = corner.normal;
            // Computes S * unit(S^-1 n). With scale (2,1,1) and n=(1,1,0): S^-1 n=(0.5,1,0), its
            // unit is about (0.447,0.894,0), and multiplying by S gives (0.894,0.894,0). A zero
            // normal goes through Unit as (0,1,0).
            const V3 world = Unit({n.x / scale.x, n.y / scale.y, n.z / scale.z});
            corner.normal = {world.x * scale.x, world.y * scale.y, world.z * scale.z};
        }
    }
}

std::string WriteXFile(const MeshBuilder& mesh, const std::string& meshName, bool lightMap,
                       const Material* onlyMaterial)
{
    const std::vector<Face>& faces = mesh.Faces();
    // The materials are copied so that onlyMaterial can replace the list without touching the
    // mesh.
    std::vector<Material> materials = mesh.Materials();
    if (onlyMaterial)
        materials = {*onlyMaterial};
    // Vertices are never shared, so each face adds exactly three and the count is three times the
    // number of faces.
    const std::size_t vertexCount = faces.size() * 3;

    std::string out = "xof 0303txt 0032\n";
    out += kTemplates;
    for (const Material& m : materials)
        WriteMaterial(out, m, "");
    out += "\n";
    // The frame carries an identity matrix, which leaves all placement to the world matrix the
    // game applies.
    out += "Frame " + meshName + "Frame {\n";
    out += " FrameTransformMatrix {\n";
    out += "  1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
           "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n";
    out += " }\n\n";
    out += " Mesh " + meshName + " {\n";
    out += "  " + std::to_string(vertexCount) + ";\n";
    std::size_t index = 0;
    for (const Face& f : faces) {
        for (const Corner& c : f.c) {
            ++index;
            // index counts from 1, so the last vertex gets the ";;" list terminator and every
            // other vertex ends with ",". With no faces, no vertex lines are written.
            out += "  " + Number(c.position.x) + ";" + Number(c.position.y) + ";" +
                   Number(c.position.z) + ";" + (index == vertexCount ? ";\n" : ",\n");
        }
    }
    // Writes the same index list twice, for the Mesh faces and for MeshNormals, because normals
    // are stored per vertex in the same order. Face 2, for example, writes "3;6,7,8;".
    auto writeFaces = [&](const std::string& indent) {
        out += indent + std::to_string(faces.size()) + ";\n";
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const std::size_t a = i * 3;
            out += indent + "3;" + std::to_string(a) + "," + std::to_string(a + 1) + "," +
                   std::to_string(a + 2) + ";" + (i + 1 == faces.size() ? ";\n" : ",\n");
        }
    };
    writeFaces("  ");
    out += "\n  MeshNormals {\n";
    out += "   " + std::to_string(vertexCount) + ";\n";
    index = 0;
    for (const Face& f : faces) {
        for (const Corner& c : f.c) {
            ++index;
            out += "   " + Number(c.normal.x) + ";" + Number(c.normal.y) + ";" +
                   Number(c.normal.z) + ";" + (index == vertexCount ? ";\n" : ",\n");
        }
    }
    writeFaces("   ");
    out += "  }\n\n";
    out += "  MeshTextureCoords {\n";
    out += "   " + std::to_string(vertexCount) + ";\n";
    index = 0;
    for (const Face& f : faces) {
        for (const Corner& c : f.c) {
            ++index;
            // Light-map output writes each corner's uv2; ordinary output writes uv.
            const UV& t = lightMap ? c.uv2 : c.uv;
            out += "   " + Number(t.u) + ";" + Number(t.v) + ";" +
                   (index == vertexCount ? ";\n" : ",\n");
        }
    }
    out += "  }\n\n";
    out += "  MeshMaterialList {\n";
    out += "   " + std::to_string(materials.size()) + ";\n";
    out += "   " + std::to_string(faces.size()) + ";\n";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // With onlyMaterial set, every face points at entry 0, the single replacement material.
        const int m = onlyMaterial ? 0 : faces[i].material;
        out += "   " + std::to_string(m) + (i + 1 == faces.size() ? ";\n" : ",\n");
    }
    // Materials are referenced by name here, pointing back to the top-level Material blocks
    // written before the frame.
    for (const Material& m : materials)
        out += "   {" + m.name + "}\n";
    out += "  }\n";
    out += " }\n";
    out += "}\n";
    return out;
}
