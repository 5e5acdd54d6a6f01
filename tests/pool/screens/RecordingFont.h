// A font over fake glyphs of fixed widths (7 pixels, 'W' 12, all 14 high) that keeps every text
// it is asked to draw with its position, so a test can measure where each drawn text ends.
#pragma once

#include "TextureFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class FixedWidthGlyphs : public platform::GlyphSource {
public:
    static constexpr int Width = 7;
    static constexpr int WideWidth = 12; // 'W'
    static constexpr int Height = 14;

    void Measure(std::uint8_t c, int* width, int* height) override
    {
        *width = c == 'W' ? WideWidth : Width;
        *height = Height;
    }
    void Draw(std::uint8_t, int, int, std::uint32_t*, int, int, int) override {}
};

struct DrawnText {
    int x = 0;
    int y = 0;
    std::string text;
};

class RecordingFont : public TextureFont {
public:
    // Ready to draw on the device, as the application's front-end font is.
    explicit RecordingFont(platform::Device* device)
        : TextureFont("Arial", 10, 0, [](const std::string&, int, bool, bool) {
              return std::make_unique<FixedWidthGlyphs>();
          })
    {
        EXPECT_EQ(InitDeviceObjects(device), ResultOk);
        EXPECT_EQ(RestoreDeviceObjects(), ResultOk);
    }

    HResult DrawText(float x, float y, std::uint32_t colour, const char* text,
                     std::uint32_t flags) override
    {
        drawn.push_back({static_cast<int>(x), static_cast<int>(y), text});
        return TextureFont::DrawText(x, y, colour, text, flags);
    }

    // Pixels from the pen's start to the end of the widest line, as drawn.
    int Width(const std::string& text) const
    {
        int size[2] = {0, 0};
        GetTextExtent(text.c_str(), size);
        return static_cast<int>(static_cast<float>(size[0]) / textScale);
    }

    std::vector<DrawnText> drawn;
};
