// A check box: one boolean drawn with a two-frame sprite (0 unchecked, 1 checked) or as
// coloured rectangles, with an optional caption. Only a click inside the check area toggles it.
#pragma once

#include "MenuObject.h"
#include "XColor.h"

#include <memory>
#include <string>

class XFont;
class XSprite;

class MenuCheckBox : public MenuObject {
public:
    MenuCheckBox();
    ~MenuCheckBox() override;

    // Common keys, then backcolor, checkarea, boxcolor, checkcolor, selectedcolor (required),
    // font with text and textrect, sprite, value. An XML error is logged and gives false.
    bool Init(const XXMLNode& element, Menu* menu) override;
    bool Update() override { return true; }
    void Draw() override;

    // Toggles when the point lies in the check area (half-open); true then.
    bool OnClick(const XPoint& point);

    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    const XRect& GetCheckArea() const { return checkArea_; }
    const XRect& GetTextRect() const { return textRect_; }
    const std::string& GetText() const { return text_; }
    XSprite* GetSprite() const { return sprite_.get(); }

private:
    std::unique_ptr<XSprite> sprite_; // frame 0 unchecked, frame 1 checked
    XRect checkArea_;                 // screen pixels
    XColor backColor_;                // the whole control, without a sprite
    XColor boxColor_;                 // the check area, without a sprite
    XColor checkColor_;               // the check area when checked, without a sprite
    XColor focusColor_;               // the focus rectangle, with a sprite
    std::string text_;
    XFont* font_ = nullptr; // the menu's
    XRect textRect_;        // caption, half a cell below the focus rectangle
    XRect focusRect_;
    bool checked_ = false;
};
