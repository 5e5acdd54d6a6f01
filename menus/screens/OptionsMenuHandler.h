// The options screen: sound effects, music, full screen and shadows, the two volumes, and the
// rebinding of the keyboard keys of the seven in-game actions. Sound, music and full screen
// change at once; shadows, the settings file and the bindings are written on Back.
#pragma once

#include "MenuHandler.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class MenuListBox;
class MenuManager;
class XControlProfile;
class XInputDevice;

// What the options screen changes of the application; the running program's adapter is made
// by Init when none is set.
class OptionsTarget {
public:
    virtual ~OptionsTarget() = default;
    virtual bool GetDrawShadows() const = 0;
    virtual void SetDrawShadows(bool on) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void ToggleFullScreen() = 0;
    virtual bool GetSoundEffects() const = 0;
    // Stores the flag and switches the sound layer.
    virtual void SetSoundEffects(bool on) = 0;
    virtual bool GetMusic() const = 0;
    virtual void SetMusic(bool on) = 0;
    virtual bool HasGame() const = 0;
    virtual bool StartMusic() = 0;
    virtual void StopMusic() = 0;
    virtual bool PlaySong(const std::string& file, bool playNow) = 0;
    virtual int GetMusicVolume() const = 0;
    virtual void SetMusicVolume(int volume) = 0;
    virtual int GetSoundVolume() const = 0;
    virtual void SetSoundVolume(int volume) = 0;
    virtual XControlProfile* GetGameControls() = 0;
    virtual XInputDevice* DeviceByName(const std::string& name) = 0;
    virtual MenuManager* GetMenuManager() = 0;
};

class OptionsMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "optionsmenuhandler";
    static constexpr std::array<const char*, 7> kActionNames = {"up", "down",   "right", "left",
                                                                "fp", "strafe", "fs"};
    static constexpr const char* kWaitingText = "___";
    static constexpr int kKeyEnter = 28;
    static constexpr int kKeyEscape = 1;
    static constexpr int kVolumeStep = 10;
    static constexpr int kAcceptPause = 100; // ms after a keyboard accept on the key list

    OptionsMenuHandler();
    ~OptionsMenuHandler() override;

    // Reads the flags and volumes into the controls and the bindings into the key list; a
    // bindings document without one of the seven actions throws XMLError.
    bool Init(Menu* menu) override;
    bool Update(Menu* menu) override;
    void FillControlsList(Menu* menu);
    // The six settings keys, in their order, to the settings file.
    void SaveSettings(Menu* menu);

    bool IsWaitingForKey() const { return waiting_; }
    // Tests put their own target in; nullptr goes back to the application's.
    void SetTarget(OptionsTarget* target) { target_ = target; }

private:
    OptionsTarget& Target();
    void StartRebinding(MenuListBox& list);
    void FinishRebinding(Menu* menu, int code);
    // Applies one activated control; false when the screen changed.
    bool Activate(Menu* menu, const std::string& name, bool accept, bool mouse);

    OptionsTarget* target_ = nullptr; // a test's; not owned
    std::unique_ptr<OptionsTarget> applicationTarget_;
    std::vector<XInputDevice*> devices_; // the input manager's; not owned
    XInputDevice* keyboard_ = nullptr;
    bool waiting_ = false;
};
