// The menus' test bench: a scratch data root with the generated fonts, a headless graphics
// manager, an input manager over the scripted backend with the menu profile's pointer axes and
// buttons bound, and fake application services that record what the menus ask of them.
#pragma once

#include "Menu.h"
#include "MenuHandler.h"
#include "MenuManager.h"
#include "MenuServices.h"
#include "XGraphics.h"
#include "XInputMgr.h"

#include "../engine/input_fake_backend.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FakeServices : public MenuServices {
public:
    XGraphics* GetGraphics() override { return graphics; }
    XInputMgr* GetInput() override { return input; }
    MenuManager* GetMenuManager() override { return manager; }
    bool GetShowFrameRate() const override { return showFrameRate; }
    void SetTextEntry(bool on) override { textEntry = on; }
    bool GetTextEntry() const override { return textEntry; }
    std::string TakeTypedText() override { return std::exchange(typed, std::string()); }
    bool PlaySong(const std::string& file, bool) override
    {
        songs.push_back(file);
        return true;
    }
    void RetireMenu(std::unique_ptr<Menu> menu) override { retired.push_back(std::move(menu)); }

    XGraphics* graphics = nullptr;
    XInputMgr* input = nullptr;
    MenuManager* manager = nullptr;
    bool showFrameRate = false;
    bool textEntry = false;
    std::string typed;
    std::vector<std::string> songs;
    std::vector<std::unique_ptr<Menu>> retired;
};

// A handler whose verdicts the test sets; it counts its calls.
class ScriptedHandler : public MenuHandler {
public:
    explicit ScriptedHandler(std::string name) : MenuHandler(std::move(name)) {}
    bool Init(Menu* menu) override;
    bool Update(Menu* menu) override;

    bool initResult = true;
    bool throwOnInit = false; // a missing control, as a screen's Init reports it
    bool updateResult = true;
    std::function<void(Menu*)> onUpdate;
    int inits = 0;
    int updates = 0;
};

// The handlers every menu test may name: "testhandler" (reset before each test), and
// "failinghandler", whose Init fails.
ScriptedHandler& TestHandler();

class MenuTest : public testing::Test {
protected:
    // Action ids of the menu profile bound on the fake devices.
    static constexpr int kXAxis = 16;
    static constexpr int kYAxis = 17;

    MenuTest();
    ~MenuTest() override;

    // Writes resources/<file> under the scratch data root.
    void WriteResource(const std::string& file, const std::string& text) const;
    // A menu document around the given objects (and extra root items).
    static std::string MenuText(const std::string& objects, const std::string& extra = "",
                                const std::string& handler = "testhandler");
    // A button element; "visible" and the rest as given.
    static std::string Button(const std::string& name, int x, int y, int w = 100, int h = 20,
                              bool visible = true, const std::string& extra = "");
    std::unique_ptr<Menu> Load(const std::string& text);
    // Moves the fake mouse by (dx, dy) for the next poll, and polls.
    void MoveMouse(int dx, int dy);
    std::string LogText() const;

    std::filesystem::path root_;
    testfiles::ScopedEnv dataDir_;
    FakeMachine machine_;
    std::unique_ptr<XGraphics> graphics_;
    std::unique_ptr<XInputMgr> input_;
    FakeServices services_;
    MenuServices* previous_ = nullptr;
};
