#include "KPngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kMessageSize = 256;

// The whole file in memory; a read past its end is an error, never stale bytes.
struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) {
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng reports an error by a long jump back to ReadPicture; the text is kept for the caller.
void KeepError(png_structp png, png_const_charp message)
{
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kMessageSize, "%s", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

// Frees libpng's read state on every path out of Decode.
class PngReadState {
public:
    explicit PngReadState(char* message)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, message, KeepError, IgnoreWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr)
    {
    }
    ~PngReadState()
    {
        png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
    }
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// Every layout becomes 8-bit RGBA with the stored values: palettes and grey expanded, the
// transparency chunk made alpha, 16-bit samples scaled, opaque pictures given alpha 255. No
// gamma or colour-space chunk is applied (gAMA, cHRM, sRGB, iCCP): the pictures' colours are
// the numbers in the file, as the game's art is drawn.
void ExpandToRgba(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) {
        png_set_tRNS_to_alpha(png);
    }
    if (depth == 16) {
        png_set_scale_16(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The reading itself. libpng leaves by a long jump on any error, so this frame keeps nothing
// that needs destroying: the pixels and row pointers belong to the caller.
bool ReadPicture(const PngReadState& state, MemorySource& source, KPixels& pixels,
                 std::vector<png_bytep>& rows, char* message)
{
    png_structp png = state.png();
    png_infop info = state.info();
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    const std::uint32_t width = png_get_image_width(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > KPngDecoder::kMaxSide ||
        height > KPngDecoder::kMaxSide || std::uint64_t{width} * height > KPngDecoder::kMaxPixels) {
        std::snprintf(message, kMessageSize, "picture of %u x %u is beyond the size allowed",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    ExpandToRgba(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
        std::snprintf(message, kMessageSize, "unexpected row size");
        return false;
    }
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.rgba.resize(std::size_t{width} * height * 4);
    rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y] = pixels.rgba.data() + std::size_t{y} * width * 4;
    }
    // The rows and the last picture chunk's checksum; what follows the pixels is not needed.
    png_read_image(png, rows.data());
    return true;
}

} // namespace

std::optional<KPixels> KPngDecoder::Decode(const std::vector<std::uint8_t>& bytes,
                                           std::string& error)
{
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    char message[kMessageSize] = "not a PNG file";
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = message;
        return std::nullopt;
    }
    const PngReadState state(message);
    if (state.png() == nullptr || state.info() == nullptr) {
        error = "libpng could not start";
        return std::nullopt;
    }
    MemorySource source{bytes.data(), bytes.size(), 0};
    KPixels pixels;
    std::vector<png_bytep> rows;
    if (!ReadPicture(state, source, pixels, rows, message)) {
        error = message;
        return std::nullopt;
    }
    return pixels;
}
