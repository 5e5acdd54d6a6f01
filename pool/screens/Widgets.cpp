// The widget records and the three screen-space draws.
#include "Widgets.h"

#include "MenuBar.h"
#include "TextureFont.h"

#include "WindowMessages.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// Pre-transformed screen vertex with one texture coordinate pair; the field order must match
// TexturedFvf, and sizeof gives the stride used by DrawPrimitiveUP.
struct TexturedVertex {
    float x, y, z, rhw;
    float u, v;
};
// Pre-transformed screen vertex with one packed colour, laid out to match ColouredFvf.
struct ColouredVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
};
constexpr std::uint32_t TexturedFvf = FVF_XYZRHW | 0x100;
constexpr std::uint32_t ColouredFvf = FVF_XYZRHW | FVF_DIFFUSE;

// Standard alpha blending, result = source × source alpha + destination × (1 − source alpha).
// Every draw below turns blending off again before it returns.
void BlendOn(Device* device)
{
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
}

float F(int v)
{
    return static_cast<float>(v);
}

// Stage 0 takes colour and alpha from the vertices for one coloured draw; the colour operation
// and the arguments the draw changes are put back, so later draws see what they saw before.
class VertexColourStage {
public:
    explicit VertexColourStage(Device* device) : device_(device)
    {
        device_->GetTextureStageState(0, TSS_COLOROP, &colourOp_);
        device_->GetTextureStageState(0, TSS_COLORARG2, &colourArg_);
        device_->GetTextureStageState(0, TSS_ALPHAARG2, &alphaArg_);
        device_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
        device_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
        device_->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
        device_->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    }
    ~VertexColourStage()
    {
        device_->SetTextureStageState(0, TSS_COLOROP, colourOp_);
        device_->SetTextureStageState(0, TSS_COLORARG2, colourArg_);
        device_->SetTextureStageState(0, TSS_ALPHAARG2, alphaArg_);
    }
    // Not copyable, so only one destructor puts the saved states back.
    VertexColourStage(const VertexColourStage&) = delete;
    VertexColourStage& operator=(const VertexColourStage&) = delete;

private:
    Device* device_;
    std::uint32_t colourOp_ = TOP_MODULATE;
    std::uint32_t colourArg_ = TA_CURRENT;
    std::uint32_t alphaArg_ = TA_CURRENT;
};

constexpr std::string_view Ellipsis = "...";

// Only the width is returned; the height written to size[1] is ignored.
int ExtentOf(const TextureFont& font, const std::string& text)
{
    int size[2] = {0, 0};
    font.GetTextExtent(text.c_str(), size);
    return size[0];
}

// Pixels a cut text stays short of its edge, so the ellipsis does not touch a cell's frame.
constexpr int CutMargin = 3;

// One line within `room` atlas pixels, a cut one within `cutRoom`. Widths only grow with the
// length, so the longest part that fits beside the ellipsis is found by halving.
std::string FitLine(const TextureFont& font, std::string_view line, int room, int cutRoom,
                    TextKeep keep)
{
    // A line that fits the full room is kept whole; the CutMargin applies only to a cut line.
    std::string whole(line);
    if (ExtentOf(font, whole) <= room)
        return whole;
    // For "abcdef" with kept 2, Start gives "ab..." and End gives "...ef".
    const auto withEllipsis = [&](std::size_t kept) {
        return keep == TextKeep::Start
                   ? std::string(line.substr(0, kept)).append(Ellipsis)
                   : std::string(Ellipsis).append(line.substr(line.size() - kept));
    };
    // The search relies on two facts: withEllipsis(fits) fits (fits 0 is "..." alone), and
    // withEllipsis(tooLong) does not, since the whole line already exceeded room and cutRoom ≤
    // room. For a 10-character line the first probe is 5, then 7 or 2, until the two bounds are
    // adjacent.
    std::size_t fits = 0;
    std::size_t tooLong = line.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (ExtentOf(font, withEllipsis(middle)) <= cutRoom)
            fits = middle;
        else
            tooLong = middle;
    }
    // This loop trims only when "..." alone is too wide, leaving "..", "." or an empty string.
    std::string cut = withEllipsis(fits);
    while (!cut.empty() && ExtentOf(font, cut) > cutRoom)
        cut.pop_back(); // a cell too narrow for the ellipsis itself
    return cut;
}

} // namespace

