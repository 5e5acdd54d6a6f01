/*
 * Builds a check box from XML and draws it in one of two ways. With a sprite, the frame shows
 * checked_ and focusColor_ fills the focus rectangle while the box is focused. Without a sprite,
 * backColor_, boxColor_ and checkColor_ rectangles are filled through graphics_. Init turns every
 * relative rectangle into screen pixels by adding the control's own position, and OnClick toggles
 * checked_ only on a hit in the check area.
 */
#include "MenuCheckBox.h"

#include "Menu.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "XXMLNode.h"

MenuCheckBox::MenuCheckBox() = default;
MenuCheckBox::~MenuCheckBox() = default;

bool MenuCheckBox::Init(const XXMLNode& element, Menu* menu)
{
    try {
        if (!MenuObject::Init(element, menu))
            return false;
        backColor_.SetFromHexString(element.GetChild("backcolor")->text);
        const XRect area = element.GetChild("checkarea")->GetRect();
        // The area is relative to the control: a checkarea at 4,4 on a control at 200,150 lands at
        // 204,154.
        checkArea_ = XRect(area.x + rect_.x, area.y + rect_.y, area.w, area.h);
        boxColor_.SetFromHexString(element.GetChild("boxcolor")->text);
        checkColor_.SetFromHexString(element.GetChild("checkcolor")->text);
        focusColor_.SetFromHexString(element.GetChild("selectedcolor")->text);
        if (element.HasChild("font")) {
            font_ = menu != nullptr ? menu->GetFont(element.GetChild("font")->text) : nullptr;
            text_ = element.GetChild("text")->text;
            const XRect r = element.GetChild("textrect")->GetRect();
            focusRect_ = XRect(r.x + rect_.x, r.y + rect_.y, r.w, r.h);
            const int half = font_ != nullptr ? font_->GetCellSize() / 2 : 0;
            textRect_ = XRect(focusRect_.x, focusRect_.y + half, r.w, r.h);
        }
        if (element.HasChild("sprite")) {
            sprite_ = std::make_unique<XSprite>(*element.GetChild("sprite"), "resources/");
        }
        if (element.HasChild("value")) {
            // Any non-zero integer checks the box.
            checked_ = StringToInt(element.GetChild("value")->text) != 0;
        }
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, error.GetErrorText());
        return false;
    }
    return true;
}

void MenuCheckBox::Draw()
{
    if (sprite_ != nullptr) {
        sprite_->DrawFrame(XPoint{rect_.x, rect_.y}, checked_ ? 1 : 0);
        if (focused_ && graphics_ != nullptr) {
            graphics_->FillRect(focusRect_, focusColor_);
        }
    } else if (graphics_ != nullptr) {
        graphics_->FillRect(rect_, backColor_);
        graphics_->FillRect(checkArea_, boxColor_);
        if (checked_) {
            // Filled over the box colour, so a checked box shows only checkColor_ in its check
            // area.
            graphics_->FillRect(checkArea_, checkColor_);
        }
    }
    if (!text_.empty() && font_ != nullptr) {
        font_->DrawInRect(textRect_, text_, false);
    }
}

bool MenuCheckBox::OnClick(const XPoint& point)
{
    // The right and bottom edges lie outside: with x 100 and w 12, x 111 hits and x 112 misses.
    if (point.x < checkArea_.x || point.x >= checkArea_.x + checkArea_.w ||
        point.y < checkArea_.y || point.y >= checkArea_.y + checkArea_.h) {
        return false;
    }
    checked_ = !checked_;
    return true;
}
