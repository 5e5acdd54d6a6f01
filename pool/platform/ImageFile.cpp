/*
 * Loads a picture file into tightly packed RGBA rows. The upper-cased extension, with TIFF folded
 * into TIF, picks exactly one SDL_image decoder from kFormats. The first kHeaderBytes are read,
 * and the size the header declares is checked against kMaxSide and kMaxPixels before decoding
 * starts. The decoded surface is converted to RGBA32 and copied row by row without its pitch
 * padding. Each failure leaves the image empty and reports its reason through Fail into the
 * optional error text.
 */
#include "ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>

namespace platform {
namespace {

using Loader = SDL_Surface* (*)(SDL_RWops*);

struct Format {
    const char* extension; // upper case, without the dot
    Loader load;
};

// Each extension decodes only as its own format: SDL_image's content sniffing would otherwise
// hand a picture file to any decoder it recognises (SVG, XCF, ...).
constexpr std::array<Format, 7> kFormats = {{{"BMP", IMG_LoadBMP_RW},
                                             {"JPG", IMG_LoadJPG_RW},
                                             {"JPEG", IMG_LoadJPG_RW},
                                             {"PNG", IMG_LoadPNG_RW},
                                             {"TGA", IMG_LoadTGA_RW},
                                             {"PCX", IMG_LoadPCX_RW},
                                             {"TIF", IMG_LoadTIF_RW}}};

// Held as 64-bit so a width times height of two 16384 sides, and the PCX subtractions, cannot
// overflow.
struct Size {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Assembles count bytes into an unsigned value, big- or little-endian; bytes past the buffer read
// as 0, so a short header never indexes out of range. Example: bytes 0x34 0x12 read little-endian
// with count 2 give 0x1234.
std::int64_t Read(const std::vector<std::uint8_t>& bytes, std::size_t at, int count, bool big)
{
    std::int64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t index = at + static_cast<std::size_t>(big ? i : count - 1 - i);
        value = (value << 8) | (index < bytes.size() ? bytes[index] : 0);
    }
    return value;
}

// The picture size a header declares; nothing when the header is too short to say.
std::optional<Size> DeclaredSize(const std::string& extension, const std::vector<std::uint8_t>& b)
{
    if (extension == "BMP") {
        if (b.size() < 26)
            return std::nullopt;
        // The info-header size sits at 14; a value of 12 means 2-byte sizes at 18 and 20, and
        // otherwise the sizes are 4-byte signed fields.
        if (Read(b, 14, 4, false) == 12) // the old core header: 16-bit sizes
            return Size{Read(b, 18, 2, false), Read(b, 20, 2, false)};
        // Reinterprets the unsigned read as signed; a negative height marks top-down rows, so its
        // magnitude is used (0xFFFFFF00 gives -256, then 256).
        const auto height = static_cast<std::int32_t>(Read(b, 22, 4, false));
        return Size{static_cast<std::int32_t>(Read(b, 18, 4, false)),
                    height < 0 ? -static_cast<std::int64_t>(height) : height};
    }
    if (extension == "JPG" || extension == "JPEG") {
        // The first start-of-frame marker holds the size.
        std::size_t at = 2;
        // Each segment is 0xFF, a marker byte, and a big-endian length that counts itself but not
        // the marker, so the next one starts at at+2+length. A frame segment holds the height at
        // +5 and the width at +7. A stray byte or a header cut short ends the walk with no size.
        while (at + 9 <= b.size() && b[at] == 0xFF) {
            const std::uint8_t marker = b[at + 1];
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                marker != 0xCC)
                return Size{Read(b, at + 7, 2, true), Read(b, at + 5, 2, true)};
            at += 2 + static_cast<std::size_t>(Read(b, at + 2, 2, true));
        }
        return std::nullopt;
    }
    // PNG keeps its big-endian width and height at 16 and 20; TGA keeps little-endian ones at 12
    // and 14.
    if (extension == "PNG")
        return b.size() < 24
                   ? std::nullopt
                   : std::optional<Size>(Size{Read(b, 16, 4, true), Read(b, 20, 4, true)});
    if (extension == "TGA")
        return b.size() < 18
                   ? std::nullopt
                   : std::optional<Size>(Size{Read(b, 12, 2, false), Read(b, 14, 2, false)});
    // PCX stores inclusive bounds, minimum at 4 and 6 and maximum at 8 and 10, so 0..639 gives
    // 640; a maximum below the minimum gives a size of 0 or less, which is refused.
    if (extension == "PCX")
        return b.size() < 12
                   ? std::nullopt
                   : std::optional<Size>(Size{Read(b, 8, 2, false) - Read(b, 4, 2, false) + 1,
                                              Read(b, 10, 2, false) - Read(b, 6, 2, false) + 1});
    return std::nullopt;
}

bool Fail(std::string* errorText, const std::string& text)
{
    if (errorText != nullptr)
        *errorText = text;
    return false;
}

} // namespace

bool LoadImageFile(const std::filesystem::path& path, DecodedImage& image, std::string* errorText)
{
    // Reset first so a failed load never leaves an earlier picture in place.
    image = DecodedImage{};
    std::string extension = path.extension().string();
    // Drops the dot; a file without an extension stays empty and matches no format.
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == "TIFF")
        extension = "TIF";
    const auto format = std::find_if(kFormats.begin(), kFormats.end(),
                                     [&](const Format& f) { return extension == f.extension; });
    if (format == kFormats.end())
        return Fail(errorText, "not a picture type: " + path.string());

    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
        return Fail(errorText, SDL_GetError());
    // The header is checked before the decoder takes memory for the pixels, so a short file
    // that claims a huge picture is refused instead of allocating gigabytes.
    std::vector<std::uint8_t> header(kHeaderBytes);
    // Shrinks to the bytes really read, then rewinds so the decoder starts at byte 0.
    header.resize(SDL_RWread(file, header.data(), 1, header.size()));
    SDL_RWseek(file, 0, RW_SEEK_SET);
    const auto size = DeclaredSize(extension, header);
    // TIFF passes without a declared size; every other type must have a readable header.
    const bool sized = size.has_value() || extension == "TIF";
    // Example: 20000x10 fails the side limit; 16384x16384 is 268435456 pixels, over the 67108864
    // limit; 8192x8192 is exactly 67108864 and passes.
    if (!sized || (size && (size->width <= 0 || size->height <= 0 || size->width > kMaxSide ||
                            size->height > kMaxSide || size->width * size->height > kMaxPixels))) {
        SDL_RWclose(file);
        return Fail(errorText, "picture size unreadable, empty or too large: " + path.string());
    }
    // The decoder does not close the stream, so it is closed here on both outcomes.
    SDL_Surface* loaded = format->load(file);
    SDL_RWclose(file);
    if (loaded == nullptr)
        return Fail(errorText, IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr)
        return Fail(errorText, SDL_GetError());
    image.width = rgba->w;
    image.height = rgba->h;
    // Output rows are exactly w*4 bytes, while the surface pitch may be wider, so each row is
    // copied separately.
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace platform
