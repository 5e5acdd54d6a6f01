// Engine picture without a display: texture sizes, decoder choice, colour keys, the six picture
// formats and the TGA writer.
#include "KGraphic.h"
#include "graphic_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using graphic_test::SolidPicture;
using graphic_test::TestPicture;

// Sets up a 640×480 headless screen before each test. Files go into the folder named by
// XDG_DATA_HOME, so the test environment must set it.
class HeadlessPicture : public testing::Test {
protected:
    void SetUp() override
    {
        KGraphic::SetHeadlessScreen(640, 480);
        folder_ = std::getenv("XDG_DATA_HOME");
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// One row of the texture-layout table: the picture size, whether rectangle textures may be used,
// and the target and texture size expected.
struct LayoutCase {
    int width, height;
    bool rectangle;
    unsigned target;
    int textureWidth, textureHeight;
};

// Without rectangle textures, the expected size is a square power of two at least 4 that covers
// the larger side: 5×3 gives 8×8 and 640×480 gives 1024×1024. With rectangle textures, the 2D
// target is kept only when no padding is needed, as for 64×64. Otherwise the rectangle target is
// used at the exact size: 2×2 would pad to 4×4 and 64×32 to 64×64, so both become rectangles.
TEST(KGraphicLayout, TextureSizeFollowsPowerOfTwoAndRectangleRules)
{
    const LayoutCase cases[] = {
        {1, 1, false, KGraphic::kTarget2D, 4, 4},
        {100, 50, false, KGraphic::kTarget2D, 128, 128},
        {4, 4, false, KGraphic::kTarget2D, 4, 4},
        {5, 3, false, KGraphic::kTarget2D, 8, 8},
        {640, 480, false, KGraphic::kTarget2D, 1024, 1024},
        {64, 64, true, KGraphic::kTarget2D, 64, 64},
        {2, 2, true, KGraphic::kTargetRectangle, 2, 2},
        {100, 50, true, KGraphic::kTargetRectangle, 100, 50},
        {64, 32, true, KGraphic::kTargetRectangle, 64, 32},
    };
    for (const LayoutCase& c : cases) {
        const KTextureLayout layout = KGraphic::ChooseTextureLayout(c.width, c.height, c.rectangle);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(layout.target, c.target);
        EXPECT_EQ(layout.width, c.textureWidth);
        EXPECT_EQ(layout.height, c.textureHeight);
    }
}

// The match ignores case ("PICTURE.TGA", "x.Tga", "a.TIFF"). Where a name holds several
// extensions, precedence decides rather than position: PNG beats TGA in either order, and PCX
// beats BMP and TGA. Names with ".jpeg", with no extension or empty give an empty type.
TEST(KGraphicLayout, DecoderChosenByExtensionAnywhereInTheName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"PICTURE.TGA", "TGA"},
        {"a.jpg", "JPG"},
        {"a.bmp", "BMP"},
        {"a.png", "PNG"},
        {"a.pcx", "PCX"},
        {"a.tif", "TIF"},
        {"a.TIFF", "TIF"},
        {"a.png.tga", "PNG"},
        {"a.tga.png", "PNG"},
        {"a.pcx.bmp.tga", "PCX"},
        {"resources\\x.Tga", "TGA"},
        {"a.jpeg", ""},
        {"noextension", ""},
        {"", ""},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(KGraphic::DecoderTypeForName(name), type) << name;
    }
}

