// The handlers of the session's own menus: the pause menu (continue, restart, end level, exit
// game, web site), the help pop-up (pages, scrolling, close) and the passive loading screen and
// side bar, which have no input behaviour.
#pragma once

#include "MenuHandler.h"

class Menu;

class PauseMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "pausemenuhandler";

    PauseMenuHandler() : MenuHandler(kName) {}
    // Keeps the menu; the cursor on "btn_continuegame", which takes the focus. A missing
    // "btn_continuegame" throws XMLError.
    bool Init(Menu* menu) override;
    // False when a button closed the pause menu; esc does nothing here.
    bool Update(Menu* menu) override;
    // "btn_endlevel" shown outside the hub with "btn_exitgame" 55 pixels lower.
    void ShowEndLevel(bool show);
    Menu* GetMenu() const { return menu_; }

private:
    Menu* menu_ = nullptr; // the session's pause menu; not owned
};

class PopupHelpMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "popuphelpmenuhandler";

    PopupHelpMenuHandler() : MenuHandler(kName) {}
    // The cursor on the bottom-right corner of "txt_helpbox" (required).
    bool Init(Menu* menu) override;
    // False when the pop-up closes: esc, accept past the last page, or "btn_popupclose".
    bool Update(Menu* menu) override;
};

class PassiveMenuHandler : public MenuHandler {
public:
    explicit PassiveMenuHandler(const char* name) : MenuHandler(name) {}
    bool Init(Menu* menu) override;
    bool Update(Menu* /*menu*/) override { return true; }
};

// Action ids of the menu control profile the in-game handlers read.
namespace MenuAction {
constexpr int kEsc = 6;
constexpr int kUp = 10;
constexpr int kDown = 11;
constexpr int kAccept = 12;
constexpr int kMouseAccept = 13;
constexpr int kUpDown = 15;
constexpr int kRightLeft = 18;
} // namespace MenuAction

// The registered objects.
PauseMenuHandler& ThePauseMenuHandler();
void RegisterInGameMenuHandlers();
