// Stretched, four-point and transformed-blended blits on a real GL context, on both texture
// paths: each case compares every pixel of the drawn area and a one-pixel ring around it with a
// picture drawn by hand. Also the refusal of pictures larger than GL's texture limit.
#include "KGraphic.h"
#include "graphic_onscreen.h"
#include "graphic_pictures.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using graphic_test::kBlack;
using graphic_test::kBlue;
using graphic_test::kGreen;
using graphic_test::kRed;
using graphic_test::kTexturePaths;
using graphic_test::kWhite;
using graphic_test::OnScreen;
using graphic_test::ScreenPixel;
using graphic_test::SolidPicture;
using graphic_test::TestPicture;
using graphic_test::TexturePath;

// Not a colour of any test picture, so the ring around a blit shows whether it spilled.
constexpr std::uint32_t kYellow = 0xFFFF00FF;

void PaintBackground()
{
    // Fills the whole 640x480 screen with the kYellow colour, which is what the '.' cells of every
    // grid expect.
    KGraphic::FillRect(0, 0, 640, 480, 1.0f, 1.0f, 0.0f, 1.0f);
}

// `over` drawn with opacity `alpha` on `under`, rounded per channel.
std::uint32_t Mix(std::uint32_t over, std::uint32_t under, float alpha)
{
    // Colours are packed red, green, blue, alpha from the top byte down; the result is always
    // opaque. A 255 channel over 0 at 0.5 gives lround(127.5) = 128.
    std::uint32_t mixed = 0xFF;
    for (const int shift : {24, 16, 8}) {
        const float top = static_cast<float>((over >> shift) & 0xFF);
        const float bottom = static_cast<float>((under >> shift) & 0xFF);
        const auto channel =
            static_cast<std::uint32_t>(std::lround(top * alpha + bottom * (1.0f - alpha)));
        mixed |= channel << shift;
    }
    return mixed;
}

// Grid characters: '.' the yellow background, R G B W K the opaque test colours, r g b w k the
// same at half opacity on yellow.
std::map<char, std::uint32_t> Legend()
{
    std::map<char, std::uint32_t> legend{{'.', kYellow}, {'R', kRed},   {'G', kGreen},
                                         {'B', kBlue},   {'W', kWhite}, {'K', kBlack}};
    for (const char upper : {'R', 'G', 'B', 'W', 'K'}) {
        // Each lower-case letter is its upper-case colour at half opacity over yellow.
        legend[static_cast<char>(upper - 'A' + 'a')] = Mix(legend[upper], kYellow, 0.5f);
    }
    return legend;
}

// Red, green and blue each within `tolerance`.
bool ChannelsWithin(std::uint32_t actual, std::uint32_t wanted, int tolerance)
{
    // Alpha is not compared.
    for (const int shift : {24, 16, 8}) {
        const int difference =
            static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((wanted >> shift) & 0xFF);
        if (std::abs(difference) > tolerance) {
            return false;
        }
    }
    return true;
}

// Grid characters covering a screen area, rows top-down.
struct Expected {
    std::array<int, 2> at; // screen x, y of the first character
    std::vector<std::string> rows;
};

