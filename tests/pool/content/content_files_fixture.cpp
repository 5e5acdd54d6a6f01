/*
 * Helpers for the content tests. They find the staged data root and the generator tools, turn the
 * game's backslash names into real paths, run shell commands, and read two file formats without
 * using the game's own code. ReadXMesh drives a private Tokens scanner through templates,
 * materials and one frame. ReadMaterial fills a name-keyed map that ReadMesh looks up later, so a
 * Material must come before the mesh that names it. One ok flag is passed by reference through
 * every reader; once cleared it stays cleared, and the remaining loops stop. ReadBmp decodes
 * uncompressed 24-bit bitmaps into top-down RGB.
 */
#include "content_files.h"

#include "test_files.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace content {

std::filesystem::path DataRoot()
{
    return CORVANTA_STAGE_DIR;
}

std::filesystem::path ToolPath(const std::string& tool)
{
    // The tools folder sits beside the data root, under its parent; the tool name is appended as
    // given, with nothing added.
    return std::filesystem::path(CORVANTA_STAGE_DIR).parent_path() / "tools" / tool;
}

std::filesystem::path InRoot(const std::string& name)
{
    // Each backslash becomes a slash and a run of separators collapses to one, so
    // texture\ball9.bmp becomes texture/ball9.bmp and a//b becomes a/b; the result is joined under
    // DataRoot.
    std::string path;
    for (const char c : name) {
        const char d = c == '\\' ? '/' : c;
        if (d == '/' && !path.empty() && path.back() == '/')
            continue; // a doubled separator is one
        path += d;
    }
    return DataRoot() / path;
}

bool Run(const std::string& command)
{
    // Leak-checked as in the build's content step: a generator that leaks fails.
    return std::system(command.c_str()) == 0;
}

namespace {

// Reads the X text as a token stream: names, numbers, strings and braces; ',' and ';' only
// separate.
class Tokens {
public:
    // Keeps a reference to the text, not a copy, so the string passed in must outlive the scanner;
    // at_ is the read position.
    explicit Tokens(const std::string& text) : text_(text) {}

    bool AtEnd()
    {
        // Separators are consumed first, so trailing commas, semicolons or whitespace count as the
        // end.
        Skip();
        return at_ >= text_.size();
    }
    std::string Next()
    {
        Skip();
        // An empty token is returned only at the end of the text, and every caller's loop stops on
        // it.
        if (at_ >= text_.size())
            return {};
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            ++at_;
            return std::string(1, c);
        }
        // A quoted string is returned with both quotes kept and ends at the next quote; no escapes
        // are recognised.
        if (c == '"') {
            const std::size_t end = text_.find('"', at_ + 1);
            std::string s = text_.substr(at_, end - at_ + 1);
            at_ = end + 1;
            return s;
        }
        // Any other token runs up to a separator or brace, so "1.0;" yields 1.0 and a name
        // touching a brace is split from it.
        const std::size_t start = at_;
        while (at_ < text_.size() && !IsSeparator(text_[at_]) && text_[at_] != '{' &&
               text_[at_] != '}')
            ++at_;
        return text_.substr(start, at_ - start);
    }
    double Number(bool& ok)
    {
        const std::string t = Next();
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        // The whole token must parse: "1.5" passes, while "1.5x" or an empty token clears ok. The
        // parsed value is returned either way.
        ok = ok && !t.empty() && end == t.c_str() + t.size();
        return v;
    }
    // Skips a block whose '{' was just read.
    void SkipBlock()
    {
        // Depth starts at one for the brace already read, and the matching close is consumed
        // before the loop stops; running out of text also stops it.
        int depth = 1;
        while (depth > 0 && !AtEnd()) {
            const std::string t = Next();
            depth += t == "{" ? 1 : t == "}" ? -1 : 0;
        }
    }

private:
    static bool IsSeparator(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
    }
    void Skip()
    {
        while (at_ < text_.size() && IsSeparator(text_[at_]))
            ++at_;
    }
    const std::string& text_;
    std::size_t at_ = 0;
};

