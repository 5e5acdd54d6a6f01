// Feeds arbitrary bytes to the PNG decoder: it refuses them or gives a picture within its size
// limits whose pixel rows are exactly as long as the size says.
#include "KPngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    const auto pixels = KPngDecoder::Decode(bytes, error);
    if (!pixels) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const auto width = static_cast<std::uint64_t>(pixels->width);
    const auto height = static_cast<std::uint64_t>(pixels->height);
    if (width == 0 || height == 0 || width > KPngDecoder::kMaxSide ||
        height > KPngDecoder::kMaxSide || width * height > KPngDecoder::kMaxPixels ||
        pixels->rgba.size() != width * height * 4)
        std::abort();
    volatile std::uint8_t sum = 0;
    for (const std::uint8_t byte : pixels->rgba)
        sum = static_cast<std::uint8_t>(sum + byte);
    return 0;
}
