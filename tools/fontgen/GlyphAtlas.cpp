/*
 * Renders each of the 256 byte codes through SDL_ttf, builds an edge layer for the chosen effect,
 * composes the fill over that edge into a per-glyph RGBA image, then packs every image into a 16 x
 * 16 grid of square cells. CodePoint maps a byte to the character to render, RenderCoverage keeps
 * only the alpha of the blended glyph, and MakeEdge grows or shifts that coverage. BuildAtlas
 * drives these in order and must compose all glyphs before the cell size is known. Codes with no
 * glyph or no advance keep width 0 and leave their cell as the colour key.
 */
#include "GlyphAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace {

// Windows-1252 bytes 0x80..0x9f; 0 marks the unassigned ones.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Lets unique_ptr own an SDL_Surface, so every return path in RenderCoverage frees it.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Coverage 0..255 of one rendered glyph, w x h.
struct Coverage {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> alpha;

    // Positions outside the glyph read as 0, so MakeEdge and BuildAtlas can sample past the
    // glyph's borders when shifting or growing it without their own bounds checks.
    int At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0;
        }
        return alpha[static_cast<std::size_t>(y) * w + x];
    }
};

// Fills out with the glyph's alpha only, because colour is applied later; on a rendering,
// conversion or lock failure it returns false before out is written.
bool RenderCoverage(TTF_Font* font, char32_t codePoint, Coverage& out)
{
    const SDL_Color white{255, 255, 255, 255};
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rendered(
        TTF_RenderGlyph32_Blended(font, codePoint, white));
    if (!rendered) {
        return false;
    }
    // Converting to ARGB8888 fixes the layout so that alpha is the top byte of each 32-bit pixel,
    // which the loop below reads with a shift of 24.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // Pixels may only be read while the surface is locked; the deleter still frees it if locking
    // fails.
    if (!surface || SDL_LockSurface(surface.get()) != 0) {
        return false;
    }
    out.w = surface->w;
    out.h = surface->h;
    out.alpha.assign(static_cast<std::size_t>(out.w) * out.h, 0);
    for (int y = 0; y < out.h; ++y) {
        // Rows are stepped by pitch rather than w * 4, since a row may carry padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < out.w; ++x) {
            out.alpha[static_cast<std::size_t>(y) * out.w + x] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(surface.get());
    return true;
}

// The edge layer: the glyph grown by `edge` pixels (outline) or moved by it (shadow).
Coverage MakeEdge(const Coverage& glyph, GlyphEffect effect, int edge, int offset)
{
    Coverage layer;
    // An outline grows by edge on every side, a shadow only to the right and below: with edge 1, a
    // 10 x 12 glyph gives a 12 x 14 outline layer or an 11 x 13 shadow layer.
    layer.w = glyph.w + (effect == GlyphEffect::Outline ? 2 * edge : edge);
    layer.h = glyph.h + (effect == GlyphEffect::Outline ? 2 * edge : edge);
    layer.alpha.assign(static_cast<std::size_t>(layer.w) * layer.h, 0);
    for (int y = 0; y < layer.h; ++y) {
        for (int x = 0; x < layer.w; ++x) {
            int value = 0;
            if (effect == GlyphEffect::Shadow) {
                // The shadow is the glyph moved edge pixels right and down; reads that fall
                // outside the glyph give 0.
                value = glyph.At(x - edge, y - edge);
            } else {
                for (int dy = -edge; dy <= edge; ++dy) {
                    for (int dx = -edge; dx <= edge; ++dx) {
                        // Takes the strongest coverage within a rounded disc of radius edge, with
                        // offset placing the glyph in the middle of the grown layer. For edge 1
                        // the bound is 1, so only the centre and its four neighbours count; for
                        // edge 2 it is 5, which keeps (1,2) but drops the corner (2,2).
                        if (dx * dx + dy * dy <= edge * edge + edge / 2) {
                            value = std::max(value, glyph.At(x - offset + dx, y - offset + dy));
                        }
                    }
                }
            }
            layer.alpha[static_cast<std::size_t>(y) * layer.w + x] =
                static_cast<std::uint8_t>(value);
        }
    }
    return layer;
}

// Blends a toward b as t goes from 0 to range, rounding to nearest: Mix(200, 100, 5, 10) = (1000 +
// 500 + 5) / 10 = 150. range must be above 0.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, int t, int range)
{
    return static_cast<std::uint8_t>((a * (range - t) + b * t + range / 2) / range);
}

} // namespace

