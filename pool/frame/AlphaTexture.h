// The alpha-companion rule of the textures: a colour picture and its "_a" picture become one
// 16-bit A4R4G4B4 picture whose alpha is the companion's blue channel. Kept as a pure function
// over pixels so it is tested without a device; the device uploads the result.
#pragma once

#include <cstdint>
#include <vector>

// 8-bit RGBA pixels, rows top-down, width * height * 4 bytes.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool IsValid() const;
};

// A4R4G4B4 texels of the colour picture's size: red, green and blue are the colour picture's
// high nibbles and alpha is the high nibble of the companion's blue at the same row and column. A
// larger companion is read only where it overlaps; one smaller in a direction is scaled to the
// colour picture in that direction (nearest texel); an empty or invalid companion leaves the
// colour picture's own alpha. Empty when the colour picture is invalid.
std::vector<std::uint16_t> CombineAlpha(const RgbaPicture& colour, const RgbaPicture& alpha);

// Back to 8-bit RGBA for upload: each 4-bit channel v becomes v * 17.
std::vector<std::uint8_t> ExpandA4R4G4B4(const std::vector<std::uint16_t>& texels);
