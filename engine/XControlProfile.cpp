/*
 * Reads one named profile of the controls file and binds its controls into the input manager, and
 * edits keyboard bindings in a separate editing document. Activate resets the input manager's
 * bindings, LoadControls picks the player's copy or the shipped file, and BindDevice walks each
 * device element, mapping action names through the entries added by AddAction. For editing,
 * LoadDocument fills document_, GetBinding and SetBinding reach controls in it through
 * FindControl, and SaveDocument writes only the player's copy.
 */
#include "XControlProfile.h"

#include "XInputMgr.h"
#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"

#include <array>
#include <climits>
#include <cstdio>
#include <string_view>

namespace {

struct NamedKey {
    int code;
    const char* name;
};

// This table is searched first, by the low byte of the code, and the first entry with that code
// wins.
constexpr NamedKey kNamedKeys[] = {
    {1, "escape"},       {28, "Enter"},
    {29, "Left Ctrl"},   {42, "Left Shift"},
    {54, "Right Shift"}, {55, "Numpad *"},
    {56, "Left Alt"},    {57, "Space"},
    {59, "F1"},          {60, "F2"},
    {61, "F3"},          {62, "F4"},
    {63, "F5"},          {64, "F6"},
    {65, "F7"},          {66, "F8"},
    {67, "F9"},          {68, "F10"},
    {71, "Numpad 7"},    {72, "Numpad 8"},
    {73, "Numpad 9"},    {74, "Numpad -"},
    {75, "Numpad 4"},    {76, "Numpad 5"},
    {77, "Numpad 6"},    {78, "Numpad +"},
    {79, "Numpad 1"},    {80, "Numpad 2"},
    {81, "Numpad 3"},    {82, "Numpad 0"},
    {83, "Numpad ."},    {87, "F11"},
    {88, "F12"},         {156, "Numpad Enter"},
    {157, "Right Ctrl"}, {181, "Numpad /"},
    {184, "Right Alt"},  {197, "Pause"},
    {200, "Up"},         {203, "Left"},
    {205, "Right"},      {208, "Down"},
};

// Runs of codes named by one character of the US layout.
struct CharacterRun {
    // This is the code of the run's first character; each following character takes the next code,
    // so in the run at 16, code 18 is 'E'.
    int first;
    std::string_view characters;
};

constexpr CharacterRun kCharacterRuns[] = {
    {2, "1234567890-="},
    {16, "QWERTYUIOP[]"},
    {30, "ASDFGHJKL;'`"},
    {43, "\\ZXCVBNM,./"},
};

// Low bytes above this skip the run search and have no name.
constexpr int kLastCharacterCode = 84;

// Reads the usedistinct attribute, where nonzero means on. When the attribute is absent, the
// caller's fallback applies, so a control inherits its profile's setting and a profile defaults to
// off.
bool IsOn(const XXMLNode& element, bool fallback)
{
    return element.HasAttribute("usedistinct")
               ? StringToInt(element.GetAttribute("usedistinct")->value) != 0
               : fallback;
}

void LogSkipped(const XMLError& error)
{
    XLogManager::Instance()->Log(1, error.GetErrorText());
}

} // namespace

XControlProfile::XControlProfile(XInputMgr* input, std::string name, std::string path)
    : input_(input), name_(std::move(name)), path_(std::move(path))
{
}

void XControlProfile::AddAction(int id, const std::string& name)
{
    actions_.push_back(Action{id, name});
}

int XControlProfile::ActionIdByName(const std::string& name) const
{
    for (const Action& action : actions_) {
        if (action.name == name) {
            return action.id;
        }
    }
    return -1;
}

// The match is exact and case-sensitive: "K" or "key" give 0, which BindDevice treats as a device
// to ignore.
int XControlProfile::DeviceTypeFromText(const std::string& text)
{
    if (text == "k") {
        return kInputTypeKeyboard;
    }
    if (text == "m") {
        return kInputTypeMouse;
    }
    return text == "j" ? kInputTypeJoystick : 0;
}

// Placeholders are recognised by their prefix before any parsing, so "kb_up" gives kNoTrigger
// while "1E" gives 30. A value above INT_MAX would turn negative as an int, so it also gives
// kNoTrigger.
int XControlProfile::ParseTrigger(const std::string& text)
{
    if (text.empty() || text.starts_with("kb") || text.starts_with("jy")) {
        return kNoTrigger;
    }
    const unsigned value = HexStringToInt(text);
    return value <= static_cast<unsigned>(INT_MAX) ? static_cast<int>(value) : kNoTrigger;
}

