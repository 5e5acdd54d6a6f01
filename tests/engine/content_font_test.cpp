// The generated fonts: each loads as a bitmap font, every printable ASCII glyph has a width and
// ink, and the generator gives the same bytes on every run.
#include "XFont.h"
#include "XGraphics.h"
#include "content_check.h"

#include "test_files.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace content_check;

// Lets unique_ptr free SDL surfaces on every exit, including failed ASSERTs.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class GeneratedFonts : public testing::Test {
protected:
    void SetUp() override
    {
        // Points the data lookup at the stage folder, overwriting any existing value, before
        // graphics start.
        setenv("QUELLBAY_DATA_DIR", StageRoot().c_str(), 1);
        graphics_ = std::make_unique<XGraphics>();
        graphics_->InitHeadless(640, 480);
    }
    void TearDown() override
    {
        // Graphics are released before the variable is removed, reversing the order of SetUp.
        graphics_.reset();
        unsetenv("QUELLBAY_DATA_DIR");
    }

    // Pixels are read as 4 bytes each with alpha at byte 3, which matches the RGBA32 copy made in
    // the test. An alpha above 128 counts as ink.
    static bool HasInk(SDL_Surface* picture, const XRect& glyph)
    {
        for (int y = glyph.y; y < glyph.y + glyph.h; ++y) {
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            for (int x = glyph.x; x < glyph.x + glyph.w; ++x) {
                if (row[x * 4 + 3] > 128) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<XGraphics> graphics_;
};

TEST_F(GeneratedFonts, EveryFontLoadsWithVisiblePrintableGlyphs)
{
    const auto pictures = StagedFiles("fnt_", ".tga");
    ASSERT_GE(pictures.size(), 3u);
    for (const auto& path : pictures) {
        // XFont takes the stem in backslash form, without an extension.
        const std::string stem = "resources\\" + path.stem().string();
        SCOPED_TRACE(stem);
        XFont font(stem);
        ASSERT_TRUE(font.IsLoaded());
        SurfacePtr loaded(IMG_Load(path.c_str()));
        ASSERT_TRUE(loaded);
        SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_TRUE(picture);
        // The picture is sixteen cells wide, so a cell is one sixteenth of its width.
        EXPECT_EQ(font.GetCellSize(), picture->w / 16);
        EXPECT_GT(font.GetGlyph(' ').w, 0);
        // Codes 33 to 126 are the printable ASCII glyphs except space, which needs a width but no
        // ink.
        for (int c = 33; c < 127; ++c) {
            SCOPED_TRACE(c);
            const XRect& glyph = font.GetGlyph(static_cast<unsigned char>(c));
            EXPECT_GT(glyph.w, 0);
            EXPECT_TRUE(HasInk(picture.get(), glyph));
        }
        EXPECT_EQ(font.GetGlyph('\n').w, 0) << "control codes take no room";
    }
}

TEST_F(GeneratedFonts, SmallUiFontIsAboutElevenPixelsHigh)
{
    XFont font("resources\\fnt_tahoma_8pt");
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetCellSize(), 16);
    const int width = font.GetTextWidth("The quick brown fox");
    // A 19-character line between 60 and 140 pixels averages roughly 3 to 7 pixels a glyph.
    EXPECT_GT(width, 60);
    EXPECT_LT(width, 140);
}

TEST(FontGenerator, TwoRunsGiveTheSameBytes)
{
    // XDG_DATA_HOME gives the folder that receives the generator's output.
    const std::filesystem::path folder = std::getenv("XDG_DATA_HOME");
    const std::string arguments =
        " --family 'DejaVu Sans' --style Bold --size 12 --effect outline --fill ffffff:a0a0ff";
    std::string output;
    // Both runs use the same arguments and differ only in output name, so any byte difference
    // comes from the generator.
    for (const char* run : {"first", "second"}) {
        ASSERT_TRUE(RunCapture(ToolPath("fontgen").string() + arguments + " --out " +
                                   (folder / run).string(),
                               output));
    }
    for (const char* extension : {".tga", ".ini"}) {
        const std::string first = testfiles::Read(folder / (std::string("first") + extension));
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, testfiles::Read(folder / (std::string("second") + extension)));
    }
}

TEST(FontGenerator, UnknownFaceFailsWithoutWritingAnything)
{
    const std::filesystem::path folder = std::getenv("XDG_DATA_HOME");
    std::string output;
    // Standard error is discarded; the run must end with a nonzero exit.
    EXPECT_FALSE(RunCapture(ToolPath("fontgen").string() +
                                " --family 'No Such Face' --size 12 --out " +
                                (folder / "none").string() + " 2>/dev/null",
                            output));
    // No picture may be left behind for the unknown face.
    EXPECT_FALSE(std::filesystem::exists(folder / "none.tga"));
}

} // namespace
