// The screens' test bench: the bundled menu files of the build tree, a headless graphics
// manager, an input manager over the scripted backend with devices made in a chosen order and
// the menu actions bound, and fake application services.
#pragma once

#include "Menu.h"
#include "MenuHandler.h"
#include "MenuServices.h"
#include "XGraphics.h"
#include "XInputMgr.h"

#include "../../engine/input_fake_backend.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScreenServices : public MenuServices {
public:
    XGraphics* GetGraphics() override { return graphics; }
    XInputMgr* GetInput() override { return input; }
    MenuManager* GetMenuManager() override { return nullptr; }
    bool GetShowFrameRate() const override { return false; }
    void SetTextEntry(bool on) override { textEntry = on; }
    bool GetTextEntry() const override { return textEntry; }
    std::string TakeTypedText() override { return std::exchange(typed, std::string()); }
    bool PlaySong(const std::string&, bool) override { return false; }
    void RetireMenu(std::unique_ptr<Menu>) override {}

    XGraphics* graphics = nullptr;
    XInputMgr* input = nullptr;
    bool textEntry = false;
    std::string typed; // what the window would have collected as typed characters
};

// The input types, short for the tables of bindings.
inline constexpr int K = kInputTypeKeyboard;
inline constexpr int M = kInputTypeMouse;
inline constexpr int J = kInputTypeJoystick;

class ScreenTest : public testing::Test {
protected:
    static constexpr int kKeyUp = 0xC8;
    static constexpr int kKeyDown = 0xD0;
    static constexpr int kKeyEnter = 0x1C;
    static constexpr int kKeyEscape = 0x01;

    // kinds: the devices to make, in this order (kInputTypeKeyboard, ...Mouse, ...Joystick);
    // the first keyboard is the one the menu actions are bound to.
    explicit ScreenTest(const std::vector<int>& kinds = {kInputTypeKeyboard, kInputTypeMouse});
    ~ScreenTest() override;

    // The bundled screen file, loaded; nullptr when it does not load.
    std::unique_ptr<Menu> Load(const std::string& file);
    // Holds the keys down (all others up) for the next frame.
    void Hold(const std::vector<int>& codes);
    // One frame: poll, then the menu's update; the handler's verdict.
    bool Frame(Menu& menu);
    // Press and release: one frame with the keys down, one with none.
    bool Press(Menu& menu, const std::vector<int>& codes);
    // A click of the mouse at a screen point: the cursor is put there, one frame with the
    // button down, one with it up.
    bool Click(Menu& menu, const XPoint& point);
    // The device of that kind and order among the made ones.
    XInputDevice* Device(int kind, int index = 0) const;
    // The player data folder as the program sees it.
    static std::string UserFolder();
    std::string LogText() const;

    template <typename Handler> static Handler& HandlerNamed(const char* name)
    {
        return *dynamic_cast<Handler*>(MenuHandlerRegistry::Find(name));
    }

    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    std::unique_ptr<FakeInputBackend> backend_;
    std::vector<std::shared_ptr<FakeDeviceState>> states_; // in making order
    std::vector<int> kinds_;
    std::unique_ptr<XGraphics> graphics_;
    std::unique_ptr<XInputMgr> input_;
    ScreenServices services_;
    MenuServices* previous_ = nullptr;
};
