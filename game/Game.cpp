// Game: construction, the session's menus, new games, timing and the level transition.
#include "Game.h"

#include "GameClock.h"
#include "KDisplay.h"
#include "KGraphic.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuManager.h"
#include "MenuProgressBar.h"
#include "MenuTextBox.h"
#include "Quellbay.h"
#include "SaveGameFile.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XIniFile.h"
#include "XLogManager.h"
#include "XString.h"
#include "level/Level.h"
#include "level/LevelFile.h"
#include "level/LevelRef.h"
#include "objects/Creature.h"
#include "objects/GameObject.h"
#include "objects/Player.h"

namespace {

constexpr int kMultiplyOp = 2; // Creature::ModifyStat's operation

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

// A menu that failed to load, or one lacking the control, makes this a no-op, so callers need no
// checks of their own.
void SetVisible(Menu* menu, const char* name, bool visible)
{
    if (menu == nullptr) {
        return;
    }
    if (MenuObject* control = menu->GetControl(name)) {
        control->SetVisible(visible);
    }
}

// Only a control that is a MenuTextBox takes the text; a missing control or one of another type is
// skipped silently.
void SetText(Menu* menu, const char* name, const std::string& text)
{
    if (menu == nullptr) {
        return;
    }
    if (auto* box = dynamic_cast<MenuTextBox*>(menu->GetControl(name))) {
        box->SetText(text);
    }
}

} // namespace

// Registers as current without Construct, so no font and no menus are made and the host is never
// touched.
Game::Game(SoundManager* sound) : sound_(sound), endStart_(GameClock::GameTime())
{
    current_ = this;
    lastUpdate_ = GameClock::GameTime();
}

// Both player slots stay empty and firstFrameHelp_ stays false.
Game::Game(GameHost& host) : host_(&host)
{
    Construct();
}

// firstFrameHelp_ is set before Construct, and the players are made after it, so they get the
// input manager Construct took from the host.
Game::Game(GameHost& host, bool player1, bool player2) : host_(&host)
{
    firstFrameHelp_ = true;
    Construct();
    CreatePlayers(player1, player2);
}

// The services are taken from the host before CreateMenus, because CreateMenus draws its fade only
// when graphics_ is set.
void Game::Construct()
{
    current_ = this;
    if (host_ != nullptr) {
        sound_ = host_->GetSound();
        input_ = host_->GetInput();
        graphics_ = host_->GetGraphics();
        showFrameRate_ = host_->GetSettings().showFrameRate;
    }
    lastUpdate_ = GameClock::GameTime();
    endStart_ = GameClock::GameTime();
    if (graphics_ != nullptr) {
        font_ = std::make_unique<XFont>("resources\\fnt_tahoma_8pt");
    }
    CreateMenus();
    playlist_.Load(Playlist::kFileName);
}

// A flag left false leaves its slot null, which the rest of the session treats as an absent
// player.
void Game::CreatePlayers(bool player1, bool player2)
{
    if (player1) {
        players_[0] = std::make_unique<Player>(input_);
    }
    if (player2) {
        players_[1] = std::make_unique<Player>(input_);
    }
}

Game::~Game()
{
    library_.Clear();
    fadePicture_.reset();
    loadingMenu_.reset();
    helpMenu_.reset();
    pauseMenu_.reset();
    // Players leave the levels before either goes; their creatures belong to the players.
    previousLevel_.reset();
    level_.reset();
    players_[0].reset();
    players_[1].reset();
    font_.reset();
    // Unregisters only while still current, so deleting an older session after a newer one
    // registered leaves the newer registration in place.
    if (current_ == this) {
        current_ = nullptr;
    }
}

// slot must be 0 or 1: it indexes the two-element array directly.
void Game::SetPlayer(int slot, std::unique_ptr<Player> player)
{
    players_[static_cast<std::size_t>(slot)] = std::move(player);
}

