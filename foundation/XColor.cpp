/*
 * Stores a colour's bytes and derives each float as byte times kByteToUnit, so 255 gives about 1.0
 * and 128 about 0.502.
 */
#include "XColor.h"

#include "XString.h"

namespace {

constexpr float kByteToUnit = 0.003921569f; // 1/255 as the design rounds it

} // namespace

void XColor::SetPacked(std::uint32_t value)
{
    // 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128; GetPacked puts the same bytes back.
    Set(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24));
}

void XColor::Set(std::uint8_t redByte, std::uint8_t greenByte, std::uint8_t blueByte,
                 std::uint8_t alphaByte)
{
    r = redByte;
    g = greenByte;
    b = blueByte;
    a = alphaByte;
    red = r * kByteToUnit;
    green = g * kByteToUnit;
    blue = b * kByteToUnit;
    alpha = a * kByteToUnit;
}

void XColor::SetFromHexString(std::string_view text)
{
    SetPacked(HexStringToInt(text));
}

std::uint32_t XColor::GetPacked() const
{
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | b;
}
