/*
 * Turns a face name into glyphs: fontconfig resolves a pattern to a font file, SDL_ttf opens it,
 * and TtfGlyphs measures and draws single Windows-1252 characters by mapping each to Unicode and
 * then to UTF-8 text. Each successful OpenFontGlyphs calls TTF_Init once, and the glyph source's
 * destructor pairs it with one TTF_Quit after closing the font. ReleaseFontLookups shuts
 * fontconfig down once the last face is opened.
 */
#include "GlyphSource.h"

#include "Cp1252.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string>

namespace platform {

namespace {

// Encodes a code point as UTF-8 in one, two or three bytes: 0xE9 becomes 0xC3 0xA9 and 0x20AC
// becomes 0xE2 0x82 0xAC.
std::string Utf8Of(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Each look-up loads a configuration of its own and frees it: the library's shared one leaks
// a little each time it is initialised again and is otherwise kept to the end of the process.
std::string FindFontFile(const std::string& pattern)
{
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                       &FcConfigDestroy);
    if (config == nullptr)
        return {};
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (wanted == nullptr)
        return {};
    FcConfigSubstitute(config.get(), wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config.get(), wanted, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path points into match, so it is copied into file before match is destroyed; any failure
    // returns an empty string.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    return file;
}

class TtfGlyphs : public GlyphSource {
public:
    explicit TtfGlyphs(TTF_Font* font) : font_(font) {}
    ~TtfGlyphs() override
    {
        TTF_CloseFont(font_);
        TTF_Quit();
    }

    // Width is the rendered character's advance; height is always the font's line height, so every
    // cell of a face is equally tall.
    void Measure(std::uint8_t character, int* width, int* height) override
    {
        const std::string text = TextOf(character);
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font_, text.c_str(), &w, &h);
        *width = w;
        *height = TTF_FontHeight(font_);
    }

    void Draw(std::uint8_t character, int x, int y, std::uint32_t* pixels, int width, int height,
              int pitch) override
    {
        const std::string text = TextOf(character);
        SDL_Surface* glyph =
            TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (glyph == nullptr)
            return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (argb == nullptr)
            return;
        SDL_LockSurface(argb);
        for (int gy = 0; gy < argb->h; ++gy) {
            const int ty = y + gy;
            if (ty < 0 || ty >= height)
                continue;
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) +
                static_cast<std::size_t>(gy) * static_cast<std::size_t>(argb->pitch));
            for (int gx = 0; gx < argb->w; ++gx) {
                const int tx = x + gx;
                if (tx < 0 || tx >= width)
                    continue;
                // Rendered white, the glyph's alpha is its coverage, written into red, green and
                // blue with the top byte zero: coverage 0x80 gives 0x00808080. Pixels outside the
                // target are skipped one by one.
                const std::uint32_t coverage = row[gx] >> 24;
                pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(pitch) +
                       static_cast<std::size_t>(tx)] =
                    (coverage << 16) | (coverage << 8) | coverage;
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }

private:
    static std::string TextOf(std::uint8_t character)
    {
        const char32_t cp = Cp1252ToUnicode(character);
        // A zero code point is measured and drawn as a space.
        return Utf8Of(cp == 0 ? U' ' : cp);
    }

    TTF_Font* font_;
};

} // namespace

std::unique_ptr<GlyphSource> OpenFontGlyphs(const std::string& faceName, int pixelHeight, bool bold,
                                            bool italic)
{
    std::string pattern = faceName;
    if (faceName == "Arial")
        pattern = "Liberation Sans";
    else if (faceName == "Impact")
        pattern = "DejaVu Sans Condensed:bold";
    // The Impact pattern already asks for bold, so bold is not appended twice.
    if (bold && faceName != "Impact")
        pattern += ":bold";
    if (italic)
        pattern += ":italic";
    const std::string file = FindFontFile(pattern);
    if (file.empty() || TTF_Init() != 0)
        return nullptr;
    // A height below 1 is raised to 1. On failure TTF_Quit balances the TTF_Init just done.
    TTF_Font* font = TTF_OpenFont(file.c_str(), std::max(1, pixelHeight));
    if (font == nullptr) {
        TTF_Quit();
        return nullptr;
    }
    return std::make_unique<TtfGlyphs>(font);
}

void ReleaseFontLookups()
{
    FcFini();
}

} // namespace platform
