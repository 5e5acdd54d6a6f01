// Decoding of picture files (BMP, JPEG, PNG, TGA, PCX, TIFF; the type chosen by the extension
// alone) into 8-bit RGBA rows, top row first. The size a header declares is checked against the
// limits below before any pixel memory is taken (TIFF excepted: its size lies deeper).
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

inline constexpr std::int64_t kMaxSide = 16384;                // pixels per side
inline constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024; // width * height
inline constexpr std::size_t kHeaderBytes = 64 * 1024; // read for the size; JPEG puts it late

// False (with the reason in errorText) when the extension is no picture type, the file cannot
// be read or decoded, or its declared size is empty or beyond the limits.
bool LoadImageFile(const std::filesystem::path& path, DecodedImage& image,
                   std::string* errorText = nullptr);

} // namespace platform
