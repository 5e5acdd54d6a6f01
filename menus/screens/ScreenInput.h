// What every screen reads of the menu control profile in one frame, and the lookups of the
// controls a screen's file must hold.
#pragma once

#include "Menu.h"
#include "XMLError.h"

#include <string>

class XInputMgr;

struct ScreenInput {
    static constexpr int kMenuEsc = 6;
    static constexpr int kMenuUp = 10;
    static constexpr int kMenuDown = 11;
    static constexpr int kMenuAccept = 12;
    static constexpr int kMenuMouseAccept = 13;
    static constexpr int kMenuUpDown = 15;
    static constexpr int kMenuRightLeft = 18;

    // Reads the actions once: the vertical axis (or the horizontal one when that is 0), the
    // two accepts and the up and down actions.
    explicit ScreenInput(XInputMgr* input);

    // "up" or a negative axis; "down" only when not "up".
    bool Up() const { return up || axis < 0; }
    bool Down() const { return !Up() && (down || axis > 0); }

    int axis = 0;
    bool accept = false;
    bool mouse = false;
    bool up = false;
    bool down = false;
};

// The value of one action; 0 without an input manager or action. While a text box edits, the
// keyboard keys it takes as typing (MenuTextBox::TakesKey) give no action.
int ActionValue(XInputMgr* input, int action);

// The control of that name and kind, or nullptr.
template <typename Control> Control* FindControl(Menu* menu, const std::string& name)
{
    return menu != nullptr ? dynamic_cast<Control*>(menu->GetControl(name)) : nullptr;
}

// The control of that name and kind; throws XMLError when the screen's file lacks it.
template <typename Control> Control& RequiredControl(Menu* menu, const std::string& name)
{
    Control* control = FindControl<Control>(menu, name);
    if (control == nullptr) {
        throw XMLError(XMLError::kNodeMissing, name);
    }
    return *control;
}
