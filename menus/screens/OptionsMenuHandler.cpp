/*
 * Drives the options screen through an OptionsTarget: Target returns a test's target when one is
 * set, otherwise it builds once an adapter over the running Quellbay application, or a do-nothing
 * target when the application is not one. Init copies the target's flags and volumes into the
 * check boxes and bars, takes the input devices, finds the keyboard among them and fills the key
 * list from the keyboard bindings. Update then either waits for a key to end a rebind, moves focus
 * and list selection on up and down, or hands an activated control to Activate, which changes the
 * target at once. Back saves the bindings, the shadow flag and the settings file, then shows the
 * menu the screen goes back to.
 */
#include "OptionsMenuHandler.h"

#include "KSystem.h"
#include "MainMenuHandler.h"
#include "MenuCheckBox.h"
#include "MenuListBox.h"
#include "MenuManager.h"
#include "MenuProgressBar.h"
#include "PlayerSetup.h"
#include "Quellbay.h"
#include "ScreenInput.h"
#include "SoundManager.h"
#include "XControlProfile.h"
#include "XGraphics.h"
#include "XIniFile.h"
#include "XInputDevice.h"
#include "XInputMgr.h"
#include "XLogManager.h"
#include "XString.h"

#include <algorithm>

namespace {

// Device type and index under which every row of the key list is read and written, so only the
// keyboard's bindings are shown and changed here.
constexpr const char* kKeyboardType = "k";
constexpr const char* kKeyboardIndex = "0";

// The running program as the options screen sees it.
class ApplicationTarget : public OptionsTarget {
public:
    // Keeps a reference, so the application must outlive this adapter; Target creates it and the
    // handler owns it.
    explicit ApplicationTarget(Quellbay& application) : app_(application) {}

    bool GetDrawShadows() const override { return app_.GetDrawShadows(); }
    void SetDrawShadows(bool on) override { app_.SetDrawShadows(on); }
    // Full screen is read from the graphics singleton rather than the application, and is false
    // when no graphics instance exists.
    bool IsFullScreen() const override
    {
        XGraphics* graphics = XGraphics::Instance();
        return graphics != nullptr && graphics->IsFullScreen();
    }
    void ToggleFullScreen() override
    {
        if (XGraphics* graphics = XGraphics::Instance()) {
            graphics->ToggleFullScreen();
        }
    }
    bool GetSoundEffects() const override { return app_.GetSoundEffects(); }
    // Besides storing the flag, switches the sound manager when there is one, so effects stop or
    // resume at once.
    void SetSoundEffects(bool on) override
    {
        app_.SetSoundEffects(on);
        if (SoundManager* sound = app_.GetSound()) {
            sound->EnableSounds(on);
        }
    }
    bool GetMusic() const override { return app_.GetMusicEnabled(); }
    void SetMusic(bool on) override { app_.SetMusicEnabled(on); }
    bool HasGame() const override { return app_.GetGame() != nullptr; }
    bool StartMusic() override { return app_.StartMusic(); }
    void StopMusic() override { app_.StopMusic(); }
    bool PlaySong(const std::string& file, bool playNow) override
    {
        return app_.PlaySong(file, playNow);
    }
    int GetMusicVolume() const override { return app_.GetMusicVolume(); }
    void SetMusicVolume(int volume) override { app_.SetMusicVolume(volume); }
    int GetSoundVolume() const override { return app_.GetSoundVolume(); }
    void SetSoundVolume(int volume) override { app_.SetSoundVolume(volume); }
    XControlProfile* GetGameControls() override { return app_.GetGameControls(); }
    XInputDevice* DeviceByName(const std::string& name) override { return app_.DeviceByName(name); }
    MenuManager* GetMenuManager() override { return app_.GetMenuManager(); }

private:
    Quellbay& app_;
};

// A target for a run without an application: nothing to change.
class NoTarget : public OptionsTarget {
public:
    // Every getter returns false, zero or nullptr and every setter does nothing, so the screen
    // still runs, with its controls at their defaults and the key list empty.
    bool GetDrawShadows() const override { return false; }
    void SetDrawShadows(bool) override {}
    bool IsFullScreen() const override { return false; }
    void ToggleFullScreen() override {}
    bool GetSoundEffects() const override { return false; }
    void SetSoundEffects(bool) override {}
    bool GetMusic() const override { return false; }
    void SetMusic(bool) override {}
    bool HasGame() const override { return false; }
    bool StartMusic() override { return false; }
    void StopMusic() override {}
    bool PlaySong(const std::string&, bool) override { return false; }
    int GetMusicVolume() const override { return 0; }
    void SetMusicVolume(int) override {}
    int GetSoundVolume() const override { return 0; }
    void SetSoundVolume(int) override {}
    XControlProfile* GetGameControls() override { return nullptr; }
    XInputDevice* DeviceByName(const std::string&) override { return nullptr; }
    MenuManager* GetMenuManager() override { return nullptr; }
};

} // namespace

