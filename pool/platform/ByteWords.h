// 32-bit words in the little-endian order of the game's record files, written and read byte by
// byte so the result does not depend on the host's order or on alignment.
#pragma once

#include <cstdint>

namespace platform {

// Stores value's two's-complement bits at out[0..3], lowest byte first.
inline void PutLittleWord(std::uint8_t* out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The word PutLittleWord stores at in[0..3].
inline std::int32_t GetLittleWord(const std::uint8_t* in)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace platform
