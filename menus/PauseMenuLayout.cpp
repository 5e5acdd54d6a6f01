/*
 * Shows or hides the pause menu's end-level button and moves the exit button by kEndLevelGap to
 * match.
 */
#include "PauseMenuLayout.h"

#include "Menu.h"
#include "MenuButton.h"

void ShowEndLevelButton(Menu& menu, bool show)
{
    MenuObject* endLevel = menu.GetControl("btn_endlevel");
    MenuObject* exitGame = menu.GetControl("btn_exitgame");
    if (endLevel == nullptr || exitGame == nullptr) {
        return;
    }
    // The visibility test guards the move: only a real change shifts the exit button, so its
    // offset is always 0 or 55.
    if (show && !endLevel->IsVisible()) {
        endLevel->SetEnabled(true);
        endLevel->SetVisible(true);
        exitGame->MoveBy({0, kEndLevelGap});
    } else if (!show && endLevel->IsVisible()) {
        endLevel->SetEnabled(false);
        endLevel->SetVisible(false);
        exitGame->MoveBy({0, -kEndLevelGap});
        menu.SetFocus("btn_continuegame");
    }
}
