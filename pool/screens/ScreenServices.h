// What the front-end screens need of the game application: its device, font and pictures, the
// program-wide choices, and the calls that start or continue a game. The application implements
// it (it sits above this layer); tests implement it with a recording double.
#pragma once

#include "AppTextureSlots.h"
#include "MenuBar.h"

#include "D3DTypes.h"
#include "Device.h"

#include <string_view>

class LobbyClient;
class PreferenceBlock;
class SettingsDocument;
class TextureFont;
struct RoomMatchInfo;

class ScreenServices : public ChooserServices {
public:
    // The device of the current frame; null before the first device exists.
    virtual platform::Device* GetDevice() = 0;
    // The font every screen draws with (Arial 10 in the front end).
    virtual TextureFont* CurrentFont() = 0;
    virtual const AppTextureSlots& Textures() const = 0;
    // The main window's client rectangle, pixels.
    virtual platform::Rect ClientRect() const = 0;

    // Program-wide choices: "pref.dat", the chooser set and "pref.cvf".
    virtual PreferenceBlock& Prefs() = 0;
    virtual MenuBar& Menu() = 0;
    virtual SettingsDocument& Settings() = 0;

    // The chooser passes with the application's preference block and services.
    virtual void OnMenuHover(int x, int y) = 0;
    virtual void OnMenuClick(int x, int y) = 0;
    virtual void OnMenuCommand(int x, int y) = 0;

    // Game type, mode and level of the game last started; mode -1 when none can be continued.
    virtual int SavedGameMode() const = 0;
    // Whether the last network game still has its opponent's connection; a network game
    // without one cannot be continued, whatever the saved mode says.
    virtual bool NetworkGameLive() const { return false; }
    virtual void SaveGameSettings() = 0;
    virtual void RestoreGameSettings() = 0;
    // Current rules := the rules of the block's game type.
    virtual void SelectRules() = 0;

    // Player names shown by the HUD; cut to 49 characters.
    virtual void SetPlayerOneName(std::string_view name) = 0;
    virtual void SetPlayerTwoName(std::string_view name) = 0;

    // Clears the message line and gives the turn to player one under local control.
    virtual void PrepareMatch() = 0;
    // Makes the type the current game type (CurrentGameType), selects its rules and racks.
    virtual void NewGame(int gameType) = 0;
    // Leaves the front end: the game view takes the window, play starts.
    virtual void EnterGameView() = 0;
    // The tournament score-submission dialog, modal over the main window.
    virtual void OpenScoreSubmission() = 0;
    // Asks the main window to close (the exit tab).
    virtual void PostClose() = 0;

    // Online play. The lobby operations and their connection; null when the program has none.
    virtual LobbyClient* Lobby() { return nullptr; }
    // The room screen took a match start: the game view opens with the match.
    virtual void StartLobbyMatch(const RoomMatchInfo&) {}
    // The lobby's tournament rack arrived: the tournament game starts.
    virtual void StartContestGame() {}
    // The network-play screen's new game in peer-to-peer mode: hosting listens and opens the
    // game view waiting for an opponent; joining connects to `hostAddress` (dotted IPv4). A
    // failure shows its message in the window and leaves the screen as it was.
    virtual void StartPeerGame(std::string_view /*playerName*/, std::string_view /*hostAddress*/) {}
};
