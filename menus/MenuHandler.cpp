/*
 * Keeps every registered handler in a map created on first use, and provides the activation test
 * that screens use for their buttons.
 */
#include "MenuHandler.h"

#include "Menu.h"
#include "MenuObject.h"

void MenuHandler::Register()
{
    MenuHandlerRegistry::Register(this);
}

std::map<std::string, MenuHandler*>& MenuHandlerRegistry::Map()
{
    static std::map<std::string, MenuHandler*> handlers;
    return handlers;
}

void MenuHandlerRegistry::Register(MenuHandler* handler)
{
    if (handler != nullptr) {
        // emplace leaves an existing entry of the same name in place, so a later handler of that
        // name is dropped.
        Map().emplace(handler->GetName(), handler);
    }
}

MenuHandler* MenuHandlerRegistry::Find(const std::string& name)
{
    const auto& map = Map();
    const auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

bool IsActivated(const std::string& controlName, Menu* menu, bool accept, bool mouseAccept)
{
    if (menu == nullptr || menu->GetFocusedName() != controlName) {
        return false;
    }
    if (accept) {
        return true;
    }
    if (mouseAccept) {
        MenuObject* control = menu->GetControl(controlName);
        // When the control cannot be found, the mouse accept fails.
        return control != nullptr && control->HitTest(menu->GetCursorPosition());
    }
    return false;
}