// Reads a material body after its '{': four diffuse values, seven more numbers, then tokens up to
// the closing brace, of which only a TextureFilename block is used.
XMaterial ReadMaterial(Tokens& t, const std::string& name, bool& ok)
{
    XMaterial m;
    m.name = name;
    // Diffuse values are parsed leniently with strtod and never touch ok; the fourth is also kept
    // as raw text.
    for (int i = 0; i < 4; ++i) {
        const std::string v = t.Next();
        m.diffuse[static_cast<std::size_t>(i)] = std::strtod(v.c_str(), nullptr);
        if (i == 3)
            m.diffuseAlphaText = v;
    }
    for (int i = 0; i < 7; ++i)
        t.Number(ok); // power, specular, emissive
    for (std::string tok = t.Next(); tok != "}" && !tok.empty(); tok = t.Next()) {
        if (tok == "TextureFilename") {
            t.Next(); // {
            const std::string s = t.Next();
            // Strips the surrounding quotes by keeping characters 1 to n-2; a token shorter than
            // two characters gives an empty texture.
            m.texture = s.size() >= 2 ? s.substr(1, s.size() - 2) : "";
            t.Next(); // }
        }
    }
    return m;
}

void ReadMesh(Tokens& t, XMesh& mesh, const std::map<std::string, XMaterial>& named, bool& ok)
{
    const auto nv = static_cast<std::size_t>(t.Number(ok));
    for (std::size_t i = 0; i < nv && ok; ++i)
        mesh.vertices.push_back({t.Number(ok), t.Number(ok), t.Number(ok)});
    const auto nf = static_cast<std::size_t>(t.Number(ok));
    for (std::size_t i = 0; i < nf && ok; ++i) {
        // Each face must declare exactly three indices; the && skips the read once ok is false.
        ok = ok && t.Number(ok) == 3;
        std::array<std::uint32_t, 3> f{};
        for (auto& index : f)
            index = static_cast<std::uint32_t>(t.Number(ok));
        mesh.faces.push_back(f);
    }
    for (std::string tok = t.Next(); tok != "}" && !tok.empty() && ok; tok = t.Next()) {
        // The token after a sub-block's name is taken as its opening brace without being checked.
        const std::string open = t.Next();
        if (tok == "MeshNormals") {
            // Only the vectors are kept; SkipBlock consumes the rest of the block, including the
            // normals' face list and the closing brace.
            const auto n = static_cast<std::size_t>(t.Number(ok));
            for (std::size_t i = 0; i < n && ok; ++i)
                mesh.normals.push_back({t.Number(ok), t.Number(ok), t.Number(ok)});
            t.SkipBlock();
        } else if (tok == "MeshTextureCoords") {
            const auto n = static_cast<std::size_t>(t.Number(ok));
            for (std::size_t i = 0; i < n && ok; ++i)
                mesh.uv.push_back({t.Number(ok), t.Number(ok)});
            t.SkipBlock();
        } else if (tok == "MeshMaterialList") {
            // Reads the material count, then one index per face, then each material as a reference
            // in braces that must name a Material read earlier; an unknown name clears ok.
            const auto materials = static_cast<std::size_t>(t.Number(ok));
            const auto indexes = static_cast<std::size_t>(t.Number(ok));
            for (std::size_t i = 0; i < indexes && ok; ++i)
                mesh.faceMaterial.push_back(static_cast<std::uint32_t>(t.Number(ok)));
            for (std::size_t i = 0; i < materials && ok; ++i) {
                ok = ok && t.Next() == "{";
                const auto found = named.find(t.Next());
                ok = ok && found != named.end() && t.Next() == "}";
                if (ok)
                    mesh.materials.push_back(found->second);
            }
            ok = ok && t.Next() == "}";
        } else {
            // Unknown sub-blocks are skipped whole, so extra data does not fail the mesh.
            t.SkipBlock();
        }
    }
}

} // namespace

