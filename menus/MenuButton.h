// A button: a three-frame sprite (normal, focused, disabled look), an optional caption and an
// optional data text (navigation buttons keep their target menu file there). It does nothing
// when pressed; the screen's handler asks IsActivated every frame.
#pragma once

#include "MenuObject.h"

#include <memory>
#include <string>

class XFont;
class XSprite;

class MenuButton : public MenuObject {
public:
    static constexpr int kFrameNormal = 0;
    static constexpr int kFrameFocused = 1;
    static constexpr int kFrameDisabled = 2; // set by handlers; kept whatever the focus

    MenuButton();
    ~MenuButton() override;

    // Common keys, then "sprite", "data", "font" (with "text" required and "textrect").
    bool Init(const XXMLNode& element, Menu* menu) override;
    bool Update() override { return true; }
    void Draw() override;
    // Nothing at all while the disabled look is held.
    void SetFocus(bool focused) override;
    // The text rectangle moves with the button.
    void SetPosition(const XPoint& point) override;
    void MoveBy(const XPoint& delta) override;

    int GetFrameState() const { return frameState_; }
    void SetFrameState(int state) { frameState_ = state; }
    const std::string& GetData() const { return data_; }
    const std::string& GetText() const { return text_; }
    const XRect& GetTextRect() const { return textRect_; }
    bool IsCaptionAtPosition() const { return captionAtPosition_; }
    XSprite* GetSprite() const { return sprite_.get(); }

private:
    XFont* font_ = nullptr; // the menu's; not owned
    std::unique_ptr<XSprite> sprite_;
    int frameState_ = kFrameNormal;
    std::string data_;
    std::string text_;
    XRect textRect_; // screen pixels
    bool captionAtPosition_ = true;
};
