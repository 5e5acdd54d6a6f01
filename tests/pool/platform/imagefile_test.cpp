// Picture files decode only as the type their extension names, and a header that declares a
// picture beyond the size limits is refused before any pixel memory is taken. The two huge
// bitmaps are fuzzer finds: a hundred bytes that made the decoder ask for 3 GB and 343 GB.
// Bitmaps stored top row first (a negative height) decode the right way up.
#include "ImageFile.h"

#include "Folders.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Turns each pair of hex digits into one byte; a trailing odd digit is dropped because the loop
// needs two digits left.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::filesystem::path Folder()
{
    // Pictures go under the user folder; the folder is created on each call, so any test may write
    // first.
    const std::filesystem::path folder = UserFolder() / "pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = Folder() / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned; binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A w x h picture saved by SDL in the type the name's extension says.
std::filesystem::path WritePicture(const std::string& name, int w, int h)
{
    const std::filesystem::path path = Folder() / name;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 10));
    const std::string ext = path.extension().string();
    // The extension picks the writer: .bmp and .png by name, and anything else, including an
    // upper-case .JPEG, is saved as JPEG at quality 90.
    const int saved = ext == ".bmp"   ? SDL_SaveBMP(s, path.c_str())
                      : ext == ".png" ? IMG_SavePNG(s, path.c_str())
                                      : IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    EXPECT_EQ(saved, 0) << name;
    return path;
}

// A 24-bit bitmap of the given rows (top row first, each pixel red, green, blue), stored
// bottom row first as most writers do, or top row first with a negative height.
std::string Bitmap(const std::vector<std::vector<std::array<std::uint8_t, 3>>>& rows, bool topDown)
{
    // Appends the low bytes of v, least significant first.
    const auto word = [](std::string& b, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto width = static_cast<std::uint32_t>(rows.front().size());
    const auto height = static_cast<std::uint32_t>(rows.size());
    // Rows are padded to a multiple of 4 bytes: width 2 gives 6 bytes of pixels and a stride of 8.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    std::string b = "BM";
    // File size is the 54 header bytes plus all rows; for the 2 x 3 test picture that is 54 + 8 *
    // 3 = 78.
    word(b, 54 + stride * height, 4);
    word(b, 0, 4);
    // Pixels start at byte 54, after the 14-byte file header and the 40-byte info header whose
    // size comes next.
    word(b, 54, 4);
    word(b, 40, 4);
    word(b, width, 4);
    // ~height + 1 is the two's complement negation, so a height of 3 is stored as -3 to mark top
    // row first.
    word(b, topDown ? ~height + 1 : height, 4);
    // One plane of 24 bits per pixel.
    word(b, 1, 2);
    word(b, 24, 2);
    // Six 4-byte fields finish the 40-byte info header; only the second, the pixel byte count, is
    // non-zero.
    for (int i = 0; i < 6; ++i)
        word(b, i == 1 ? stride * height : 0, 4);
    for (std::uint32_t r = 0; r < height; ++r) {
        // Bottom-up files store the last row first.
        const auto& row = rows[topDown ? r : height - 1 - r];
        for (const auto& [red, green, blue] : row)
            b += {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
        // Zero bytes pad the row out to the stride.
        b.resize(b.size() + stride - width * 3, '\0');
    }
    return b;
}

// A well-formed 4 x 4 SVG picture, used as content that must not be decoded under a picture name.
const char* const kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                         "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>";

} // namespace

TEST(ImageFile, PicturesOfTheirOwnTypeDecodeToWholeRows)
{
    struct Case {
        const char* name;
        int w;
        int h;
    };
    // CLOTH.JPEG checks that the extension matches without regard to case and in its four-letter
    // form.
    for (const Case c : {Case{"cloth.bmp", 3, 2}, Case{"cloth.jpg", 8, 5}, Case{"cloth.png", 4, 3},
                         Case{"CLOTH.JPEG", 2, 9}}) {
        const std::filesystem::path path = WritePicture(c.name, c.w, c.h);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(LoadImageFile(path, image, &error)) << c.name << ": " << error;
        EXPECT_EQ(image.width, c.w) << c.name;
        EXPECT_EQ(image.height, c.h) << c.name;
        // Four bytes per pixel, one whole row after another with no padding.
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(c.w * c.h * 4)) << c.name;
    }
}

