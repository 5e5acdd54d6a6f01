/*
 * Geometry and child links of a chooser entry, with no drawing.
 */
#include "ListItem.h"

void ListItem::SetSizeIdText(int newId, std::string_view caption, int width, int height)
{
    id = newId;
    text = caption;
    left = 0;
    top = 0;
    right = width;
    bottom = height;
}

void ListItem::AddChild(int index)
{
    if (childCount < MaxChildren)
        children[static_cast<std::size_t>(childCount++)] = index;
}

void ListItem::MoveTo(int x, int y)
{
    const int width = right - left;
    const int height = bottom - top;
    left = x;
    top = y;
    right = x + width;
    bottom = y + height;
}

// For integers left - 1 < x means x >= left, so for a rectangle 0..100 both x 0 and x 100 hit and
// x 101 does not.
bool ListItem::ContainsInclusive(int x, int y) const
{
    return left - 1 < x && x < right + 1 && top - 1 < y && y < bottom + 1;
}
