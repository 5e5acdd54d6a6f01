// The front end's plain widget records (label, button, edit box, image button) and the three
// screen-space draws everything is made of: a textured rectangle, a filled rectangle and an
// outline. Widgets own no device or font; each draw takes them from the caller. Every draw
// builds and releases its own small vertex buffer: the front end draws a few dozen per frame.
#pragma once

#include "AppTextureSlots.h"
#include "ListItem.h"

#include "D3DTypes.h"
#include "Device.h"

#include <cstdint>
#include <string>
#include <string_view>

class MenuBar;
class TextureFont;

// Rectangle in screen pixels, y downwards.
struct WidgetRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WidgetRect&) const = default;
};

// Modes of DrawTexturedRect.
inline constexpr int DrawBlended = 0; // blends with the texture's alpha
inline constexpr int DrawOpaque = 1;  // no blending
// Any other mode keeps the current blend and stage states.

void DrawTexturedRect(platform::Device* device, const WidgetRect& rect, const TextureRef& texture,
                      int mode);
// solid false: the alpha fades to 0x22 at the bottom edge.
void DrawFilledRect(platform::Device* device, const WidgetRect& rect, std::uint32_t colour,
                    bool solid);
void DrawFrame(platform::Device* device, const WidgetRect& rect, std::uint32_t colour);

// Which part of a text that is too wide stays in view.
enum class TextKeep {
    Start, // the start, then "..."
    End,   // "...", then the end (an edit box's last characters and caret)
};

// The text as it fits in `width` pixels of the font: a line too wide keeps as much of its start
// (or end) as fits beside "..." a few pixels short of the edge, or as much of "..." as fits.
// Each line is fitted on its own.
std::string FitTextToWidth(const TextureFont& font, std::string_view text, int width,
                           TextKeep keep = TextKeep::Start);
// The font's text at (x, y), cut where it would pass `right`: a text from the network stays in
// its pane or cell however long it is. The stored text is not changed. `flag` is the font's
// drawing flag (4 filtered, 0 plain).
void DrawTextWithin(TextureFont* font, int x, int y, int right, std::uint32_t colour,
                    std::string_view text, TextKeep keep = TextKeep::Start, std::uint32_t flag = 0);

class Widget {
public:
    static constexpr std::size_t TextCapacity = 200; // characters, the terminator included

    void SetRect(int left, int top, int right, int bottom);
    // Borders excluded.
    bool Contains(int x, int y) const;
    // Keeps at most TextCapacity - 1 characters.
    void SetText(std::string_view text);
    void SetColours(std::uint32_t text, std::uint32_t fill, std::uint32_t frame);
    // The text at (left + 20, top + 1), cut at the right edge keeping `keep`.
    void DrawText(platform::Device* device, TextureFont* font,
                  TextKeep keep = TextKeep::Start) const;
    void DrawBox(platform::Device* device, TextureFont* font, bool solid,
                 TextKeep keep = TextKeep::Start) const;

    WidgetRect rect{0, 0, 100, 20};
    std::string text;
    std::uint32_t fillColour = 0;
    std::uint32_t frameColour = 0;
    std::uint32_t textColour = 0;
};

class Button : public Widget {
public:
    void Setup(std::string_view caption, std::uint32_t textColour, std::uint32_t normalFill,
               std::uint32_t frame, std::uint32_t hoverFill);
    void UpdateHover(int x, int y) { hovered = Contains(x, y); }
    void Draw(platform::Device* device, TextureFont* font);
    void DrawLabel(platform::Device* device, TextureFont* font);
    void DrawOutline(platform::Device* device) const;

    std::uint32_t normalFill = 0;
    std::uint32_t hoverFill = 0;
    bool hovered = false;

private:
    void ApplyHoverColours();
};

// A one-line text entry. While focused, the edit text ends in the caret '_', which counts
// towards the maximum length: a box of maximum length n takes n - 1 typed characters.
class EditBox : public Widget {
public:
    static constexpr int DefaultMaxLength = 100;

    void Attach(platform::Device* device, TextureFont* font, int width, int height);
    void Draw(int x, int y);
    // As Draw with every character but '_' shown as '*'.
    void DrawMasked(int x, int y);
    // WM_KEYDOWN / WM_CHAR edit while focused; Enter ends editing; a click focuses or blurs.
    void HandleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // The typed text without the caret.
    std::string Value() const;
    // Replaces the text; the caret stays when focused.
    void SetValue(std::string_view value);
    void ShowCaret();
    void HideCaret();

    std::string editText;
    bool caretShown = false;
    bool focused = false;
    int width = 0;
    int height = 0;
    int maxLength = DefaultMaxLength;

private:
    // The box with `shown` as its text; a text too wide keeps its end, where the caret is.
    void DrawShown(std::string_view shown, int x, int y);

    platform::Device* device_ = nullptr;
    TextureFont* font_ = nullptr;
};

class ImageButton {
public:
    void SetRect(int left, int top, int right, int bottom) { rect = {left, top, right, bottom}; }
    void SetTextures(const TextureRef& normalTexture, const TextureRef& hoverTexture);
    void UpdateHover(int x, int y) { hovered = HitTest(x, y); }
    // Borders excluded.
    bool HitTest(int x, int y) const;
    // Draws nothing unless both pictures are set.
    void Draw(platform::Device* device) const;
    void DrawFramed(platform::Device* device, std::uint32_t frameColour,
                    std::uint32_t hoveredFrameColour) const;

    WidgetRect rect{};
    TextureRef normal;
    TextureRef hover;
    bool hovered = false;
};

// One chooser entry: a top entry as its picture, a list entry as a list bar with its caption
// and frame, and the check mark.
void DrawListItem(platform::Device* device, TextureFont* font, const ListItem& item,
                  const TextureRef& top, const TextureRef& hoveredTop, const TextureRef& listBar,
                  const TextureRef& hoveredListBar);
// Every shown top entry of the chooser set, then every shown list entry.
void DrawMenuBar(platform::Device* device, TextureFont* font, const MenuBar& menu,
                 const AppTextureSlots& textures);
