// Where the texture font's glyphs come from: a measure and a draw of one Windows-1252 character.
// The real source renders a TrueType face chosen through fontconfig with SDL2_ttf; tests give a
// fake one so the atlas layout is checked without fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Cell of one character: advance width and line height in pixels.
    virtual void Measure(std::uint8_t character, int* width, int* height) = 0;
    // Draws the character with its cell's top-left at (x, y) into 32-bit 0x00RRGGBB pixels
    // (pitch in pixels), white on black: coverage shows as grey. Parts outside are clipped.
    virtual void Draw(std::uint8_t character, int x, int y, std::uint32_t* pixels, int width,
                      int height, int pitch) = 0;
};

// The face that stands in for a face name ("Arial" -> Liberation Sans, "Impact" -> DejaVu Sans
// Condensed Bold; others are asked for by their own name) at pixelHeight pixels. Null when no
// face can be opened.
std::unique_ptr<GlyphSource> OpenFontGlyphs(const std::string& faceName, int pixelHeight, bool bold,
                                            bool italic);

// Frees what fontconfig keeps for the whole process behind the look-ups. Its patterns find their
// parts by offset rather than by pointer, so the leak checker would report them as lost; called
// once at the end of the program, after the last face was opened.
void ReleaseFontLookups();

} // namespace platform
