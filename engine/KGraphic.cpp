/*
 * Loads picture files into GL textures for KGraphic. LoadFromFile releases the old texture, picks
 * a decoder from the name, decodes to packed top-down RGBA (PNG through KPngDecoder, the others
 * through SDL_image), chooses a square power-of-two or a rectangle texture, copies the pixels into
 * the top-left of a zeroed buffer with the colour key applied, and uploads with nearest filtering.
 * In headless mode the picture is still decoded so its size is known, but no GL call is made. The
 * class-wide bound-texture cache is reset whenever its texture is deleted or the cache is
 * switched.
 */
#include "KGraphic.h"

#include "KPngDecoder.h"
#include "KSystem.h"
#include "XLogManager.h"
#include "XPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Names in data use '\'; relative names are read from the data root.
std::string ResolvePicturePath(const std::string& fileName)
{
    const std::filesystem::path native = ToNativePath(fileName);
    return native.is_absolute() ? native.string() : (DataRoot() / native).string();
}

GLint InternalFormat(bool highQuality, bool alpha)
{
    // High quality asks for sized formats with 8 bits per channel; otherwise the unsized format
    // leaves the precision to the driver.
    if (alpha) {
        return highQuality ? GL_RGBA8 : GL_RGBA;
    }
    return highQuality ? GL_RGB8 : GL_RGB;
}

} // namespace

KGraphic::KGraphic()
{
    // The screen width stays 0 until a screen size is set, so a picture made earlier warns but is
    // still constructed.
    if (screenWidth_ == 0) {
        KSystem::ShowMessage("Screen Dimensions not specified, you will not see anything",
                             "KGraphic::SetScreenSize Not Called!");
    }
}

KGraphic::~KGraphic()
{
    Release();
}

void KGraphic::SetColorKey(bool on, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    key_ = KColorKey{on, r, g, b};
}

void KGraphic::SetAlphaMode(bool mode)
{
    blendSource_ = GL_SRC_ALPHA;
    // The source factor is the same in both modes; only the destination factor changes.
    blendDestination_ = mode ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}

void KGraphic::Release()
{
    if (texture_ != 0) {
        if (!headless_) {
            const GLuint name = texture_;
            glDeleteTextures(1, &name);
        }
        // A later texture may get the same name, and a stale cache entry would make its first blit
        // skip the bind.
        if (boundTexture_ == static_cast<long>(texture_)) {
            boundTexture_ = -1;
        }
        texture_ = 0;
    }
    width_ = 0.0f;
    height_ = 0.0f;
    layout_ = KTextureLayout{kTarget2D, 0, 0};
}

bool KGraphic::LoadFromFile(const std::string& fileName, bool highQuality, bool alpha)
{
    // Releasing first means every failure below leaves the picture empty, with no texture and size
    // 0.
    Release();
    const std::string type = DecoderTypeForName(fileName);
    if (type.empty()) {
        return false;
    }
    const std::optional<KPixels> pixels = DecodePicture(ResolvePicturePath(fileName), type);
    if (!pixels) {
        return false;
    }
    const KTextureLayout layout =
        ChooseTextureLayout(pixels->width, pixels->height, !headless_ && HasTextureRectangle());
    if (!headless_) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        // The limit applies to the texture, not to the picture. Example: a 3000 x 10 picture
        // without rectangles needs 4096 x 4096 texels.
        if (layout.width > largest || layout.height > largest) {
            XLogManager::Instance()->LogFormat(
                1, "KGraphic::LoadFromFile: %s is %d x %d, above the %d texels this GL allows",
                fileName.c_str(), pixels->width, pixels->height, largest);
            return false;
        }
        // Upload reads the target and size from layout_, so it must be set before the upload.
        layout_ = layout;
        if (!Upload(BuildTexels(*pixels, layout, key_), InternalFormat(highQuality, alpha))) {
            XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: no texture for " + fileName);
            // Deletes the texture name Upload generated before it failed.
            Release();
            return false;
        }
    }
    layout_ = layout;
    width_ = static_cast<float>(pixels->width);
    height_ = static_cast<float>(pixels->height);
    return true;
}