XMesh ReadXMesh(const std::string& text)
{
    XMesh mesh;
    // rfind at position 0 is a starts-with test; the header must begin the text.
    if (text.rfind("xof 0303txt 0032", 0) != 0) {
        mesh.error = "header";
        return mesh;
    }
    Tokens t(text);
    t.Next(); // xof
    t.Next(); // 0303txt
    t.Next(); // 0032
    // A later Material with the same name replaces the earlier one.
    std::map<std::string, XMaterial> named;
    bool ok = true;
    int meshes = 0;
    while (ok && !t.AtEnd()) {
        const std::string kind = t.Next();
        // A template's name and opening brace are read, then its body is skipped.
        if (kind == "template") {
            t.Next();
            t.Next();
            t.SkipBlock();
        } else if (kind == "Material") {
            const std::string name = t.Next();
            ok = t.Next() == "{";
            named[name] = ReadMaterial(t, name, ok);
        } else if (kind == "Frame") {
            t.Next();
            ok = t.Next() == "{";
            for (std::string tok = t.Next(); ok && tok != "}" && !tok.empty(); tok = t.Next()) {
                if (tok == "FrameTransformMatrix") {
                    t.Next();
                    t.SkipBlock();
                } else if (tok == "Mesh") {
                    // Each mesh appends to the same XMesh and is counted, so a second mesh is
                    // caught below.
                    t.Next();
                    ok = t.Next() == "{";
                    ReadMesh(t, mesh, named, ok);
                    ++meshes;
                } else {
                    ok = false;
                }
            }
        } else {
            ok = false;
        }
    }
    // Requires one mesh, one normal and one coordinate pair per vertex, one material index per
    // face, and every index in range; 4 vertices and 2 faces need 4 normals, 4 pairs and 2
    // material indices.
    mesh.ok = ok && meshes == 1 && mesh.normals.size() == mesh.vertices.size() &&
              mesh.uv.size() == mesh.vertices.size() &&
              mesh.faceMaterial.size() == mesh.faces.size();
    for (const auto& f : mesh.faces)
        for (const std::uint32_t i : f)
            mesh.ok = mesh.ok && i < mesh.vertices.size();
    for (const std::uint32_t m : mesh.faceMaterial)
        mesh.ok = mesh.ok && m < mesh.materials.size();
    if (!mesh.ok)
        mesh.error = "malformed";
    return mesh;
}

Bmp ReadBmp(const std::filesystem::path& path)
{
    Bmp bmp;
    const std::string bytes = testfiles::Read(path);
    // Returns without setting ok when any check fails.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return bmp;
    // Little-endian 32-bit field; each byte goes through uint8_t so a high byte is not
    // sign-extended.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    };
    const auto offset = u32(10);
    bmp.width = static_cast<int>(u32(18));
    bmp.height = static_cast<int>(u32(22));
    const int bits = static_cast<std::uint8_t>(bytes[28]);
    // Stored rows are padded to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) &
    // ~3 = 16.
    const std::size_t row = (static_cast<std::size_t>(bmp.width) * 3 + 3) & ~std::size_t{3};
    // A height that is negative as an int, any depth other than 24 bits, or a file too short for
    // every padded row is refused.
    if (bits != 24 || bmp.width <= 0 || bmp.height <= 0 ||
        bytes.size() < offset + row * static_cast<std::size_t>(bmp.height))
        return bmp;
    bmp.rgb.resize(static_cast<std::size_t>(bmp.width) * bmp.height * 3);
    for (int y = 0; y < bmp.height; ++y) {
        // Stored rows run bottom-up, so output row y comes from stored row height - 1 - y.
        const std::size_t src = offset + row * static_cast<std::size_t>(bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x) {
            const std::size_t d = (static_cast<std::size_t>(y) * bmp.width + x) * 3;
            // Stored pixels are blue, green, red; these writes reorder them to red, green, blue.
            bmp.rgb[d] = static_cast<std::uint8_t>(bytes[src + x * 3 + 2]);
            bmp.rgb[d + 1] = static_cast<std::uint8_t>(bytes[src + x * 3 + 1]);
            bmp.rgb[d + 2] = static_cast<std::uint8_t>(bytes[src + x * 3]);
        }
    }
    bmp.ok = true;
    return bmp;
}

} // namespace content
