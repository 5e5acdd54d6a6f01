/*
 * Writes small test pictures to disk in six formats so the engine's loaders can be checked against
 * known pixels. TestPicture holds RGBA bytes that Set and Get pack and unpack as 0xRRGGBBAA. The
 * TGA, PCX and TIFF writers build their headers and pixel data by hand in a std::string and pass
 * it to testfiles::Write. The BMP, PNG and JPEG writers first copy the pixels into an SDL surface
 * through MakeSurface and then let SDL or SDL_image save it. WritePicture picks a writer from the
 * path's suffix.
 */
#include "graphic_pictures.h"

#include "test_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace graphic_test {

namespace {

// Lets unique_ptr free SDL surfaces, so each writer returns early without leaking the surface.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Overwrites two bytes little-endian at a fixed header offset; the string must already be at least
// at+2 long, as the zero-filled TGA and PCX headers are.
void Put16(std::string& out, std::size_t at, unsigned value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Little-endian 16-bit append, low byte first, as the "II" byte order of the TIFF header requires.
void Append16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so 140 becomes 8C 00 00 00.
void Append32(std::string& out, unsigned value)
{
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

// Returns null when SDL cannot create the surface, and each caller checks for that before saving.
// With alpha the surface is RGBA32 and all four bytes are copied; without it the surface is RGB24
// and only R, G and B are copied, which drops alpha.
SurfacePtr MakeSurface(const TestPicture& picture, bool alpha)
{
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, alpha ? 32 : 24,
                                       alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (surface == nullptr) {
        return surface;
    }
    const int bytes = alpha ? 4 : 3;
    for (int y = 0; y < picture.height; ++y) {
        // Rows are stepped by the surface pitch, not width*bytes, because SDL may pad each row.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* in = &picture.rgba[(y * picture.width + x) * 4];
            for (int c = 0; c < bytes; ++c) {
                row[x * bytes + c] = in[c];
            }
        }
    }
    return surface;
}

// Case-sensitive, so "p.TGA" does not match ".tga".
bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

// Packs 0xRRGGBBAA into bytes R, G, B, A at pixel (x, y); x and y must lie inside the picture. For
// example, 0x204080FF stores 20 40 80 FF.
void TestPicture::Set(int x, int y, std::uint32_t rgbaValue)
{
    std::uint8_t* out = &rgba[(y * width + x) * 4];
    out[0] = static_cast<std::uint8_t>(rgbaValue >> 24);
    out[1] = static_cast<std::uint8_t>(rgbaValue >> 16);
    out[2] = static_cast<std::uint8_t>(rgbaValue >> 8);
    out[3] = static_cast<std::uint8_t>(rgbaValue);
}

// Inverse of Set: reassembles the four bytes with R in the top byte.
std::uint32_t TestPicture::Get(int x, int y) const
{
    const std::uint8_t* in = &rgba[(y * width + x) * 4];
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) |
           (std::uint32_t{in[2]} << 8) | in[3];
}

// Allocates width*height*4 zero bytes and then fills every pixel, so the vector is sized before
// Set indexes it.
TestPicture SolidPicture(int width, int height, std::uint32_t rgbaValue)
{
    TestPicture picture{width, height, std::vector<std::uint8_t>(width * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.Set(x, y, rgbaValue);
        }
    }
    return picture;
}

bool WriteTga(const std::string& path, const TestPicture& picture)
{
    // 18-byte header. Type 2 is uncompressed true colour, and width and height go at offsets 12
    // and 14.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    Put16(bytes, 12, picture.width);
    Put16(bytes, 14, picture.height);
    bytes[16] = 32;
    bytes[17] = 0x28; // top-left origin, 8 alpha bits
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* in = &picture.rgba[(y * picture.width + x) * 4];
            // TGA stores pixels as B, G, R, A, so the RGBA bytes are swapped. Because of the
            // top-left flag, rows follow in the picture's own top-down order.
            bytes.push_back(static_cast<char>(in[2]));
            bytes.push_back(static_cast<char>(in[1]));
            bytes.push_back(static_cast<char>(in[0]));
            bytes.push_back(static_cast<char>(in[3]));
        }
    }
    return testfiles::Write(path, bytes);
}

