// One entry of the chooser set: its rectangle, caption, list links and the shown, top-entry,
// hover and checked flags the menu bar works on. Only the record and its geometry live here;
// drawing takes the device and font from the screen that draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ListItem {
    static constexpr int MaxChildren = 30;

    // Rectangle in screen pixels, y downwards.
    int left = 0;
    int top = 0;
    int right = 100;
    int bottom = 20;
    std::string text;

    std::uint32_t fillColour = 0x960080ff;
    std::uint32_t frameColour = 0xc8ffffff;
    std::uint32_t textColour = 0xc8ffffff;
    std::uint32_t lineColour = 0x64ffffff;

    int parent = 0; // index of the top entry in the menu bar; 0 for top entries
    bool enabled = true;
    int id = 0;
    std::array<int, MaxChildren> children{};
    int childCount = 0;

    bool shown = false;
    bool isTopEntry = false;
    bool hovered = false;
    bool checked = false;

    // Rectangle (0, 0, width, height).
    void SetSizeIdText(int newId, std::string_view caption, int width, int height);
    // Appends a child index; a full list keeps its first MaxChildren.
    void AddChild(int index);
    // Keeps width and height, moves the top-left corner.
    void MoveTo(int x, int y);
    // Borders included.
    bool ContainsInclusive(int x, int y) const;
};