std::string FitTextToWidth(const TextureFont& font, std::string_view text, int width, TextKeep keep)
{
    // Extents are in atlas pixels; a font whose atlas was scaled down draws them larger.
    const auto atlasPixels = [&](int pixels) {
        return static_cast<int>(
            std::floor(static_cast<float>(std::max(pixels, 0)) * font.textScale));
    };
    // For example, with textScale 2.0 and width 50, room is 100 and cutRoom is floor(47 × 2) = 94.
    // A width under 3 gives a cutRoom of 0, because negatives are clamped first.
    const int room = atlasPixels(width);
    const int cutRoom = atlasPixels(width - CutMargin);
    std::string fitted;
    std::size_t start = 0;
    for (;;) {
        // On the last line end is npos; end − start is then huge and substr clamps it to the rest
        // of the text.
        const std::size_t end = text.find('\n', start);
        fitted += FitLine(font, text.substr(start, end - start), room, cutRoom, keep);
        if (end == std::string_view::npos)
            return fitted;
        fitted += '\n';
        start = end + 1;
    }
}

void DrawTextWithin(TextureFont* font, int x, int y, int right, std::uint32_t colour,
                    std::string_view text, TextKeep keep, std::uint32_t flag)
{
    if (font == nullptr)
        return;
    // The width is right − x; with x at or past right it is zero or negative, which the fitting
    // clamps to 0.
    const std::string fitted = FitTextToWidth(*font, text, right - x, keep);
    font->DrawText(F(x), F(y), colour, fitted.c_str(), flag);
}

void DrawTexturedRect(Device* device, const WidgetRect& rect, const TextureRef& texture, int mode)
{
    if (device == nullptr)
        return;
    // The corners run clockwise from the top-left with UVs 0..1, so the whole texture stretches
    // over the rectangle; four fan vertices make two triangles.
    const TexturedVertex quad[4] = {
        {F(rect.left), F(rect.top), 0.5f, 1.0f, 0.0f, 0.0f},
        {F(rect.right), F(rect.top), 0.5f, 1.0f, 1.0f, 0.0f},
        {F(rect.right), F(rect.bottom), 0.5f, 1.0f, 1.0f, 1.0f},
        {F(rect.left), F(rect.bottom), 0.5f, 1.0f, 0.0f, 1.0f},
    };
    // Blended takes colour and alpha from stage 0's first argument, and Opaque sets only the
    // colour. Whatever the mode, blending is off once the draw ends.
    if (mode == DrawBlended) {
        BlendOn(device);
        device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
        device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    } else if (mode == DrawOpaque) {
        device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
        device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    }
    device->SetVertexShader(TexturedFvf);
    device->SetTexture(0, texture);
    device->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad, sizeof(TexturedVertex));
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
}

void DrawFilledRect(Device* device, const WidgetRect& rect, std::uint32_t colour, bool solid)
{
    if (device == nullptr)
        return;
    // The colour is packed with alpha in the top byte. When not solid, the bottom keeps the RGB
    // and takes alpha 0x22, so 0xff3050a0 fades to 0x223050a0 at the bottom edge.
    const std::uint32_t bottom = solid ? colour : ((colour & 0x00ffffffu) | 0x22000000u);
    const ColouredVertex quad[4] = {
        {F(rect.left), F(rect.top), 0.5f, 1.0f, colour},
        {F(rect.right), F(rect.top), 0.5f, 1.0f, colour},
        {F(rect.right), F(rect.bottom), 0.5f, 1.0f, bottom},
        {F(rect.left), F(rect.bottom), 0.5f, 1.0f, bottom},
    };
    BlendOn(device);
    // Lives until the function returns, so the stage states are restored after the final
    // render-state reset; no texture is bound for the coloured draw.
    const VertexColourStage stage(device);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(ColouredFvf);
    device->DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad, sizeof(ColouredVertex));
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
}

void DrawFrame(Device* device, const WidgetRect& rect, std::uint32_t colour)
{
    if (device == nullptr)
        return;
    // Five vertices close the outline back at the top-left: a line strip of four segments.
    const ColouredVertex strip[5] = {
        {F(rect.left), F(rect.top), 0.5f, 1.0f, colour},
        {F(rect.left), F(rect.bottom), 0.5f, 1.0f, colour},
        {F(rect.right), F(rect.bottom), 0.5f, 1.0f, colour},
        {F(rect.right), F(rect.top), 0.5f, 1.0f, colour},
        {F(rect.left), F(rect.top), 0.5f, 1.0f, colour},
    };
    BlendOn(device);
    const VertexColourStage stage(device);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(ColouredFvf);
    device->DrawPrimitiveUP(PT_LINESTRIP, 4, strip, sizeof(ColouredVertex));
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
}

