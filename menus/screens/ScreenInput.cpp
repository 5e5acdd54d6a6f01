#include "ScreenInput.h"

#include "XInputMgr.h"

int ActionValue(XInputMgr* input, int action)
{
    XInputAction* a = input != nullptr ? input->GetAction(action) : nullptr;
    return a != nullptr ? a->GetValue() : 0;
}

ScreenInput::ScreenInput(XInputMgr* input)
    : axis(ActionValue(input, kMenuUpDown)), accept(ActionValue(input, kMenuAccept) != 0),
      mouse(ActionValue(input, kMenuMouseAccept) != 0), up(ActionValue(input, kMenuUp) != 0),
      down(ActionValue(input, kMenuDown) != 0)
{
    if (axis == 0) {
        axis = ActionValue(input, kMenuRightLeft);
    }
}