OptionsMenuHandler::OptionsMenuHandler() : MenuHandler(kName)
{
}
OptionsMenuHandler::~OptionsMenuHandler() = default;

// A test's target wins on every call; otherwise the adapter is made on first use and kept, so it
// stays bound to the application instance seen at that moment.
OptionsTarget& OptionsMenuHandler::Target()
{
    if (target_ != nullptr) {
        return *target_;
    }
    if (applicationTarget_ == nullptr) {
        if (auto* application = dynamic_cast<Quellbay*>(XApplication::Instance())) {
            applicationTarget_ = std::make_unique<ApplicationTarget>(*application);
        } else {
            applicationTarget_ = std::make_unique<NoTarget>();
        }
    }
    return *applicationTarget_;
}

bool OptionsMenuHandler::Init(Menu* menu)
{
    // The input may be null, and then the device list is empty and no keyboard is found.
    input_ = menu->GetInput();
    OptionsTarget& target = Target();
    RequiredControl<MenuCheckBox>(menu, "chk_shadows").SetChecked(target.GetDrawShadows());
    RequiredControl<MenuCheckBox>(menu, "chk_music").SetChecked(target.GetMusic());
    RequiredControl<MenuCheckBox>(menu, "chk_fullscreen").SetChecked(target.IsFullScreen());
    RequiredControl<MenuCheckBox>(menu, "chk_soundeffects").SetChecked(target.GetSoundEffects());
    RequiredControl<MenuProgressBar>(menu, "pb_music").SetClampedValue(target.GetMusicVolume());
    RequiredControl<MenuProgressBar>(menu, "pb_sound").SetClampedValue(target.GetSoundVolume());

    // A fresh copy of the device list on each Init.
    devices_ = input_ != nullptr ? input_->GetDevices() : std::vector<XInputDevice*>{};
    // A device of an earlier visit is not kept: it may be gone.
    keyboard_ = nullptr;
    // keyboard_ stays null unless the device named "keyboard" is also among the input's devices,
    // and StartRebinding then refuses to wait for a key.
    XInputDevice* keyboard = target.DeviceByName("keyboard");
    for (XInputDevice* device : devices_) {
        if (device == keyboard) {
            keyboard_ = device;
        }
    }
    // Drops a wait left over from an earlier visit.
    waiting_ = false;
    // Reloads the bindings document before the list is filled, so the rows show what the document
    // holds.
    if (XControlProfile* profile = target.GetGameControls()) {
        profile->LoadDocument();
    }
    FillControlsList(menu);
    return true;
}

// Adds one row per action in the order of kActionNames, so a row's index is the index of its
// action, which FinishRebinding relies on; without a profile the list stays empty and nothing is
// selected.
void OptionsMenuHandler::FillControlsList(Menu* menu)
{
    MenuListBox& list = RequiredControl<MenuListBox>(menu, "lb_controls");
    list.Clear();
    XControlProfile* profile = Target().GetGameControls();
    if (profile == nullptr) {
        return;
    }
    for (const char* action : kActionNames) {
        std::string keyName;
        std::string label;
        profile->GetBinding(kKeyboardType, kKeyboardIndex, action, keyName, label);
        list.AddRow(label, keyName);
    }
    if (list.GetRowCount() > 0) {
        list.SetSelection(0);
    }
}