void Widget::SetRect(int left, int top, int right, int bottom)
{
    rect = {left, top, right, bottom};
}

bool Widget::Contains(int x, int y) const
{
    // The comparisons are strict, so for rect {0, 0, 100, 20} the points x = 0 and x = 100 lie
    // outside.
    return rect.left < x && x < rect.right && rect.top < y && y < rect.bottom;
}

void Widget::SetText(std::string_view newText)
{
    // A longer text is cut to TextCapacity − 1 characters, not rejected.
    text.assign(newText.substr(0, std::min(newText.size(), TextCapacity - 1)));
}

void Widget::SetColours(std::uint32_t textC, std::uint32_t fill, std::uint32_t frame)
{
    textColour = textC;
    fillColour = fill;
    frameColour = frame;
}

void Widget::DrawText(Device*, TextureFont* font, TextKeep keep) const
{
    // The text sits 20 pixels in from the left edge, so it has the rectangle's width minus 20.
    DrawTextWithin(font, rect.left + 20, rect.top + 1, rect.right, textColour, text, keep);
}

void Widget::DrawBox(Device* device, TextureFont* font, bool solid, TextKeep keep) const
{
    // Fill, then frame, then text, so each is drawn over the one before.
    DrawFilledRect(device, rect, fillColour, solid);
    DrawFrame(device, rect, frameColour);
    DrawText(device, font, keep);
}

void Button::Setup(std::string_view caption, std::uint32_t textC, std::uint32_t normal,
                   std::uint32_t frame, std::uint32_t hover)
{
    // Both fills are kept apart because ApplyHoverColours overwrites fillColour before every draw.
    normalFill = normal;
    hoverFill = hover;
    SetColours(textC, normal, frame);
    SetText(caption);
}

void Button::ApplyHoverColours()
{
    fillColour = hovered ? hoverFill : normalFill;
    // The text colour depends only on hover, opaque white or grey, whatever Setup was given.
    textColour = hovered ? 0xffffffffu : 0xffb4b4b4u;
}

void Button::Draw(Device* device, TextureFont* font)
{
    ApplyHoverColours();
    DrawBox(device, font, false);
}

void Button::DrawLabel(Device* device, TextureFont* font)
{
    ApplyHoverColours();
    // Text only, with no fill or frame, though still in the hover colour.
    DrawText(device, font);
}

void Button::DrawOutline(Device* device) const
{
    // The outline uses the current fill colour as its frame colour.
    DrawFrame(device, rect, hovered ? hoverFill : normalFill);
}

void EditBox::Attach(Device* device, TextureFont* font, int boxWidth, int boxHeight)
{
    // Until this is called device_ and font_ are null, and the draws return without drawing. The
    // text and caret are cleared, so a reused box starts empty.
    device_ = device;
    font_ = font;
    width = boxWidth;
    height = boxHeight;
    editText.clear();
    caretShown = false;
}

void EditBox::Draw(int x, int y)
{
    DrawShown(editText, x, y);
}

void EditBox::DrawMasked(int x, int y)
{
    // Works on a copy, so editText is unchanged; the caret '_', and any typed '_', stays visible.
    std::string masked = editText;
    std::replace_if(
        masked.begin(), masked.end(), [](char c) { return c != '_'; }, '*');
    DrawShown(masked, x, y);
}

void EditBox::DrawShown(std::string_view shown, int x, int y)
{
    // The rectangle is rebuilt at (x, y) from Attach's size on each draw; End keeps the caret in
    // view when the text is too wide.
    SetText(shown);
    SetRect(x, y, x + width, y + height);
    DrawBox(device_, font_, false, TextKeep::End);
}

void EditBox::ShowCaret()
{
    if (caretShown)
        return;
    editText.push_back('_');
    caretShown = true;
}

void EditBox::HideCaret()
{
    if (!caretShown)
        return;
    // Guards against popping from a text that was emptied while the caret was shown.
    if (!editText.empty())
        editText.pop_back();
    caretShown = false;
}

std::string EditBox::Value() const
{
    if (caretShown && !editText.empty())
        return editText.substr(0, editText.size() - 1);
    return editText;
}

void EditBox::SetValue(std::string_view value)
{
    // caretShown is cleared first so that ShowCaret appends a fresh caret: a focused "ab_" given
    // "xyz" becomes "xyz_".
    const bool caret = caretShown;
    caretShown = false;
    editText.assign(value);
    if (caret)
        ShowCaret();
}

