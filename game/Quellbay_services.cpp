/*
 * Switches control between the menu screens and the game session, owns the music stream and maps
 * device names to input devices. ShowMenus and HandOverToGame point current_ at the state that
 * should run. A menu manager or session that gets replaced is moved into retiredStates_ rather
 * than destroyed, because the replaced state may be the caller. A session is made with CreateGame
 * or CreateEmptyGame before NewGame or ContinueGame hands control to it. ShowMenus activates the
 * menu control profile and HandOverToGame the game one.
 */
#include "Quellbay.h"

#include "Menu.h"
#include "MenuManager.h"
#include "MusicStream.h"
#include "SoundManager.h"
#include "XControlProfile.h"
#include "XInputMgr.h"
#include "XLogManager.h"

#include <utility>

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

} // namespace

std::string Quellbay::TakeTypedText()
{
    // Hands over the buffered text and leaves the buffer empty, so each typed text is taken once;
    // a second call right after returns "".
    return std::exchange(typedText_, std::string());
}

void Quellbay::RetireMenu(std::unique_ptr<Menu> menu)
{
    // Ownership moves to retiredMenus_ instead of the menu being destroyed here.
    retiredMenus_.push_back(std::move(menu));
}

bool Quellbay::ShowMenus(const std::string& file)
{
    // A manager already showing is retired, not destroyed, as the call may come from one of its
    // own handlers.
    if (menuManager_ != nullptr) {
        retiredStates_.push_back(std::move(menuManager_));
    }
    menuManager_ = std::make_unique<MenuManager>();
    // current_ points at the new manager even if the control profile or Init below fails.
    current_ = menuManager_.get();
    if (!ActivateMenuControls()) {
        Log(1, "Couldn't activate the menu control profile");
        return false;
    }
    return menuManager_->Init(file);
}

bool Quellbay::ActivateGameControls()
{
    // Fails both when no profile is loaded and when its activation fails.
    if (gameControls_ == nullptr || !gameControls_->Activate()) {
        Log(1, "Couldn't activate the in game control profile.");
        return false;
    }
    return true;
}

bool Quellbay::ActivateMenuControls()
{
    if (menuControls_ == nullptr || !menuControls_->Activate()) {
        Log(1, "Couldn't activate the in menu control profile.");
        return false;
    }
    return true;
}

void Quellbay::DeleteGame()
{
    if (game_ == nullptr) {
        return;
    }
    // current_ is cleared only when it was this session, so a current menu manager stays current.
    if (current_ == game_.get()) {
        current_ = nullptr;
    }
    // The session may be the one asking, from inside its own frame.
    retiredStates_.push_back(std::move(game_));
}

bool Quellbay::CreateGame(bool player1, bool player2)
{
    DeleteGame();
    // The cast selects the GameHost reference constructor of Game; creation always reports true.
    game_ = std::make_unique<Game>(static_cast<GameHost&>(*this), player1, player2);
    return true;
}

bool Quellbay::CreateEmptyGame()
{
    DeleteGame();
    game_ = std::make_unique<Game>(static_cast<GameHost&>(*this));
    return true;
}

bool Quellbay::HandOverToGame()
{
    current_ = game_.get();
    // The menu manager may be the caller (its screen's handler): delete it after the turn.
    if (menuManager_ != nullptr) {
        retiredStates_.push_back(std::move(menuManager_));
    }
    menuManager_ = nullptr;
    // A failed control profile is logged but does not stop the hand-over, which always returns
    // true.
    if (!ActivateGameControls()) {
        Log(1, "Couldn't activate the in game control profile.");
    }
    return true;
}

bool Quellbay::NewGame(const std::string& creature1, const std::string& name1,
                       const std::string& hud1, XInputDevice* device1, const std::string& creature2,
                       const std::string& name2, const std::string& hud2, XInputDevice* device2,
                       int difficulty, int mode, const std::string& campaign)
{
    // CreateGame or CreateEmptyGame must have run first.
    if (game_ == nullptr) {
        Log(1, "Quellbay::NewGame: no session was created");
        return false;
    }
    // The campaign becomes a path under resources\; on failure the menus stay current.
    if (!game_->NewGame(creature1, name1, hud1, device1, creature2, name2, hud2, device2,
                        difficulty, mode, "resources\\" + campaign)) {
        return false;
    }
    return HandOverToGame();
}

bool Quellbay::ContinueGame(XInputDevice* device1, XInputDevice* device2)
{
    if (game_ == nullptr || !game_->StartTiming(device1, device2)) {
        return false;
    }
    return HandOverToGame();
}

bool Quellbay::PlaySong(const std::string& file, bool playNow)
{
    // With music off, the current stream is left as it is and nothing new is opened.
    if (!settings_.music) {
        return false;
    }
    if (music_ != nullptr) {
        music_->Close();
    }
    music_ = std::make_unique<MusicStream>("resources\\" + file);
    // Without playNow the song is only opened and the result says whether that worked; StartMusic
    // plays it later.
    return playNow ? StartMusic() : music_->IsOpen();
}

bool Quellbay::StartMusic()
{
    // Needs music on and an open stream; the stored volume is applied before each start.
    if (!settings_.music || music_ == nullptr || !music_->IsOpen()) {
        return false;
    }
    music_->SetVolume(settings_.musicVolume);
    return music_->Play() >= 0;
}

void Quellbay::StopMusic()
{
    if (music_ != nullptr) {
        music_->Stop();
    }
}

void Quellbay::SetMusicVolume(int volume)
{
    // Stored even with no stream, so the next StartMusic uses it.
    settings_.musicVolume = volume;
    if (music_ != nullptr) {
        music_->SetVolume(volume);
    }
}

void Quellbay::SetSoundVolume(int volume)
{
    settings_.soundVolume = volume;
    if (sound_ != nullptr) {
        sound_->SetVolume(volume);
    }
    if (music_ != nullptr) {
        // After the sound volume changes, the stream is given the stored music volume again.
        music_->SetVolume(settings_.musicVolume);
    }
}

XInputDevice* Quellbay::DeviceByName(const std::string& name) const
{
    if (name == "keyboard") {
        return keyboard_;
    }
    if (name == "joy1") {
        return joystick1_;
    }
    if (name == "joy2") {
        return joystick2_;
    }
    // Names match exactly; any other name, or another case, gives null.
    return name == "mouse" ? mouse_ : nullptr;
}
