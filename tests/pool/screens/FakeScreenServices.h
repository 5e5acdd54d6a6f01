// The application as the screens see it, recording what they ask of it: a test reads the calls
// in order ("PrepareMatch", "NewGame 5", ...) and the names, choices and files they changed.
#pragma once

#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "ScreenServices.h"
#include "SettingsDocument.h"

#include <memory>
#include <string>
#include <vector>

// Stands in for the application so screen tests can see what they ask of it. Each command that
// would act on the program pushes its name onto `calls`, and NewGame adds its game type, so
// NewGame(5) records "NewGame 5". Player names go to playerOne and playerTwo, while menu hover,
// click and command are passed to the real MenuBar held here.
class FakeScreenServices : public ScreenServices {
public:
    // The preference block starts from SetStartDefaults, so screens never read an untouched block.
    FakeScreenServices() { prefs.SetStartDefaults(); }

    platform::Device* GetDevice() override { return device; }
    TextureFont* CurrentFont() override { return font; }
    const AppTextureSlots& Textures() const override { return textures; }
    platform::Rect ClientRect() const override { return client; }
    PreferenceBlock& Prefs() override { return prefs; }
    MenuBar& Menu() override { return menu; }
    // Built on the first request and reused after that, so a test that never asks for settings
    // never builds a SettingsDocument.
    SettingsDocument& Settings() override
    {
        if (settings == nullptr)
            settings = std::make_unique<SettingsDocument>();
        return *settings;
    }
    void OnMenuHover(int x, int y) override { menu.OnMenuHover(x, y); }
    void OnMenuClick(int x, int y) override { menu.OnMenuClick(x, y); }
    // The command's two numbers are dropped. MenuBar gets the preferences and this fake, so
    // anything the menu asks for comes back through the recording methods above.
    void OnMenuCommand(int, int) override { menu.OnMenuCommand(prefs, *this); }
    int SavedGameMode() const override { return savedMode; }
    void SaveGameSettings() override { calls.push_back("SaveGameSettings"); }
    void RestoreGameSettings() override { calls.push_back("RestoreGameSettings"); }
    void SelectRules() override { calls.push_back("SelectRules"); }
    void SetPlayerOneName(std::string_view name) override { playerOne = name; }
    void SetPlayerTwoName(std::string_view name) override { playerTwo = name; }
    void PrepareMatch() override { calls.push_back("PrepareMatch"); }
    void NewGame(int gameType) override { calls.push_back("NewGame " + std::to_string(gameType)); }
    void EnterGameView() override { calls.push_back("EnterGameView"); }
    void OpenScoreSubmission() override { calls.push_back("OpenScoreSubmission"); }
    void PostClose() override { calls.push_back("PostClose"); }

    // Chooser commands.
    bool IsFullscreen() const override { return false; }
    void ToggleFullscreen() override { calls.push_back("ToggleFullscreen"); }
    void ReleaseDeviceObjects() override { calls.push_back("ReleaseDeviceObjects"); }
    void SelectFullscreenMode(int, int) override { calls.push_back("SelectFullscreenMode"); }
    void SavePrefs() override { calls.push_back("SavePrefs"); }
    void Initialize3DEnvironment() override { calls.push_back("Initialize3DEnvironment"); }
    // These four neither act nor record, so a test cannot see them in `calls`.
    void SetSoundEnabled(bool) override {}
    void RebuildBallMesh(int) override {}
    void SetShotFrameInterval(double) override {}
    void RenderAndPresent() override {}
    LobbyClient* Lobby() override { return lobby; }

    // Null unless a test sets them. The fake never deletes what they point to.
    platform::Device* device = nullptr;
    TextureFont* font = nullptr;
    LobbyClient* lobby = nullptr;
    AppTextureSlots textures;
    // A 1024 x 768 client area at the origin unless a test changes it.
    platform::Rect client{0, 0, 1024, 768};
    PreferenceBlock prefs;
    MenuBar menu;
    std::unique_ptr<SettingsDocument> settings;
    // -1 unless a test sets it, and SavedGameMode returns it as it stands.
    int savedMode = -1;
    std::vector<std::string> calls;
    std::string playerOne;
    std::string playerTwo;
};

// WM_* lParam of a point.
inline std::intptr_t PointParam(int x, int y)
{
    // Puts y in the high 16 bits and the low 16 bits of x below it. For example, (3, 2) gives
    // 0x00020003, and x = -1 becomes 0xffff in the low half.
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) << 16) |
                                      (static_cast<std::uint32_t>(x) & 0xffffu));
}
