// Game: the frame state machine, pause and help, the summary and the session-end timer.
#include "Game.h"

#include "GameClock.h"
#include "KGraphic.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuManager.h"
#include "MenuProgressBar.h"
#include "MenuTextBox.h"
#include "PauseMenuLayout.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XInputAction.h"
#include "XInputDevice.h"
#include "XInputMgr.h"
#include "XLogManager.h"
#include "XString.h"
#include "level/Level.h"
#include "objects/Player.h"

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

// Returns null when the menu is absent and when the control is missing or not a text box, so
// callers need one check.
MenuTextBox* TextBox(Menu* menu, const char* name)
{
    return menu != nullptr ? dynamic_cast<MenuTextBox*>(menu->GetControl(name)) : nullptr;
}

// A missing input manager or an unknown action id reads as 0, like an action that is not active.
int ActionValue(XInputMgr* input, int id)
{
    if (input == nullptr) {
        return 0;
    }
    XInputAction* action = input->GetAction(id);
    return action != nullptr ? action->GetValue() : 0;
}

} // namespace

// Counts every request, then arms the timer that Frame polls through RunEndTimer. A death request
// leaves a running timer (non-zero endDelay_) alone, so further deaths do not push the restart
// back. An exit request always re-arms with kExitDelay and clears endRestart_, so it overrides a
// pending death restart.
void Game::EndSession(bool allPlayersDead)
{
    ++endRequests_;
    if (allPlayersDead && endDelay_ != 0) {
        return; // the running timer stays
    }
    endDelay_ = allPlayersDead ? kDeathDelay : kExitDelay;
    // The delay is counted in game time, so paused stretches do not use it up.
    endStart_ = GameClock::GameTime();
    endFired_ = false;
    endPending_ = true;
    endRestart_ = allPlayersDead;
}

// Flips paused_ and the shared clock freeze together; the end-level button is shown only inside a
// loaded level that is not the hub.
void Game::TogglePause()
{
    if (pauseMenu_ != nullptr) {
        ShowEndLevelButton(*pauseMenu_, level_ != nullptr && !level_->IsHub());
    }
    paused_ = !paused_;
    // The branch follows the clock's frozen flag, not paused_. Moving the last reading to now
    // before unfreezing keeps the next Tick from adding the paused stretch.
    if (GameClock::IsFrozen()) {
        GameClock::ResetLastReading();
        GameClock::SetFrozen(false);
    } else {
        GameClock::SetFrozen(true);
    }
}

void Game::Pause()
{
    // Without a pause menu there is nothing to show or to close the pause with.
    if (pauseMenu_ == nullptr) {
        return;
    }
    // A host that refuses menu controls refuses the pause; with no host the pause goes ahead.
    if (host_ == nullptr || host_->ActivateMenuControls()) {
        TogglePause();
    }
}

void Game::Unpause()
{
    TogglePause();
    if (host_ != nullptr) {
        host_->ActivateGameControls();
    }
}

// The text and the request count are kept even when no pop-up exists or the host refuses the
// pause.
void Game::ShowHelp(const std::string& text)
{
    helpText_ = text;
    ++helpRequests_;
    MenuTextBox* box = TextBox(helpMenu_.get(), "txt_helpbox");
    if (box == nullptr) {
        return; // no pop-up to show it in, and none to close the pause with
    }
    if (helpShown_) {
        // A second request while the pop-up is up only replaces the text.
        box->SetText(text);
        box->SetFirstVisibleLine(0);
        return;
    }
    if (host_ != nullptr && !host_->ActivateMenuControls()) {
        return;
    }
    TogglePause();
    helpShown_ = true;
    box->SetText(text);
    box->SetFirstVisibleLine(0);
    helpMenu_->ReleaseBackImage();
}

void Game::HideHelp()
{
    helpShown_ = false;
    if (MenuTextBox* box = TextBox(helpMenu_.get(), "txt_helpbox")) {
        box->SetText("");
    }
    TogglePause();
    if (host_ != nullptr) {
        host_->ActivateGameControls();
    }
}

// Summary key states: -1 ignores keys until none is down, 0 waits for a press, 1 means held, and 2
// means released after a press, which ends the summary. Example: from -1 a held key stays -1,
// release gives 0, a press 1, release 2.
int Game::NextSummaryKeyState(int state, bool anyPressed)
{
    if (anyPressed) {
        return state == -1 ? -1 : 1;
    }
    if (state == 1) {
        return 2;
    }
    return state == -1 ? 0 : state;
}

