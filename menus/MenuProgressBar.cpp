/*
 * Loads a progress bar's range, value, rectangles and optional sprite, then draws the filled
 * fraction and turns clicks on a horizontal bar into a value. The progress rectangle is made
 * screen-relative at Init for clicks, while the bar rectangle stays relative to the sprite frame
 * for drawing. FilledPart links the value to that frame rectangle.
 */
#include "MenuProgressBar.h"

#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "XXMLNode.h"

MenuProgressBar::MenuProgressBar() = default;
MenuProgressBar::~MenuProgressBar() = default;

bool MenuProgressBar::Init(const XXMLNode& element, Menu* menu)
{
    try {
        if (!MenuObject::Init(element, menu))
            return false;
        // The value is not clamped into the range here; only AddValue and SetClampedValue clamp.
        maximum = StringToInt(element.GetChild("maxval")->text);
        minimum = StringToInt(element.GetChild("minval")->text);
        value = StringToInt(element.GetChild("value")->text);
        progressRect_ = element.GetChild("progressrect")->GetRect();
        horizontal_ = element.GetChild("orientation")->text != "v";
        if (element.HasChild("sprite")) {
            LoadSprite(*element.GetChild("sprite"));
            // Copied before the offset below, so the bar rectangle stays in sprite-frame
            // coordinates; without a sprite it keeps its default.
            barRect_ = progressRect_;
        }
        progressRect_.x += rect_.x;
        progressRect_.y += rect_.y;
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, error.GetErrorText());
        return false;
    }
    return true;
}

void MenuProgressBar::LoadSprite(const XXMLNode& element)
{
    sprite_ = std::make_unique<XSprite>(element, "resources/");
}

XRect MenuProgressBar::FilledPart() const
{
    XRect part = barRect_;
    if (maximum <= minimum) {
        // No range to show a fraction of: the bar stays empty.
        part.w = part.h = 0;
        return part;
    }
    // Example: minimum 0, maximum 200 and value 50 give 0.25; a horizontal bar 80 wide then fills
    // 20 pixels.
    const double fraction =
        static_cast<double>(value - minimum) / static_cast<double>(maximum - minimum);
    if (horizontal_) {
        part.w = static_cast<int>(barRect_.w * fraction);
        if (part.w < 1) {
            part.w = 0;
        }
    } else {
        // Vertical bars fill from the bottom: a bar 40 high at 0.25 fills 10, so the part starts
        // 30 below the bar's top.
        const int fill = static_cast<int>(barRect_.h * fraction);
        part.y = barRect_.y + barRect_.h - fill;
        part.h = fill < 1 ? 0 : fill;
    }
    return part;
}

void MenuProgressBar::Draw()
{
    if (!visible_ || sprite_ == nullptr) {
        return;
    }
    const XPoint at{rect_.x, rect_.y};
    sprite_->DrawFrame(at, 0);
    const XRect part = FilledPart();
    // Frame 0 is always drawn; frame 1 only over a part at least one pixel in both directions.
    if (part.w >= 1 && part.h >= 1) {
        sprite_->DrawFramePart(at, 1, part);
    }
}

bool MenuProgressBar::OnClick(const XPoint& point)
{
    if (!visible_ || !enabled_ || point.x < progressRect_.x ||
        point.x >= progressRect_.x + progressRect_.w || point.y < progressRect_.y ||
        point.y >= progressRect_.y + progressRect_.h) {
        return false;
    }
    if (horizontal_) {
        const double fraction =
            static_cast<double>(point.x - progressRect_.x) / static_cast<double>(progressRect_.w);
        // Example: a click 30 pixels into a rectangle 120 wide with range 0 to 200 gives 0.25 and
        // value 50; the product is truncated toward zero.
        value = minimum + static_cast<int>(fraction * (maximum - minimum));
    }
    return true;
}

void MenuProgressBar::AddValue(int delta)
{
    SetClampedValue(value + delta);
}

void MenuProgressBar::SetClampedValue(int newValue)
{
    // The maximum is checked first, so when the maximum lies below the minimum the result is the
    // minimum.
    value = newValue;
    if (value > maximum) {
        value = maximum;
    }
    if (value < minimum) {
        value = minimum;
    }
}
