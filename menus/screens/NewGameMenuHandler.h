// The new-game screen: one or two players' names, controllers and characters, the difficulty
// and the exploration mode; a pop-up when a save of the same players exists; the choices
// written to the settings file and handed to the application that starts the campaign.
#pragma once

#include "MenuHandler.h"
#include "PlayerSetup.h"

#include <functional>
#include <string>
#include <vector>

class MenuObject;
class Quellbay;

class NewGameMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "newgamemenuhandler";
    static constexpr const char* kCampaign = "campaign.xml";
    static constexpr int kDifficultyLift = 30; // pixels the difficulty row moves up alone

    // Where devices come from by name ("keyboard", "joy1"); the application's when not set.
    using DeviceLookup = std::function<XInputDevice*(const std::string&)>;

    NewGameMenuHandler() : MenuHandler(kName) {}

    bool Init(Menu* menu) override;
    bool Update(Menu* menu) override;

    // False when a game was started; true when neither player is present.
    bool StartGame(Menu* menu, const std::string& name1, const std::string& name2, bool present1,
                   bool present2);
    void SaveChoices(Menu* menu) const;
    static bool SaveExists(const std::string& name1, bool present1, const std::string& name2,
                           bool present2);
    void ShowSavePopup(Menu* menu);
    void HideSavePopup(Menu* menu);

    // The label of a difficulty; "Bug" for a value that is none of 1, 2, 4, 6.
    static std::string DifficultyLabel(int difficulty);
    // The difficulty one step right or left; other values stay.
    static int StepDifficulty(int difficulty, bool right);

    const PlayerSetup& GetSetup() const { return setup_; }
    PlayerSetup& GetSetup() { return setup_; }
    int GetDifficulty() const { return difficulty_; }
    int GetMode() const { return mode_; }
    bool IsOnePlayerLayout() const { return onePlayer_; }
    const std::vector<MenuObject*>& GetRememberedControls() const { return remembered_; }
    void SetDeviceLookup(DeviceLookup lookup) { deviceLookup_ = std::move(lookup); }

private:
    XInputDevice* DeviceByName(const std::string& name) const;
    void ShowCharacter(Menu* menu, int player) const;
    void StepCharacter(Menu* menu, int player, bool right);
    void StepController(Menu* menu, int player, bool right, const std::string& button);
    // Both name boxes' texts and whether each player takes part.
    void ReadPlayers(Menu* menu, std::string& name1, std::string& name2, bool& present1,
                     bool& present2) const;
    bool LoadSaved(Menu* menu);

    Quellbay* application_ = nullptr;
    PlayerSetup setup_;
    int difficulty_ = 2;
    int mode_ = 0;
    bool onePlayer_ = false;
    std::vector<MenuObject*> remembered_; // not owned
    DeviceLookup deviceLookup_;
};