// The key compares RGB only and ignores the stored alpha, so an exact FF00FF pixel with alpha 0x80
// becomes transparent. FF00FE keeps its 0x80. Texels use the 4-wide layout, so pixel (x, y) sits
// at byte (y*4+x)*4, and everything outside the 3×2 picture stays zero.
TEST(KGraphicTexels, ColourKeyClearsAlphaOnlyOnExactMatches)
{
    TestPicture picture = SolidPicture(3, 2, 0xFF00FF80);
    picture.Set(1, 0, 0xFF00FE80); // one step away from the key
    picture.Set(2, 1, 0x102030FF);
    const KPixels pixels{picture.width, picture.height, picture.rgba};
    const KTextureLayout layout{KGraphic::kTarget2D, 4, 4};

    const auto keyed = KGraphic::BuildTexels(pixels, layout, KColorKey{true, 0xFF, 0x00, 0xFF});
    ASSERT_EQ(keyed.size(), 4u * 4u * 4u);
    const auto alphaAt = [&keyed](int x, int y) { return keyed[(y * 4 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0) << "key colour with stored alpha 0x80";
    EXPECT_EQ(alphaAt(1, 0), 0x80);
    EXPECT_EQ(alphaAt(2, 1), 0xFF);
    EXPECT_EQ(keyed[(1 * 4 + 2) * 4 + 0], 0x10) << "row 1 lands in texel row 1";
    EXPECT_EQ(alphaAt(3, 0), 0) << "padding stays zeroed";
    EXPECT_EQ(alphaAt(0, 3), 0);

    const auto plain = KGraphic::BuildTexels(pixels, layout, KColorKey{});
    EXPECT_EQ(plain[3], 0x80) << "no key: stored alpha kept";
}

TEST_F(HeadlessPicture, AllSixFormatsLoadWithTheirSizeAndColours)
{
    // A red top-left pixel and a green bottom-right pixel on a blue-ish background show whether
    // the channel order and the row order survive each format.
    TestPicture picture = SolidPicture(5, 3, 0x204080FF);
    picture.Set(0, 0, 0xFF0000FF);
    picture.Set(4, 2, 0x00FF00FF);
    for (const char* name : {"p.tga", "p.pcx", "p.tif", "p.bmp", "p.png", "p.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(graphic_test::WritePicture(PathOf(name), picture));
        const auto decoded =
            KGraphic::DecodePicture(PathOf(name), KGraphic::DecoderTypeForName(name));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 5);
        EXPECT_EQ(decoded->height, 3);
        ASSERT_EQ(decoded->rgba.size(), 5u * 3u * 4u);
        // JPEG is lossy, so only its size is checked. For the rest, byte (2*5+4)*4+1 is the green
        // channel of pixel (4, 2), which must still be 0xFF.
        if (std::string(name) != "p.jpg") {
            EXPECT_EQ(decoded->rgba[0], 0xFF);
            EXPECT_EQ(decoded->rgba[1], 0x00);
            EXPECT_EQ(decoded->rgba[3], 0xFF) << "pictures without alpha read as opaque";
            EXPECT_EQ(decoded->rgba[(2 * 5 + 4) * 4 + 1], 0xFF) << "bottom row stays at the bottom";
        }

        // The same file also goes through the full load path, which in headless mode keeps the
        // size but gives texture name 0.
        KGraphic graphic;
        EXPECT_TRUE(graphic.LoadFromFile(PathOf(name), true, true));
        EXPECT_EQ(graphic.GetWidth(), 5.0f);
        EXPECT_EQ(graphic.GetHeight(), 3.0f);
        EXPECT_EQ(graphic.GetTextureName(), 0u) << "headless: nothing uploaded";
    }
}

TEST_F(HeadlessPicture, MissingUnknownOrUndecodablePicturesFailAndStayEmpty)
{
    // ofstream does not create folders, so the data folder is made first.
    std::filesystem::create_directories(folder_);
    {
        std::ofstream(PathOf("garbage.png")) << "not a picture";
    }
    ASSERT_TRUE(graphic_test::WritePng(PathOf("ok.png"), SolidPicture(2, 2, 0xFFFFFFFF)));
    for (const char* name : {"missing.tga", "garbage.png", "ok.txt"}) {
        KGraphic graphic;
        // Each name starts from a successfully loaded picture. This shows that a failed load
        // empties the object instead of leaving the previous picture. The names cover a missing
        // file, a file whose contents cannot be decoded and an unknown extension.
        ASSERT_TRUE(graphic.LoadFromFile(PathOf("ok.png"), true, true));
        EXPECT_FALSE(graphic.LoadFromFile(PathOf(name), true, true)) << name;
        EXPECT_EQ(graphic.GetWidth(), 0.0f) << name << ": the earlier picture is released";
        EXPECT_EQ(graphic.GetHeight(), 0.0f) << name;
    }
}

TEST_F(HeadlessPicture, BackslashNamesAreReadAsPaths)
{
    std::filesystem::create_directories(folder_ / "sub");
    ASSERT_TRUE(graphic_test::WriteTga(PathOf("sub/a.tga"), SolidPicture(3, 7, 0xFFFFFFFF)));
    KGraphic graphic;
    // The path is built with backslashes, so the load must convert them to work on a system that
    // uses forward slashes.
    EXPECT_TRUE(graphic.LoadFromFile(folder_.string() + "\\sub\\a.tga", false, false));
    EXPECT_EQ(graphic.GetHeight(), 7.0f);
}

TEST(KGraphicTga, HeaderAndRowsAreBottomUpBgr)
{
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4,  5,  6,   // top row
                                           7, 8, 9, 10, 11, 12}; // bottom row
    // 2×2 RGB gives an 18-byte header plus 12 pixel bytes. The header has type 2, width 2 at 12,
    // height 2 at 14, 24 bits and descriptor 0, which means rows are bottom-up. Byte 18 therefore
    // starts the bottom row's first pixel (7, 8, 9) as BGR 9, 8, 7. Byte 24 starts the top row
    // with 3, 2, 1.
    const std::string tga = KGraphic::EncodeTga(2, 2, rgb);
    ASSERT_EQ(tga.size(), 18u + 12u);
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[12], 2);
    EXPECT_EQ(tga[14], 2);
    EXPECT_EQ(tga[16], 24);
    EXPECT_EQ(tga[17], 0);
    EXPECT_EQ(tga.substr(18, 3), std::string("\x09\x08\x07")) << "bottom row first, as BGR";
    EXPECT_EQ(tga.substr(24, 3), std::string("\x03\x02\x01"));
    // Three rows of 2×3 bytes need 18 bytes, but rgb holds only 12, so nothing is encoded.
    EXPECT_TRUE(KGraphic::EncodeTga(2, 3, rgb).empty()) << "short rows are refused";
}

TEST_F(HeadlessPicture, ScreenshotsNeedAScreenAndAKnownFormat)
{
    // The first call fails because there is no screen and the second because format 4 is unknown.
    // Neither leaves a file behind.
    EXPECT_FALSE(KGraphic::SaveScreenshot(PathOf("s.bmp"), KGraphic::kBmp, 0, 0));
    EXPECT_FALSE(KGraphic::SaveScreenshot(PathOf("s.xyz"), 4, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(PathOf("s.bmp")));
}

} // namespace
