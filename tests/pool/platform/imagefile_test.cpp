// Picture files decode only as the type their extension names, and a header that declares a
// picture beyond the size limits is refused before any pixel memory is taken. The two huge
// bitmaps are fuzzer finds: a hundred bytes that made the decoder ask for 3 GB and 343 GB.
#include "ImageFile.h"

#include "Folders.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::filesystem::path Folder()
{
    const std::filesystem::path folder = UserFolder() / "pictures";
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = Folder() / name;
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
    const int saved = ext == ".bmp"   ? SDL_SaveBMP(s, path.c_str())
                      : ext == ".png" ? IMG_SavePNG(s, path.c_str())
                                      : IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    EXPECT_EQ(saved, 0) << name;
    return path;
}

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
    for (const Case c : {Case{"cloth.bmp", 3, 2}, Case{"cloth.jpg", 8, 5}, Case{"cloth.png", 4, 3},
                         Case{"CLOTH.JPEG", 2, 9}}) {
        const std::filesystem::path path = WritePicture(c.name, c.w, c.h);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(LoadImageFile(path, image, &error)) << c.name << ": " << error;
        EXPECT_EQ(image.width, c.w) << c.name;
        EXPECT_EQ(image.height, c.h) << c.name;
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(c.w * c.h * 4)) << c.name;
    }
}

TEST(ImageFile, ContentOfAnotherTypeIsNotDecoded)
{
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
        EXPECT_TRUE(image.rgba.empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ImageFile, DeclaredSizesBeyondTheLimitsAreRefusedBeforeDecoding)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"3 x 17826000 rows of 24 bits",
         FromHex("424d3f00000000000000360000002800000003000000cf000010010018001800000000000000130b"
                 "0000130b00000000000000000000000000130b0000130b000000000000000000000000c85000")},
        {"an odd header of 343 GB",
         FromHex("424d461000000000000000000000000036000000280000000200000002000000050020000000130b"
                 "0000130b0000000000000000000000005affc8005aff00c85affc8c85aff")},
        {"20000 x 20000",
         [] {
             std::string b = FromHex("424d000000000000000036000000280000002"
                                     "04e0000204e00000100180000000000");
             b.resize(64, '\0');
             return b;
         }()},
        {"no rows", FromHex("424d3a0000000000000036000000280000000400000000000000010018000000000000"
                            "00000000000000000000000000000000000000")},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(LoadImageFile(WriteBytes("huge.bmp", c.bytes), image, &error)) << c.what;
        EXPECT_NE(error.find("size"), std::string::npos) << c.what << ": " << error;
    }
}
