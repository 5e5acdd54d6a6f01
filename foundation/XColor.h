// A colour held as four bytes and as four floats in 0..1 (byte * 1/255), always set together.
// A hexadecimal colour text is read as the packed number 0xAARRGGBB, so six digits give alpha 0.
#pragma once

#include <cstdint>
#include <string_view>

struct XColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;

    // From 0xAARRGGBB.
    void SetPacked(std::uint32_t value);
    void Set(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    // HexStringToInt of text, then SetPacked.
    void SetFromHexString(std::string_view text);
    // Back to 0xAARRGGBB.
    std::uint32_t GetPacked() const;
};
