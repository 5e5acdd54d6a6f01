// The settings document "pref.cvf": quick-play names and choices in SHEET1, the network-play
// name, game type and lobby login in SHEET2. A missing key shows its box (the bundled file has
// them all); the file holds the lobby password, so it is written with mode 0600.
#pragma once

#include "IniFile.h"

#include <string>

// What the quick-play screen writes when a new game starts.
struct QuickPlaySheet {
    std::string playerOneName;
    std::string playerTwoName;
    int gameType = 0;  // CurrentGameType
    int gameMode = 0;  // CurrentGameMode
    int gameLevel = 0; // CurrentLevel
};

// What the network-play screen writes after a successful lobby login.
struct NetPlaySheet {
    std::string playerOneName;
    int gameType = 0;
    std::string userId;
    std::string password; // as typed
};

class SettingsDocument {
public:
    static constexpr const char* FileName = "pref.cvf";
    static constexpr unsigned FileMode = 0600;

    // Opens "pref.cvf" (user folder first, then the data root).
    SettingsDocument();
    // The same for another name; tests use it.
    explicit SettingsDocument(const std::string& fileName);

    // SHEET1: read by the quick-play screen's Init (names) and Activate (the three values).
    std::string QuickPlayPlayerOneName();
    std::string QuickPlayPlayerTwoName();
    int QuickPlayGameType();
    int QuickPlayGameMode();
    int QuickPlayGameLevel();

    // SHEET2: read by the network-play screen's Init (name) and Activate (the rest).
    std::string NetPlayPlayerOneName();
    int NetPlayGameType();
    std::string NetPlayUserId();
    std::string NetPlayPassword();

    // Stores the sheet, saves the document and reads it back. When the save fails (its box is
    // shown) the edits stay in memory for the next save and false is returned.
    bool SaveQuickPlay(const QuickPlaySheet& sheet);
    // The same for SHEET2. A login id or password that the document could not give back as
    // typed (it holds a tab, CR, LF, ';' or ']') is stored empty rather than cut short.
    bool SaveNetPlay(const NetPlaySheet& sheet);

    const IniFile& Document() const { return document_; }

private:
    bool SaveAndReload();

    std::string fileName_;
    IniFile document_;
};