void OptionsMenuHandler::SaveSettings(Menu* menu)
{
    (void)menu;
    OptionsTarget& target = Target();
    XIniFile settings(SettingsPath());
    // Flags are written as "1" for on and "0" for off.
    const auto flag = [](bool on) { return IntToString(on ? 1 : 0); };
    // The shadow flag comes from the target, not the check box, so Back sets the target from the
    // box before calling this.
    settings.SetString("", "video", "drawshadows", flag(target.GetDrawShadows()));
    settings.SetString("", "video", "fullscreen", flag(target.IsFullScreen()));
    settings.SetString("", "audio", "music", flag(target.GetMusic()));
    settings.SetString("", "audio", "soundfx", flag(target.GetSoundEffects()));
    settings.SetString("", "audio", "musicvolume", IntToString(target.GetMusicVolume()));
    settings.SetString("", "audio", "soundvolume", IntToString(target.GetSoundVolume()));
}

void OptionsMenuHandler::StartRebinding(MenuListBox& list)
{
    // Without a keyboard no key could ever end the wait.
    if (keyboard_ == nullptr || list.GetSelection() < 0) {
        return;
    }
    // The selected row's key column shows the placeholder until Update sees a key.
    waiting_ = true;
    list.SetSelectedSecondText(kWaitingText);
}

// Ends the wait in every case; Escape keeps the old binding, any other code becomes the new one,
// and the row's key column is then reread from the profile, replacing the placeholder.
void OptionsMenuHandler::FinishRebinding(Menu* menu, int code)
{
    MenuListBox& list = RequiredControl<MenuListBox>(menu, "lb_controls");
    XControlProfile* profile = Target().GetGameControls();
    const int row = list.GetSelection();
    waiting_ = false;
    // The row is used as an index into kActionNames, so a row outside the seven actions changes
    // nothing.
    if (profile == nullptr || row < 0 || row >= static_cast<int>(kActionNames.size())) {
        return;
    }
    const char* action = kActionNames[static_cast<size_t>(row)];
    if (code != kKeyEscape) {
        // The selected row's first text is passed as the binding's label.
        profile->SetBinding(kKeyboardType, kKeyboardIndex, action, code, list.GetSelectedText());
    }
    std::string keyName;
    std::string label;
    profile->GetBinding(kKeyboardType, kKeyboardIndex, action, keyName, label);
    list.SetSelectedSecondText(keyName);
}

bool OptionsMenuHandler::Update(Menu* menu)
{
    if (waiting_) {
        // While waiting, every other input is swallowed; a negative code means no key is down, and
        // Enter is ignored, so only another key ends the wait, for example Escape with code 1
        // restores the old binding.
        const int code = keyboard_ != nullptr ? keyboard_->FirstPressed() : -1;
        if (code >= 0 && code != kKeyEnter) {
            FinishRebinding(menu, code);
        }
        return true;
    }
    const ScreenInput in(input_);
    // Without an accept or a mouse event only up and down act: inside the key list they move the
    // selection first, and focus moves to the previous or next control only when the list reports
    // no move or the list is not focused.
    if (!in.accept && !in.mouse) {
        const bool onList = menu->GetFocusedName() == "lb_controls";
        MenuListBox& list = RequiredControl<MenuListBox>(menu, "lb_controls");
        if (in.Up()) {
            if (!(onList && list.SelectPrevious())) {
                menu->FocusPrevious();
            }
        } else if (in.Down()) {
            if (!(onList && list.SelectNext())) {
                menu->FocusNext();
            }
        }
        return true;
    }
    const std::string focused = menu->GetFocusedName();
    // Nothing happens unless a control has focus and counts as activated by this input.
    if (focused.empty() || !IsActivated(focused, menu, in.accept, in.mouse)) {
        return true;
    }
    return Activate(menu, focused, in.accept, in.mouse);
}

