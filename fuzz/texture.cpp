// Feeds arbitrary picture files to the texture path: a colour picture and its "_a" alpha
// companion, each a BMP or a JPEG (bits 0 and 1 of the first byte), the colour picture's
// length in the next two bytes (little-endian), then both files. Each must be refused or
// decoded to whole RGBA rows, and any pair must combine into one texel per colour pixel.
#include "AlphaTexture.h"
#include "ImageFile.h"
#include "scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

std::string gFolder;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::optional<RgbaPicture> Decode(const std::string& name, std::string_view bytes)
{
    const std::filesystem::path path = gFolder + "/" + name;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    platform::DecodedImage image;
    if (!platform::LoadImageFile(path, image))
        return std::nullopt;
    Check(image.width > 0 && image.height > 0);
    Check(image.rgba.size() ==
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    return RgbaPicture{image.width, image.height, std::move(image.rgba)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = fuzzing::ScratchFolder("texture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t colourBytes = data[1] | static_cast<std::size_t>(data[2]) << 8;
    const std::string_view colourFile = input.substr(0, colourBytes);
    const std::string_view alphaFile =
        colourBytes < input.size() ? input.substr(colourBytes) : std::string_view();
    const char* colourName = (data[0] & 1) != 0 ? "cloth.jpg" : "cloth.bmp";
    const char* alphaName = (data[0] & 2) != 0 ? "cloth_a.jpg" : "cloth_a.bmp";

    const std::optional<RgbaPicture> colour = Decode(colourName, colourFile);
    const std::optional<RgbaPicture> alpha = Decode(alphaName, alphaFile);
    if (!colour)
        return 0;
    Check(colour->IsValid());
    const auto texels = CombineAlpha(*colour, alpha ? *alpha : RgbaPicture{});
    Check(texels.size() ==
          static_cast<std::size_t>(colour->width) * static_cast<std::size_t>(colour->height));
    Check(ExpandA4R4G4B4(texels).size() == texels.size() * 4);
    return 0;
}
