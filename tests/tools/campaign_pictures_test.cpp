// The campaign's generated pictures: painting a recipe again gives the bytes the build staged
// (the build is reproducible), and the keyed thumbnails keep the exact key colour where the
// new-game screens must see through them.
#include "campaign_content.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace campaign_content;

// Takes the parent of the stage folder and appends tools/picgen, so a stage folder of build/stage
// gives build/tools/picgen.
std::filesystem::path Picgen()
{
    return std::filesystem::path(QUELLBAY_STAGE_DIR).parent_path() / "tools" / "picgen";
}

// One case: the recipe name handed to picgen, and the staged picture's path as ResourcePath takes
// it, with backslash separators.
struct Painted {
    const char* recipe;
    const char* staged; // below resources
};

class CampaignPictures : public testing::TestWithParam<Painted> {};

TEST_P(CampaignPictures, PaintingAgainGivesTheStagedBytes)
{
    const std::filesystem::path again = testfiles::Scratch() / "again.tga";
    std::string command = Picgen().string();
    // The tool and output paths are single-quoted so a space in either stays one shell word; the
    // recipe is passed unquoted.
    command = "'" + command + "' " + GetParam().recipe + " '" + again.string() + "'";
    // Any nonzero exit status stops this case and prints the exact command that was run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string staged = testfiles::Read(ResourcePath(GetParam().staged));
    // Without this check, two empty reads would compare equal and the case would pass.
    ASSERT_FALSE(staged.empty());
    // The comparison is byte for byte over the whole file, header included.
    EXPECT_TRUE(testfiles::Read(again) == staged);
}

// Each case is named after its recipe, so a failure names the picture that differs.
INSTANTIATE_TEST_SUITE_P(
    Recipes, CampaignPictures,
    testing::Values(Painted{"creature_tessaclamp", "sprites\\creature_tessaclamp.tga"},
                    Painted{"wall_rock", "sprites\\wall_rock.tga"},
                    Painted{"exit_portal", "sprites\\exit_portal.tga"},
                    Painted{"tc_thumb", "tc_thumb.tga"}),
    [](const testing::TestParamInfo<Painted>& info) { return std::string(info.param.recipe); });

TEST(CampaignPictures, KeyedThumbnailsAreKeyColouredAtTheirCorners)
{
    for (const char* thumb : {"tc_thumb.tga", "blank_thumb.tga"}) {
        SCOPED_TRACE(thumb);
        const std::string bytes = testfiles::Read(ResourcePath(thumb));
        // The TGA header is 18 bytes, so the file must hold at least one byte of pixels after it.
        ASSERT_GT(bytes.size(), 18u);
        // Byte 16 of the header is the pixel depth; 24 means three bytes per pixel and no alpha
        // channel.
        EXPECT_EQ(bytes[16], 24) << "24-bit: the key, not alpha, makes them transparent";
        int width = 0, height = 0;
        ASSERT_TRUE(TgaSize(thumb, width, height));
        // Pixels must start right after the header and fill the rest exactly; a 64 x 64 thumbnail,
        // for example, must be 18 + 12288 bytes long.
        ASSERT_EQ(bytes.size(), 18u + 3u * width * height);
        // Rows are stored bottom-up as blue, green, red.
        for (const auto& [x, y] :
             {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}}) {
            // Offset of pixel (x, y); with width 64 the corner (63, 0) is at 18 + 3 * 63 = 207.
            const std::size_t at = 18 + 3 * (static_cast<std::size_t>(y) * width + x);
            // The key has full blue, no green and full red, checked in stored order.
            EXPECT_EQ(static_cast<unsigned char>(bytes[at]), 0xff);
            EXPECT_EQ(static_cast<unsigned char>(bytes[at + 1]), 0x00);
            EXPECT_EQ(static_cast<unsigned char>(bytes[at + 2]), 0xff);
        }
        // The middle is painted: the picture is not all key.
        const std::size_t middle =
            18 + 3 * (static_cast<std::size_t>(height / 2) * width + width / 2);
        // This fails only when all three channels equal the key, so any other middle colour
        // passes.
        EXPECT_FALSE(static_cast<unsigned char>(bytes[middle]) == 0xff &&
                     static_cast<unsigned char>(bytes[middle + 1]) == 0 &&
                     static_cast<unsigned char>(bytes[middle + 2]) == 0xff);
    }
}

// Each sheet must be 128 wide and 32 high, room for two frames of 16 rows one above the other.
TEST(CampaignPictures, SideBarSheetsHoldTwoStackedFrames)
{
    for (const char* sheet : {"hudleft_tessaclamp.tga", "hudright_tessaclamp.tga"}) {
        int width = 0, height = 0;
        ASSERT_TRUE(TgaSize(sheet, width, height)) << sheet;
        EXPECT_EQ(width, 128) << sheet;
        EXPECT_EQ(height, 32) << sheet;
    }
}

} // namespace