bool WritePcx(const std::string& path, const TestPicture& picture)
{
    // PCX scan lines must have an even byte count, so the width is rounded up. Width 5 gives 6,
    // and the extra byte in each plane is written as 0.
    const int bytesPerLine = (picture.width + 1) & ~1;
    std::string bytes(128, '\0');
    // Header fields: the 0x0A marker, version 5, RLE encoding, 8 bits per plane, the inclusive
    // maximum x and y (width-1, height-1), 72 dpi, three planes, the bytes per plane line and
    // palette info 1.
    bytes[0] = 0x0A;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    Put16(bytes, 8, picture.width - 1);
    Put16(bytes, 10, picture.height - 1);
    Put16(bytes, 12, 72);
    Put16(bytes, 14, 72);
    bytes[65] = 3;
    Put16(bytes, 66, bytesPerLine);
    Put16(bytes, 68, 1);
    // Each scan line holds the whole red plane, then green, then blue.
    for (int y = 0; y < picture.height; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < bytesPerLine; ++x) {
                const std::uint8_t value =
                    x < picture.width ? picture.rgba[(y * picture.width + x) * 4 + plane] : 0;
                // In PCX RLE, a byte with both top bits set is a run count. A value of 0xC0 or
                // more is therefore escaped as a run of one: 0xFF is written as C1 FF. Smaller
                // values are written as they are.
                if (value >= 0xC0) {
                    bytes.push_back(static_cast<char>(0xC1)); // a run of one
                }
                bytes.push_back(static_cast<char>(value));
            }
        }
    }
    return testfiles::Write(path, bytes);
}

bool WriteTiff(const std::string& path, const TestPicture& picture)
{
    // Layout: an 8-byte header, then the IFD at offset 8 with a 2-byte count, ten 12-byte entries
    // and a 4-byte next-IFD link, ending at 134. The three bits-per-sample values go at 134–139,
    // and the pixels start at 140.
    const unsigned imageBytes = picture.width * picture.height * 3;
    const unsigned entries = 10;
    const unsigned ifdOffset = 8;
    const unsigned bitsOffset = ifdOffset + 2 + entries * 12 + 4;
    const unsigned dataOffset = bitsOffset + 6;
    std::string bytes = "II";
    Append16(bytes, 42);
    Append32(bytes, ifdOffset);
    Append16(bytes, entries);
    // Each IFD entry is tag, type (3 = SHORT, 4 = LONG), count and a 4-byte value. The
    // BitsPerSample entry has three SHORTs, which do not fit in four bytes, so its value is the
    // offset bitsOffset instead.
    const auto entry = [&bytes](unsigned tag, unsigned type, unsigned count, unsigned value) {
        Append16(bytes, tag);
        Append16(bytes, type);
        Append32(bytes, count);
        Append32(bytes, value);
    };
    // TIFF readers expect tags in ascending order, as listed. The entries give width, length, bits
    // per sample, no compression, RGB, the strip offset, three samples, a single strip covering
    // all rows, its byte count and chunky planar order.
    entry(256, 4, 1, picture.width);
    entry(257, 4, 1, picture.height);
    entry(258, 3, 3, bitsOffset);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, dataOffset);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, picture.height);
    entry(279, 4, 1, imageBytes);
    entry(284, 3, 1, 1);
    // The next-IFD offset of 0 ends the chain. The three 8s written after it must land exactly at
    // bitsOffset.
    Append32(bytes, 0);
    Append16(bytes, 8);
    Append16(bytes, 8);
    Append16(bytes, 8);
    // The pixels are written as packed RGB with alpha dropped. This must start at dataOffset,
    // which holds only because everything above is appended in exactly this order.
    for (int i = 0; i < picture.width * picture.height; ++i) {
        for (int c = 0; c < 3; ++c) {
            bytes.push_back(static_cast<char>(picture.rgba[i * 4 + c]));
        }
    }
    return testfiles::Write(path, bytes);
}

bool WriteBmp(const std::string& path, const TestPicture& picture)
{
    const SurfacePtr surface = MakeSurface(picture, false);
    // SDL_SaveBMP returns 0 on success.
    return surface != nullptr && SDL_SaveBMP(surface.get(), path.c_str()) == 0;
}

bool WritePng(const std::string& path, const TestPicture& picture)
{
    const SurfacePtr surface = MakeSurface(picture, true);
    return surface != nullptr && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

bool WriteJpeg(const std::string& path, const TestPicture& picture)
{
    const SurfacePtr surface = MakeSurface(picture, false);
    // Quality is set to 100, but JPEG stays lossy, so the tests do not compare its colours
    // exactly.
    return surface != nullptr && IMG_SaveJPG(surface.get(), path.c_str(), 100) == 0;
}

// Only the lowercase suffixes .tga, .pcx, .tif, .bmp and .jpg are recognised. Any other path,
// including "x.TGA" or ".tiff", is written as PNG.
bool WritePicture(const std::string& path, const TestPicture& picture)
{
    if (EndsWith(path, ".tga")) {
        return WriteTga(path, picture);
    }
    if (EndsWith(path, ".pcx")) {
        return WritePcx(path, picture);
    }
    if (EndsWith(path, ".tif")) {
        return WriteTiff(path, picture);
    }
    if (EndsWith(path, ".bmp")) {
        return WriteBmp(path, picture);
    }
    if (EndsWith(path, ".jpg")) {
        return WriteJpeg(path, picture);
    }
    return WritePng(path, picture);
}

} // namespace graphic_test
