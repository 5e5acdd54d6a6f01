/*
 * Maps between Windows-1252 bytes and Unicode code points: kHigh covers 0x80..0x9F and every other
 * byte keeps its own value. Utf8ToCp1252 decodes each UTF-8 sequence and passes the code point to
 * UnicodeToCp1252.
 */
#include "Cp1252.h"

#include <array>

namespace platform {

namespace {

// 0x80..0x9F.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

char32_t Cp1252ToUnicode(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

std::optional<std::uint8_t> UnicodeToCp1252(char32_t codePoint)
{
    // Code points 0x80..0x9F are not taken as bytes and go to the table search, where the zero
    // entries never match.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<std::uint8_t>(codePoint);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == codePoint)
            return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            ++i;
            continue;
        }
        // For a multibyte lead, the last continuation byte must lie inside the input; a single
        // byte always passes. A broken or truncated sequence skips only its lead, so the bytes
        // after it are examined again.
        bool valid = i + static_cast<std::size_t>(extra) < utf8.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // Code points with no byte are dropped without a trace.
        if (const auto byte = UnicodeToCp1252(cp))
            out.push_back(static_cast<char>(*byte));
    }
    return out;
}

} // namespace platform
