// A stand-in for the application behind the front-end screens: no device, an 800 x 600 client
// area, the real chooser set and preference block, and a record of the calls the screens make.
#pragma once

#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "ScreenServices.h"
#include "SettingsDocument.h"

#include <memory>
#include <string>
#include <vector>

class FakeScreenServices : public ScreenServices {
public:
    platform::Device* GetDevice() override { return nullptr; }
    TextureFont* CurrentFont() override { return nullptr; }
    const AppTextureSlots& Textures() const override { return textures; }
    platform::Rect ClientRect() const override { return {0, 0, 800, 600}; }
    PreferenceBlock& Prefs() override { return prefs; }
    MenuBar& Menu() override { return menu; }
    SettingsDocument& Settings() override
    {
        if (settings == nullptr)
            settings = std::make_unique<SettingsDocument>();
        return *settings;
    }
    void OnMenuHover(int x, int y) override { Record("hover", x, y); }
    void OnMenuClick(int x, int y) override { Record("click", x, y); }
    void OnMenuCommand(int x, int y) override { Record("command", x, y); }
    int SavedGameMode() const override { return -1; }
    void SaveGameSettings() override {}
    void RestoreGameSettings() override {}
    void SelectRules() override {}
    void SetPlayerOneName(std::string_view) override {}
    void SetPlayerTwoName(std::string_view) override {}
    void PrepareMatch() override {}
    void NewGame(int) override {}
    void EnterGameView() override {}
    void OpenScoreSubmission() override { calls.push_back("submission"); }
    void PostClose() override { calls.push_back("close"); }

    bool IsFullscreen() const override { return false; }
    void ToggleFullscreen() override {}
    void ReleaseDeviceObjects() override {}
    void SelectFullscreenMode(int, int) override {}
    void SavePrefs() override {}
    void Initialize3DEnvironment() override {}
    void SetSoundEnabled(bool) override {}
    void RebuildBallMesh(int) override {}
    void SetShotFrameInterval(double) override {}
    void RenderAndPresent() override {}

    AppTextureSlots textures;
    PreferenceBlock prefs;
    MenuBar menu;
    std::unique_ptr<SettingsDocument> settings;
    std::vector<std::string> calls;

private:
    void Record(const char* what, int x, int y)
    {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};