// Mode 0 adds the bonus lines; other modes show only counts and score. Example with 3 of 5
// crystals: "Crystals Collected: 3/5". The Score line has no trailing newline.
std::string Game::SummaryText(const PlayerLevelStats& stats, int levelCrystals, int score, int mode)
{
    std::string text = "Creatures Killed: " + IntToString(stats.creaturesKilled) + "\n";
    if (mode == 0) {
        text += "Creature Bonus: " + IntToString(stats.creatureBonus) + "\n";
    }
    text += "Generators Killed: " + IntToString(stats.generatorsKilled) + "\n";
    if (mode == 0) {
        text += "Generator Bonus: " + IntToString(stats.generatorBonus) + "\n";
    }
    text += "Crystals Collected: " + IntToString(stats.crystalsCollected) + "/" +
            IntToString(levelCrystals) + "\n";
    if (mode == 0) {
        text += "Crystal Bonus: " + IntToString(stats.crystalBonus) + "\n";
        text += "All Crystals Collected Bonus: " + IntToString(stats.allCrystalsBonus) + "\n";
        text += "Total Bonuses: " + IntToString(stats.totalBonus) + "\n";
    }
    return text + "Score: " + IntToString(score);
}

void Game::DrawLevel()
{
    if (level_ != nullptr && graphics_ != nullptr) {
        level_->Draw();
    }
}

void Game::DrawLoading()
{
    if (graphics_ == nullptr) {
        return;
    }
    // The previous level, while still kept, is drawn under the loading menu.
    if (previousLevel_ != nullptr) {
        Log(50, "Drawing old level");
        previousLevel_->Draw();
    } else {
        Log(50, "Showing Menu Back Image");
    }
    Log(50, "Setting the textbox value to " + loadingText_);
    if (MenuTextBox* name = TextBox(loadingMenu_.get(), "txt_levelname")) {
        name->SetText(loadingText_);
    }
    Log(50, "Drawing the loading menu");
    if (loadingMenu_ != nullptr) {
        loadingMenu_->Draw();
    }
    Log(50, "Flipping surfaces");
    Flip();
}

// Returns true once the timer has fired and the frame went to a restart or to the menus. The test
// is strict and modulo 2^32: with endDelay_ 0 it fires once game time has moved past endStart_.
bool Game::RunEndTimer()
{
    if (!endFired_ && GameClock::GameTime() - endStart_ > endDelay_) {
        endFired_ = true;
        endStart_ = GameClock::GameTime();
    }
    if (!endFired_) {
        return false;
    }
    // A restart clears the whole timer, endDelay_ included, so a later EndSession(true) arms a
    // fresh one.
    if (endRestart_) {
        endPending_ = false;
        endStart_ = GameClock::GameTime();
        endFired_ = false;
        endDelay_ = 0;
        EnterLevel(level_ != nullptr ? level_->GetLevelFile() : std::string(), true);
        return true;
    }
    ReturnToMenus();
    return true;
}

void Game::ReturnToMenus()
{
    endPending_ = false;
    // endPending_ is already cleared, so if the main menu cannot be shown the game stays and the
    // timer does not fire again.
    if (host_ == nullptr || !host_->ShowMenus("mainmenu.mnu")) {
        return;
    }
    if (graphics_ != nullptr && host_->GetMenuManager() != nullptr &&
        host_->GetMenuManager()->GetCurrentMenu() != nullptr) {
        // Captures the game screen, draws the main menu and captures that, then cross-fades
        // between the two captures in steps of 0.1.
        KGraphic from;
        from.CaptureScreen();
        host_->GetMenuManager()->GetCurrentMenu()->Draw();
        fadePicture_.reset();
        KGraphic to;
        to.CaptureScreen();
        for (float alpha = 0.0f; alpha <= 1.0f; alpha += 0.1f) {
            from.DrawRegion(0.0f, 0.0f, Menu::kScreenWidth, Menu::kScreenHeight, 0, 0);
            to.DrawRegionTransformedBlended(0.0f, 0.0f, Menu::kScreenWidth, Menu::kScreenHeight, 0,
                                            0, 0.0f, 1.0f, alpha, false, false);
            Flip();
        }
        // Draws the menu fully opaque whatever alpha the repeated 0.1 additions stopped at.
        to.DrawRegion(0.0f, 0.0f, Menu::kScreenWidth, Menu::kScreenHeight, 0, 0);
        Flip();
    }
    host_->DeleteGame(); // deleted by the main loop at the end of the turn
}