// Bytes below 32, 127 and anything past 255 have no character. ASCII and 0xa0..0xff map to the
// code point of the same value, since Windows-1252 differs from Latin-1 only in 0x80..0x9f.
char32_t CodePoint(int code)
{
    if (code < 32 || code == 127 || code > 255) {
        return 0;
    }
    if (code == 0xad) {
        return U'-'; // the soft hyphen has no ink of its own; 8-bit text shows it as a hyphen
    }
    // The 32 bytes 0x80..0x9f are looked up at index code - 0x80; a 0 entry leaves the byte
    // without a glyph, like a control code.
    if (code >= 0x80 && code < 0xa0) {
        return kHighControlRange[static_cast<std::size_t>(code - 0x80)];
    }
    return static_cast<char32_t>(code);
}

bool BuildAtlas(const FontFace& face, const AtlasStyle& style, GlyphAtlas& atlas,
                std::string& error)
{
    // Each glyph is composed on its own first, so that an automatic cell can fit the largest.
    struct Composed {
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::array<Composed, 256> glyphs;
    // The distance from the edge layer's top-left corner to the fill: edge for shadow and outline,
    // 0 for none. MakeEdge uses it only for outlines.
    const int offset = style.effect == GlyphEffect::None ? 0 : style.edge;
    // Starts at 1 so that the automatic cell is at least 4 even if no glyph is drawn.
    int largest = 1;
    for (int code = 0; code < 256; ++code) {
        const char32_t cp = CodePoint(code);
        int advance = 0;
        // TTF_GlyphMetrics32 returns 0 on success. A nonzero result, a missing glyph or a
        // non-positive advance leaves this code's Composed empty, with width 0.
        if (cp == 0 || !TTF_GlyphIsProvided32(face.Get(), cp) ||
            TTF_GlyphMetrics32(face.Get(), cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0 ||
            advance <= 0) {
            continue; // no glyph, or one of zero width such as the soft hyphen
        }
        Coverage fill;
        // A single glyph that fails to render aborts the whole atlas, with SDL_ttf's message.
        if (!RenderCoverage(face.Get(), cp, fill)) {
            error = "glyph " + std::to_string(code) + " could not be rendered: " + TTF_GetError();
            return false;
        }
        Coverage edge;
        if (style.effect != GlyphEffect::None) {
            edge = MakeEdge(fill, style.effect, style.edge, offset);
        } else {
            // With no effect, the edge layer is the fill's size and fully transparent, so the
            // composition below reduces to the fill alone.
            edge.w = fill.w;
            edge.h = fill.h;
            edge.alpha.assign(fill.alpha.size(), 0);
        }
        // Only an outline centres the fill inside its layer; a shadow keeps the fill at the
        // top-left so that the shadow shows to the right and below.
        const int fillAt = style.effect == GlyphEffect::Outline ? offset : 0;
        Composed& out = glyphs[static_cast<std::size_t>(code)];
        out.w = edge.w;
        out.h = edge.h;
        out.rgba.assign(static_cast<std::size_t>(out.w) * out.h * 4, 0);
        // The gradient runs over the fill's own rows. t is the row within the fill, clamped, so
        // outline rows above take fillTop and rows below take fillBottom. With a 20-row fill,
        // range is 19 and row 19 gets exactly fillBottom; max(1, ...) avoids a division by zero on
        // a one-row fill.
        const int range = std::max(1, fill.h - 1);
        for (int y = 0; y < edge.h; ++y) {
            const int fy = y - fillAt;
            const int t = std::clamp(fy, 0, range);
            const Rgb fc{Mix(style.fillTop.r, style.fillBottom.r, t, range),
                         Mix(style.fillTop.g, style.fillBottom.g, t, range),
                         Mix(style.fillTop.b, style.fillBottom.b, t, range)};
            for (int x = 0; x < edge.w; ++x) {
                const int fa = fill.At(x - fillAt, fy);
                const int ea = edge.At(x, y);
                // Straight-alpha "over": the fill on top of the edge layer.
                const int outA = fa + ea * (255 - fa) / 255;
                // Fully transparent pixels keep their zeroed RGBA, which also avoids dividing by
                // outA.
                if (outA == 0) {
                    continue;
                }
                // The edge's share is ea weighted by what the fill leaves uncovered. For fa 128
                // and ea 255, outA is 128 + 127 = 255 and edgeWeight is 127, so each channel is
                // (f*128 + e*127 + 127) / 255.
                const int edgeWeight = ea * (255 - fa) / 255;
                auto channel = [&](std::uint8_t f, std::uint8_t e) {
                    return static_cast<std::uint8_t>((f * fa + e * edgeWeight + outA / 2) / outA);
                };
                const std::size_t at = (static_cast<std::size_t>(y) * out.w + x) * 4;
                out.rgba[at] = channel(fc.r, style.edgeColour.r);
                out.rgba[at + 1] = channel(fc.g, style.edgeColour.g);
                out.rgba[at + 2] = channel(fc.b, style.edgeColour.b);
                out.rgba[at + 3] = static_cast<std::uint8_t>(outA);
            }
        }
        // Width and height both count toward largest, because cells are square.
        largest = std::max({largest, out.w, out.h});
    }

    // An automatic cell rounds largest up to a multiple of 4, so 13 gives 16 and 16 stays 16. A
    // cell set by hand that is too small is refused rather than clipping glyphs.
    const int cell = style.cell > 0 ? style.cell : (largest + 3) / 4 * 4;
    if (largest > cell) {
        error = "a glyph is " + std::to_string(largest) + " pixels, more than the " +
                std::to_string(cell) + "-pixel cell";
        return false;
    }
    // There are 16 cells a side, so a 16-pixel cell gives a 256 x 256 atlas.
    atlas.size = cell * 16;
    atlas.rgba.assign(static_cast<std::size_t>(atlas.size) * atlas.size * 4, 0);
    // Every pixel starts as the colour key's RGB with alpha 0; only pixels a glyph covers are
    // replaced below.
    for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {
        atlas.rgba[i] = (kAtlasColourKey >> 16) & 0xff;
        atlas.rgba[i + 1] = (kAtlasColourKey >> 8) & 0xff;
        atlas.rgba[i + 2] = kAtlasColourKey & 0xff;
    }
    for (int code = 0; code < 256; ++code) {
        const Composed& glyph = glyphs[static_cast<std::size_t>(code)];
        // Code goes to column code % 16 and row code / 16, so 0x41 lands in column 1, row 4.
        // Glyphs are left-aligned and centred vertically, and largest <= cell keeps them inside
        // their cell.
        const int cellX = (code % 16) * cell;
        const int cellY = (code / 16) * cell + (cell - glyph.h) / 2;
        for (int y = 0; y < glyph.h; ++y) {
            for (int x = 0; x < glyph.w; ++x) {
                const std::size_t from = (static_cast<std::size_t>(y) * glyph.w + x) * 4;
                // Transparent glyph pixels are skipped so that the colour key underneath is kept.
                if (glyph.rgba[from + 3] == 0) {
                    continue;
                }
                const std::size_t to =
                    (static_cast<std::size_t>(cellY + y) * atlas.size + cellX + x) * 4;
                std::copy_n(glyph.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                            atlas.rgba.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
        // The recorded width is the composed width, edge included; it is 0 for skipped codes.
        atlas.widths[static_cast<std::size_t>(code)] = glyph.w;
    }
    return true;
}
