/*
 * Copies each sheet's stored choices into the preference block first, then sets the menu's check
 * marks from the block's values rather than the raw sheet values, so the marks follow whatever the
 * block kept.
 */
#include "SheetChoices.h"

#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "SettingsDocument.h"

void LoadQuickPlaySheet(SettingsDocument& settings, PreferenceBlock& prefs, MenuBar& menu)
{
    prefs.SetGameType(settings.QuickPlayGameType());
    prefs.SetGameMode(settings.QuickPlayGameMode());
    prefs.SetLevel(settings.QuickPlayGameLevel());
    menu.CheckOpponentForMode(prefs.GameMode());
    menu.CheckDisplayModeEntry(prefs.DisplayModeEntry());
    menu.CheckGameTypeCode(prefs.GameType());
    menu.CheckLevelValue(prefs.Level());
}

// Only the game type reaches the block; the login is returned untouched for the screen's boxes.
LobbyLogin LoadNetPlaySheet(SettingsDocument& settings, PreferenceBlock& prefs, MenuBar& menu)
{
    prefs.SetGameType(settings.NetPlayGameType());
    LobbyLogin login;
    login.userId = settings.NetPlayUserId();
    login.password = settings.NetPlayPassword();
    menu.CheckGameTypeCode(prefs.GameType());
    return login;
}