// Order matters: the summary runs even with an end timer pending, a fired timer takes the frame
// before loading and help, and a paused frame draws the still level under the open menu.
void Game::Frame()
{
    if (summaryPhase_) {
        SummaryFrame();
        return;
    }
    if (endPending_ && RunEndTimer()) {
        return;
    }
    if (loadingPhase_) {
        DrawLoading();
        return;
    }
    if (firstFrameHelp_) {
        firstFrameHelp_ = false;
        ShowHelp(GetString(Campaign::kWelcomeString));
    }
    // State 1 shows the completion help, which pauses; once play resumes, state 2 arms an exit
    // timer with delay 0 and no restart, which RunEndTimer turns into a return to the menus.
    if (campaignEndState_ == 1) {
        campaignEndState_ = 2;
        ShowHelp(GetString(Campaign::kCampaignCompleteString));
    } else if (campaignEndState_ == 2 && !paused_) {
        endDelay_ = 0;
        endStart_ = GameClock::GameTime();
        endFired_ = false;
        endPending_ = true;
        endRestart_ = false;
        return;
    }
    if (paused_) {
        DrawLevel();
        if (helpShown_) {
            if (!helpMenu_->Update()) {
                HideHelp();
                if (input_ != nullptr) {
                    input_->PollAll();
                }
                ActionValue(input_, kActionEsc); // swallow the key that closed the pop-up
            } else if (graphics_ != nullptr) {
                helpMenu_->Draw();
            }
        } else if (pauseMenu_ != nullptr) {
            if (!pauseMenu_->Update()) {
                // The pause menu's buttons may already have moved the session on.
                if (paused_) {
                    Unpause();
                }
            } else if (graphics_ != nullptr) {
                pauseMenu_->Draw();
            }
        }
        Flip();
        return;
    }
    NormalFrame();
}

void Game::NormalFrame()
{
    if (ActionValue(input_, kActionEsc) != 0 || ActionValue(input_, kActionPause) != 0) {
        Pause();
        return;
    }
    // Counts level updates per second of system time for the FPS display.
    const std::uint32_t now = KSystem::Milliseconds();
    if (now - 1000 > secondStart_) {
        secondStart_ = now;
        updatesLastSecond_ = updatesThisSecond_;
        updatesThisSecond_ = 0;
    }
    if (level_ == nullptr) {
        KSystem::Sleep(0);
        return;
    }
    // Updates are paced on game time, so none run while frozen. The first test keeps the
    // subtraction from wrapping below one interval. Example: interval 20, lastUpdate_ 100: game
    // time 120 gives 100 > 100, false; 121 gives 101 and sets lastUpdate_ to 121.
    const std::uint32_t gameTime = GameClock::GameTime();
    const auto interval = static_cast<std::uint32_t>(updateInterval_);
    // More than one interval since the last update, strictly; the time past it is dropped.
    if (interval < gameTime && gameTime - interval > lastUpdate_) {
        updateDue_ = true;
        lastUpdate_ = gameTime;
    }
    if (updateDue_) {
        updateDue_ = false;
        ++updatesThisSecond_;
        ++updateCount_;
        // A false Update ends the level; with an end timer pending the timer decides instead. A
        // hub, or a level not left through its exit, goes straight to the next level; an exit
        // shows the summary first.
        if (!level_->Update() && !endPending_) {
            if (level_->IsHub() || !level_->LeftThroughExit()) {
                EnterLevel(level_->GetNextLevel(), false);
                return;
            }
            StartSummary();
            return;
        }
    }
    DrawLevel();
    if (showFrameRate_ && font_ != nullptr) {
        font_->Draw({5, 8}, "FPS: " + IntToString(updatesLastSecond_));
    }
    Flip();
    KSystem::Sleep(0);
}