// A loading or help menu whose file fails is kept, with its controls possibly missing. Only the
// pause menu is dropped, so GetPauseMenu returns null then.
void Game::CreateMenus()
{
    loadingMenu_ = std::make_unique<Menu>();
    if (!loadingMenu_->Load("mnu_loading.mnu")) {
        Log(1, "Failed to initialize the Loading menu");
    }
    if (MenuProgressBar* bar = GetLoadingProgressBar()) {
        bar->SetClampedValue(0);
    }
    ShowLoadingControls();
    SetText(loadingMenu_.get(), "txt_levelname", "The Hub");

    // Cross-fades from the host's current menu to the loading screen. The loading screen is drawn
    // and captured once, then blended over the old menu with alpha rising by 0.1 on each flip.
    if (graphics_ != nullptr && host_ != nullptr && host_->GetMenuManager() != nullptr &&
        host_->GetMenuManager()->GetCurrentMenu() != nullptr) {
        loadingMenu_->Draw();
        KGraphic loading;
        loading.CaptureScreen();
        Menu* from = host_->GetMenuManager()->GetCurrentMenu();
        for (float alpha = 0.0f; alpha <= 1.0f; alpha += 0.1f) {
            from->Draw();
            loading.DrawRegionTransformedBlended(0.0f, 0.0f, Menu::kScreenWidth,
                                                 Menu::kScreenHeight, 0, 0, 0.0f, 1.0f, alpha,
                                                 false, false);
            Flip();
        }
        loadingMenu_->Draw();
        Flip();
    }

    helpMenu_ = std::make_unique<Menu>();
    if (!helpMenu_->Load("mnu_helppopup.mnu")) {
        Log(1, "Failed to initialize the Popup Help menu");
    }
    SetText(helpMenu_.get(), "txt_helpbox", "");

    pauseMenu_ = std::make_unique<Menu>();
    if (!pauseMenu_->Load("mnu_pause.mnu")) {
        Log(1, "Failed to initialize the Pause menu");
        pauseMenu_.reset();
    }
}

// Hides the summary controls and shows the bar and the level name. EnterLevel calls it again, so
// every load starts from this layout.
void Game::ShowLoadingControls()
{
    Menu* menu = loadingMenu_.get();
    for (const char* name :
         {"txt_summary1", "txt_summary2", "txt_playername1", "txt_playername2", "txt_pressakey"}) {
        SetVisible(menu, name, false);
    }
    SetVisible(menu, "pb_loading", true);
    SetVisible(menu, "txt_levelname", true);
}

void Game::DropLoadingBackImage()
{
    if (loadingMenu_ != nullptr) {
        loadingMenu_->ReleaseBackImage();
    }
}

MenuProgressBar* Game::GetLoadingProgressBar()
{
    // The level-100 log line is written on every call, including each one made from EnterLevel.
    Log(100, "Loading MenuProgressBar");
    if (loadingMenu_ == nullptr) {
        return nullptr;
    }
    return dynamic_cast<MenuProgressBar*>(loadingMenu_->GetControl("pb_loading"));
}

// loadingRedraws_ counts every call and loadingFramesShown_ only the shown ones. With a 25 ms
// period and the last frame at 1000, a call at 1010 is skipped (10 < 25) and one at 1030 is shown.
// Without graphics the period is 0, so every call shows a frame.
void Game::RedrawLoading(bool always)
{
    ++loadingRedraws_;
    const std::uint32_t period =
        graphics_ != nullptr ? graphics_->GetDisplay().GetFramePeriod() : 0;
    if (!always && KSystem::Milliseconds() - lastLoadingFrame_ < period) {
        return;
    }
    ++loadingFramesShown_;
    Frame();
    // The time is taken after Frame, so the time spent drawing does not count toward the next
    // period.
    lastLoadingFrame_ = KSystem::Milliseconds();
}

void Game::PlayLevelMusic(const std::string& file)
{
    if (host_ == nullptr || file.empty()) {
        return; // an empty playlist hands out no song
    }
    host_->PlaySong(file, true);
    host_->StartMusic();
}

bool Game::GetDrawShadows() const
{
    return host_ != nullptr && host_->GetSettings().drawShadows;
}

bool Game::GetShowDebugInfo() const
{
    return host_ != nullptr && host_->GetSettings().showDebugInfo;
}

GameObject* Game::GetObject(const std::string& file)
{
    return library_.Get("resources\\" + file);
}

void Game::SetLevel(std::unique_ptr<Level> level)
{
    level_ = std::move(level);
}

void Game::Flip()
{
    if (graphics_ != nullptr) {
        graphics_->Flip();
    }
}

// Reads the rates from quellbay.cfg in the player data folder and writes them back, so the file
// ends up holding the defaults it lacked.
void Game::StartTimingSetUp()
{
    const std::string folder = Quellbay::PlayerDataFolder();
    XIniFile settings(folder.empty() ? std::string() : folder + "quellbay.cfg");
    const int updates = settings.GetInt("", "game", "updatespersecond", kDefaultUpdatesPerSecond);
    settings.SetString("", "game", "updatespersecond", IntToString(updates));
    const int frames = settings.GetInt("", "video", "framespersecond", kDefaultFramesPerSecond);
    settings.SetString("", "video", "framespersecond", IntToString(frames));
    secondStart_ = KSystem::Milliseconds();
    // 120 updates per second gives 1000 / 120 = 8 ms. A zero or negative value is raised to 1,
    // which gives 1000 ms.
    updateInterval_ = 1000 / std::max(updates, 1);
    // The update clock restarts from now with no update due, so time spent before this is never
    // caught up.
    lastUpdate_ = GameClock::GameTime();
    updateDue_ = false;
    if (graphics_ != nullptr) {
        graphics_->GetDisplay().SetFrameRateCap(frames);
    }
}

