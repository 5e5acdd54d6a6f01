// Text and number conversions of the data files. They never depend on the locale, never throw,
// and clamp or wrap where the C library would overflow.
#pragma once

#include <string>
#include <string_view>

// Leading white space, optional sign, decimal digits up to the first other character; no digits
// give 0; values beyond 32 bits clamp to INT_MIN / INT_MAX.
int StringToInt(std::string_view text);
// Leading white space, then sign, digits, point, exponent (decimal only; "inf", "nan" and hex
// give 0); overflow clamps to the largest finite double.
double StringToFloat(std::string_view text);
// Leading white space, optional sign, optional "0x", hex digits of either case; none give 0.
// A value beyond 32 bits gives all bits set; a smaller one after '-' is negated modulo 2^32.
unsigned HexStringToInt(std::string_view text);

std::string IntToString(int value);
// Lower case, no prefix; negatives as their 32-bit two's complement.
std::string IntToHexString(int value);
// Zero-padded to at least width characters (the minus sign counts); width is held to 0..15.
std::string IntToPaddedString(int value, int width);
// Upper-case hex, zero-padded to at least width characters; width is held to 0..15.
std::string IntToPaddedHexString(int value, int width);

// A to Z become a to z in place; other bytes stay. Returns text.
std::string& ToLower(std::string& text);

// The n-th token (from 0) of text split at separator; the last runs to the end; "" past the
// last. An empty separator makes the whole text token 0.
std::string GetToken(std::string_view text, std::string_view separator, int n);
// out = the text between the first opening and the next closing after it; returns where it
// begins in text. -1 when either is missing (out emptied) or empty (out untouched).
int GetBetween(std::string& out, std::string_view text, std::string_view opening,
               std::string_view closing);
