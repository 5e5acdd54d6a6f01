/*
 * Turns picture files into single-level textures. LoadPicture finds and decodes a file into RGBA
 * bytes, the loaders convert those bytes to 16-bit A4R4G4B4 or byte-swapped 32-bit texels, and
 * MakeTexture creates the texture and copies them in. Decode failures are traced, and
 * LoadAlphaTexture also names each failed picture in a message box.
 */
#include "TextureFile.h"

#include "AlphaTexture.h"
#include "DebugLog.h"
#include "MediaSearch.h"

#include "Hooks.h"
#include "ImageFile.h"

#include <cstring>
#include <optional>
#include <string>

using namespace platform;

namespace {

std::optional<RgbaPicture> LoadPicture(std::string_view name)
{
    std::string path;
    FindMediaFile(path, name);
    DecodedImage image;
    std::string error;
    // The decoder's error text goes to the trace together with the path the media search produced.
    if (!LoadImageFile(path, image, &error)) {
        Trace("cannot load %s: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return RgbaPicture{image.width, image.height, std::move(image.rgba)};
}

HResult MakeTexture(Device* device, std::uint32_t width, std::uint32_t height, Format format,
                    const void* texels, std::shared_ptr<Texture>* texture)
{
    std::shared_ptr<Texture> made;
    if (Failed(device->CreateTexture(width, height, 1, format, &made)))
        return ResultFail;
    LockedRect locked;
    if (Failed(made->LockRect(0, locked)))
        return ResultFail;
    // Copies pitch times height bytes, so the texels passed in must be laid out in rows of exactly
    // the locked pitch.
    std::memcpy(locked.Bits, texels, static_cast<std::size_t>(locked.Pitch) * height);
    made->UnlockRect(0);
    *texture = std::move(made);
    return ResultOk;
}

std::vector<std::uint16_t> ToA4R4G4B4(const RgbaPicture& picture)
{
    std::vector<std::uint16_t> texels(picture.pixels.size() / 4);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const std::uint8_t* p = &picture.pixels[i * 4];
        // Keeps the top four bits of each channel: R 0xFF, G 0x80, B 0x10, A 0xC0 become 0xCF81.
        texels[i] = static_cast<std::uint16_t>(((p[3] >> 4) << 12) | ((p[0] >> 4) << 8) |
                                               ((p[1] >> 4) << 4) | (p[2] >> 4));
    }
    return texels;
}

void ShowFailedToLoad(std::string_view name)
{
    MessageBoxRequest request;
    request.text = "Failed to load " + std::string(name) + ".";
    request.caption = "Error";
    ShowMessageBox(request);
}

} // namespace

HResult LoadTextureFromFile(Device* device, std::string_view name,
                            std::shared_ptr<Texture>* texture, Format format)
{
    if (device == nullptr || texture == nullptr)
        return ResultInvalidArgument;
    const std::optional<RgbaPicture> picture = LoadPicture(name);
    if (!picture || !picture->IsValid())
        return ResultFail;
    const auto width = static_cast<std::uint32_t>(picture->width);
    const auto height = static_cast<std::uint32_t>(picture->height);
    if (format == FMT_A4R4G4B4)
        return MakeTexture(device, width, height, format, ToA4R4G4B4(*picture).data(), texture);
    std::vector<std::uint8_t> bgra(picture->pixels.size());
    // Swaps red and blue, turning the decoder's R, G, B, A bytes into the B, G, R, A bytes that
    // A8R8G8B8 holds in memory.
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = picture->pixels[i + 2];
        bgra[i + 1] = picture->pixels[i + 1];
        bgra[i + 2] = picture->pixels[i];
        bgra[i + 3] = picture->pixels[i + 3];
    }
    return MakeTexture(device, width, height, FMT_A8R8G8B8, bgra.data(), texture);
}

int LoadAlphaTexture(Device* device, std::string_view colourName, std::string_view alphaName,
                     std::shared_ptr<Texture>* texture)
{
    // Both pictures are loaded and each failure is reported before anything is decided, so a
    // missing pair shows two boxes.
    const std::optional<RgbaPicture> colour = LoadPicture(colourName);
    if (!colour || !colour->IsValid())
        ShowFailedToLoad(colourName);
    const std::optional<RgbaPicture> alpha = LoadPicture(alphaName);
    if (!alpha || !alpha->IsValid())
        ShowFailedToLoad(alphaName);
    if (!colour || !colour->IsValid() || device == nullptr || texture == nullptr)
        return 1;
    // A loaded alpha picture supplies the alpha through CombineAlpha; otherwise the colour
    // picture's own alpha is cut to four bits.
    const std::vector<std::uint16_t> texels =
        alpha ? CombineAlpha(*colour, *alpha) : ToA4R4G4B4(*colour);
    MakeTexture(device, static_cast<std::uint32_t>(colour->width),
                static_cast<std::uint32_t>(colour->height), FMT_A4R4G4B4, texels.data(), texture);
    return 1;
}
