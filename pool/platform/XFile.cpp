/*
 * Turns the text body of an X mesh file into one merged triangle list. ParseXFile checks the
 * 16-byte header and hands the rest to a Parser. The Parser pulls tokens from a Lexer that looks
 * one token ahead, and it walks objects recursively, carrying each frame's accumulated transform
 * down to the meshes inside it. Each Mesh is gathered into a RawMesh with its counts checked, then
 * merged into the output. Any error is thrown as a ParseFailure from wherever the descent is and
 * caught once in ParseXFile, which clears the output. Named Materials are kept for the whole file
 * so that later material lists can refer to them.
 */
#include "XFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Bracket gathers '[', ']', '/' and a lone '>'; no parse step accepts it, so outside skipped
// bodies and references it ends in a failure.
enum class TokenKind { End, Word, String, Open, Close, Separator, Guid, Bracket };

// text views the lexer's input, so a token is only valid while the file text lives; for a String
// it excludes the quotes.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
};

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // Scans at most once per token and caches the result until Next takes it, so repeated Peeks
    // return the same token.
    Token Peek()
    {
        if (!peeked_) {
            peeked_ = Scan();
        }
        return *peeked_;
    }

    Token Next()
    {
        const Token token = Peek();
        peeked_.reset();
        return token;
    }

    // Counts the newlines before the scan position each time, starting from 1; after a Peek the
    // position already lies past the peeked token.
    std::size_t Line() const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
            line += text_[i] == '\n' ? 1 : 0;
        return line;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // These characters end a Word, so "1.5;2.0" splits into Word, Separator, Word without any
    // spaces.
    static bool IsPunct(char c)
    {
        return c == '{' || c == '}' || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' ||
               c == '[' || c == ']' || c == '#' || c == '/';
    }

    // First skips whitespace and comments that start with '#' or "//"; a single '/' is not a
    // comment and comes out as a Bracket.
    Token Scan()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (IsSpace(c)) {
                ++pos_;
            } else if (c == '#' ||
                       (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
        if (pos_ >= text_.size())
            return {TokenKind::End, {}};
        const std::size_t start = pos_;
        const char c = text_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return {TokenKind::Open, text_.substr(start, 1)};
        case '}':
            ++pos_;
            return {TokenKind::Close, text_.substr(start, 1)};
        case ',':
        case ';':
            ++pos_;
            return {TokenKind::Separator, text_.substr(start, 1)};
        case '[':
        case ']':
        case '/':
            ++pos_;
            return {TokenKind::Bracket, text_.substr(start, 1)};
        // A GUID runs to the next '>' inclusive, or to the end of the text if none follows.
        case '<': {
            const std::size_t end = text_.find('>', pos_);
            pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            return {TokenKind::Guid, text_.substr(start, pos_ - start)};
        }
        case '>':
            ++pos_;
            return {TokenKind::Bracket, text_.substr(start, 1)};
        // An unterminated string moves to the end of the text and reports End, so callers see the
        // file end rather than a partial string.
        case '"': {
            const std::size_t end = text_.find('"', pos_ + 1);
            if (end == std::string_view::npos) {
                pos_ = text_.size();
                return {TokenKind::End, {}};
            }
            pos_ = end + 1;
            // There is no escape handling: the first quote after the opening one ends the string.
            return {TokenKind::String, text_.substr(start + 1, end - start - 1)};
        }
        // Any run without whitespace or punctuation is a Word, so numbers, names and keywords all
        // arrive as Words, e.g. "-1.5e3" is one Word.
        default:
            while (pos_ < text_.size() && !IsSpace(text_[pos_]) && !IsPunct(text_[pos_]))
                ++pos_;
            return {TokenKind::Word, text_.substr(start, pos_ - start)};
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::optional<Token> peeked_;
};

// Thrown only by Parser::Fail and caught only in ParseXFile.
struct ParseFailure {
    DeviceResult code;
    std::string what;
};

// One Mesh as written, before it is merged.
struct RawMesh {
    std::vector<Vector3> positions;
    // Each face lists position indices, each checked to be below the vertex count.
    std::vector<std::vector<std::uint32_t>> faces;
    std::vector<Vector3> normals;
    // Parallel to faces with the same corner counts, but indexing normals.
    std::vector<std::vector<std::uint32_t>> normalFaces;
    std::vector<std::pair<float, float>> texCoords;
    // One material index per face; it may be shorter than faces, and Merge then repeats the last
    // index.
    std::vector<std::uint32_t> faceMaterials;
    std::vector<XMaterial> materials;
    bool hasMaterialList = false;
};

// Each Parse* method below is entered after its keyword and header, up to and including "{", and
// returns after its closing "}"; ParseObject alone starts before the keyword.
class Parser {
public:
    Parser(std::string_view body, XMeshData& out) : lexer_(body), out_(out) {}

    // The three flags start true and only Merge clears them, so each stays true only if every mesh
    // had that part; a file with no Mesh gets all three false.
    void ParseFile()
    {
        out_.hasNormals = true;
        out_.hasTexCoords = true;
        out_.hasMaterials = true;
        bool anyMesh = false;
        while (lexer_.Peek().kind != TokenKind::End) {
            ParseObject(Identity(), 0, &anyMesh);
        }
        if (!anyMesh) {
            out_.hasNormals = out_.hasTexCoords = out_.hasMaterials = false;
        }
    }

private:
    // Adds the lexer's line to the message; the throw unwinds every nested parse call up to
    // ParseXFile.
    [[noreturn]] void Fail(const std::string& what)
    {
        throw ParseFailure{XFileParseError, what + " (line " + std::to_string(lexer_.Line()) + ")"};
    }

    void SkipSeparators()
    {
        while (lexer_.Peek().kind == TokenKind::Separator)
            lexer_.Next();
    }

    // Separators before a number are skipped, so "1;2;" and "1,2" read alike. The whole Word must
    // convert: "1.5x" fails, and out-of-range, infinite or NaN values are refused. errno is
    // cleared first because strtod only ever sets it.
    double ReadNumber(const char* what)
    {
        SkipSeparators();
        const Token token = lexer_.Next();
        if (token.kind != TokenKind::Word)
            Fail(std::string("expected a number for ") + what);
        const std::string text(token.text);
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
            Fail(std::string("bad number for ") + what + ": " + text);
        return value;
    }

    float ReadFloat(const char* what) { return static_cast<float>(ReadNumber(what)); }

    // The limit is inclusive, and counts are read as doubles, so "3.0" gives 3 while "2.5" and
    // "-1" fail.
    std::uint32_t ReadCount(const char* what, std::uint32_t limit)
    {
        const double value = ReadNumber(what);
        if (value < 0.0 || value > static_cast<double>(limit) || value != std::floor(value))
            Fail(std::string("count out of range for ") + what);
        return static_cast<std::uint32_t>(value);
    }

    // The bound is exclusive: below = 4 accepts 0 to 3, and below = 0 accepts nothing, so a face
    // in a mesh with no vertices fails.
    std::uint32_t ReadIndex(const char* what, std::uint32_t below)
    {
        const double value = ReadNumber(what);
        if (value < 0.0 || value >= static_cast<double>(below) || value != std::floor(value))
            Fail(std::string("index out of range for ") + what);
        return static_cast<std::uint32_t>(value);
    }

    void Expect(TokenKind kind, const char* what)
    {
        SkipSeparators();
        if (lexer_.Next().kind != kind)
            Fail(std::string("expected ") + what);
    }

    // After a keyword: an optional name and an optional GUID, then "{".
    std::string ReadHeader()
    {
        std::string name;
        if (lexer_.Peek().kind == TokenKind::Word)
            name = std::string(lexer_.Next().text);
        if (lexer_.Peek().kind == TokenKind::Guid)
            lexer_.Next();
        if (lexer_.Next().kind != TokenKind::Open)
            Fail("expected { after an object name");
        return name;
    }

    // Skips the rest of an object whose "{" has been read.
    void SkipBody()
    {
        // Only braces count; strings and GUIDs are single tokens, so a '{' inside a quoted file
        // name does not change the depth.
        int depth = 1;
        while (depth > 0) {
            const Token token = lexer_.Next();
            if (token.kind == TokenKind::End)
                Fail("unclosed object");
            if (token.kind == TokenKind::Open)
                ++depth;
            else if (token.kind == TokenKind::Close)
                --depth;
        }
    }

    // Reads "{ name }" (the "{" not yet read) and returns the name.
    std::string ReadReference()
    {
        // The caller has only peeked the "{", so this Next takes it.
        lexer_.Next(); // {
        std::string name;
        if (lexer_.Peek().kind == TokenKind::Word)
            name = std::string(lexer_.Next().text);
        if (lexer_.Peek().kind == TokenKind::Guid)
            lexer_.Next();
        if (lexer_.Next().kind != TokenKind::Close)
            Fail("bad reference");
        return name;
    }

    // depth grows by one for each Frame level and for a Material inside a material list, and the
    // limit is checked before anything is read.
    void ParseObject(const Matrix& parent, int depth, bool* anyMesh)
    {
        if (depth > XMaxDepth)
            Fail("objects nested too deeply");
        SkipSeparators();
        const Token keyword = lexer_.Next();
        if (keyword.kind == TokenKind::End)
            return;
        // A reference at object level is skipped up to its "}" without looking the name up.
        if (keyword.kind == TokenKind::Open) {
            // A reference to an object defined elsewhere; meshes are read where defined.
            while (lexer_.Peek().kind != TokenKind::Close && lexer_.Peek().kind != TokenKind::End)
                lexer_.Next();
            if (lexer_.Next().kind != TokenKind::Close)
                Fail("bad reference");
            return;
        }
        if (keyword.kind != TokenKind::Word)
            Fail("expected an object");
        const std::string_view type = keyword.text;
        const std::string name = ReadHeader();
        // Templates and unknown objects are skipped whole by brace matching.
        if (type == "template") {
            SkipBody();
        } else if (type == "Frame") {
            ParseFrame(parent, depth, anyMesh);
        } else if (type == "Mesh") {
            ParseMesh(parent, depth);
            *anyMesh = true;
        } else if (type == "Material") {
            // An unnamed top-level Material is parsed and dropped. A repeated name replaces the
            // earlier entry, which only affects references that come later, because a lookup
            // copies the material.
            XMaterial material = ParseMaterialBody(depth);
            if (!name.empty())
                namedMaterials_[name] = std::move(material);
        } else {
            SkipBody();
        }
    }

    // world stays equal to parent until a FrameTransformMatrix is read, so objects before the
    // matrix in the same frame are placed without it. A second matrix replaces the first rather
    // than composing with it.
    void ParseFrame(const Matrix& parent, int depth, bool* anyMesh)
    {
        Matrix local = Identity();
        Matrix world = parent;
        while (true) {
            SkipSeparators();
            const Token next = lexer_.Peek();
            if (next.kind == TokenKind::Close) {
                lexer_.Next();
                return;
            }
            if (next.kind == TokenKind::End)
                Fail("unclosed frame");
            if (next.kind == TokenKind::Word && next.text == "FrameTransformMatrix") {
                lexer_.Next();
                ReadHeader();
                // Sixteen numbers are read row by row into local; separators between them are
                // optional.
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        local.at(r, c) = ReadFloat("frame matrix");
                Expect(TokenKind::Close, "} after the frame matrix");
                world = Multiply(local, parent);
                continue;
            }
            ParseObject(world, depth + 1, anyMesh);
        }
    }

    // Values come in a fixed order: four face colour components, power, three specular, three
    // emissive. Specular and emissive alpha are set to 1. The braced lists evaluate left to right,
    // which keeps the ReadFloat calls in file order.
    XMaterial ParseMaterialBody(int depth)
    {
        XMaterial material;
        material.faceColor = {ReadFloat("colour"), ReadFloat("colour"), ReadFloat("colour"),
                              ReadFloat("colour")};
        material.power = ReadFloat("power");
        material.specular = {ReadFloat("specular"), ReadFloat("specular"), ReadFloat("specular"),
                             1.0f};
        material.emissive = {ReadFloat("emissive"), ReadFloat("emissive"), ReadFloat("emissive"),
                             1.0f};
        while (true) {
            SkipSeparators();
            const Token next = lexer_.Next();
            if (next.kind == TokenKind::Close)
                return material;
            if (next.kind != TokenKind::Word)
                Fail("unexpected token in a material");
            ReadHeader();
            // Both spellings are accepted, and the name is kept exactly as written; other child
            // objects are skipped.
            if (next.text == "TextureFilename" || next.text == "TextureFileName") {
                SkipSeparators();
                const Token file = lexer_.Next();
                if (file.kind != TokenKind::String)
                    Fail("expected a texture file name");
                material.textureFilename = std::string(file.text);
                Expect(TokenKind::Close, "} after the texture file name");
            } else {
                if (depth > XMaxDepth)
                    Fail("objects nested too deeply");
                SkipBody();
            }
        }
    }

    // Reads the vertex count, the positions and the faces, then optional children in any order
    // until "}"; the mesh is merged only after its closing brace.
    void ParseMesh(const Matrix& world, int depth)
    {
        RawMesh mesh;
        const std::uint32_t vertexCount = ReadCount("vertex count", XMaxElements);
        mesh.positions.reserve(vertexCount);
        for (std::uint32_t i = 0; i < vertexCount; ++i) {
            const float x = ReadFloat("vertex");
            const float y = ReadFloat("vertex");
            const float z = ReadFloat("vertex");
            mesh.positions.emplace_back(x, y, z);
        }
        mesh.faces = ReadFaces(vertexCount, "face");
        while (true) {
            SkipSeparators();
            const Token next = lexer_.Next();
            if (next.kind == TokenKind::Close)
                break;
            // Inline references inside a mesh are skipped; the Next after the loop takes the "}"
            // (or End, which the outer loop then reports as a failure).
            if (next.kind == TokenKind::Open) {
                while (lexer_.Peek().kind != TokenKind::Close &&
                       lexer_.Peek().kind != TokenKind::End)
                    lexer_.Next();
                lexer_.Next();
                continue;
            }
            if (next.kind != TokenKind::Word)
                Fail("unexpected token in a mesh");
            ReadHeader();
            // Normal indices are bounded by the normal count, and the normal faces must mirror the
            // faces one to one, corner count included, because Merge pairs them by position.
            if (next.text == "MeshNormals") {
                const std::uint32_t count = ReadCount("normal count", XMaxElements);
                mesh.normals.reserve(count);
                for (std::uint32_t i = 0; i < count; ++i) {
                    const float x = ReadFloat("normal");
                    const float y = ReadFloat("normal");
                    const float z = ReadFloat("normal");
                    mesh.normals.emplace_back(x, y, z);
                }
                mesh.normalFaces = ReadFaces(count, "normal face");
                if (mesh.normalFaces.size() != mesh.faces.size())
                    Fail("normal faces do not match the faces");
                for (std::size_t f = 0; f < mesh.faces.size(); ++f)
                    if (mesh.normalFaces[f].size() != mesh.faces[f].size())
                        Fail("a normal face has another corner count than its face");
                Expect(TokenKind::Close, "} after the normals");
            } else if (next.text == "MeshTextureCoords") {
                // Texture coordinates must come one per vertex, because Merge reads them by vertex
                // index.
                const std::uint32_t count = ReadCount("texture coordinate count", XMaxElements);
                if (count != vertexCount)
                    Fail("texture coordinates do not match the vertices");
                mesh.texCoords.reserve(count);
                for (std::uint32_t i = 0; i < count; ++i) {
                    const float u = ReadFloat("texture coordinate");
                    const float v = ReadFloat("texture coordinate");
                    mesh.texCoords.emplace_back(u, v);
                }
                Expect(TokenKind::Close, "} after the texture coordinates");
            } else if (next.text == "MeshMaterialList") {
                ParseMaterialList(mesh, depth);
            } else {
                SkipBody();
            }
        }
        Merge(mesh, world);
    }

    // Also reads normal faces, with vertexCount then being the normal count. Faces need 3 to
    // XMaxFaceCorners corners.
    std::vector<std::vector<std::uint32_t>> ReadFaces(std::uint32_t vertexCount, const char* what)
    {
        const std::uint32_t faceCount = ReadCount(what, XMaxElements);
        std::vector<std::vector<std::uint32_t>> faces;
        faces.reserve(faceCount);
        for (std::uint32_t f = 0; f < faceCount; ++f) {
            const std::uint32_t corners = ReadCount("face corners", XMaxFaceCorners);
            if (corners < 3)
                Fail("a face with fewer than three corners");
            std::vector<std::uint32_t> face(corners);
            for (std::uint32_t& index : face)
                index = ReadIndex(what, vertexCount);
            faces.push_back(std::move(face));
        }
        return faces;
    }

    // Up to 65536 materials. There may be fewer indices than faces, but never zero while faces
    // exist: with 5 faces and indices {0, 1}, faces 2 to 4 take material 1 in Merge.
    void ParseMaterialList(RawMesh& mesh, int depth)
    {
        const std::uint32_t materialCount = ReadCount("material count", 65536);
        const std::uint32_t indexCount = ReadCount("material index count", XMaxElements);
        if (indexCount > mesh.faces.size() || (indexCount == 0 && !mesh.faces.empty()))
            Fail("material indices do not match the faces");
        mesh.faceMaterials.reserve(indexCount);
        for (std::uint32_t i = 0; i < indexCount; ++i)
            mesh.faceMaterials.push_back(ReadIndex("material index", materialCount));
        while (true) {
            SkipSeparators();
            const Token next = lexer_.Peek();
            if (next.kind == TokenKind::Close) {
                lexer_.Next();
                break;
            }
            // The name must belong to a Material defined earlier in the file, since the lookup
            // happens here.
            if (next.kind == TokenKind::Open) {
                const std::string name = ReadReference();
                const auto found = namedMaterials_.find(name);
                if (found == namedMaterials_.end())
                    Fail("reference to an unknown material " + name);
                mesh.materials.push_back(found->second);
                continue;
            }
            lexer_.Next();
            if (next.kind != TokenKind::Word)
                Fail("unexpected token in a material list");
            const std::string name = ReadHeader();
            // An inline material is also stored under its name, so later meshes can refer to it.
            if (next.text == "Material") {
                XMaterial material = ParseMaterialBody(depth + 1);
                if (!name.empty())
                    namedMaterials_[name] = material;
                mesh.materials.push_back(std::move(material));
            } else {
                SkipBody();
            }
        }
        // The declared count must equal the materials listed, so every index read against it names
        // a real entry of this mesh.
        if (mesh.materials.size() != materialCount)
            Fail("the material count does not match the materials");
        mesh.hasMaterialList = true;
    }

    // Appends the mesh to the output: frame transform applied, polygons split as fans, vertices
    // copied where one position is used with several normals.
    void Merge(RawMesh& mesh, const Matrix& world)
    {
        // This mesh's vertex indices are offset by the vertices already written by earlier meshes.
        const std::uint32_t base = static_cast<std::uint32_t>(out_.vertices.size());
        const bool hasNormals = !mesh.normals.empty();
        const bool hasTexCoords = !mesh.texCoords.empty();
        out_.hasNormals = out_.hasNormals && hasNormals;
        out_.hasTexCoords = out_.hasTexCoords && hasTexCoords;
        out_.hasMaterials = out_.hasMaterials && mesh.hasMaterialList;
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            XVertex vertex;
            vertex.position = TransformCoord(mesh.positions[i], world);
            if (hasTexCoords) {
                vertex.u = mesh.texCoords[i].first;
                vertex.v = mesh.texCoords[i].second;
            }
            out_.vertices.push_back(vertex);
        }
        const std::uint32_t materialBase = static_cast<std::uint32_t>(out_.materials.size());
        // Material indices are offset by materialBase. A mesh without a list gets one default
        // white material, which its faces reach as index 0.
        if (mesh.hasMaterialList) {
            out_.materials.insert(out_.materials.end(), mesh.materials.begin(),
                                  mesh.materials.end());
        } else {
            out_.materials.push_back(XMaterial{});
        }
        // normalOf records the first normal each position was used with. The first use writes that
        // normal into the vertex itself; any other normal gets one copy per (position, normal)
        // pair, found again through copies. For a cube corner used with normals 0, 1 and 2, the
        // vertex keeps normal 0 and two copies are appended; a later face with normal 1 reuses its
        // copy. Positions that no face uses keep a zero normal.
        std::vector<std::optional<std::uint32_t>> normalOf(mesh.positions.size());
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> copies;
        const auto corner = [&](std::size_t f, std::size_t k) -> std::uint32_t {
            const std::uint32_t v = mesh.faces[f][k];
            if (!hasNormals)
                return base + v;
            const std::uint32_t n = mesh.normalFaces[f][k];
            if (!normalOf[v] || *normalOf[v] == n) {
                normalOf[v] = n;
                out_.vertices[base + v].normal = TransformNormal(mesh.normals[n], world);
                return base + v;
            }
            const auto key = std::make_pair(v, n);
            if (const auto found = copies.find(key); found != copies.end())
                return found->second;
            // The copy is taken from the vertex as written, so it keeps the transformed position
            // and the texture coordinates.
            XVertex copy = out_.vertices[base + v];
            copy.normal = TransformNormal(mesh.normals[n], world);
            const auto index = static_cast<std::uint32_t>(out_.vertices.size());
            out_.vertices.push_back(copy);
            copies.emplace(key, index);
            return index;
        };
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
            std::uint32_t material = 0;
            if (!mesh.faceMaterials.empty())
                material = mesh.faceMaterials[std::min(f, mesh.faceMaterials.size() - 1)];
            const std::uint32_t first = corner(f, 0);
            // A fan with n corners gives n - 2 triangles, e.g. quad 0,1,2,3 gives (0,1,2) and
            // (0,2,3); corner 0 is resolved once per face, and every triangle carries the face's
            // material.
            for (std::size_t k = 1; k + 1 < mesh.faces[f].size(); ++k) {
                const std::uint32_t second = corner(f, k);
                const std::uint32_t third = corner(f, k + 1);
                out_.indices.insert(out_.indices.end(), {first, second, third});
                out_.attributes.push_back(materialBase + material);
            }
        }
    }

    Lexer lexer_;
    XMeshData& out_;
    // Kept for the whole file, so later meshes can refer to a material by name.
    std::map<std::string, XMaterial> namedMaterials_;
};

} // namespace