bool XControlProfile::KeyName(std::string& out, int code)
{
    // Only the low byte counts: 0x11E looks up 0x1E = 30, which is not in the named table and not
    // above kLastCharacterCode, and falls in the run starting at 30, giving "A". kNoTrigger (-1)
    // masks to 255 and gives false with an empty name.
    const int key = code & 0xFF;
    out.clear();
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == key) {
            out = named.name;
            return true;
        }
    }
    if (key > kLastCharacterCode) {
        return false;
    }
    for (const CharacterRun& run : kCharacterRuns) {
        if (key >= run.first && key < run.first + static_cast<int>(run.characters.size())) {
            out.assign(1, run.characters[static_cast<std::size_t>(key - run.first)]);
            return true;
        }
    }
    return false;
}

std::filesystem::path XControlProfile::UserPath() const
{
    // Only the shipped file's name is kept, so the player's copy sits directly in the player data
    // folder whatever the shipped subfolder is. An empty folder gives an empty path, which callers
    // treat as no copy.
    const std::filesystem::path shipped(ToNativePath(path_));
    const std::filesystem::path folder = PlayerDataFolder();
    return folder.empty() ? std::filesystem::path() : folder / shipped.filename();
}

std::filesystem::path XControlProfile::ReadPath() const
{
    const std::filesystem::path user = UserPath();
    std::error_code error;
    if (!user.empty() && std::filesystem::is_regular_file(user, error)) {
        return user;
    }
    return ShippedPath();
}

std::filesystem::path XControlProfile::ShippedPath() const
{
    const std::filesystem::path shipped(ToNativePath(path_));
    return shipped.is_absolute() ? shipped : DataRoot() / shipped;
}

bool XControlProfile::BindDevice(const XXMLNode& device, bool profileDistinct)
{
    // This stays true unless a control element throws; unknown actions, empty triggers and
    // placeholder triggers are skipped without counting against it.
    bool complete = true;
    int type = 0;
    try {
        type = DeviceTypeFromText(device.GetAttribute("type")->value);
    } catch (const XMLError& error) {
        // A device with no type attribute is skipped whole and reported as incomplete; an unknown
        // type returns true and is ignored.
        LogSkipped(error);
        return false;
    }
    if (type == 0) {
        return true;
    }
    const int index =
        device.HasAttribute("index") ? StringToInt(device.GetAttribute("index")->value) : 0;

    for (const auto& control : device.Children()) {
        if (control->name != "control") {
            continue;
        }
        try {
            // Each control has its own try block, so one bad control is logged and the rest of the
            // device still binds.
            const bool distinct = IsOn(*control, profileDistinct);
            const int id = ActionIdByName(control->GetAttribute("action")->value);
            const std::string& trigger = control->GetAttribute("trigger")->value;
            // This check runs before the text attribute is read, so an unregistered action or an
            // empty trigger needs no label.
            if (id < 0 || trigger.empty()) {
                continue;
            }
            const int code = ParseTrigger(trigger);
            const std::string& label = control->GetAttribute("text")->value;
            // A placeholder trigger means "not assigned": binding it would press key 0.
            if (code != kNoTrigger) {
                input_->Bind(id, type, index, code, label, distinct);
            }
        } catch (const XMLError& error) {
            LogSkipped(error);
            complete = false;
        }
    }
    return complete;
}

bool XControlProfile::Activate()
{
    if (input_ == nullptr) {
        return false;
    }
    // The bindings are reset before the file is read, so a file that does not load, or has no
    // matching profile, leaves none from before.
    input_->ResetBindings();
    XLogManager::Instance()->Log(1, "Activating Control Profile: " + path_);

    bool complete = true;
    XXMLNode document;
    if (LoadControls(document)) {
        const XXMLNode* profile = nullptr;
        for (const auto& child : document.Children()) {
            if (child->name == "profile" && child->HasAttribute("name") &&
                child->GetAttribute("name")->value == name_) {
                profile = child.get();
                break;
            }
        }
        if (profile != nullptr) {
            const bool profileDistinct = IsOn(*profile, false);
            for (const auto& device : profile->Children()) {
                if (device->name == "device") {
                    // BindDevice comes first in the expression, so every device is still bound
                    // after an earlier one was incomplete.
                    complete = BindDevice(*device, profileDistinct) && complete;
                }
            }
        }
    }
    return input_->AllAcquired() && complete;
}

