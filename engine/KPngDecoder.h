// PNG pictures decoded by libpng from the whole file held in memory: a read past the end of
// the bytes is an error, so a cut or damaged file fails at once instead of decoding stale data.
// The size is checked before any pixel memory is taken. Colours come out as stored: gamma and
// colour-space chunks are not applied.
#pragma once

#include "KGraphic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KPngDecoder {
public:
    static constexpr std::uint32_t kMaxSide = 16384;                 // pixels per side
    static constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024; // width * height

    // The picture as top-down RGBA rows; nullopt with the reason in error when the bytes are
    // not a whole, valid PNG or the picture is larger than the limits above.
    static std::optional<KPixels> Decode(const std::vector<std::uint8_t>& bytes,
                                         std::string& error);
};
