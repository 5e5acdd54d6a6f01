// The main menu: the hub of every other screen. It moves the focus between its buttons, opens
// the other screens through the menu manager, the help page and the web site in the user's
// browser, and ends the program.
#pragma once

#include "MenuHandler.h"

#include <string>

class Quellbay;

class MainMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "mainmenuhandler";
    static constexpr int kButtonDrop = 20; // pixels every button stands below its file position
    // Input actions of the menu control profile.
    static constexpr int kMenuEsc = 6;
    static constexpr int kMenuUp = 10;
    static constexpr int kMenuDown = 11;
    static constexpr int kMenuAccept = 12;
    static constexpr int kMenuMouseAccept = 13;
    static constexpr int kMenuUpDown = 15;
    static constexpr int kMenuRightLeft = 18;

    MainMenuHandler() : MenuHandler(kName) {}

    // Moves the seven buttons down, disables "load game" without a save, puts the cursor on
    // "new game". Always true (a missing button throws XMLError, which fails the menu).
    bool Init(Menu* menu) override;
    // False when the screen changed this frame.
    bool Update(Menu* menu) override;

    // Whether the player data folder holds a save game.
    static bool HasSaveGame();

private:
    int Value(int action) const;

    Quellbay* application_ = nullptr;
};

// Open the help page or the maker's web site in the user's viewer and then minimise the window.
// When no viewer starts (xdg-open missing or failing at once) the window stays and the menu
// screen shows a notice; false. One that fails later is taken up by the main loop.
bool OpenHelp();
bool OpenWebSite();

// Registers every screen's handler (in the order the screens were designed); the program calls
// it once before the first menu is loaded. Further calls change nothing.
void RegisterMenuScreens();
