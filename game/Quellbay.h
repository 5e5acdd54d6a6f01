// The game's application: start-up in its logged order, the splash, the main loop on the game
// clock and the logged shut-down. It owns the managers, both control profiles, the music and
// the current state, and offers the menus their services. Objects retired during a turn (menus
// replaced by their own handler, a state replaced by another) are deleted after the turn.
#pragma once

#include "Game.h"
#include "MenuServices.h"
#include "QuellbaySettings.h"
#include "XApplication.h"
#include "XLocalTime.h"

#include <memory>
#include <string>
#include <vector>

class AppState;
class Game;
class HighScores;
class KDisplay;
class MenuManager;
class MusicStream;
class SoundManager;
class XControlProfile;
class XGraphics;
class XInputDevice;
class XInputMgr;
struct KMessage;

class Quellbay : public XApplication, public MenuServices, public GameHost {
public:
    static constexpr int kActionCount = 50;
    static constexpr int kActionScreenshot = 20;
    static constexpr std::uint32_t kSplashHold = 8000; // ms of game time
    static constexpr const char* kVersion = "v1.01.44";

    // The actions of the game's and the menus' control profiles: the input manager's action id
    // and the action's name in the controls file.
    struct ActionName {
        int id;
        const char* name;
    };
    static constexpr ActionName kGameActions[] = {
        {0, "up"},  {1, "down"},  {2, "right"}, {3, "left"},   {4, "fp"},     {5, "fs"},
        {6, "esc"}, {7, "xaxis"}, {8, "yaxis"}, {9, "strafe"}, {19, "pause"}, {20, "sshot"}};
    static constexpr ActionName kMenuActions[] = {
        {10, "menu_up"},        {11, "menu_down"},  {12, "menu_accept"}, {15, "menu_updown"},
        {18, "menu_rightleft"}, {16, "menu_xaxis"}, {17, "menu_yaxis"},  {13, "menu_mouse_accept"},
        {6, "menu_esc"},        {20, "sshot"}};

    // Registers itself as the application and as the menus' services.
    Quellbay();
    // Unload (harmless when it already ran).
    ~Quellbay() override;

    bool Init() override;
    // Splash, main loop, Unload; 0.
    int Run() override;
    // Releases everything in the logged order; safe to run twice.
    void Unload();

    // One main-loop turn (what Run repeats while running).
    void Turn();
    // The splash picture faded in over the start picture (the screen when empty), held, and
    // faded out over the menu when one is given.
    void ShowSplash(const std::string& picture, const std::string& startPicture, Menu* menu);
    // What the window tells the application: activation, typed characters, close.
    void OnWindowMessage(const KMessage& message);

    // A new menu manager as the current state with the menu profile active, showing the file.
    bool ShowMenus(const std::string& file) override;
    bool ActivateGameControls() override;
    bool ActivateMenuControls() override;

    // The session goes to the end-of-turn deletion (it may be the one asking); the pointer is
    // cleared at once. The current state is not touched: callers switch it first.
    void DeleteGame() override;
    // Any session is deleted first; a new one for a new game or for a save game.
    bool CreateGame(bool player1, bool player2);
    bool CreateEmptyGame();
    // The session's new game; on success the session becomes the current state, the menu
    // manager is retired and the game controls are activated.
    bool NewGame(const std::string& creature1, const std::string& name1, const std::string& hud1,
                 XInputDevice* device1, const std::string& creature2, const std::string& name2,
                 const std::string& hud2, XInputDevice* device2, int difficulty, int mode,
                 const std::string& campaign);
    // StartTiming on the loaded session; the same hand-over as NewGame when a player took a
    // device.
    bool ContinueGame(XInputDevice* device1, XInputDevice* device2);
    Game* GetGame() const { return game_.get(); }

    bool StartMusic() override;
    void StopMusic();
    void SetMusicVolume(int volume);
    void SetSoundVolume(int volume);
    // "keyboard", "joy1", "joy2", "mouse"; nullptr for other names and absent devices.
    XInputDevice* DeviceByName(const std::string& name) const;
    // The player data folder with a trailing '/', created on first use; "" when it cannot be.
    static std::string PlayerDataFolder();
    // "capture" + year + MMDDhhmmss + ".bmp".
    static std::string ScreenshotName(const XLocalTime& time);

    // MenuServices.
    XGraphics* GetGraphics() override { return graphics_.get(); }
    XInputMgr* GetInput() override { return input_.get(); }
    MenuManager* GetMenuManager() override { return menuManager_.get(); }
    bool GetShowFrameRate() const override { return settings_.showFrameRate; }
    void SetTextEntry(bool on) override { textEntry_ = on; }
    bool GetTextEntry() const override { return textEntry_; }
    std::string TakeTypedText() override;
    bool PlaySong(const std::string& file, bool playNow) override;
    void RetireMenu(std::unique_ptr<Menu> menu) override;

    const QuellbaySettings& GetSettings() const override { return settings_; }
    bool IsRunning() const { return running_; }
    AppState* GetCurrentState() const { return current_; }
    HighScores* GetHighScores() const override { return highScores_.get(); }
    SoundManager* GetSound() const override { return sound_.get(); }
    XControlProfile* GetGameControls() const { return gameControls_.get(); }
    XControlProfile* GetMenuControls() const { return menuControls_.get(); }
    KDisplay* GetDisplay() const { return display_; }
    bool GetMusicEnabled() const { return settings_.music; }
    void SetMusicEnabled(bool on) { settings_.music = on; }
    int GetMusicVolume() const { return settings_.musicVolume; }
    bool GetDrawShadows() const { return settings_.drawShadows; }
    void SetDrawShadows(bool on) { settings_.drawShadows = on; }
    bool GetSoundEffects() const { return settings_.soundEffects; }
    void SetSoundEffects(bool on) { settings_.soundEffects = on; }
    int GetSoundVolume() const { return settings_.soundVolume; }

private:
    // The graphics-failure dialog and what follows it; false ends Init.
    bool HandleGraphicsFailure(bool fullScreen);
    bool OpenMoreInformation();
    void TakeScreenshot();
    // The session becomes the current state in place of the menus.
    bool HandOverToGame();
    // Deletes what was retired during the turn.
    void EndTurn();
    // A viewer that failed after the game gave way to it: the window comes back and the menus,
    // when shown, tell the player why.
    void TakeLateViewerFailures();

    bool running_ = true;
    bool loaded_ = false; // Init ran and Unload has not
    std::unique_ptr<XGraphics> graphics_;
    KDisplay* display_ = nullptr; // the graphics manager's
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<XInputMgr> input_;
    std::unique_ptr<XControlProfile> gameControls_;
    std::unique_ptr<XControlProfile> menuControls_;
    XInputDevice* joystick1_ = nullptr; // the input manager's; any may be absent
    XInputDevice* joystick2_ = nullptr;
    XInputDevice* keyboard_ = nullptr;
    XInputDevice* mouse_ = nullptr;
    AppState* current_ = nullptr; // the menu manager or the game session; not owned
    std::unique_ptr<MenuManager> menuManager_;
    std::unique_ptr<Game> game_;
    std::string typedText_;
    bool textEntry_ = false;
    QuellbaySettings settings_;
    std::unique_ptr<HighScores> highScores_;
    std::unique_ptr<MusicStream> music_;
    std::vector<std::unique_ptr<Menu>> retiredMenus_;
    std::vector<std::unique_ptr<AppState>> retiredStates_;
};