// Enters the summary phase at alpha 0, hides all summary controls, then places and shows those of
// the players with stats.
void Game::StartSummary()
{
    summaryPhase_ = true;
    summaryFading_ = true;
    summaryAlpha_ = 0.0f;
    Menu* menu = loadingMenu_.get();
    if (menu == nullptr) {
        return;
    }
    menu->LoadBackImage();
    for (const char* name : {"txt_summary1", "txt_summary2", "txt_playername1", "txt_playername2",
                             "pb_loading", "txt_levelname"}) {
        if (MenuObject* control = menu->GetControl(name)) {
            control->SetVisible(false);
        }
    }
    if (MenuObject* press = menu->GetControl("txt_pressakey")) {
        press->SetVisible(true);
    }
    const PlayerLevelStats* stats[2] = {
        players_[0] ? level_->GetPlayerStats(players_[0].get()) : nullptr,
        players_[1] ? level_->GetPlayerStats(players_[1].get()) : nullptr};
    MenuTextBox* summary1 = TextBox(menu, "txt_summary1");
    MenuTextBox* summary2 = TextBox(menu, "txt_summary2");
    MenuTextBox* name1 = TextBox(menu, "txt_playername1");
    MenuTextBox* name2 = TextBox(menu, "txt_playername2");
    MenuObject* press = menu->GetControl("txt_pressakey");
    const auto show = [](MenuObject* control, const XPoint& at) {
        if (control != nullptr) {
            control->SetPosition(at);
            control->SetVisible(true);
        }
    };
    const auto height = [](MenuObject* c) { return c != nullptr ? c->GetPosition().h : 0; };
    const auto width = [](MenuObject* c) { return c != nullptr ? c->GetPosition().w : 0; };
    // With player 2 alone its record takes the one-player layout in player 1's controls.
    const int first = stats[0] != nullptr ? 0 : 1;
    if (stats[0] != nullptr && stats[1] != nullptr) {
        show(summary1, {10, 10});
        // Two players: name1 sits 10 pixels under summary1, summary2 is right-aligned at x 630
        // from y 230 with name2 above it, and the press-a-key text 10 pixels under summary2.
        show(name1, {10, 10 + height(summary1) + 10});
        show(summary2, {630 - width(summary2), 230});
        show(name2, {630 - width(name2), 230 - height(name2) - 10});
        if (press != nullptr) {
            press->SetPosition({press->GetPosition().x, 230 + height(summary2) + 10});
        }
    } else if (stats[first] != nullptr) {
        show(summary1, {124, 135});
        show(name1, {222, 95});
        if (press != nullptr) {
            press->SetPosition({press->GetPosition().x, 135 + height(summary1) + 10});
        }
    }
    // Slot 1 gets summary2 and name2 only when slot 0 has stats too.
    MenuTextBox* texts[2] = {summary1, stats[0] != nullptr ? summary2 : summary1};
    MenuTextBox* names[2] = {name1, stats[0] != nullptr ? name2 : name1};
    for (std::size_t slot = 0; slot < 2; ++slot) {
        if (stats[slot] == nullptr) {
            continue;
        }
        const Player& player = *players_[slot];
        if (texts[slot] != nullptr) {
            texts[slot]->SetText(
                SummaryText(*stats[slot], level_->GetCrystals(), player.GetScore(), mode_));
        }
        if (names[slot] != nullptr) {
            names[slot]->SetText(player.GetName());
        }
    }
    DrawLevel();
    Flip();
}

// Fades in, waits for the key cycle, fades out once it reaches 2, and enters the next level on the
// frame after. Each fade moves alpha by 0.1 per frame.
void Game::SummaryFrame()
{
    const auto drawFade = [this] {
        if (graphics_ == nullptr) {
            return;
        }
        // The loading menu is captured once per fade, blended over the live level, and dropped
        // after the fade-out.
        if (fadePicture_ == nullptr) {
            loadingMenu_->Draw();
            fadePicture_ = std::make_unique<KGraphic>();
            fadePicture_->CaptureScreen();
        }
        DrawLevel();
        fadePicture_->DrawRegionTransformedBlended(0.0f, 0.0f, Menu::kScreenWidth,
                                                   Menu::kScreenHeight, 0, 0, 0.0f, 1.0f,
                                                   summaryAlpha_, false, false);
    };
    if (summaryFading_ && summaryKeyState_ != 2) {
        drawFade();
        summaryAlpha_ += 0.1f;
        if (summaryAlpha_ > 1.0f) {
            summaryAlpha_ = 1.0f;
            summaryFading_ = false;
        }
        Flip();
        return;
    }
    if (summaryFading_) {
        drawFade();
        summaryAlpha_ -= 0.1f;
        if (summaryAlpha_ < 0.0f) {
            summaryAlpha_ = 0.0f;
            summaryFading_ = false;
            fadePicture_.reset();
        }
        Flip();
        return;
    }
    if (summaryKeyState_ == 2) {
        DrawLevel();
        Flip();
        // Back to -1 so a key still held at the next summary is ignored until released.
        summaryKeyState_ = -1;
        summaryPhase_ = false;
        EnterLevel(level_->GetNextLevel(), false);
        return;
    }
    bool pressed = false;
    if (input_ != nullptr) {
        for (XInputDevice* device : input_->GetDevices()) {
            if (device->GetType() != kInputTypeMouse && device->FirstPressed() != -1) {
                pressed = true;
            }
        }
    }
    summaryKeyState_ = NextSummaryKeyState(summaryKeyState_, pressed);
    if (summaryKeyState_ == 2) {
        summaryFading_ = true;
        return;
    }
    if (graphics_ != nullptr && loadingMenu_ != nullptr) {
        loadingMenu_->Draw();
    }
    Flip();
}