// Every pixel under the grid against its character; the failure lists the first differing
// pixels by screen position.
testing::AssertionResult ScreenShows(const Expected& expected, int tolerance)
{
    // Built once; legend.at below throws on a grid character outside the legend.
    static const std::map<char, std::uint32_t> legend = Legend();
    const int height = static_cast<int>(expected.rows.size());
    // All rows are taken to be as wide as the first.
    const int width = static_cast<int>(expected.rows.front().size());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    KDisplay::SelectReadBuffer();
    const auto [left, top] = expected.at;
    // GL counts rows up from the bottom, so a grid whose top is at screen row `top` starts at GL
    // row height minus top minus rows: top 19 with 6 rows on a 480 screen starts at 455.
    glReadPixels(left, KGraphic::GetScreenHeight() - top - height, width, height, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    int differing = 0;
    std::string listed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char letter = expected.rows[y][x];
            const std::uint32_t wanted = legend.at(letter);
            const std::uint8_t* p = &pixels[((height - 1 - y) * width + x) * 4]; // GL rows go up
            const std::uint32_t actual = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                         (std::uint32_t{p[2]} << 8) | 0xFF;
            // Every mismatch is counted, but only the first six are described in the message.
            if (!ChannelsWithin(actual, wanted, tolerance) && ++differing <= 6) {
                char line[64];
                std::snprintf(line, sizeof line, " (%d, %d) is %08X, '%c' %08X;", left + x, top + y,
                              static_cast<unsigned>(actual), letter, static_cast<unsigned>(wanted));
                listed += line;
            }
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differing << " pixels differ:" << listed;
}

struct StretchCase {
    const char* name;
    std::array<float, 4> source;      // x1, y1, x2, y2 in picture pixels
    std::array<float, 4> destination; // dx1, dy1, dx2, dy2 in screen pixels
    Expected expected;
};

TEST_F(OnScreen, StretchedBlitCoversItsRectangleOnBothTexturePaths)
{
    // The test picture is 3 by 2, R G B over W K R. Each grid starts one pixel up and left of the
    // destination so its border of '.' catches any spill.
    const StretchCase cases[] = {
        {"twice the size",
         {0, 0, 3, 2},
         {10, 20, 16, 24},
         {{9, 19},
          {
              "........",
              ".RRGGBB.",
              ".RRGGBB.",
              ".WWKKRR.",
              ".WWKKRR.",
              "........",
          }}},
        // Corners are truncated after y is turned upwards, so a fractional top moves down.
        {"fractional corners",
         {0, 0, 3, 2},
         {10.9f, 20.9f, 16.9f, 24.9f},
         {{9, 20},
          {
              "........",
              ".RRGGBB.",
              ".RRGGBB.",
              ".WWKKRR.",
              ".WWKKRR.",
              "........",
          }}},
        {"mirrored by swapped left and right",
         {0, 0, 3, 2},
         {16, 20, 10, 24},
         {{9, 19},
          {
              "........",
              ".BBGGRR.",
              ".BBGGRR.",
              ".RRKKWW.",
              ".RRKKWW.",
              "........",
          }}},
        {"upside down by swapped top and bottom",
         {0, 0, 3, 2},
         {10, 24, 16, 20},
         {{9, 19},
          {
              "........",
              ".WWKKRR.",
              ".WWKKRR.",
              ".RRGGBB.",
              ".RRGGBB.",
              "........",
          }}},
        {"three times wider only",
         {0, 0, 3, 2},
         {10, 20, 19, 22},
         {{9, 19},
          {
              "...........",
              ".RRRGGGBBB.",
              ".WWWKKKRRR.",
              "...........",
          }}},
        {"sub-region",
         {1, 0, 3, 1},
         {30, 30, 34, 32},
         {{29, 29},
          {
              "......",
              ".GGBB.",
              ".GGBB.",
              "......",
          }}},
    };
    for (const TexturePath& path : kTexturePaths) {
        SCOPED_TRACE(path.name);
        // The path is chosen before loading; the target check shows the loaded texture really took
        // it.
        UseTexturePath(path);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(WriteTestPicture("p.png"), true, true));
        ASSERT_EQ(picture.GetTextureLayout().target, path.target);
        for (const StretchCase& c : cases) {
            SCOPED_TRACE(c.name);
            PaintBackground();
            const auto& [x1, y1, x2, y2] = c.source;
            const auto& [dx1, dy1, dx2, dy2] = c.destination;
            picture.DrawRegionStretched(x1, y1, x2, y2, dx1, dy1, dx2, dy2);
            // Tolerance 0: stretched blits must match to the exact byte.
            EXPECT_TRUE(ScreenShows(c.expected, 0));
        }
    }
}

struct QuadCase {
    const char* name;
    std::array<float, 8> source;      // points 1 to 4 as x, y pairs, picture pixels
    std::array<float, 8> destination; // the same, screen pixels
    Expected expected;
};

TEST_F(OnScreen, FourPointBlitPutsEachCornerOnItsPointOnBothTexturePaths)
{
    // Points 1 to 4 are the picture's top-left, bottom-left, bottom-right and top-right corners.
    const std::array<float, 8> whole{0, 0, 0, 2, 3, 2, 3, 0};
    const QuadCase cases[] = {
        {"corners in order: a plain blit",
         whole,
         {10, 20, 10, 22, 13, 22, 13, 20},
         {{9, 19},
          {
              ".....",
              ".RGB.",
              ".WKR.",
              ".....",
          }}},
        {"half turn",
         whole,
         {13, 22, 13, 20, 10, 20, 10, 22},
         {{9, 19},
          {
              ".....",
              ".RKW.",
              ".BGR.",
              ".....",
          }}},
        {"quarter turn counter-clockwise at twice the size",
         whole,
         {10, 26, 14, 26, 14, 20, 10, 20},
         {{9, 19},
          {
              "......",
              ".BBRR.",
              ".BBRR.",
              ".GGKK.",
              ".GGKK.",
              ".RRWW.",
              ".RRWW.",
              "......",
          }}},
        // Unlike the stretched blit's corners, points keep their fractions: 0.75 past a pixel
        // edge puts the picture on the next pixel centres.
        {"fractional points",
         whole,
         {10.75f, 20.75f, 10.75f, 22.75f, 13.75f, 22.75f, 13.75f, 20.75f},
         {{10, 20},
          {
              ".....",
              ".RGB.",
              ".WKR.",
              ".....",
          }}},
        {"sub-region at twice the size",
         {1, 0, 1, 1, 3, 1, 3, 0},
         {30, 30, 30, 32, 34, 32, 34, 30},
         {{29, 29},
          {
              "......",
              ".GGBB.",
              ".GGBB.",
              "......",
          }}},
    };
    for (const TexturePath& path : kTexturePaths) {
        SCOPED_TRACE(path.name);
        UseTexturePath(path);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(WriteTestPicture("p.png"), true, true));
        ASSERT_EQ(picture.GetTextureLayout().target, path.target);
        for (const QuadCase& c : cases) {
            SCOPED_TRACE(c.name);
            PaintBackground();
            const auto& [sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4] = c.source;
            const auto& [dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4] = c.destination;
            picture.DrawQuad(sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3,
                             dx4, dy4);
            EXPECT_TRUE(ScreenShows(c.expected, 0));
        }
    }
}

