// Base of the menu controls: name, screen rectangle, focus, enabled and visible flags and the
// owning menu, with the virtual operations the menu drives. A control is placed in screen
// coordinates once at Init (file position plus menu position) and never asks its menu again.
#pragma once

#include "XRect.h"

#include <string>

class Menu;
class XGraphics;
class XXMLNode;

class MenuObject {
public:
    MenuObject();
    virtual ~MenuObject() = default;
    MenuObject(const MenuObject&) = delete;
    MenuObject& operator=(const MenuObject&) = delete;

    // Reads "name", "pos", "size" and "visible" (all required); a missing one throws XMLError,
    // which each kind's own Init catches, logs and turns into false.
    virtual bool Init(const XXMLNode& element, Menu* menu);
    // Once per frame for every control, visible or not, in name order; the result is ignored.
    virtual bool Update() = 0;
    // Only called for visible controls, in document order.
    virtual void Draw() = 0;
    // Stores the flag and logs it.
    virtual void SetFocus(bool focused);
    // x <= px < x + w and y <= py < y + h.
    virtual bool HitTest(const XPoint& point) const;
    virtual void SetPosition(const XPoint& point);
    // The rectangle itself: callers may move the control through it.
    virtual XRect& GetPosition() { return rect_; }
    virtual void MoveBy(const XPoint& delta);

    std::string GetName() const { return name_; }
    const std::string& GetType() const { return type_; }
    bool IsFocused() const { return focused_; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    Menu* GetMenu() const { return menu_; }

protected:
    std::string name_;
    std::string type_; // "listbox" for list boxes, else empty
    XRect rect_;       // screen pixels
    XGraphics* graphics_ = nullptr;
    bool focused_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    Menu* menu_ = nullptr; // not owned
};

// The resource path of a data file name: "resources/" + name.
std::string ResourcePath(const std::string& name);
