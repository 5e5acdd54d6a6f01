// The game session: one played campaign, the application state while the players are in the
// world. It owns the players, the level (and the one being left during a transition), the
// object library, the campaign's texts, the playlist and its three menus (loading screen, help
// pop-up, pause menu), and runs the level at a fixed update rate on the game clock with no
// catch-up after a stall. It registers itself as Game::Current() while it exists, so objects
// made during a level find their level and the sound layer without being handed them.
#pragma once

#include "AppState.h"
#include "Campaign.h"
#include "Playlist.h"
#include "objects/ObjectLibrary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GameObject;
class HighScores;
class KGraphic;
class Level;
class Menu;
class MenuManager;
class MenuProgressBar;
class Player;
class SoundManager;
class XFont;
class XGraphics;
class XInputDevice;
class XInputMgr;
struct QuellbaySettings;

// What the session needs of the application that runs it. The application implements it;
// tests give a fake. Every pointer may be null (no window, no input, no sound).
class GameHost {
public:
    virtual ~GameHost() = default;
    virtual XGraphics* GetGraphics() = 0;
    virtual XInputMgr* GetInput() = 0;
    virtual SoundManager* GetSound() const = 0;
    virtual HighScores* GetHighScores() const = 0;
    virtual const QuellbaySettings& GetSettings() const = 0;
    virtual bool PlaySong(const std::string& file, bool playNow) = 0;
    virtual bool StartMusic() = 0;
    // A new menu manager as the current state showing the file.
    virtual bool ShowMenus(const std::string& file) = 0;
    virtual MenuManager* GetMenuManager() = 0;
    // Hands the session to the main loop for deletion at the end of the turn.
    virtual void DeleteGame() = 0;
    virtual bool ActivateGameControls() = 0;
    virtual bool ActivateMenuControls() = 0;
};

class Game : public AppState {
public:
    static constexpr int kDefaultDifficulty = 2; // 1, 2, 4 or 6
    static constexpr int kDefaultUpdatesPerSecond = 120;
    static constexpr int kDefaultFramesPerSecond = 40;
    static constexpr std::uint32_t kDeathDelay = 5000; // ms of game time before the restart
    static constexpr std::uint32_t kExitDelay = 10;    // ms before the return to the menus
    static constexpr int kActionEsc = 6;
    static constexpr int kActionPause = 19;

    // A bare session for levels and objects outside the application: no host, no menus, no
    // players. sound may be null (objects get null samples).
    explicit Game(SoundManager* sound);
    // A session of the application: for a save game (no players, no first-frame help) ...
    explicit Game(GameHost& host);
    // ... or a new game with a new player for each flag and the welcome text on the first frame.
    Game(GameHost& host, bool player1, bool player2);
    // Empties the library, then deletes the menus, the level and the players, and unregisters.
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The session that exists now; null when there is none.
    static Game* Current() { return current_; }

    // One frame of the state machine: summary, session end, loading redraw, first-frame help,
    // campaign end, paused, normal play.
    void Frame() override;

    // Creates the characters and enters the campaign's hub. False (with a message) when a
    // character file fails, the difficulty is unknown or the campaign cannot be entered.
    bool NewGame(const std::string& creature1, const std::string& name1, const std::string& hud1,
                 XInputDevice* device1, const std::string& creature2, const std::string& name2,
                 const std::string& hud2, XInputDevice* device2, int difficulty, int mode,
                 const std::string& campaign);
    // Gives the devices to the present players and starts the timing; whether one was given.
    bool StartTiming(XInputDevice* device1, XInputDevice* device2);
    // The level transition; false when the level could not be loaded (the session then
    // returns to the menus).
    bool EnterLevel(const std::string& levelRef, bool restorePlayers);

    void TogglePause();
    void Pause();
    void Unpause();
    // Shows the text in the help pop-up and pauses; while help is shown it only replaces the
    // text.
    void ShowHelp(const std::string& text);
    void HideHelp();
    // Asks for the session to end: allPlayersDead restarts the level after 5000 ms of game time,
    // otherwise the session returns to the menus after 10 ms. A pending restart is not
    // replaced by a second restart request. The timer itself runs in the session's frame.
    void EndSession(bool allPlayersDead);
    void EndLevel();
    bool RestartLevel();

    // A new copy of the object read from "resources\" + file; null when it cannot be had.
    // The caller owns it.
    GameObject* GetObject(const std::string& file);
    ObjectLibrary& GetLibrary() { return library_; }
    std::string GetString(int id) const { return campaign_.strings.GetString(id); }
    std::string NextSong() { return playlist_.NextSong(); }
    Playlist& GetPlaylist() { return playlist_; }
    Campaign& GetCampaign() { return campaign_; }
    // The loading menu's "pb_loading"; null without one.
    MenuProgressBar* GetLoadingProgressBar();
    // One redraw of the loading screen from inside the loader. Each shown frame waits out the
    // frame cap, so a redraw is shown only once a frame period (the display's) has passed since
    // the last one shown, on KSystem's clock; always shows it (the first and the last of a load).
    void RedrawLoading(bool always);
    // Redraws the loader asked for, and those shown.
    int GetLoadingRedraws() const { return loadingRedraws_; }
    int GetLoadingFramesShown() const { return loadingFramesShown_; }
    void SetLoadingText(const std::string& text) { loadingText_ = text; }
    // The level's music; "" plays nothing.
    void PlayLevelMusic(const std::string& file);
    bool GetDrawShadows() const;
    bool GetShowDebugInfo() const;