bool XControlProfile::ActivateOrKeepCopyAside()
{
    if (Activate()) {
        return true;
    }
    const std::filesystem::path user = UserPath();
    std::error_code ignored;
    if (user.empty() || !std::filesystem::is_regular_file(user, ignored)) {
        return false;
    }
    // Makes the second Activate, through LoadControls, read the shipped file even though the
    // player's copy exists; the flag is reset straight after so later loads see the copy again.
    shippedOnly_ = true;
    // Activate resets the bindings first, so nothing from the failed attempt with the player's
    // copy remains.
    const bool shippedWorks = Activate();
    shippedOnly_ = false;
    XLogManager& log = *XLogManager::Instance();
    if (!shippedWorks) {
        // Nothing tells the copy at fault: the machine may be what fails.
        log.Log(1, "XControlProfile - neither the player's controls file " + user.string() +
                       " nor " + ShippedPath().string() + " can be activated");
        return false;
    }
    std::string error;
    // This is reached only when the shipped file activated, so the copy is set aside only when it
    // is the one that fails.
    const std::filesystem::path aside = KeepFileAside(user, error);
    log.Log(
        1,
        "XControlProfile - the player's controls file " + user.string() + " cannot be activated; " +
            (aside.empty() ? "could not keep it aside: " + error : "kept it as " + aside.string()) +
            "; using " + ShippedPath().string());
    return true;
}

bool XControlProfile::LoadDocument()
{
    document_.Clear();
    return LoadControls(document_);
}

bool XControlProfile::LoadControls(XXMLNode& document) const
{
    const std::filesystem::path user = UserPath();
    std::error_code ignored;
    if (!shippedOnly_ && !user.empty() && std::filesystem::is_regular_file(user, ignored)) {
        if (document.Load(user.string()) && document.name == "input") {
            return true;
        }
        document.Clear();
        std::string error;
        const std::filesystem::path aside = KeepFileAside(user, error);
        XLogManager::Instance()->Log(1, "XControlProfile - the player's controls file " +
                                            user.string() + " does not load; " +
                                            (aside.empty() ? "could not keep it aside: " + error
                                                           : "kept it as " + aside.string()) +
                                            "; using " + ShippedPath().string());
    }
    return document.Load(ShippedPath().string()) && document.name == "input";
}

bool XControlProfile::SaveDocument()
{
    // Writing an empty document would wipe the player's bindings.
    if (document_.name.empty()) {
        XLogManager::Instance()->Log(1, "XControlProfile::SaveDocument - no document loaded for "
                                        "profile '" +
                                            name_ + "'");
        return false;
    }
    const std::filesystem::path path = UserPath();
    if (path.empty() || !document_.Save(path.string())) {
        return false;
    }
    // The document is emptied after a successful write, so editing again needs another
    // LoadDocument.
    document_.Clear();
    return true;
}

XXMLNode* XControlProfile::FindControl(const std::string& deviceType,
                                       const std::string& deviceIndex, const std::string& action)
{
    XXMLNode* profile = document_.FindChildByAttribute("profile", "name", name_);
    // deviceIndex is compared as a number, so "0" matches a device element that has no index
    // attribute.
    const int wanted = StringToInt(deviceIndex);
    for (const auto& device : profile->Children()) {
        if (device->name != "device" || !device->HasAttribute("type") ||
            device->GetAttribute("type")->value != deviceType) {
            continue;
        }
        const int index =
            device->HasAttribute("index") ? StringToInt(device->GetAttribute("index")->value) : 0;
        // The first device of that type and index is used; when its control is missing, later
        // devices with the same type and index are not searched.
        if (index == wanted) {
            return device->FindChildByAttribute("control", "action", action);
        }
    }
    throw XMLError(XMLError::kNodeMissing,
                   "device(type(" + deviceType + ")index(" + deviceIndex + "))");
}

bool XControlProfile::GetBinding(const std::string& deviceType, const std::string& deviceIndex,
                                 const std::string& action, std::string& keyName,
                                 std::string& label)
{
    const XXMLNode* control = FindControl(deviceType, deviceIndex, action);
    KeyName(keyName, ParseTrigger(control->GetAttribute("trigger")->value));
    label = control->GetAttribute("text")->value;
    return true;
}

bool XControlProfile::SetBinding(const std::string& deviceType, const std::string& deviceIndex,
                                 const std::string& action, int code, const std::string& label)
{
    XXMLNode* control = FindControl(deviceType, deviceIndex, action);
    // Both attributes are fetched before either is written, so a control missing its text throws
    // with its trigger unchanged.
    XXMLAttribute* trigger = control->GetAttribute("trigger");
    XXMLAttribute* text = control->GetAttribute("text");
    std::array<char, 16> formatted{};
    // The code is written as at least two hex digits: 30 gives "1E" and 5 gives "05". A negative
    // code prints as its unsigned value, so -1 gives "FFFFFFFF", which still fits the buffer.
    std::snprintf(formatted.data(), formatted.size(), "%02X", static_cast<unsigned>(code));
    trigger->value = formatted.data();
    text->value = label;
    return true;
}
