/*
 * Reads the menu actions for one frame, hiding typing keys from them while a text box edits. The
 * constructor reads the vertical axis and falls back to the horizontal one only when the vertical
 * reads 0.
 */
#include "ScreenInput.h"

#include "MenuServices.h"
#include "MenuTextBox.h"
#include "XInputMgr.h"

namespace {

bool TakenByTyping(const XInputBinding& binding)
{
    // Only a keyboard binding whose key a text box takes counts as typing; bindings of other
    // devices always count.
    return binding.device != nullptr && binding.device->GetType() == kInputTypeKeyboard &&
           MenuTextBox::TakesKey(binding.code);
}

} // namespace

int ActionValue(XInputMgr* input, int action)
{
    XInputAction* a = input != nullptr ? input->GetAction(action) : nullptr;
    if (a == nullptr) {
        return 0;
    }
    // Text entry is on exactly while a text box edits: the keys that type are its alone.
    const MenuServices* services = MenuServices::Instance();
    return services != nullptr && services->GetTextEntry() ? a->GetValueExcept(TakenByTyping)
                                                           : a->GetValue();
}

ScreenInput::ScreenInput(XInputMgr* input)
    : axis(ActionValue(input, kMenuUpDown)), accept(ActionValue(input, kMenuAccept) != 0),
      mouse(ActionValue(input, kMenuMouseAccept) != 0), up(ActionValue(input, kMenuUp) != 0),
      down(ActionValue(input, kMenuDown) != 0)
{
    // The horizontal value then drives Up and Down by its sign exactly as the vertical one would.
    if (axis == 0) {
        axis = ActionValue(input, kMenuRightLeft);
    }
}
