/*
 * Implements the rectangle's text form and geometry; each sum of corner and size is formed in 64
 * bits and narrowed back to int, so intermediate sums cannot overflow. Only Centre writes the
 * cached centre field.
 */
#include "XRect.h"

#include "XString.h"

XRect XRect::FromString(std::string_view text, std::string_view separator)
{
    XRect rect;
    rect.x = StringToInt(GetToken(text, separator, 0));
    rect.y = StringToInt(GetToken(text, separator, 1));
    rect.w = StringToInt(GetToken(text, separator, 2));
    rect.h = StringToInt(GetToken(text, separator, 3));
    return rect;
}

std::string XRect::ToString(std::string_view separator) const
{
    const std::string sep(separator);
    return IntToString(x) + sep + IntToString(y) + sep + IntToString(w) + sep + IntToString(h);
}

bool XRect::Contains(const XPoint& point) const
{
    // x = 10, w = 5 covers 10..14, and 15 is outside; a width or height of 0 or less contains
    // nothing.
    return point.x >= x && point.x < static_cast<long long>(x) + w && point.y >= y &&
           point.y < static_cast<long long>(y) + h;
}

XPoint XRect::Centre()
{
    // x = 0, w = -3: -3 / 2 truncates to -1, so centre.x = -1.
    centre = XPoint{static_cast<int>(x + static_cast<long long>(w) / 2),
                    static_cast<int>(y + static_cast<long long>(h) / 2)};
    return centre;
}

XRect XRect::CentredAt(const XRect& size, const XPoint& point)
{
    XRect rect;
    rect.w = size.w;
    rect.h = size.h;
    // Point (100, 50) with size 30 by 20 gives the corner (85, 40).
    rect.x = static_cast<int>(point.x - static_cast<long long>(size.w) / 2);
    rect.y = static_cast<int>(point.y - static_cast<long long>(size.h) / 2);
    return rect;
}

XRect XRect::CentredOnRect(const XRect& size, const XRect& other)
{
    const auto half = [](int v) { return static_cast<long long>(v) / 2; };
    XRect rect;
    rect.w = size.w;
    rect.h = size.h;
    // other (0, 0, 100, 60) with size 30 by 20 gives x = 0 + 50 - 15 = 35, y = 0 + 30 - 10 = 20.
    rect.x = static_cast<int>(other.x + half(other.w) - half(size.w));
    rect.y = static_cast<int>(other.y + half(other.h) - half(size.h));
    return rect;
}

void XRect::ClampCorner(int maxX, int maxY)
{
    // The test against 0 comes first, so with a bound below 0 a negative x becomes 0 and a larger
    // one becomes maxX.
    x = x < 0 ? 0 : (x > maxX ? maxX : x);
    y = y < 0 ? 0 : (y > maxY ? maxY : y);
}