bool KGraphic::Upload(const std::vector<std::uint8_t>& texels, int internalFormat)
{
    // Clears earlier GL errors so the check at the end reports only this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The texel rows are packed 4-byte RGBA with no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A load or capture starts the current matrix afresh, whatever view was set before it.
    glLoadIdentity();
    GLuint name = 0;
    glGenTextures(1, &name);
    texture_ = name;
    EnableTarget(layout_.target);
    glBindTexture(layout_.target, name);
    // Records the binding so the bind cache knows which texture is current.
    boundTexture_ = static_cast<long>(name);
    glTexImage2D(layout_.target, 0, internalFormat, layout_.width, layout_.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    SetNearestFiltering(layout_.target);
    return glGetError() == GL_NO_ERROR;
}

void KGraphic::SetNearestFiltering(unsigned target)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void KGraphic::EnableTarget(unsigned target)
{
    // The rectangle target is an error on drivers without the extension; never touch it there.
    if (target == kTargetRectangle) {
        // Only one of the two targets is left enabled at a time.
        glDisable(GL_TEXTURE_2D);
        glEnable(kTargetRectangle);
        return;
    }
    // The rectangle target is disabled only when the extension exists; without it only 2D is ever
    // enabled.
    if (TextureRectangleSupported()) {
        glDisable(kTargetRectangle);
    }
    glEnable(GL_TEXTURE_2D);
}

int KGraphic::PowerOfTwoFor(int width, int height)
{
    const int larger = std::max(width, height);
    // Starting at 4 sets the minimum: 0 x 0 gives 4, 5 x 3 gives 8, 100 x 60 gives 128. The 1 <<
    // 30 bound keeps the doubling within int.
    int p = 4;
    while (p < larger && p < (1 << 30)) {
        p *= 2;
    }
    return p;
}

KTextureLayout KGraphic::ChooseTextureLayout(int width, int height, bool rectangleAvailable)
{
    const int p = PowerOfTwoFor(width, height);
    // A square power-of-two picture uses the 2D target even when rectangles exist. Example: 100 x
    // 60 gives a 100 x 60 rectangle, or a 128 x 128 2D texture without the extension.
    if (!rectangleAvailable || (width == p && height == p)) {
        return KTextureLayout{kTarget2D, p, p};
    }
    return KTextureLayout{kTargetRectangle, width, height};
}

std::string KGraphic::DecoderTypeForName(std::string_view fileName)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kDecoders{{
        {".tga", "TGA"},
        {".jpg", "JPG"},
        {".bmp", "BMP"},
        {".png", "PNG"},
        {".pcx", "PCX"},
        {".tif", "TIF"},
    }};
    std::string lower(fileName);
    // Only ASCII letters are lowered, so bytes of other characters pass through unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    std::string type;
    for (const auto& [extension, decoder] : kDecoders) {
        // The extension may appear anywhere in the name. Example: "a.tiff" gives TIF, "x.bmp.png"
        // gives PNG because .png comes later in the list, and "a.jpeg" gives empty.
        if (lower.find(extension) != std::string::npos) {
            type = decoder;
        }
    }
    return type;
}

namespace {

// Files larger than this are not pictures the game could use.
constexpr std::uintmax_t kMaxPictureFileBytes = 256u * 1024 * 1024;

// PNG goes through libpng directly so that a cut file ends in an error rather than a decode of
// whatever the read left in the buffer.
std::optional<KPixels> DecodePngFile(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    // A size error and an open failure are logged alike as "cannot open".
    if (error || !in) {
        XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: cannot open " + path);
        return std::nullopt;
    }
    // The size is checked before the buffer is allocated, so an oversized file is never read.
    if (size > kMaxPictureFileBytes) {
        XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: cannot decode " + path +
                                            ": file too large");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file shrank after its size was taken, the decoder gets only the bytes actually read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::string reason;
    std::optional<KPixels> pixels = KPngDecoder::Decode(bytes, reason);
    if (!pixels) {
        XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: cannot decode " + path + ": " +
                                            reason);
    }
    return pixels;
}

} // namespace

std::optional<KPixels> KGraphic::DecodePicture(const std::string& path, const std::string& type)
{
    if (type == "PNG") {
        return DecodePngFile(path);
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: cannot open " + path);
        return std::nullopt;
    }
    // With freesrc 1, SDL_image closes the file itself, whether decoding succeeds or fails.
    const SurfacePtr decoded(IMG_LoadTyped_RW(file, 1, type.c_str()));
    if (decoded == nullptr) {
        XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: cannot decode " + path + ": " +
                                            IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 puts the bytes in R, G, B, A order in memory on any byte order, matching the PNG
    // path.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr || rgba->w <= 0 || rgba->h <= 0) {
        XLogManager::Instance()->Log(1, "KGraphic::LoadFromFile: cannot convert " + path);
        return std::nullopt;
    }
    KPixels pixels;
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    // Copying row by row drops the surface's pitch padding so the rows of KPixels are packed.
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    pixels.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y),
                    row);
    }
    SDL_UnlockSurface(rgba.get());
    return pixels;
}

std::vector<std::uint8_t> KGraphic::BuildTexels(const KPixels& pixels, const KTextureLayout& layout,
                                                const KColorKey& key)
{
    // Clamping keeps the copy inside both buffers. Example: 100 x 60 in 128 x 128 fills columns
    // 0-99 of rows 0-59, and the rest stays zero with alpha 0.
    const int width = std::min(pixels.width, layout.width);
    const int height = std::min(pixels.height, layout.height);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(layout.width) *
                                     static_cast<std::size_t>(layout.height) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in =
            pixels.rgba.data() + static_cast<std::size_t>(y) * pixels.width * 4;
        std::uint8_t* out = texels.data() + static_cast<std::size_t>(y) * layout.width * 4;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // The key compares only the colour; a matching pixel becomes transparent whatever its
            // own alpha was.
            const bool keyed = key.on && in[0] == key.r && in[1] == key.g && in[2] == key.b;
            out[3] = keyed ? 0 : in[3];
        }
    }
    return texels;
}

void KGraphic::SetBindCacheEnabled(bool on)
{
    bindCacheEnabled_ = on;
    // Switching the cache either way forces the next blit to bind.
    boundTexture_ = -1;
}
