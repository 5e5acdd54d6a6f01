// Bitmap fonts: 256 glyphs in a 16 x 16 grid of square cells of one picture, with per-glyph
// widths from a small settings file. Text is drawn glyph by glyph as blended blits; widths are
// whole pixels, so measuring is exact but there is no kerning.
#pragma once

#include "XPicture.h"
#include "XPoint.h"
#include "XRect.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class XFont {
public:
    // Empty font: zero glyphs, no picture, empty texture name.
    XFont();
    // An empty font, then Load(stem). The object exists even when the files cannot be read.
    explicit XFont(const std::string& stem);
    // Gives the picture back to the texture cache of the manager it came from.
    ~XFont();
    XFont(const XFont&) = delete;
    XFont& operator=(const XFont&) = delete;

    // Reads stem + ".ini" (section "Char Widths": "colorkey", "0".."255") and the picture
    // stem + ".tga" through the texture cache. Relative stems are found under the data root.
    // False, with a log line and the glyphs left as they were, when the picture cannot be had.
    // What the widths file lacks or holds in a wrong form is logged and taken as the default
    // (a width that is not a whole number, a colour key that is not hexadecimal, missing
    // widths, a missing file).
    bool Load(const std::string& stem);

    // Glyphs from (position.x, position.y - half cell) rightwards; returns the characters drawn.
    int Draw(const XPoint& position, std::string_view text);
    int GetTextWidth(std::string_view text) const;
    // Draws from the rectangle's left (or centred), stopping before the first character that
    // would cross the right edge. Returns the character count when all fit, else the x that
    // character would have reached.
    int DrawInRect(const XRect& rect, std::string_view text, bool centre);
    // Draws the first line of text wrapped at blanks and line feeds to the rectangle's width;
    // returns where the next line starts in text, or -1 when nothing is left. A word wider
    // than the rectangle is broken, so each call consumes at least one character.
    int DrawWrappedLine(const XRect& rect, std::string_view text, bool centre);
    // The same line breaking without drawing; the line's text goes to line.
    int MeasureWrappedLine(std::string& line, const XRect& rect, std::string_view text) const;

    bool IsLoaded() const { return picture_ != nullptr; }
    int GetCellSize() const { return cell_; }
    int GetHalfCell() const { return halfCell_; }
    const std::string& GetTextureName() const { return textureName_; }
    // Source rectangle of a character code in the picture.
    const XRect& GetGlyph(unsigned char code) const { return glyphs_[code]; }

private:
    void ReleasePicture();
    int GlyphWidth(char c) const { return glyphs_[static_cast<unsigned char>(c)].w; }
    int BreakLine(std::string& line, int width, std::string_view text) const;
    void DrawGlyph(char c, int x, int y);

    std::array<XRect, 256> glyphs_{};
    XPicture* picture_ = nullptr;  // held from the texture cache; null when not loaded
    std::uint64_t generation_ = 0; // the graphics manager the picture belongs to
    int cell_ = 0;                 // pixels: picture width / 16
    int halfCell_ = 0;
    std::string textureName_; // cache key: stem + ".tga"
};
