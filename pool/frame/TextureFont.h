// Text drawn from a glyph atlas: the 224 characters 32..255 of a face are rendered once into a
// 16-bit texture (white, alpha from coverage) and each string becomes screen-space quads, 50
// characters per draw call. Drawing switches to its own state with one recorded state block and
// puts the caller's state back with another. The atlas grows until every row of glyphs fits.
#pragma once

#include "ResultCodes.h"

#include "Device.h"
#include "GlyphSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Makes the glyph source of a face: name, pixel height, bold, italic.
using GlyphFactory = std::function<std::unique_ptr<platform::GlyphSource>(
    const std::string& face, int pixelHeight, bool bold, bool italic)>;

struct GlyphCell {
    float left = 0.0f; // texture coordinates, 0..1
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct FontAtlasLayout {
    std::uint32_t size = 0; // square atlas, texels
    std::array<GlyphCell, 224> cells{};
    std::array<std::array<int, 2>, 224> origins{}; // top-left of each glyph in texels
};

// Lays out the characters 32..255 row by row (a new row when x + width + 1 would pass the edge),
// starting with an atlas of size texels and doubling it, up to maxSize, until the last row fits.
FontAtlasLayout LayoutFontAtlas(platform::GlyphSource& glyphs, std::uint32_t size,
                                std::uint32_t maxSize);

inline constexpr std::uint32_t FontCentered = 1; // three-dimensional text only
inline constexpr std::uint32_t FontTwoSided = 2; // three-dimensional text only
inline constexpr std::uint32_t FontFiltered = 4; // bilinear instead of point sampling
inline constexpr std::uint32_t FontBold = 1;     // construction flags
inline constexpr std::uint32_t FontItalic = 2;

class TextureFont {
public:
    static constexpr std::uint32_t BatchVertices = 300;

    TextureFont(const char* faceName, std::uint32_t height, std::uint32_t flags,
                GlyphFactory factory = platform::OpenFontGlyphs);
    virtual ~TextureFont();
    TextureFont(const TextureFont&) = delete;
    TextureFont& operator=(const TextureFont&) = delete;

    HResult InitDeviceObjects(platform::Device* device);
    HResult RestoreDeviceObjects();
    HResult InvalidateDeviceObjects();
    HResult DeleteDeviceObjects();

    // Top-left of the text at (x, y) pixels; colour ARGB; the text is Windows-1252 bytes.
    virtual HResult DrawText(float x, float y, std::uint32_t colour, const char* text,
                             std::uint32_t flags);
    // As DrawText with each glyph's atlas size multiplied by size (line feeds unscaled).
    virtual HResult DrawTextSized(float x, float y, float size, std::uint32_t colour,
                                  const char* text, std::uint32_t flags);
    // Top-left of the text at (x, y) relative to the viewport (the back buffer): -1 left or
    // bottom, 1 right or top; depth z. A glyph is xScale (yScale) viewport heights wide (high)
    // per row of the font; a line feed moves down by yScale viewport heights.
    virtual HResult DrawTextScaled(float x, float y, float z, float xScale, float yScale,
                                   std::uint32_t colour, const char* text, std::uint32_t flags);
    // The text as geometry in the current world transform: quads at z = 0 facing -z, x to the
    // right and y up, 0.1 units per atlas pixel (the text scale undone), the first line resting
    // on y = 0. FontCentered moves the start left and down by half the extent; FontTwoSided
    // draws both faces.
    virtual HResult Render3DText(const char* text, std::uint32_t flags);
    // Width of the widest line and the height of all lines, in atlas pixels.
    HResult GetTextExtent(const char* text, int size[2]) const;

    std::string faceName;
    std::uint32_t height;
    std::uint32_t flags;
    platform::Device* device = nullptr;
    std::shared_ptr<platform::Texture> texture;
    std::shared_ptr<platform::VertexBuffer> vertexBuffer;
    std::uint32_t textureWidth = 0;
    std::uint32_t textureHeight = 0;
    float textScale = 1.0f;
    std::array<GlyphCell, 224> glyphs{};
    std::uint32_t savedStateBlock = 0;
    std::uint32_t drawingStateBlock = 0;

private:
    // How one draw places its glyphs, in pixels or world units.
    struct Placement {
        float x = 0.0f, y = 0.0f, z = 0.9f; // pen start; z only for screen text
        float glyphWidth = 1.0f;            // per atlas texel of a cell
        float glyphHeight = 1.0f;
        float lineFeed = 0.0f; // pen move per line feed (down the screen, or down in y)
        bool world = false;    // world-space quads instead of screen quads
    };
    HResult Draw(float x, float y, float size, bool sized, std::uint32_t colour, const char* text,
                 std::uint32_t flags);
    HResult DrawGlyphs(const Placement& placement, std::uint32_t colour, const char* text,
                       std::uint32_t flags);
    float RowHeight() const;

    GlyphFactory factory_;
};

// Looks a text up and writes its translation (the text itself when it has none).
class TextTranslator {
public:
    virtual ~TextTranslator() = default;
    virtual void Translate(const char* text, char* out, std::size_t outSize) const = 0;
};

class GameFont : public TextureFont {
public:
    GameFont(const char* faceName, std::uint32_t height, std::uint32_t flags,
             GlyphFactory factory = platform::OpenFontGlyphs);

    // With a translator, draws the translation (at most 199 characters) instead of the text.
    HResult DrawText(float x, float y, std::uint32_t colour, const char* text,
                     std::uint32_t flags) override;

    const TextTranslator* translator = nullptr; // the game leaves it empty
};