struct Transform {
    float angle, zoom, alpha;
    bool flipX, flipY;
};

struct TransformedCase {
    const char* name;
    Transform transform;
    Expected expected;
};

// The region red green / white black, (0, 0)-(2, 2), drawn at (50, 50): zoom and turn keep its
// centre (51, 51).
TEST_F(OnScreen, TransformedBlendedBlitZoomsTurnsAndFadesOnBothTexturePaths)
{
    // A 2x2 region centred at (51, 51) at zoom 2 covers 49 to 52 and at zoom 3 covers 48 to 53, so
    // the grids start at 48 and 47. The quarter turn takes R G / W K to G K / R W.
    const TransformedCase cases[] = {
        {"zoom 2 at half alpha",
         {0.0f, 2.0f, 0.5f, false, false},
         {{48, 48},
          {
              "......",
              ".rrgg.",
              ".rrgg.",
              ".wwkk.",
              ".wwkk.",
              "......",
          }}},
        {"zoom 2 opaque",
         {0.0f, 2.0f, 1.0f, false, false},
         {{48, 48},
          {
              "......",
              ".RRGG.",
              ".RRGG.",
              ".WWKK.",
              ".WWKK.",
              "......",
          }}},
        {"zoom 3 opaque",
         {0.0f, 3.0f, 1.0f, false, false},
         {{47, 47},
          {
              "........",
              ".RRRGGG.",
              ".RRRGGG.",
              ".RRRGGG.",
              ".WWWKKK.",
              ".WWWKKK.",
              ".WWWKKK.",
              "........",
          }}},
        {"quarter turn, zoom 2, half alpha",
         {90.0f, 2.0f, 0.5f, false, false},
         {{48, 48},
          {
              "......",
              ".ggkk.",
              ".ggkk.",
              ".rrww.",
              ".rrww.",
              "......",
          }}},
        {"mirrored, zoom 2, half alpha",
         {0.0f, 2.0f, 0.5f, true, false},
         {{48, 48},
          {
              "......",
              ".ggrr.",
              ".ggrr.",
              ".kkww.",
              ".kkww.",
              "......",
          }}},
        {"upside down, zoom 2, half alpha",
         {0.0f, 2.0f, 0.5f, false, true},
         {{48, 48},
          {
              "......",
              ".wwkk.",
              ".wwkk.",
              ".rrgg.",
              ".rrgg.",
              "......",
          }}},
        {"no transform: the blended blit",
         {0.0f, 1.0f, 1.0f, false, false},
         {{49, 49},
          {
              "....",
              ".RG.",
              ".WK.",
              "....",
          }}},
        {"no transform at half alpha",
         {0.0f, 1.0f, 0.5f, false, false},
         {{49, 49},
          {
              "....",
              ".rg.",
              ".wk.",
              "....",
          }}},
    };
    for (const TexturePath& path : kTexturePaths) {
        SCOPED_TRACE(path.name);
        UseTexturePath(path);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(WriteTestPicture("p.png"), true, true));
        ASSERT_EQ(picture.GetTextureLayout().target, path.target);
        for (const TransformedCase& c : cases) {
            SCOPED_TRACE(c.name);
            PaintBackground();
            const Transform& t = c.transform;
            picture.DrawRegionTransformedBlended(0, 0, 2, 2, 50, 50, t.angle, t.zoom, t.alpha,
                                                 t.flipX, t.flipY);
            // Tolerance 1 allows for rounding when blending at half alpha.
            EXPECT_TRUE(ScreenShows(c.expected, 1));
            // A plain 1x1 blended blit afterwards must come out full red at exactly (5, 5),
            // showing that the previous blit's alpha, zoom and turn do not carry over.
            picture.DrawRegionBlended(0, 0, 1, 1, 5, 5);
            EXPECT_EQ(ScreenPixel(5, 5), kRed) << "the next blit is neither faded nor moved";
            EXPECT_EQ(ScreenPixel(6, 5), kYellow);
        }
    }
}

