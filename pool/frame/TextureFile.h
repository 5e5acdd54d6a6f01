// Textures made from picture files found by the media search: a plain loader and the 16-bit
// A4R4G4B4 loader that takes its alpha from an "_a" companion picture. Pictures keep their own
// size (no power-of-two rounding) and get one level.
#pragma once

#include "ResultCodes.h"

#include "D3DTypes.h"
#include "Device.h"

#include <memory>
#include <string_view>

// Finds the file and makes a texture of it in format (FMT_UNKNOWN keeps 8-bit A8R8G8B8). A failed
// look-up or decode gives ResultFail and leaves texture empty.
HResult LoadTextureFromFile(platform::Device* device, std::string_view name,
                            std::shared_ptr<platform::Texture>* texture,
                            platform::Format format = platform::FMT_UNKNOWN);

// An A4R4G4B4 texture whose colour comes from colourName and whose alpha from the blue channel of
// alphaName. Each picture that fails is named in a box ("Failed to load <name>.", caption
// "Error"); without the alpha picture the colour picture keeps its own alpha, without the colour
// picture texture stays empty. Returns 1.
int LoadAlphaTexture(platform::Device* device, std::string_view colourName,
                     std::string_view alphaName, std::shared_ptr<platform::Texture>* texture);