bool OptionsMenuHandler::Activate(Menu* menu, const std::string& name, bool accept, bool mouse)
{
    OptionsTarget& target = Target();
    const XPoint cursor = menu->GetCursorPosition();
    // A mouse accept toggles only inside the box; a keyboard accept always. True when toggled.
    const auto toggle = [&](MenuCheckBox& box) {
        if (mouse && !accept) {
            return box.OnClick(cursor);
        }
        box.SetChecked(!box.IsChecked());
        return true;
    };
    // A nonzero delta steps the bar, as the arrow buttons do; zero means a click on the bar
    // itself, which sets it from the cursor; the resulting value goes to the music or sound volume
    // of the target.
    const auto volume = [&](const char* bar, int delta, bool music) {
        auto& progress = RequiredControl<MenuProgressBar>(menu, bar);
        if (delta != 0) {
            progress.AddValue(delta);
        } else {
            progress.OnClick(cursor);
        }
        if (music) {
            target.SetMusicVolume(progress.value);
        } else {
            target.SetSoundVolume(progress.value);
        }
    };
    if (name == "chk_shadows") {
        toggle(RequiredControl<MenuCheckBox>(menu, name));
    } else if (name == "chk_fullscreen") {
        // The display is switched only when the box really toggled, so a mouse click outside the
        // box changes neither the box nor the screen mode.
        if (toggle(RequiredControl<MenuCheckBox>(menu, name))) {
            target.ToggleFullScreen();
        }
    } else if (name == "chk_soundeffects") {
        auto& box = RequiredControl<MenuCheckBox>(menu, name);
        toggle(box);
        target.SetSoundEffects(box.IsChecked());
    } else if (name == "chk_music") {
        auto& box = RequiredControl<MenuCheckBox>(menu, name);
        // The box's state after the toggle decides: off stops the music, on resumes the game's
        // music when a game exists, and on from the menus plays intro.ogg at once.
        toggle(box);
        target.SetMusic(box.IsChecked());
        if (!box.IsChecked()) {
            target.StopMusic();
        } else if (target.HasGame()) {
            target.StartMusic();
        } else {
            target.PlaySong("intro.ogg", true);
        }
    } else if (name == "lb_controls") {
        auto& list = RequiredControl<MenuListBox>(menu, name);
        // With the mouse, a rebind starts only when the click lands on an item row of the list.
        if (mouse && list.HitTest(cursor)) {
            if (list.OnClick(cursor) == ListClickResult::Item && list.GetSelection() >= 0) {
                StartRebinding(list);
            }
        } else if (accept) {
            // Pauses kAcceptPause milliseconds before the wait begins.
            KSystem::Sleep(kAcceptPause);
            StartRebinding(list);
        }
    } else if (name == "btn_sound_right" || name == "btn_sound_left") {
        // The button's name ending picks the sign, so btn_sound_right adds 10 and btn_sound_left
        // takes 10 away.
        volume("pb_sound", name.ends_with("right") ? kVolumeStep : -kVolumeStep, false);
    } else if (name == "pb_sound") {
        volume("pb_sound", 0, false);
    } else if (name == "btn_music_right" || name == "btn_music_left") {
        volume("pb_music", name.ends_with("right") ? kVolumeStep : -kVolumeStep, true);
    } else if (name == "pb_music") {
        volume("pb_music", 0, true);
    } else if (name == "btn_back") {
        // A failed save of the bindings is only logged; shadows and the settings file are still
        // written.
        if (XControlProfile* profile = target.GetGameControls()) {
            if (!profile->SaveDocument()) {
                XLogManager::Instance()->Log(1, "Failed to save the control bindings");
            }
        }
        target.SetDrawShadows(RequiredControl<MenuCheckBox>(menu, "chk_shadows").IsChecked());
        SaveSettings(menu);
        MenuManager* manager = target.GetMenuManager();
        // Returns false only when the manager exists and showed the back menu; otherwise the
        // screen stays and Update returns true.
        if (manager != nullptr && manager->ShowMenu(menu->GetBackTarget())) {
            return false;
        }
    } else if (name == "btn_website") {
        OpenWebSite();
    }
    return true;
}
