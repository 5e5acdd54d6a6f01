/*
 * Reduces 8-bit RGBA to 16-bit texels by keeping only the top four bits of each channel, packed as
 * alpha, red, green and blue from high bits to low. The alpha can instead come from the blue byte
 * of a companion picture. ExpandA4R4G4B4 undoes the packing and widens each nibble back to the
 * 0..255 range.
 */
#include "AlphaTexture.h"

#include <cstddef>

namespace {

std::uint16_t Nibble(std::uint8_t value)
{
    // The shift keeps the top four bits, so 0xAB becomes 0xA, 255 becomes 15 and any value below
    // 16 becomes 0.
    return static_cast<std::uint16_t>(value >> 4);
}

// The companion is read at the colour texel's own row and column; only a companion too small
// for that is scaled, so it is never read past its end.
std::size_t CompanionIndex(std::size_t index, std::size_t colourSize, int companionSize)
{
    const auto size = static_cast<std::size_t>(companionSize);
    // Example: with a colour picture 100 wide and a companion 50 wide, column 99 reads 99 * 50 /
    // 100 = 49, the companion's last column; a companion 200 wide is read at column 99 directly.
    return size >= colourSize ? index : index * size / colourSize;
}

} // namespace

bool RgbaPicture::IsValid() const
{
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

std::vector<std::uint16_t> CombineAlpha(const RgbaPicture& colour, const RgbaPicture& alpha)
{
    if (!colour.IsValid())
        return {};
    const bool haveAlpha = alpha.IsValid();
    const auto width = static_cast<std::size_t>(colour.width);
    const auto height = static_cast<std::size_t>(colour.height);
    std::vector<std::uint16_t> texels(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* c = &colour.pixels[(y * width + x) * 4];
            std::uint16_t a = Nibble(c[3]);
            if (haveAlpha) {
                const std::size_t ay = CompanionIndex(y, height, alpha.height);
                const std::size_t ax = CompanionIndex(x, width, alpha.width);
                // Byte offset 2 is blue in RGBA order; the companion's own row stride is used, not
                // the colour picture's.
                a = Nibble(alpha.pixels[(ay * static_cast<std::size_t>(alpha.width) + ax) * 4 + 2]);
            }
            // Example: alpha 0xF, red 0x8, green 0x4 and blue 0x2 pack to 0xF842.
            texels[y * width + x] = static_cast<std::uint16_t>((a << 12) | (Nibble(c[0]) << 8) |
                                                               (Nibble(c[1]) << 4) | Nibble(c[2]));
        }
    }
    return texels;
}

std::vector<std::uint8_t> ExpandA4R4G4B4(const std::vector<std::uint16_t>& texels)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(texels.size() * 4);
    for (const std::uint16_t texel : texels) {
        // Multiplying by 17 spreads 0..15 evenly over 0..255 (15 * 17 = 255, 8 * 17 = 136); bytes
        // come out red, green, blue, alpha, the RgbaPicture order.
        pixels.push_back(static_cast<std::uint8_t>(((texel >> 8) & 0xF) * 17));
        pixels.push_back(static_cast<std::uint8_t>(((texel >> 4) & 0xF) * 17));
        pixels.push_back(static_cast<std::uint8_t>((texel & 0xF) * 17));
        pixels.push_back(static_cast<std::uint8_t>(((texel >> 12) & 0xF) * 17));
    }
    return pixels;
}
