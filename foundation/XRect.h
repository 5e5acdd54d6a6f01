// An integer rectangle covering x..x+w-1 by y..y+h-1, copied by value, with a centre cached
// only when Centre is called. Overlaps are strict: rectangles that share an edge do not overlap.
#pragma once

#include "XPoint.h"

#include <string>
#include <string_view>

struct XRect {
    XRect() = default;
    XRect(int left, int top, int width, int height) : x(left), y(top), w(width), h(height) {}

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    XPoint centre; // filled by Centre(); 0, 0 after FromString and CentredAt

    // x, y, w, h from tokens 0 to 3 of text split at separator; centre 0, 0.
    static XRect FromString(std::string_view text, std::string_view separator);
    std::string ToString(std::string_view separator) const;

    // Strict overlap; a rectangle of size 0 inside the other still overlaps it. Inline: the
    // level's collision queries call it for every candidate.
    bool Intersects(const XRect& other) const
    {
        // In 64 bits: x + w may pass the int range for rectangles at the far edge of a level.
        const auto end = [](int origin, int size) { return static_cast<long long>(origin) + size; };
        return end(other.y, other.h) > y && end(y, h) > other.y && end(other.x, other.w) > x &&
               end(x, w) > other.x;
    }
    // x <= p.x < x + w and y <= p.y < y + h.
    bool Contains(const XPoint& point) const;
    // Stores and returns (x + w / 2, y + h / 2), halves truncated towards zero.
    XPoint Centre();
    // size's width and height placed with point at their centre; centre 0, 0.
    static XRect CentredAt(const XRect& size, const XPoint& point);
    // size's width and height centred on other: (o.x + o.w / 2 - w / 2, o.y + o.h / 2 - h / 2),
    // halves truncated towards zero; centre 0, 0.
    static XRect CentredOnRect(const XRect& size, const XRect& other);
    // The corner moved into 0..maxX and 0..maxY (raised to 0, lowered to the bound); the size
    // is kept.
    void ClampCorner(int maxX, int maxY);
};