TEST(ImageFile, BitmapsStoredEitherWayUpDecodeTopRowFirst)
{
    const std::vector<std::vector<std::array<std::uint8_t, 3>>> rows = {
        {{250, 0, 0}, {0, 250, 0}}, {{0, 0, 250}, {250, 250, 0}}, {{0, 250, 250}, {90, 60, 30}}};
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        DecodedImage image;
        std::string error;
        // Both passes write to the same name, the second replacing the first.
        ASSERT_TRUE(LoadImageFile(WriteBytes("rows.bmp", Bitmap(rows, topDown)), image, &error))
            << error;
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.height, 3);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < 2; ++x) {
                // Rows are decoded top row first at 4 bytes per pixel, so pixel (x, y) starts at
                // (y * 2 + x) * 4.
                const std::uint8_t* pixel = &image.rgba[(y * 2 + x) * 4];
                // The 24-bit file has no alpha, so alpha comes out as 255.
                EXPECT_EQ(
                    (std::array{pixel[0], pixel[1], pixel[2], pixel[3]}),
                    (std::array<std::uint8_t, 4>{rows[y][x][0], rows[y][x][1], rows[y][x][2], 255}))
                    << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(ImageFile, ContentOfAnotherTypeIsNotDecoded)
{
    // Real bitmap bytes, saved by SDL and read back, to be stored under a .jpg name.
    const std::string bitmap = [] {
        const std::filesystem::path path = WritePicture("source.bmp", 3, 2);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"vector.jpg", kSvg}, // the SVG decoder leaked on every such file
        {"vector.bmp", kSvg},
        {"bitmap.jpg", bitmap},
        {"vector.svg", kSvg}, // not a picture type of the game at all
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(LoadImageFile(WriteBytes(c.name, c.bytes), image, &error)) << c.name;
        // A refused file leaves no pixels behind and says why.
        EXPECT_TRUE(image.rgba.empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ImageFile, DeclaredSizesBeyondTheLimitsAreRefusedBeforeDecoding)
{
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
    };
    // Each case is named by the size its header declares; all reuse the names huge.bmp or
    // huge.jpg, so each write replaces the last.
    const Case cases[] = {
        {"3 x 17826000 rows of 24 bits", "huge.bmp",
         FromHex("424d3f00000000000000360000002800000003000000cf000010010018001800000000000000130b"
                 "0000130b00000000000000000000000000130b0000130b000000000000000000000000c85000")},
        {"an odd header of 343 GB", "huge.bmp",
         FromHex("424d461000000000000000000000000036000000280000000200000002000000050020000000130b"
                 "0000130b0000000000000000000000005affc8005aff00c85affc8c85aff")},
        {"20000 x 20000", "huge.bmp",
         [] {
             std::string b = FromHex("424d000000000000000036000000280000002"
                                     "04e0000204e00000100180000000000");
             // Padded with zero bytes to 64 bytes in all.
             b.resize(64, '\0');
             return b;
         }()},
        // Within the side limit but past the area: a 1 GB picture from a 60-byte header.
        {"16384 x 16384", "huge.bmp",
         [] {
             std::string b = FromHex("424d0000000000000000360000002800000000400000"
                                     "0040000001001800");
             // Padded with zero bytes to 60 bytes in all.
             b.resize(60, '\0');
             return b;
         }()},
        {"16384 x 16384 in a start-of-frame marker", "huge.jpg",
         FromHex("ffd8ffc00011084000400003012200021101031101ffd9")},
        {"no rows", "huge.bmp",
         FromHex("424d3a0000000000000036000000280000000400000000000000010018000000000000"
                 "00000000000000000000000000000000000000")},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(LoadImageFile(WriteBytes(c.name, c.bytes), image, &error)) << c.what;
        // The message must name the size, which tells a refusal on size apart from any other
        // decoding failure.
        EXPECT_NE(error.find("size"), std::string::npos) << c.what << ": " << error;
    }
}
