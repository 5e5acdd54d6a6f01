/*
 * Parses and prints points through XString's tokeniser and integer conversions, so a missing or
 * non-numeric part reads as 0.
 */
#include "XPoint.h"

#include "XString.h"

XPoint XPoint::FromString(std::string_view text, std::string_view separator)
{
    return XPoint{StringToInt(GetToken(text, separator, 0)),
                  StringToInt(GetToken(text, separator, 1))};
}

std::string XPoint::ToString(std::string_view separator) const
{
    return IntToString(x) + std::string(separator) + IntToString(y);
}
