// A font over fake glyphs of fixed widths (7 pixels, 'W' 12, all 14 high) that keeps every text
// it is asked to draw with its position, so a test can measure where each drawn text ends.
#pragma once

#include "TextureFont.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A pane or cell of a screen (any rectangle with left, top, right and bottom); a drawn text
// belongs to the first one (in list order) its start lies in.
template <class Rect> struct TextPane {
    Rect rect;
    const char* name;
};

// The recording over any font class built like TextureFont (the application's GameFont too);
// its device objects are left to whoever owns the font.
template <class Font> class RecordingFontOf : public Font {
public:
    RecordingFontOf(const char* face, std::uint32_t height)
        : Font(face, height, 0, [](const std::string&, int, bool, bool) {
              return std::make_unique<FixedWidthGlyphs>();
          })
    {
    }

    HResult DrawText(float x, float y, std::uint32_t colour, const char* text,
                     std::uint32_t flags) override
    {
        drawn.push_back({static_cast<int>(x), static_cast<int>(y), text});
        return Font::DrawText(x, y, colour, text, flags);
    }

    // Pixels from the pen's start to the end of the widest line, as drawn.
    int Width(const std::string& text) const
    {
        int size[2] = {0, 0};
        this->GetTextExtent(text.c_str(), size);
        return static_cast<int>(static_cast<float>(size[0]) / this->textScale);
    }

    // Every text drawn starts inside one of the panes and ends before that pane's right edge.
    template <class Rect> void ExpectEveryTextInside(const std::vector<TextPane<Rect>>& panes) const
    {
        ASSERT_FALSE(drawn.empty());
        for (const DrawnText& text : drawn) {
            const TextPane<Rect>* home = nullptr;
            for (const TextPane<Rect>& pane : panes) {
                const Rect& r = pane.rect;
                if (r.left <= text.x && text.x < r.right && r.top <= text.y && text.y < r.bottom) {
                    home = &pane;
                    break;
                }
            }
            if (home == nullptr) {
                ADD_FAILURE() << "\"" << text.text << "\" starts outside every pane at " << text.x
                              << "," << text.y;
                continue;
            }
            EXPECT_LE(text.x + Width(text.text), home->rect.right)
                << "\"" << text.text << "\" runs out of " << home->name;
        }
    }

    // The text drawn that starts with `start`; empty when none.
    std::string DrawnStartingWith(const std::string& start) const
    {
        for (const DrawnText& text : drawn) {
            if (text.text.rfind(start, 0) == 0)
                return text.text;
        }
        return {};
    }

    std::vector<DrawnText> drawn;
};

class RecordingFont : public RecordingFontOf<TextureFont> {
public:
    // Ready to draw on the device, as the application's front-end font is.
    explicit RecordingFont(platform::Device* device) : RecordingFontOf("Arial", 10)
    {
        EXPECT_EQ(InitDeviceObjects(device), ResultOk);
        EXPECT_EQ(RestoreDeviceObjects(), ResultOk);
    }
};
