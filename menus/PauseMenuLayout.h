// The pause menu's one layout change: "btn_endlevel" shown only outside the hub, with
// "btn_exitgame" standing 55 pixels lower while it is. Repeating a call changes nothing.
#pragma once

class Menu;

inline constexpr int kEndLevelGap = 55; // pixels "btn_exitgame" moves

// Shows or hides "btn_endlevel"; hiding it gives the focus to "btn_continuegame". A menu
// without those buttons is left as it is.
void ShowEndLevelButton(Menu& menu, bool show);