// Returns true when either slot has both a player and a device. A null device leaves that player's
// current device in place.
bool Game::StartTiming(XInputDevice* device1, XInputDevice* device2)
{
    bool given = false;
    if (players_[0] != nullptr && device1 != nullptr) {
        players_[0]->SetInputDevice(device1);
        given = true;
    }
    if (players_[1] != nullptr && device2 != nullptr) {
        players_[1]->SetInputDevice(device2);
        given = true;
    }
    StartTimingSetUp();
    return given;
}

bool Game::NewGame(const std::string& creature1, const std::string& name1, const std::string& hud1,
                   XInputDevice* device1, const std::string& creature2, const std::string& name2,
                   const std::string& hud2, XInputDevice* device2, int difficulty, int mode,
                   const std::string& campaign)
{
    // A "points" power-up divides by the difficulty: only the four known ones enter.
    if (!IsKnownDifficulty(difficulty)) {
        Log(1, "New game refused: unknown difficulty " + IntToString(difficulty));
        KSystem::ShowMessage("Quellbay", "The game cannot start: unknown difficulty " +
                                             IntToString(difficulty) + ".");
        return false;
    }
    // Stored before the characters are made, so a character failure below still leaves them set.
    difficulty_ = difficulty;
    mode_ = mode;
    const std::string creatures[2] = {creature1, creature2};
    const std::string names[2] = {name1, name2};
    const std::string huds[2] = {hud1, hud2};
    XInputDevice* devices[2] = {device1, device2};
    HighScores* scores = host_ != nullptr ? host_->GetHighScores() : nullptr;
    for (std::size_t slot = 0; slot < 2; ++slot) {
        Player* player = players_[slot].get();
        if (player == nullptr) {
            continue;
        }
        // Without its animations the character would crash the first frame: stop here.
        if (!player->CreateCharacter("resources\\" + creatures[slot], names[slot], scores)) {
            const std::string text = "The character file '" + creatures[slot] +
                                     "' could not be loaded; the game cannot start.";
            Log(1, text);
            KSystem::ShowMessage("Quellbay", text);
            return false;
        }
        player->SetInputDevice(devices[slot]);
        // Slot 0 gets the left HUD and slot 1 the right.
        if (slot == 0) {
            player->SetHudLeft(huds[slot]);
        } else {
            player->SetHudRight(huds[slot]);
        }
        // At difficulty 1, max health is multiplied by 2 (kMultiplyOp) and health is then filled
        // to the new maximum.
        if (difficulty_ == 1) {
            Creature* creature = player->GetCharacter();
            creature->ModifyStat(CreatureStat::kMaxHealth, kMultiplyOp, 2);
            creature->SetHealth(creature->GetMaxHealth());
        }
    }
    // The campaign argument is only recorded; the campaign read below is always
    // Campaign::kFileName.
    campaignFile_ = campaign;
    bool result = false;
    if (ReadCampaign(Campaign::kFileName, campaign_)) {
        result = EnterLevel(campaign_.hub, false);
    }
    // Runs whether or not the hub was entered.
    StartTimingSetUp();
    return result;
}

// Fading in steps alpha from 0 up to 1, fading out from 1 down to 0, by 0.1 per flip. The level is
// drawn under each step, or the view is cleared when under is null.
void Game::FadeTo(Level* under, KGraphic& over, bool in)
{
    for (float alpha = in ? 0.0f : 1.0f; in ? alpha <= 1.0f : alpha >= 0.0f;
         alpha += in ? 0.1f : -0.1f) {
        if (under != nullptr) {
            under->Draw();
        } else {
            KGraphic::SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        }
        over.DrawRegionTransformedBlended(0.0f, 0.0f, Menu::kScreenWidth, Menu::kScreenHeight, 0, 0,
                                          0.0f, 1.0f, alpha, false, false);
        Flip();
    }
}

