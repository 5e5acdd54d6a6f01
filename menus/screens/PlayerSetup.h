// The player-setup state shared by the new-game and load-game screens: the devices a player
// can choose, the cyclic controller choice that passes over a mouse and over the other
// player's device, the built-in playable characters, and whether a player takes part.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Menu;
class MenuTextBox;
class XGraphics;
class XInputDevice;
class XPicture;
class XXMLNode;

// One selectable character; it holds one texture-cache reference to its thumbnail.
class CharacterInfo {
public:
    // Reads "friendly", "objectfile", "thumbnail", "hudspriteright", "hudspriteleft" (all
    // required, XMLError otherwise) and the optional colour key "ck".
    explicit CharacterInfo(const XXMLNode& element);
    ~CharacterInfo();
    CharacterInfo(const CharacterInfo&) = delete;
    CharacterInfo& operator=(const CharacterInfo&) = delete;

    std::string friendlyName;
    std::string objectFile; // empty for "None"
    std::string thumbnail;
    std::string hudSpriteRight; // player 2's side-bar picture
    std::string hudSpriteLeft;  // player 1's
    XPicture* picture = nullptr;

private:
    XGraphics* graphics_ = nullptr; // the manager the picture came from
};

class PlayerSetup {
public:
    static constexpr const char* kNone = "None";

    // The next choice after index: one step, once more over a mouse; -1 past the last device.
    int NextController(int index) const;
    // The choice before index (the last device from -1), once more over a mouse.
    int PreviousController(int index) const;
    // The step of one player's choice against the other's: a second step in the same
    // direction when it lands on the other player's device.
    int StepController(int mine, int other, bool right) const;
    // "None" for -1 (or any index that is no device), else the device's name.
    std::string ControllerLabel(int index) const;
    // The device of a choice; nullptr for -1 or an index that is no device.
    XInputDevice* DeviceAt(int index) const;
    // The index of that device in the list; -1 when it is not there.
    int IndexOf(const XInputDevice* device) const;

    // Replaces the character list by the built-in one.
    void BuildCharacterList();
    // The record of a character choice; nullptr for an index outside the list.
    const CharacterInfo* Character(int index) const;
    int CharacterCount() const { return static_cast<int>(characters.size()); }

    // The choice: a controller, a name and a character that is not "None".
    bool IsPresent(int controller, const std::string& name, int character) const;

    // Writes "p1controller" and "p2controller" to the settings file.
    void SaveControllers() const;

    std::vector<XInputDevice*> devices; // not owned
    int player1Controller = -1;
    int player2Controller = -1;
    std::vector<std::unique_ptr<CharacterInfo>> characters;
    int player1Character = 0;
    int player2Character = 0;
};

// The settings file in the player data folder.
std::string SettingsPath();

// A control name of player 1's ("p1_...") as player `player`'s: "p1" becomes "p2" for player 2.
std::string ForPlayer(const char* name, int player);

// The text box a controller button names in its data; XMLError when the screen's file lacks
// either.
MenuTextBox& ControllerBox(Menu* menu, const std::string& button);
