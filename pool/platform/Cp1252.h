// Windows-1252, the 8-bit code page of the pool game's texts: bytes 0x80..0x9F hold typographic
// characters, the rest is Latin-1. Used for typed characters and for drawing glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code point a byte stands for; bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// give 0.
char32_t Cp1252ToUnicode(std::uint8_t byte);

// The byte of a code point, or nullopt when the code page has none.
std::optional<std::uint8_t> UnicodeToCp1252(char32_t codePoint);

// Decodes UTF-8 text into its Windows-1252 bytes; characters without a byte and malformed
// sequences are dropped.
std::string Utf8ToCp1252(std::string_view utf8);

} // namespace platform
