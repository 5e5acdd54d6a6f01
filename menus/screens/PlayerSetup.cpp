/*
 * Gives the player-setup screens their shared helpers: the settings file path, a character list
 * with thumbnail textures, and stepping through controllers while skipping a mouse and the other
 * player's device. BuildCharacterList writes the built-in table into an XML node and reads each
 * element back through the CharacterInfo constructor that takes XML, so built-in and XML
 * characters are made the same way. Each CharacterInfo acquires its thumbnail texture when built
 * and releases it when destroyed. Controller indices are positions in devices, with -1 meaning
 * none.
 */
#include "PlayerSetup.h"

#include "MenuButton.h"
#include "MenuObject.h"
#include "MenuTextBox.h"
#include "Quellbay.h"
#include "ScreenInput.h"
#include "XGraphics.h"
#include "XIniFile.h"
#include "XInputBackend.h"
#include "XInputDevice.h"
#include "XString.h"
#include "XXMLNode.h"

#include <algorithm>

namespace {

struct BuiltInCharacter {
    const char* friendly;
    const char* objectFile;
    const char* thumbnail;
    const char* ck;
    const char* hudRight;
    const char* hudLeft;
};

// The first entry has an empty object file, so IsPresent treats a player who picks it as absent.
constexpr BuiltInCharacter kCharacters[] = {
    {"None", "", "blank_thumb.tga", "ff00ff", "", ""},
    {"Tessa Clamp", "tessaclamp.xml", "tc_thumb.tga", "ff00ff", "hudright_tessaclamp.tga",
     "hudleft_tessaclamp.tga"},
};

} // namespace

// Empty when there is no player data folder.
std::string SettingsPath()
{
    const std::string folder = Quellbay::PlayerDataFolder();
    return folder.empty() ? std::string() : folder + "quellbay.cfg";
}

// All five text children are read unchecked, so each element needs every one of them; a ck child
// turns on colour keying with its hex value, otherwise the texture is loaded unkeyed.
CharacterInfo::CharacterInfo(const XXMLNode& element)
    : friendlyName(element.GetChild("friendly")->text),
      objectFile(element.GetChild("objectfile")->text),
      thumbnail(element.GetChild("thumbnail")->text),
      hudSpriteRight(element.GetChild("hudspriteright")->text),
      hudSpriteLeft(element.GetChild("hudspriteleft")->text)
{
    const bool keyed = element.HasChild("ck");
    const int key = keyed ? static_cast<int>(HexStringToInt(element.GetChild("ck")->text)) : 0;
    graphics_ = XGraphics::Instance();
    if (!thumbnail.empty() && graphics_ != nullptr) {
        picture = graphics_->GetTextureCache().Acquire(ResourcePath(thumbnail), keyed, key);
    }
}

// The texture is released only while the graphics instance that gave it is still the current one.
CharacterInfo::~CharacterInfo()
{
    if (picture != nullptr && graphics_ != nullptr && XGraphics::Instance() == graphics_) {
        graphics_->GetTextureCache().ReleaseByName(ResourcePath(thumbnail));
    }
}

// Skips at most one mouse right after the index and gives -1 past the end; with keyboard, mouse,
// joy1, index 0 gives 2, index 2 gives -1, and -1 gives 0.
int PlayerSetup::NextController(int index) const
{
    const int n = static_cast<int>(devices.size());
    int j = index + 1;
    if (j >= 0 && j < n && devices[static_cast<size_t>(j)]->GetType() == kInputTypeMouse) {
        ++j;
    }
    return j < n ? j : -1;
}

// From -1 starts at the last device; with keyboard, mouse, joy1, index 2 steps onto the mouse and
// then to 0, and index 0 gives -1.
int PlayerSetup::PreviousController(int index) const
{
    const int n = static_cast<int>(devices.size());
    int j = index >= 0 ? index - 1 : n - 1;
    if (j >= 0 && j < n && devices[static_cast<size_t>(j)]->GetType() == kInputTypeMouse) {
        --j;
    }
    return j;
}

// Steps once more when the step lands on the other player's device; with mine -1, other 0 and
// right, the first step gives 0, which is taken, so the result is 1.
int PlayerSetup::StepController(int mine, int other, bool right) const
{
    const auto step = [&](int i) { return right ? NextController(i) : PreviousController(i); };
    mine = step(mine);
    if (mine >= 0 && other >= 0 && mine == other) {
        mine = step(mine);
    }
    return mine;
}

XInputDevice* PlayerSetup::DeviceAt(int index) const
{
    return index >= 0 && index < static_cast<int>(devices.size())
               ? devices[static_cast<size_t>(index)]
               : nullptr;
}

std::string PlayerSetup::ControllerLabel(int index) const
{
    const XInputDevice* device = DeviceAt(index);
    return device != nullptr ? device->GetName() : kNone;
}

int PlayerSetup::IndexOf(const XInputDevice* device) const
{
    if (device == nullptr) {
        return -1;
    }
    const auto found = std::find(devices.begin(), devices.end(), device);
    return found != devices.end() ? static_cast<int>(found - devices.begin()) : -1;
}

void PlayerSetup::BuildCharacterList()
{
    characters.clear();
    XXMLNode list("characters", "");
    for (const BuiltInCharacter& c : kCharacters) {
        XXMLNode* element = list.AddChild("character", "");
        element->AddChild("friendly", c.friendly);
        element->AddChild("objectfile", c.objectFile);
        element->AddChild("thumbnail", c.thumbnail);
        element->AddChild("ck", c.ck);
        element->AddChild("hudspriteright", c.hudRight);
        element->AddChild("hudspriteleft", c.hudLeft);
    }
    const int count = list.CountChildren("character");
    for (int i = 0; i < count; ++i) {
        characters.push_back(std::make_unique<CharacterInfo>(*list.GetNthChild("character", i)));
    }
}

const CharacterInfo* PlayerSetup::Character(int index) const
{
    return index >= 0 && index < CharacterCount() ? characters[static_cast<size_t>(index)].get()
                                                  : nullptr;
}

// A player takes part only with a controller, a non-empty name and a character that has an object
// file.
bool PlayerSetup::IsPresent(int controller, const std::string& name, int character) const
{
    const CharacterInfo* info = Character(character);
    return controller >= 0 && !name.empty() && info != nullptr && !info->objectFile.empty();
}

void PlayerSetup::SaveControllers() const
{
    XIniFile settings(SettingsPath());
    settings.SetString("", "game", "p1controller", IntToString(player1Controller));
    settings.SetString("", "game", "p2controller", IntToString(player2Controller));
}

// Swaps the first "p1" in the name for "p2" when player is not 1, so "txt_p1name" becomes
// "txt_p2name" for player 2.
std::string ForPlayer(const char* name, int player)
{
    std::string text = name;
    text.replace(text.find("p1"), 2, player == 1 ? "p1" : "p2");
    return text;
}

// The button's data names the text box that shows its controller.
MenuTextBox& ControllerBox(Menu* menu, const std::string& button)
{
    return RequiredControl<MenuTextBox>(menu, RequiredControl<MenuButton>(menu, button).GetData());
}
