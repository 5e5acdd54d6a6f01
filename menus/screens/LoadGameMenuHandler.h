// The load-game screen: the save games of the player data folder in a list, the players of the
// selected one with a controller choice each, and the start that continues the saved game.
#pragma once

#include "MenuHandler.h"
#include "PlayerSetup.h"

#include <functional>
#include <string>
#include <vector>

class Quellbay;

// What the list shows of one save game.
struct SaveSummary {
    std::string fileName;
    int difficulty = 0;
    int mode = 0;
};

class LoadGameMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "loadgamemenuhandler";
    using DeviceLookup = std::function<XInputDevice*(const std::string&)>;

    LoadGameMenuHandler() : MenuHandler(kName) {}

    // False when no save game can be listed.
    bool Init(Menu* menu) override;
    bool Update(Menu* menu) override;
    void ShowSaveDetails(const std::string& saveFileName, Menu* menu);
    // What Continue does: continues the selected save; false once the game took over. A save
    // the session refuses keeps this screen, with the reason in the menu notice.
    bool StartGame(Menu* menu);

    // The saves of the player data folder ("*.sav", exact case), by name. A save that does
    // not parse or whose difficulty is missing or outside 0..6 is left out and logged.
    static std::vector<SaveSummary> ListSaves();
    // "(E)" for the exploration mode, then the difficulty label from after its first ':'.
    static std::string SecondColumn(const SaveSummary& save);

    const PlayerSetup& GetSetup() const { return setup_; }
    PlayerSetup& GetSetup() { return setup_; }
    void SetDeviceLookup(DeviceLookup lookup) { deviceLookup_ = std::move(lookup); }

private:
    XInputDevice* DeviceByName(const std::string& name) const;
    void ShowPlayer(Menu* menu, int player, const CharacterInfo* info,
                    const std::string& name) const;

    Quellbay* application_ = nullptr;
    PlayerSetup setup_;
    DeviceLookup deviceLookup_;
};
