// Decoding of picture files (BMP, JPEG, PNG, TGA, PCX, TIFF; the type chosen by the extension)
// into 8-bit RGBA rows, top row first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4
};

// False (with the reason in errorText) when the file cannot be read or decoded.
bool LoadImageFile(const std::filesystem::path& path, DecodedImage& image,
                   std::string* errorText = nullptr);

} // namespace platform