bool Game::EnterLevel(const std::string& levelRef, bool restorePlayers)
{
    loadingPhase_ = true;
    loadingText_.clear();
    // The old level stays alive as previousLevel_, so it can be drawn behind the loading screen
    // and its file name passed to Load. level_ is null while loading.
    previousLevel_ = std::move(level_);
    if (previousLevel_ != nullptr) {
        DropLoadingBackImage(); // the old level shows behind the loading screen
    } else if (loadingMenu_ != nullptr) {
        loadingMenu_->LoadBackImage();
    }
    ShowLoadingControls();

    std::string file;
    // file only feeds the log line; levelRef itself goes to ReadLevelFile and Load.
    SplitLevelRef(file, levelRef);
    if (file.empty()) {
        file = kHubLevelFile;
    }
    Log(1, "Loading Level: " + file);
    // Players leave the old level before the new one takes them.
    if (previousLevel_ != nullptr) {
        previousLevel_->RemovePlayers();
    }

    LevelFile header;
    // A header that fails to parse skips the fade, the health refill, the save and the player
    // restore, but Load is still attempted.
    const bool parsed = ReadLevelFile(levelRef, header);
    if (parsed && previousLevel_ != nullptr) {
        if (MenuProgressBar* bar = GetLoadingProgressBar()) {
            bar->SetClampedValue(0);
        }
        SetText(loadingMenu_.get(), "txt_levelname", header.friendlyName);
        if (graphics_ != nullptr) {
            previousLevel_->Draw();
            loadingMenu_->Draw();
            fadePicture_ = std::make_unique<KGraphic>();
            fadePicture_->CaptureScreen();
            FadeTo(previousLevel_.get(), *fadePicture_, true);
            fadePicture_.reset();
        }
    }
    if (parsed && header.hub) {
        // With two players, onlyDead is !restorePlayers. A NewGame entry (false) revives only dead
        // players, while EndLevel (true) restores all of them. A single player is restored only
        // when restorePlayers is set.
        const bool two = players_[0] != nullptr && players_[1] != nullptr;
        if (two) {
            RestorePlayers(!restorePlayers);
        } else if (restorePlayers) {
            RestorePlayers(false);
        }
        if (difficulty_ == 1 || difficulty_ == 2) {
            for (const auto& player : players_) {
                if (player != nullptr && player->GetCharacter() != nullptr) {
                    player->GetCharacter()->SetHealth(player->GetCharacter()->GetMaxHealth());
                }
            }
        }
        // Every hub entry with a parsed header saves the game, after the restore and refill.
        SaveGame();
    } else if (parsed && restorePlayers) {
        RestorePlayers(false);
    }

    // The library is emptied before the new level is made, so nothing from the old level's objects
    // carries over.
    library_.Clear();
    level_ = std::make_unique<Level>(this);
    const std::string previousFile =
        previousLevel_ != nullptr ? previousLevel_->GetLevelFile() : std::string();
    const bool result =
        level_->Load(levelRef, players_[0].get(), players_[1].get(), previousFile, mode_);
    // Cleared as soon as Load returns, before the fades below.
    loadingPhase_ = false;

    // Captures the loading screen and the new level's first frame, then fades the loading screen
    // out to black and the level in from black.
    if (result && graphics_ != nullptr) {
        KGraphic loading;
        loading.CaptureScreen();
        level_->Draw();
        KGraphic first;
        first.CaptureScreen();
        FadeTo(nullptr, loading, false);
        FadeTo(nullptr, first, true);
        level_->Draw();
        Flip();
    }
    // A hub with no open exits left marks the campaign as completed (state 1).
    if (result && level_->IsHub() && level_->GetOpenExits() <= 0) {
        campaignEndState_ = 1;
    }
    // The old level is deleted only after the new one has loaded and been drawn over it.
    previousLevel_.reset();
    GameClock::Tick();
    if (result) {
        SetText(pauseMenu_.get(), "txt_levelname", level_->GetFriendlyName());
        level_->StartTimeLimit();
    }
    DropLoadingBackImage();
    // Per EndSession(false), the failed session returns to the menus after 10 ms rather than
    // restarting.
    if (!result) {
        // A level that cannot be played ends the session instead of the program.
        Log(1, "Level '" + levelRef + "' could not be loaded; returning to the main menu");
        level_.reset();
        EndSession(false);
    }
    return result;
}

void Game::EndLevel()
{
    endDelay_ = 0;
    endStart_ = GameClock::GameTime();
    endFired_ = false;
    endPending_ = false;
    // The empty reference has an empty file part, which EnterLevel replaces with the hub level
    // file, and all players are restored.
    EnterLevel("", true);
}

bool Game::RestartLevel()
{
    endDelay_ = 0;
    endStart_ = GameClock::GameTime();
    endFired_ = false;
    endPending_ = false;
    const std::string file = level_ != nullptr ? level_->GetLevelFile() : std::string();
    // Without a level the file is empty, so this re-enters the hub.
    return EnterLevel(file, true);
}
