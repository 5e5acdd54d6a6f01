/*
 * Checks CombineAlpha, which packs a colour picture into 16-bit texels whose top nibble is alpha
 * and whose low 12 bits are the top nibbles of red, green and blue. Alpha comes from the top
 * nibble of the companion picture's blue channel. A companion of another size is sampled against
 * the colour picture's coordinates, and ExpandA4R4G4B4 turns texels back into bytes.
 */
#include "AlphaTexture.h"

#include <gtest/gtest.h>

namespace {

// Every pixel gets the same four bytes, in r, g, b, a order.
RgbaPicture Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t a = 255)
{
    RgbaPicture picture{width, height, std::vector<std::uint8_t>(width * height * 4u)};
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = r;
        picture.pixels[i + 1] = g;
        picture.pixels[i + 2] = b;
        picture.pixels[i + 3] = a;
    }
    return picture;
}

} // namespace

TEST(AlphaTexture, AlphaComesFromTheCompanionsBlueNibble)
{
    // The colour's top nibbles A, C and E give the low 12 bits 0xACE in every case below, and its
    // own alpha of 0 is what an empty companion leaves.
    const RgbaPicture colour = Solid(2, 2, 0xAB, 0xCD, 0xEF, 0x00);
    const struct {
        const char* what;
        RgbaPicture alpha;
        std::uint16_t texel;
    } cases[] = {
        {"white is opaque", Solid(2, 2, 255, 255, 255), 0xFACE},
        {"black is transparent", Solid(2, 2, 0, 0, 0), 0x0ACE},
        {"blue 0x88 gives 8", Solid(2, 2, 0, 0, 0x88), 0x8ACE},
        {"only blue counts", Solid(2, 2, 0xFF, 0xFF, 0x10, 0xFF), 0x1ACE},
        {"empty companion keeps the colour's alpha", RgbaPicture{}, 0x0ACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CombineAlpha(colour, c.alpha), std::vector<std::uint16_t>(4, c.texel));
    }
}

TEST(AlphaTexture, ACompanionOfAnotherSizeIsScaledToTheColourPicture)
{
    const RgbaPicture colour = Solid(4, 2, 0, 0, 0);
    // 2 x 1 companion: left half black, right half white.
    RgbaPicture alpha{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}};
    const std::vector<std::uint16_t> texels = CombineAlpha(colour, alpha);
    ASSERT_EQ(texels.size(), 8u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(texels[y * 4 + x] >> 12, x < 2 ? 0 : 15) << x << "," << y;
    }
    // A larger companion is sampled, never read past its end.
    EXPECT_EQ(CombineAlpha(Solid(1, 1, 0, 0, 0), Solid(5, 3, 0, 0, 0x40)),
              std::vector<std::uint16_t>{0x4000});
}

TEST(AlphaTexture, ALargerCompanionIsReadAtTheColourTexelsRowAndColumn)
{
    // 4 x 2 companion, blue nibble = 4 * row + column: only its top-left 2 x 1 corner counts.
    RgbaPicture alpha = Solid(4, 2, 0, 0, 0);
    for (std::size_t i = 0; i < 8; ++i)
        alpha.pixels[i * 4 + 2] = static_cast<std::uint8_t>(i << 4);
    const struct {
        const char* what;
        RgbaPicture colour;
        std::vector<std::uint16_t> texels;
    } cases[] = {
        {"narrower and shorter colour", Solid(2, 1, 0, 0, 0), {0x0000, 0x1000}},
        {"same width, shorter colour", Solid(4, 1, 0, 0, 0), {0x0000, 0x1000, 0x2000, 0x3000}},
        {"narrower colour, same height", Solid(1, 2, 0, 0, 0), {0x0000, 0x4000}},
        // Taller than the companion: rows are scaled, columns still read in place.
        {"narrower but taller colour",
         Solid(2, 4, 0, 0, 0),
         {0x0000, 0x1000, 0x0000, 0x1000, 0x4000, 0x5000, 0x4000, 0x5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CombineAlpha(c.colour, alpha), c.texels);
    }
}

TEST(AlphaTexture, InvalidColourPictureGivesNothingAndExpansionRepeatsNibbles)
{
    // Three bytes cannot hold 2 x 2 RGBA pixels, so the mismatched colour picture yields an empty
    // vector.
    EXPECT_TRUE(CombineAlpha(RgbaPicture{2, 2, {1, 2, 3}}, Solid(2, 2, 0, 0, 0)).empty());
    // Each nibble n becomes n * 0x11; for 0xF80A, red 8 gives 0x88, blue A gives 0xAA and alpha F
    // gives 0xFF.
    EXPECT_EQ(ExpandA4R4G4B4({0xF80A}), (std::vector<std::uint8_t>{0x88, 0x00, 0xAA, 0xFF}));
}
