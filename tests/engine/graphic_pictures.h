// Tiny test pictures written by the tests themselves in each of the six formats the engine
// reads: TGA, PCX and TIFF by hand, BMP, PNG and JPEG through SDL and SDL_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphic_test {

// RGBA bytes, rows top-down.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    void Set(int x, int y, std::uint32_t rgbaValue); // 0xRRGGBBAA
    std::uint32_t Get(int x, int y) const;
};

TestPicture SolidPicture(int width, int height, std::uint32_t rgbaValue);

bool WriteTga(const std::string& path, const TestPicture& picture);  // 32-bit, top-left origin
bool WritePcx(const std::string& path, const TestPicture& picture);  // 24-bit, three planes
bool WriteTiff(const std::string& path, const TestPicture& picture); // 24-bit, uncompressed
bool WriteBmp(const std::string& path, const TestPicture& picture);  // 24-bit
bool WritePng(const std::string& path, const TestPicture& picture);  // 32-bit
bool WriteJpeg(const std::string& path, const TestPicture& picture);
// By extension of path.
bool WritePicture(const std::string& path, const TestPicture& picture);

} // namespace graphic_test
