// Renders the 256 glyphs of an 8-bit code page into one 16 x 16 grid of square cells, with a
// fill (optionally a vertical gradient) over a dark outline or drop shadow so text reads on any
// background. Pixels are straight RGBA; untouched pixels are the colour key with alpha 0.
#pragma once

#include "FontFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

enum class GlyphEffect { None, Shadow, Outline };

struct AtlasStyle {
    int cell = 0; // pixels, 16 cells a side; 0 = the smallest multiple of 4 that fits
    GlyphEffect effect = GlyphEffect::Shadow;
    int edge = 1;                  // outline thickness or shadow offset, pixels
    Rgb fillTop{235, 235, 235};    // fill colour at the top of the line
    Rgb fillBottom{235, 235, 235}; // fill colour at the bottom of the line
    Rgb edgeColour{0, 0, 0};
};

// Transparent background; must differ from every colour a glyph can be drawn in.
constexpr std::uint32_t kAtlasColourKey = 0xff00ff;

struct GlyphAtlas {
    int size = 0;                   // width = height = 16 cells
    std::vector<std::uint8_t> rgba; // size * size * 4, rows top-down
    std::array<int, 256> widths{};  // pixels; 0 for codes without a glyph
};

// The Unicode character byte `code` stands for in Windows-1252; 0 for control codes and the
// five unassigned bytes.
char32_t CodePoint(int code);

// false with a message in error when a glyph does not fit its cell.
bool BuildAtlas(const FontFace& face, const AtlasStyle& style, GlyphAtlas& atlas,
                std::string& error);