void EditBox::HandleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message == WM_KEYDOWN || message == WM_CHAR) {
        // Enter ends editing even in an unfocused box, and is checked before the focus test.
        if (wParam == VK_RETURN) {
            focused = false;
            HideCaret();
            return;
        }
        if (!focused)
            return;
        // The caret counts here: with maxLength 100 and the caret shown, 99 typed characters fit.
        // Backspace still works when the box is full.
        const bool roomLeft = static_cast<int>(editText.size()) < maxLength;
        if (!roomLeft && wParam != VK_BACK)
            return;
        // The caret is the last character; what is typed goes before it.
        const std::size_t caretAt = caretShown ? editText.size() - 1 : editText.size();
        // Backspace acts only on WM_KEYDOWN, so the WM_CHAR for the same key does not erase a
        // second character. Typed characters are taken only from WM_CHAR, as the low byte of
        // wParam.
        if (message == WM_KEYDOWN && wParam == VK_BACK) {
            if (caretAt > 0)
                editText.erase(caretAt - 1, 1);
        } else if (message == WM_CHAR && wParam != VK_BACK) {
            editText.insert(caretAt, 1, static_cast<char>(wParam & 0xff));
        }
        return;
    }
    if (message == WM_LBUTTONDOWN) {
        // A click anywhere outside the box, its border included, blurs it.
        if (Contains(PointParamX(lParam), PointParamY(lParam))) {
            focused = true;
            ShowCaret();
        } else {
            focused = false;
            HideCaret();
        }
    }
}

void ImageButton::SetTextures(const TextureRef& normalTexture, const TextureRef& hoverTexture)
{
    normal = normalTexture;
    hover = hoverTexture;
}

bool ImageButton::HitTest(int x, int y) const
{
    return rect.left < x && x < rect.right && rect.top < y && y < rect.bottom;
}

void ImageButton::Draw(Device* device) const
{
    if (device == nullptr || normal == nullptr || hover == nullptr)
        return;
    // The filters are set to linear afterwards, not to what was set before the call.
    device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_POINT);
    device->SetTextureStageState(0, TSS_MINFILTER, TEXF_POINT);
    DrawTexturedRect(device, rect, hovered ? hover : normal, DrawBlended);
    device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_LINEAR);
    device->SetTextureStageState(0, TSS_MINFILTER, TEXF_LINEAR);
}

void ImageButton::DrawFramed(Device* device, std::uint32_t frameColour,
                             std::uint32_t hoveredFrameColour) const
{
    // Only the normal picture is drawn; hover shows only in the frame colour, and a missing
    // picture still gets its frame.
    if (normal != nullptr)
        DrawTexturedRect(device, rect, normal, DrawBlended);
    DrawFrame(device, rect, hovered ? hoveredFrameColour : frameColour);
}

void DrawListItem(Device* device, TextureFont* font, const ListItem& item, const TextureRef& top,
                  const TextureRef& hoveredTop, const TextureRef& listBar,
                  const TextureRef& hoveredListBar)
{
    const WidgetRect rect{item.left, item.top, item.right, item.bottom};
    // A top entry is an opaque picture with no caption; a list entry is a blended bar with a frame
    // and its text.
    if (item.isTopEntry) {
        DrawTexturedRect(device, rect, item.hovered ? hoveredTop : top, DrawOpaque);
    } else {
        DrawTexturedRect(device, rect, item.hovered ? hoveredListBar : listBar, DrawBlended);
        DrawFrame(device, rect, item.lineColour);
        DrawTextWithin(font, item.left + 20, item.top + 1, item.right, item.textColour, item.text);
    }
    if (item.checked) {
        // A black 6×6 square one pixel down and right, under a yellow one, forms the check mark
        // and its shadow.
        DrawFilledRect(device, {item.left + 7, item.top + 8, item.left + 13, item.top + 14},
                       0xff000000u, true);
        DrawFilledRect(device, {item.left + 6, item.top + 7, item.left + 12, item.top + 13},
                       0xffffff00u, true);
    }
}

void DrawMenuBar(Device* device, TextureFont* font, const MenuBar& menu,
                 const AppTextureSlots& textures)
{
    // Two passes draw top entries first, so list entries land over them where they overlap; index
    // 0 of each texture pair is normal and index 1 hovered.
    for (const bool topPass : {true, false}) {
        for (int i = 0; i < MenuBar::BuiltCount; ++i) {
            const ListItem& item = menu.Item(i);
            if (item.shown && item.isTopEntry == topPass)
                DrawListItem(device, font, item, textures.menus[0], textures.menus[1],
                             textures.listBars[0], textures.listBars[1]);
        }
    }
}
