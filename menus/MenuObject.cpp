/*
 * Reads a control's common settings from its XML element and keeps its screen rectangle, which the
 * hit test, placement and moves then work on. Init turns the file position into screen pixels by
 * adding the owning menu's position, after refusing any value beyond 65536 either way.
 */
#include "MenuObject.h"

#include "Menu.h"
#include "MenuServices.h"
#include "XLogManager.h"
#include "XString.h"
#include "XXMLNode.h"

std::string ResourcePath(const std::string& name)
{
    return "resources/" + name;
}

MenuObject::MenuObject()
{
    // The graphics pointer is taken once at construction; with no services registered it stays
    // nullptr, which the text box checks before using it.
    if (MenuServices* services = MenuServices::Instance()) {
        graphics_ = services->GetGraphics();
    }
}

bool MenuObject::Init(const XXMLNode& element, Menu* menu)
{
    menu_ = menu;
    name_ = element.GetAttribute("name")->value;
    const XPoint pos = element.GetChild("pos")->GetPoint();
    const XPoint size = element.GetChild("size")->GetPoint();
    // A control without a menu keeps its file position as its screen position.
    const XPoint origin = menu != nullptr ? menu->GetPosition() : XPoint{};
    // Menu files can be replaced by the player: a place or size far outside any screen is
    // refused, so that the sums here and in the hit tests stay within int.
    constexpr int limit = 1 << 16;
    const auto inRange = [](const XPoint& p) {
        return -limit <= p.x && p.x <= limit && -limit <= p.y && p.y <= limit;
    };
    if (!inRange(pos) || !inRange(size) || !inRange(origin)) {
        XLogManager::Instance()->Log(1, "Menu object '" + name_ + "' lies out of range");
        return false;
    }
    // Example: pos (10, 20) in a menu at (100, 50) gives x 110 and y 70; the size is copied as it
    // is.
    rect_.x = pos.x + origin.x;
    rect_.y = pos.y + origin.y;
    rect_.w = size.x;
    rect_.h = size.y;
    visible_ = StringToInt(element.GetChild("visible")->text) != 0;
    return true;
}

void MenuObject::SetFocus(bool focused)
{
    focused_ = focused;
    XLogManager::Instance()->Log(1, "Set focus to '" + name_ +
                                        "' val = " + (focused ? "true" : "false"));
}

bool MenuObject::HitTest(const XPoint& point) const
{
    // The right and bottom edges are exclusive: a control 10 wide at x 110 answers for x 110 to
    // 119.
    return rect_.x <= point.x && point.x < rect_.x + rect_.w && rect_.y <= point.y &&
           point.y < rect_.y + rect_.h;
}

void MenuObject::SetPosition(const XPoint& point)
{
    // Only the corner moves; the size stays.
    rect_.x = point.x;
    rect_.y = point.y;
}

void MenuObject::MoveBy(const XPoint& delta)
{
    rect_.x += delta.x;
    rect_.y += delta.y;
}