// The header is four 4-character fields: "xof ", the version, the format and the float size. The
// float size is only checked, because numbers are parsed from text either way. mesh is cleared at
// the start and again on any failure, and the body parsed begins at byte 16.
DeviceResult ParseXFile(std::string_view text, XMeshData& mesh, std::string* error)
{
    mesh = XMeshData{};
    const auto fail = [&](DeviceResult code, const std::string& what) {
        mesh = XMeshData{};
        if (error != nullptr)
            *error = what;
        return code;
    };
    if (text.size() < 16 || text.substr(0, 4) != "xof ")
        return fail(XFileBadFileType, "not an X file");
    const std::string_view version = text.substr(4, 4);
    const std::string_view format = text.substr(8, 4);
    const std::string_view floatSize = text.substr(12, 4);
    if (version != "0302" && version != "0303")
        return fail(XFileBadVersion, "unsupported version");
    // "bin " is reported as a bad file type, and the two compressed formats as bad compression.
    if (format == "bin " || format == "tzip" || format == "bzip")
        return fail(format == "bin " ? XFileBadFileType : XFileBadCompression,
                    "binary and compressed files are not read");
    if (format != "txt ")
        return fail(XFileBadFileType, "unknown format");
    if (floatSize != "0032" && floatSize != "0064")
        return fail(XFileBadFloatSize, "bad float size");
    try {
        Parser parser(text.substr(16), mesh);
        parser.ParseFile();
    } catch (const ParseFailure& failure) {
        return fail(failure.code, failure.what);
    }
    return DeviceOk;
}

} // namespace platform
