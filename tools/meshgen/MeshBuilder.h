// Triangle soup with materials, written as one X-format mesh: every face owns its three
// vertices (the light-map merge of the room pairs needs that, and flat shading wants it), so
// a mesh is a list of faces, each with positions, normals and one or two texture coordinates.
#pragma once

#include <cmath>
#include <string>
#include <vector>

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(const V3& a, const V3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(const V3& a, const V3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(double s, const V3& a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline double Dot(const V3& a, const V3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(const V3& a, const V3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline V3 Unit(const V3& a)
{
    const double length = std::sqrt(Dot(a, a));
    return length > 0 ? (1.0 / length) * a : V3{0, 1, 0};
}

struct UV {
    double u = 0, v = 0;
};

struct Material {
    std::string name;
    double r = 1, g = 1, b = 1, a = 1; // diffuse; exactly 1 alpha for opaque subsets
    double power = 0;
    double specular = 0; // grey specular colour
    std::string texture; // as written in the file ("texture\\x.bmp"), empty for none
};

struct Corner {
    V3 position;
    V3 normal;
    UV uv;
    UV uv2; // light-map coordinates (room meshes only)
};

struct Face {
    Corner c[3];
    int material = 0;
};

class MeshBuilder {
public:
    int AddMaterial(const Material& material);
    // A triangle whose front (clockwise on screen, Direct3D's default) faces along `facing`;
    // the corners are swapped when needed. Flat normal unless the corners carry their own.
    void Triangle(Corner a, Corner b, Corner c, const V3& facing, int material,
                  bool smooth = false);
    // A planar convex polygon as a fan.
    void Polygon(const std::vector<Corner>& corners, const V3& facing, int material);

    // The game draws the model under a scaling world matrix and does not renormalise normals,
    // so each normal n is stored as S * unit(S^-1 n): after the device's inverse transpose it
    // comes out unit length, pointing where the surface faces in the world.
    void CompensateNormalsForScale(const V3& scale);

    const std::vector<Material>& Materials() const { return materials_; }
    const std::vector<Face>& Faces() const { return faces_; }
    std::vector<Face>& MutableFaces() { return faces_; }

private:
    std::vector<Material> materials_;
    std::vector<Face> faces_;
};

// Text of an X file ("xof 0303txt 0032") holding the mesh in one frame. With `lightMap`, the
// texture coordinates written are each corner's uv2 and `onlyMaterial` replaces the materials.
std::string WriteXFile(const MeshBuilder& mesh, const std::string& meshName, bool lightMap,
                       const Material* onlyMaterial);