// A column of red at alpha 128 beside one of green at alpha 0, stretched, mapped or zoomed
// onto (10, 10)-(14, 14).
TEST_F(OnScreen, StretchedFourPointAndFadedBlitsBlendByPictureAlpha)
{
    // The left column is red at alpha 0x80, the right column green at alpha 0.
    TestPicture translucent = SolidPicture(2, 2, 0xFF000080);
    translucent.Set(1, 0, 0x00FF0000);
    translucent.Set(1, 1, 0x00FF0000);
    ASSERT_TRUE(graphic_test::WritePng(Path("translucent.png"), translucent));
    // Alpha 128 is an opacity of 128 / 255, about 0.502.
    const float pictureAlpha = 128.0f / 255.0f;
    struct BlendCase {
        const char* name;
        std::function<void(KGraphic&)> draw;
        float opacity; // of the red pixel
    };
    const BlendCase cases[] = {
        {"stretched", [](KGraphic& p) { p.DrawRegionStretched(0, 0, 2, 2, 10, 10, 14, 14); },
         pictureAlpha},
        {"four-point",
         [](KGraphic& p) { p.DrawQuad(0, 0, 0, 2, 2, 2, 2, 0, 10, 10, 10, 14, 14, 14, 14, 10); },
         pictureAlpha},
        // Zoom 2 about the centre of (11, 11)-(13, 13).
        {"faded by half at zoom 2",
         [](KGraphic& p) {
             // Drawn at (11, 11), the 2x2 region is centred at (12, 12), so zoom 2 covers 10 to 14
             // like the other two cases.
             p.DrawRegionTransformedBlended(0, 0, 2, 2, 11, 11, 0.0f, 2.0f, 0.5f, false, false);
         },
         pictureAlpha * 0.5f},
    };
    for (const TexturePath& path : kTexturePaths) {
        SCOPED_TRACE(path.name);
        UseTexturePath(path);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(Path("translucent.png"), true, true));
        for (const BlendCase& c : cases) {
            SCOPED_TRACE(c.name);
            PaintBackground();
            c.draw(picture);
            const std::uint32_t blended = Mix(kRed, kYellow, c.opacity);
            // (10, 10) and (11, 13) are two corners of the red column; columns 12 and 13, from the
            // green pixels, must stay yellow.
            EXPECT_TRUE(ChannelsWithin(ScreenPixel(10, 10), blended, 1)) << std::hex << blended;
            EXPECT_TRUE(ChannelsWithin(ScreenPixel(11, 13), blended, 1)) << std::hex << blended;
            EXPECT_EQ(ScreenPixel(12, 10), kYellow) << "alpha 0 leaves the background";
            EXPECT_EQ(ScreenPixel(13, 13), kYellow);
        }
    }
}

TEST_F(OnScreen, PictureAboveTheTextureLimitFailsToLoadAndStaysEmpty)
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    const std::string wide = Path("wide.png");
    // One pixel wider than the largest texture GL accepts.
    ASSERT_TRUE(graphic_test::WritePng(wide, SolidPicture(limit + 1, 1, kWhite)));
    const std::string small = WriteTestPicture("p.png");
    for (const TexturePath& path : kTexturePaths) {
        SCOPED_TRACE(path.name);
        UseTexturePath(path);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(small, true, true));
        const GLuint previous = picture.GetTextureName();
        // Drains GL's error queue so the check after the failed load sees only errors that load
        // raised.
        while (glGetError() != GL_NO_ERROR) { // only errors of the failed load count below
        }

        EXPECT_FALSE(picture.LoadFromFile(wide, true, true));
        EXPECT_EQ(picture.GetWidth(), 0.0f);
        EXPECT_EQ(picture.GetHeight(), 0.0f);
        EXPECT_EQ(picture.GetTextureName(), 0u);
        // The old texture must already be deleted, while width, height and texture name are reset
        // to zero.
        EXPECT_FALSE(glIsTexture(previous)) << "the old picture is released first";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        PaintBackground();
        picture.DrawRegion(0, 0, 3, 2, 10, 20);
        EXPECT_EQ(ScreenPixel(10, 20), kYellow) << "an empty picture draws nothing";

        // The same object must load and draw again after the refusal.
        ASSERT_TRUE(picture.LoadFromFile(small, true, true)) << "the picture is still usable";
        picture.DrawRegion(0, 0, 3, 2, 10, 20);
        EXPECT_EQ(ScreenPixel(10, 20), kRed);
        EXPECT_EQ(ScreenPixel(12, 21), kRed);
    }
    // The texture cache must refuse the oversized picture as well.
    EXPECT_EQ(graphics_->GetTextureCache().Acquire(wide, false, 0), nullptr);
}

} // namespace
