// A progress bar: an integer between a minimum and a maximum, drawn as the filled part of a
// bar from the left or from the bottom. With a sprite, frame 0 is the background and frame 1
// the full bar; without one the bar has a size but no pixels and draws nothing.
#pragma once

#include "MenuObject.h"

#include <memory>

class XSprite;

class MenuProgressBar : public MenuObject {
public:
    MenuProgressBar();
    ~MenuProgressBar() override;

    // Common keys, then maxval, minval, value, progressrect, orientation (all required) and an
    // optional sprite. An XML error is logged and gives false.
    bool Init(const XXMLNode& element, Menu* menu) override;
    bool Update() override { return true; }
    void Draw() override;

    // Visible, enabled and inside the progress rectangle: a horizontal bar takes the value under
    // the point, a vertical one keeps its value; true. Otherwise false.
    bool OnClick(const XPoint& point);
    // value += delta, then not above the maximum, then not below the minimum.
    void AddValue(int delta);
    // Value clamped the same way.
    void SetClampedValue(int value);

    // The part of the bar rectangle (sprite-frame relative) that the value fills; w or h is 0
    // when nothing is drawn: a fill below one pixel, or a maximum not above the minimum.
    XRect FilledPart() const;

    // The loader and the handlers set these directly.
    int value = 100;
    int minimum = 0;
    int maximum = 100;

    const XRect& GetProgressRect() const { return progressRect_; }
    bool IsHorizontal() const { return horizontal_; }
    XSprite* GetSprite() const { return sprite_.get(); }

private:
    void LoadSprite(const XXMLNode& element);

    std::unique_ptr<XSprite> sprite_;
    XRect progressRect_; // screen pixels
    XRect barRect_;      // inside the sprite frame
    bool horizontal_ = true;
};
