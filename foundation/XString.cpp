/*
 * Parses and formats numbers by hand, without the locale-dependent readers of the C library.
 * Integers and hex are scanned digit by digit with saturation. StringToFloat first scans out the
 * decimal number and hands only that text to strtod_l under a fixed C locale. Formatting goes
 * through snprintf into small stack buffers with bounded widths.
 */
#include "XString.h"

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsSpace(char c)
{
    // The six characters isspace accepts in the C locale, tested without the locale or the sign of
    // char.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::size_t SkipSpace(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    return pos;
}

// The "C" locale, made once, so that strtod reads '.' as the point whatever LC_NUMERIC says.
locale_t ClassicLocale()
{
    // Made on the first call and kept for the life of the process.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// Keeps padded output well inside the 32-byte buffers below.
constexpr int kMaxPadWidth = 15;

} // namespace

int StringToInt(std::string_view text)
{
    std::size_t pos = SkipSpace(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Accumulate in 64 bits and stop growing once past the int range.
    constexpr std::int64_t limit = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        value = std::min<std::int64_t>(value * 10 + (text[pos] - '0'), limit);
    }
    if (negative) {
        // -value is at least -2^31, so it fits an int.
        return static_cast<int>(-value);
    }
    return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
}

double StringToFloat(std::string_view text)
{
    std::size_t pos = SkipSpace(text, 0);
    const std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    // Digits are counted on both sides of the point, so ".5" and "5." are read while "." or "-"
    // alone gives 0.
    std::size_t digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        // The exponent is taken only when a digit follows, so "1e" and "1e+" read as 1.
        if (exponent < text.size() && IsDigit(text[exponent])) {
            pos = exponent;
            while (pos < text.size() && IsDigit(text[pos])) {
                ++pos;
            }
        }
    }
    // Only the decimal number itself reaches strtod, so hex and "inf" forms cannot slip in.
    const std::string number(text.substr(start, pos - start));
    const double value = strtod_l(number.c_str(), nullptr, ClassicLocale());
    if (!std::isfinite(value)) {
        // "1e999" overflows to infinity in strtod and becomes DBL_MAX; "-1e999" becomes -DBL_MAX.
        return std::copysign(DBL_MAX, value);
    }
    return value;
}

unsigned HexStringToInt(std::string_view text)
{
    std::size_t pos = SkipSpace(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // "0x" is skipped only before a hex digit, so "0x" or "0xg" reads just the '0' and gives 0.
    if (pos + 1 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X') && pos + 2 < text.size() &&
        HexDigitValue(text[pos + 2]) >= 0) {
        pos += 2;
    }
    // Like strtoul with a 32-bit unsigned long: a value beyond 32 bits saturates to all bits
    // set, whatever its sign; a smaller negative value wraps.
    std::uint64_t value = 0;
    bool overflow = false;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0) {
            break;
        }
        value = value * 16u + static_cast<std::uint64_t>(digit);
        // Holding value at 32 bits keeps the 64-bit accumulator from overflowing on long input.
        if (value > 0xffffffffu) {
            overflow = true;
            value = 0xffffffffu;
        }
    }
    if (overflow) {
        return 0xffffffffu;
    }
    const auto low = static_cast<std::uint32_t>(value);
    // "-1" gives 0xffffffff and "-0x10" gives 0xfffffff0.
    return negative ? 0u - low : low;
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

std::string IntToHexString(int value)
{
    char buffer[16];
    // -1 gives "ffffffff"; eight digits fit the 16-byte buffer.
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(value));
    return buffer;
}

std::string IntToPaddedString(int value, int width)
{
    char buffer[32];
    // (-5, 4) gives "-005"; (42, 0) gives "42".
    std::snprintf(buffer, sizeof buffer, "%0*d", std::clamp(width, 0, kMaxPadWidth), value);
    return buffer;
}

std::string IntToPaddedHexString(int value, int width)
{
    char buffer[32];
    // (255, 4) gives "00FF".
    std::snprintf(buffer, sizeof buffer, "%0*X", std::clamp(width, 0, kMaxPadWidth),
                  static_cast<unsigned>(value));
    return buffer;
}

std::string& ToLower(std::string& text)
{
    for (char& c : text) {
        // Only ASCII letters change; bytes of other encodings stay as they are.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string GetToken(std::string_view text, std::string_view separator, int n)
{
    if (separator.empty()) {
        // With no separator, token 0 is the whole text and any other n is empty.
        return n == 0 ? std::string(text) : std::string();
    }
    std::size_t pos = 0;
    int passed = 0;
    while (true) {
        const std::size_t found = text.find(separator, pos);
        if (found == std::string_view::npos) {
            return passed == n ? std::string(text.substr(pos)) : std::string();
        }
        // "3,4" with "," and n = 1: the first ',' at 1 passes token 0, pos becomes 2, no more ','
        // is found, and "4" is returned; "3," gives "".
        if (passed == n) {
            return std::string(text.substr(pos, found - pos));
        }
        ++passed;
        pos = found + 1;
    }
}

int GetBetween(std::string& out, std::string_view text, std::string_view opening,
               std::string_view closing)
{
    // Empty delimiters return without touching out.
    if (opening.empty() || closing.empty()) {
        return -1;
    }
    const std::size_t open = text.find(opening);
    if (open == std::string_view::npos) {
        out.clear();
        return -1;
    }
    const std::size_t begin = open + opening.size();
    // The search for closing starts after opening: "key=[12]" with "[" and "]" gives out "12" and
    // returns 5.
    const std::size_t close = text.find(closing, begin);
    if (close == std::string_view::npos) {
        out.clear();
        return -1;
    }
    out.assign(text.substr(begin, close - begin));
    return static_cast<int>(begin);
}
