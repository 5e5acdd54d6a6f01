#include "KPngDecoder.h"

#include <png.h>

namespace {

// Frees libpng's state on every path out of Decode.
class PngImage {
public:
    PngImage() : image_{} { image_.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* operator->() { return &image_; }
    png_image* get() { return &image_; }
    std::string Message() const { return image_.message; }

private:
    png_image image_;
};

} // namespace

std::optional<KPixels> KPngDecoder::Decode(const std::vector<std::uint8_t>& bytes,
                                           std::string& error)
{
    PngImage image;
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    if (png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size()) == 0) {
        error = image.Message();
        return std::nullopt;
    }
    const std::uint32_t width = image->width;
    const std::uint32_t height = image->height;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        std::uint64_t{width} * height > kMaxPixels) {
        error = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " is beyond the size allowed";
        return std::nullopt;
    }
    image->format = PNG_FORMAT_RGBA;
    KPixels pixels;
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.rgba.resize(PNG_IMAGE_SIZE(*image.get()));
    if (png_image_finish_read(image.get(), nullptr, pixels.rgba.data(), 0, nullptr) == 0) {
        error = image.Message();
        return std::nullopt;
    }
    return pixels;
}
