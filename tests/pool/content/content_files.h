// Helpers of the content checks: where the build put corvanta's data root and generators, a
// minimal reader of the X text our models use (materials, one mesh's vertices, faces,
// texture coordinates and face materials) and a reader of 24-bit BMP pictures.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

// The models the game loads, by stem.
inline constexpr std::array<const char*, 11> kModelStems = {
    "cue1",       "cue2",  "table1",     "table2", "table3",    "room1",
    "room1light", "room2", "room2light", "room3",  "room3light"};
// A model's name as the program opens it ("3df\\cue1.3df").
inline std::string ModelName(const std::string& stem)
{
    return "3df\\" + stem + ".3df";
}

std::filesystem::path DataRoot();
std::filesystem::path ToolPath(const std::string& tool);
// A name as the program writes it ("texture\\x.bmp") as a path under the data root.
std::filesystem::path InRoot(const std::string& name);
// Runs the command line through the shell; true when it exits with 0.
bool Run(const std::string& command);

struct XMaterial {
    std::string name;
    std::array<double, 4> diffuse{};
    std::string diffuseAlphaText; // the alpha as written
    std::string texture;          // as written, empty for none
};

struct Vec {
    double x = 0, y = 0, z = 0;
};

struct XMesh {
    bool ok = false;
    std::string error;
    std::vector<XMaterial> materials; // in the mesh's material list order
    std::vector<Vec> vertices;
    std::vector<Vec> normals;
    std::vector<std::array<double, 2>> uv;
    std::vector<std::array<std::uint32_t, 3>> faces;
    std::vector<std::uint32_t> faceMaterial;
};

XMesh ReadXMesh(const std::string& text);

struct Bmp {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // top row first, 3 bytes a pixel
    std::array<int, 3> At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Bmp ReadBmp(const std::filesystem::path& path);

} // namespace content