    // Save games.
    std::string SaveFileName() const;
    bool SaveGame();
    bool LoadGame(const std::string& fileName);
    bool LoadPlayerSlot(const std::string& fileName, int slot, XInputDevice* device);
    void RestorePlayers(bool onlyDead);

    int GetDifficulty() const { return difficulty_; }
    void SetDifficulty(int difficulty) { difficulty_ = difficulty; }
    // 0 normal; 1 exploration (no time limits, tougher enemies)
    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    const std::string& GetCampaignFile() const { return campaignFile_; }

    Level* GetLevel() const { return level_.get(); }
    // Takes the level over; the previous one is deleted.
    void SetLevel(std::unique_ptr<Level> level);
    SoundManager* GetSound() const { return sound_; }
    GameHost* GetHost() const { return host_; }
    Player* GetPlayer(int slot) const { return players_[static_cast<std::size_t>(slot)].get(); }
    void SetPlayer(int slot, std::unique_ptr<Player> player);

    const std::string& GetHelpText() const { return helpText_; }
    int GetHelpRequests() const { return helpRequests_; }
    bool IsEndPending() const { return endPending_; }
    bool IsEndRestart() const { return endRestart_; }
    std::uint32_t GetEndDelay() const { return endDelay_; }
    int GetEndRequests() const { return endRequests_; }
    bool IsPaused() const { return paused_; }
    bool IsHelpShown() const { return helpShown_; }
    bool IsLoading() const { return loadingPhase_; }
    bool IsSummaryShown() const { return summaryPhase_; }
    int GetSummaryKeyState() const { return summaryKeyState_; }
    int GetCampaignEndState() const { return campaignEndState_; }
    int GetUpdateCount() const { return updateCount_; }
    int GetUpdateInterval() const { return updateInterval_; }
    Menu* GetLoadingMenu() const { return loadingMenu_.get(); }
    Menu* GetHelpMenu() const { return helpMenu_.get(); }
    Menu* GetPauseMenu() const { return pauseMenu_.get(); }
    const std::string& GetLoadingText() const { return loadingText_; }

    // The summary's key states: -1 a key was down when it began, 0 all keys up, 1 a key is
    // down after that, 2 released again (the summary ends). Returns the next state.
    static int NextSummaryKeyState(int state, bool anyPressed);
    // One player's summary text; mode 0 adds the bonus lines.
    static std::string SummaryText(const struct PlayerLevelStats& stats, int levelCrystals,
                                   int score, int mode);

private:
    void Construct();
    void CreateMenus();
    void CreatePlayers(bool player1, bool player2);
    void StartTimingSetUp();
    void DropLoadingBackImage();
    void ShowLoadingControls();
    void EnterCampaign();
    void ReturnToMenus();
    bool RunEndTimer();
    void DrawLoading();
    void NormalFrame();
    void SummaryFrame();
    void StartSummary();
    void Flip();
    void DrawLevel();
    void FadeTo(Level* under, KGraphic& over, bool in);

    static inline Game* current_ = nullptr;

    GameHost* host_ = nullptr;      // the application; null for a bare session
    SoundManager* sound_ = nullptr; // the application's; not owned
    XInputMgr* input_ = nullptr;
    XGraphics* graphics_ = nullptr;
    std::unique_ptr<XFont> font_; // the "FPS: " text
    std::string loadingText_;
    std::uint32_t secondStart_ = 0; // real ms
    int updatesThisSecond_ = 0;
    int updatesLastSecond_ = 0;
    std::unique_ptr<Level> level_;
    std::unique_ptr<Level> previousLevel_; // only during EnterLevel
    std::array<std::unique_ptr<Player>, 2> players_;
    int updateInterval_ = 1000 / kDefaultUpdatesPerSecond; // ms of game time
    std::uint32_t lastUpdate_ = 0;                         // game ms
    bool updateDue_ = false;
    bool showFrameRate_ = false;
    bool loadingPhase_ = false;
    bool summaryPhase_ = false;
    int summaryKeyState_ = -1;
    float summaryAlpha_ = 0.0f;
    bool summaryFading_ = false;
    std::unique_ptr<KGraphic> fadePicture_;
    std::unique_ptr<Menu> loadingMenu_;
    std::unique_ptr<Menu> helpMenu_;
    std::unique_ptr<Menu> pauseMenu_; // null when it could not be loaded
    bool helpShown_ = false;
    bool paused_ = false;
    int campaignEndState_ = 0; // 0 running, 1 completed (pop-up due), 2 pop-up shown
    ObjectLibrary library_;
    std::string campaignFile_;   // stored and saved only
    std::uint32_t endDelay_ = 0; // ms; 0 = no timer
    std::uint32_t endStart_ = 0; // game-clock ms
    bool endFired_ = false;
    bool endPending_ = false;
    bool endRestart_ = true;
    int endRequests_ = 0; // EndSession calls, for the session's own tests
    Campaign campaign_;
    Playlist playlist_;
    int difficulty_ = kDefaultDifficulty;
    int mode_ = 0;
    bool firstFrameHelp_ = false;
    int loadingRedraws_ = 0;
    int loadingFramesShown_ = 0;
    std::uint32_t lastLoadingFrame_ = 0; // KSystem ms at the end of the last one shown
    int updateCount_ = 0;
    std::string helpText_; // the last help text asked for
    int helpRequests_ = 0;
};
