// The settings sheets applied to the game choices: what the quick-play and network-play screens
// do when they load their sheet, without the screens. Values read from the document go into the
// preference block unchanged (a missing key gives IniFile::MissingInt); the check marks take
// them through the menu bar's guards.
#pragma once

#include <string>

class MenuBar;
class PreferenceBlock;
class SettingsDocument;

// SHEET1's game type, mode and level into the block; the opponent mark by the mode, the
// resolution mark at the block's display-mode entry, the game-type and level marks. The caller
// selects the rules of the new game type afterwards.
void LoadQuickPlaySheet(SettingsDocument& settings, PreferenceBlock& prefs, MenuBar& menu);

struct LobbyLogin {
    std::string userId;
    std::string password;
};

// SHEET2's game type into the block and its mark; returns the stored login for the screen's
// boxes. The caller selects the rules afterwards.
LobbyLogin LoadNetPlaySheet(SettingsDocument& settings, PreferenceBlock& prefs, MenuBar& menu);
