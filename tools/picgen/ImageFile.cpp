/*
 * Turns a Cairo ARGB32 image surface into the bytes of a picture file. EncodeImage picks the
 * encoder by extension. PNG goes straight through Cairo's stream writer, with AppendPng collecting
 * the chunks. TGA, BMP and JPEG first pass through ReadPixels, which un-premultiplies Cairo's
 * pixels into a top-row-first Pixel vector. The TGA and BMP writers build little-endian headers
 * with Put16/Put32 and write their rows bottom-up, while JPEG goes through libjpeg into a memory
 * buffer.
 */
#include "ImageFile.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Pixel {
    std::uint8_t r, g, b, a;
};

// Straight-alpha pixels, top row first.
std::vector<Pixel> ReadPixels(cairo_surface_t* surface, int& width, int& height)
{
    // Flushes so that pending drawing reaches the memory read below.
    cairo_surface_flush(surface);
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are stride bytes apart, which can be more than width * 4; each pixel is a native
        // 32-bit word with alpha in the top byte.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            // Undoes premultiplication with rounding: at alpha 128, a stored 64 gives (64*255 +
            // 64) / 128 = 128. Fully transparent pixels come out black.
            auto straight = [a](unsigned v) -> std::uint8_t {
                return a == 0 ? 0 : static_cast<std::uint8_t>((v * 255 + a / 2) / a);
            };
            pixels[static_cast<std::size_t>(y) * width + x] = {
                straight((argb >> 16) & 0xff), straight((argb >> 8) & 0xff), straight(argb & 0xff),
                static_cast<std::uint8_t>(a)};
        }
    }
    return pixels;
}

// Writes the low byte first, since the TGA and BMP header fields are little-endian.
void Put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::string EncodeTga(const std::vector<Pixel>& pixels, int width, int height, bool alpha)
{
    std::string out;
    out += '\0';         // no image id
    out += '\0';         // no colour map
    out += '\2';         // uncompressed true colour
    out.append(5, '\0'); // no colour map entries
    Put16(out, 0);       // x origin
    Put16(out, 0);       // y origin
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    // The alpha flag sets both the depth and the descriptor; at 24 bits the alpha is dropped.
    out += static_cast<char>(alpha ? 32 : 24);
    out += static_cast<char>(alpha ? 8 : 0); // bottom-up, alpha bits
    // Rows go last-first because the descriptor leaves the top-down bit clear. Each pixel is
    // written as B, G, R, and then A when alpha is set.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[static_cast<std::size_t>(y) * width + x];
            out += static_cast<char>(p.b);
            out += static_cast<char>(p.g);
            out += static_cast<char>(p.r);
            if (alpha)
                out += static_cast<char>(p.a);
        }
    }
    return out;
}

std::string EncodeBmp(const std::vector<Pixel>& pixels, int width, int height)
{
    // Pads BMP rows to a multiple of four bytes: width 5 needs 15 bytes, rounded up to 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::string out = "BM";
    // The 54 is a 14-byte file header plus a 40-byte info header. It is also the pixel data offset
    // written two fields later.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    // Writes one plane and 24 bits per pixel, then compression 0 and the image size.
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // A positive height marks the rows as bottom-up, so the last row goes first; alpha is dropped.
    for (int y = height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[static_cast<std::size_t>(y) * width + x];
            out += static_cast<char>(p.b);
            out += static_cast<char>(p.g);
            out += static_cast<char>(p.r);
            written += 3;
        }
        out.append(rowBytes - written, '\0');
    }
    return out;
}

bool EncodeJpeg(const std::vector<Pixel>& pixels, int width, int height, std::string& bytes,
                std::string& error)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and sets size as compression runs; the buffer is released with
    // std::free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the input description has to be set before it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop; each pass packs one RGB
    // row.
    while (info.next_scanline < info.image_height) {
        const std::size_t y = info.next_scanline;
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[y * width + x];
            row[x * 3] = p.r;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (!buffer) {
        error = "JPEG encoder produced nothing";
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return true;
}

// Cairo's write callback: appends each chunk to the std::string given as closure and always
// reports success.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool EncodeImage(cairo_surface_t* surface, bool alpha, const std::string& extension,
                 std::string& bytes, std::string& error)
{
    if (extension == ".png") {
        // Clears bytes first because AppendPng only appends.
        bytes.clear();
        if (cairo_surface_write_to_png_stream(surface, AppendPng, &bytes) != CAIRO_STATUS_SUCCESS) {
            error = "PNG encoder failed";
            return false;
        }
        return true;
    }
    int width = 0;
    int height = 0;
    // Pixels are read once here and shared by the three raw encoders.
    const std::vector<Pixel> pixels = ReadPixels(surface, width, height);
    if (extension == ".tga") {
        bytes = EncodeTga(pixels, width, height, alpha);
        return true;
    }
    if (extension == ".bmp") {
        bytes = EncodeBmp(pixels, width, height);
        return true;
    }
    if (extension == ".jpg" || extension == ".jpeg")
        return EncodeJpeg(pixels, width, height, bytes, error);
    error = "unknown picture type " + extension;
    return false;
}
