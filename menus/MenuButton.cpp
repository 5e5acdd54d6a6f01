/*
 * Builds a menu button from its XML element and draws it. Init reads the optional sprite, data
 * text and caption, and places a caption rectangle in screen pixels. Draw picks the sprite frame
 * from frameState_, which SetFocus switches between normal and focused unless the disabled frame
 * is held. SetPosition and MoveBy shift the text rectangle by the same offset as the base
 * rectangle, so the caption follows the button.
 */
#include "MenuButton.h"

#include "Menu.h"
#include "XFont.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XXMLNode.h"

MenuButton::MenuButton() = default;
MenuButton::~MenuButton() = default;

bool MenuButton::Init(const XXMLNode& element, Menu* menu)
{
    try {
        if (!MenuObject::Init(element, menu))
            return false;
        if (element.HasChild("sprite")) {
            sprite_ = std::make_unique<XSprite>(*element.GetChild("sprite"), "resources/");
        }
        if (element.HasChild("data")) {
            data_ = element.GetChild("data")->text;
        }
        // An empty font name leaves the button without a caption, and the text key is not read
        // then.
        if (element.HasChild("font") && !element.GetChild("font")->text.empty()) {
            font_ = menu != nullptr ? menu->GetFont(element.GetChild("font")->text) : nullptr;
            text_ = element.GetChild("text")->text;
            if (element.HasChild("textrect")) {
                const XRect r = element.GetChild("textrect")->GetRect();
                // With a cell size of 16, a textrect at y 10 on a button at y 100 gives a
                // textRect_.y of 118.
                const int half = font_ != nullptr ? font_->GetCellSize() / 2 : 0;
                textRect_ = XRect(r.x + rect_.x, r.y + rect_.y + half, r.w, r.h);
                captionAtPosition_ = false;
            }
        }
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, error.GetErrorText());
        return false;
    }
    return true;
}

void MenuButton::Draw()
{
    if (!visible_) {
        return;
    }
    if (sprite_ != nullptr) {
        sprite_->DrawFrame(XPoint{rect_.x, rect_.y}, frameState_);
    }
    if (!text_.empty() && font_ != nullptr) {
        if (captionAtPosition_) {
            font_->Draw(XPoint{rect_.x, rect_.y}, text_);
        } else {
            font_->DrawInRect(textRect_, text_, true);
        }
    }
}

void MenuButton::SetFocus(bool focused)
{
    if (frameState_ == kFrameDisabled) {
        return;
    }
    frameState_ = focused ? kFrameFocused : kFrameNormal;
    MenuObject::SetFocus(focused);
}

void MenuButton::SetPosition(const XPoint& point)
{
    // Taken before the base call moves rect_, so the offset is measured from the old position.
    const XPoint delta{point.x - rect_.x, point.y - rect_.y};
    MenuObject::SetPosition(point);
    textRect_.x += delta.x;
    textRect_.y += delta.y;
}

void MenuButton::MoveBy(const XPoint& delta)
{
    MenuObject::MoveBy(delta);
    textRect_.x += delta.x;
    textRect_.y += delta.y;
}
