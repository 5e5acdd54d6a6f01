/*
 * Handlers for the in-game menus: the pause menu turns accept presses on its buttons into game
 * calls, the help popup scrolls its text box, and the passive handlers only keep the input
 * manager. Init takes the input manager from the menu, and Update reads its actions each frame,
 * returning false once the menu is left through a button or Esc and true otherwise. The handlers
 * are function-local statics, registered by RegisterInGameMenuHandlers.
 */
#include "InGameMenuHandlers.h"

#include "Game.h"
#include "MainMenuHandler.h"
#include "Menu.h"
#include "MenuTextBox.h"
#include "PauseMenuLayout.h"
#include "XInputAction.h"
#include "XInputMgr.h"
#include "XMLError.h"

#include <algorithm>

namespace {

MenuObject& Required(Menu* menu, const std::string& name)
{
    MenuObject* control = menu->GetControl(name);
    if (control == nullptr) {
        // A layout lacking a required control fails Init with the same error as a missing XML
        // node.
        throw XMLError(XMLError::kNodeMissing, name);
    }
    return *control;
}

int Value(XInputMgr* input, int action)
{
    XInputAction* a = input != nullptr ? input->GetAction(action) : nullptr;
    // A missing input manager or action reads as 0, not pressed.
    return a != nullptr ? a->GetValue() : 0;
}

// menu_updown, or menu_rightleft when that reads 0.
int Axis(XInputMgr* input)
{
    const int axis = Value(input, MenuAction::kUpDown);
    // Example: up/down reading 0 and right/left reading 1 give 1, so right acts like down.
    return axis != 0 ? axis : Value(input, MenuAction::kRightLeft);
}

} // namespace

bool PauseMenuHandler::Init(Menu* menu)
{
    menu_ = menu;
    input_ = menu->GetInput();
    // The cursor goes to the continue button's centre, and that button also takes the focus.
    XRect& button = Required(menu, "btn_continuegame").GetPosition();
    menu->SetCursorPosition(button.Centre());
    menu->SetFocus("btn_continuegame");
    return true;
}

bool PauseMenuHandler::Update(Menu* menu)
{
    const int axis = Axis(input_);
    const bool accept = Value(input_, MenuAction::kAccept) != 0;
    const bool mouse = Value(input_, MenuAction::kMouseAccept) != 0;
    if (accept || mouse) {
        // With nothing focused the press is ignored and the menu stays.
        if (menu->GetFocusedName().empty()) {
            return true;
        }
        Game* game = Game::Current();
        // Continue only leaves the menu; the other leaving buttons also call the game when one is
        // running.
        if (IsActivated("btn_continuegame", menu, accept, mouse)) {
            return false;
        }
        if (IsActivated("btn_restart", menu, accept, mouse)) {
            if (game != nullptr) {
                game->RestartLevel();
            }
            return false;
        }
        if (IsActivated("btn_endlevel", menu, accept, mouse)) {
            if (game != nullptr) {
                game->EndLevel();
            }
            return false;
        }
        if (IsActivated("btn_exitgame", menu, accept, mouse)) {
            if (game != nullptr) {
                game->EndSession(false);
            }
            return false;
        }
        // The web-site button keeps the menu open.
        if (IsActivated("btn_website", menu, accept, mouse)) {
            OpenWebSite();
        }
        return true;
    }
    // Up wins over down when both are pressed; a negative axis counts as up.
    if (Value(input_, MenuAction::kUp) != 0 || axis < 0) {
        menu->FocusPrevious();
    } else if (Value(input_, MenuAction::kDown) != 0 || axis > 0) {
        menu->FocusNext();
    }
    return true;
}

void PauseMenuHandler::ShowEndLevel(bool show)
{
    if (menu_ != nullptr) {
        ShowEndLevelButton(*menu_, show);
    }
}

bool PopupHelpMenuHandler::Init(Menu* menu)
{
    input_ = menu->GetInput();
    const XRect& box = Required(menu, "txt_helpbox").GetPosition();
    // The cursor goes to the help box's bottom-right corner, which lies just outside it by
    // HitTest's exclusive edges.
    menu->SetCursorPosition({box.x + box.w, box.y + box.h});
    return true;
}

bool PopupHelpMenuHandler::Update(Menu* menu)
{
    const int axis = Axis(input_);
    if (Value(input_, MenuAction::kEsc) != 0) {
        return false;
    }
    // A missing box, or a control of another kind, gives nullptr, and scrolling is then skipped.
    auto* box = dynamic_cast<MenuTextBox*>(menu->GetControl("txt_helpbox"));
    const bool accept = Value(input_, MenuAction::kAccept) != 0;
    const bool mouse = Value(input_, MenuAction::kMouseAccept) != 0;
    if ((accept || mouse) && !menu->GetFocusedName().empty()) {
        if (accept) {
            // Keyboard accept pages down and closes the popup once PageDown returns false on the
            // last page.
            return box != nullptr && box->PageDown();
        }
        if (box != nullptr) {
            // A mouse press first goes to the box's scroll buttons, then the close button is
            // checked.
            box->OnClick(menu->GetCursorPosition());
        }
        if (IsActivated("btn_popupclose", menu, false, true)) {
            return false;
        }
    }
    if (box == nullptr) {
        return true;
    }
    const bool up = Value(input_, MenuAction::kUp) != 0;
    // Scrolls up one line on up or a negative axis, otherwise down one line within ScrollDown's
    // limit on down or a positive axis.
    if (!up && axis >= 0) {
        if (Value(input_, MenuAction::kDown) != 0 || axis > 0) {
            box->ScrollDown();
        }
    } else {
        box->SetFirstVisibleLine(std::max(box->GetFirstVisibleLine() - 1, 0));
    }
    return true;
}

bool PassiveMenuHandler::Init(Menu* menu)
{
    input_ = menu->GetInput();
    return true;
}

PauseMenuHandler& ThePauseMenuHandler()
{
    // One pause handler, shared by registration and by callers that need ShowEndLevel.
    static PauseMenuHandler handler;
    return handler;
}

void RegisterInGameMenuHandlers()
{
    static PopupHelpMenuHandler help;
    static PassiveMenuHandler sidebar("sidebarhandler");
    static PassiveMenuHandler loading("loadingmenuhandler");
    ThePauseMenuHandler().Register();
    help.Register();
    sidebar.Register();
    loading.Register();
}
