#include "Quellbay.h"

#include "GameClock.h"
#include "KDisplay.h"
#include "KGraphic.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuManager.h"
#include "SoundManager.h"
#include "XGraphics.h"
#include "XInputMgr.h"
#include "XLogManager.h"

#include <vector>

namespace {

constexpr float kScreenW = static_cast<float>(Menu::kScreenWidth);
constexpr float kScreenH = static_cast<float>(Menu::kScreenHeight);
constexpr float kFadeInStep = 1.0f / 30.0f;
constexpr float kFastFadeOutStep = 0.1f;
constexpr int kSplashFrameWait = 50;        // ms of real time per fade frame
constexpr std::uint32_t kInactiveWait = 10; // ms slept by a turn in the background

} // namespace

int Quellbay::Run()
{
    for (int i = 0; i < 2; ++i) {
        KGraphic::SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        graphics_->Flip();
    }
    ShowSplash("splash.tga", "",
               menuManager_ != nullptr ? menuManager_->GetCurrentMenu() : nullptr);
    if (display_ == nullptr || display_->QuitRequested()) {
        running_ = false;
    }
    while (running_) {
        Turn();
    }
    Unload();
    return 0;
}

void Quellbay::Turn()
{
    TakeLateViewerFailures();
    if (display_ != nullptr && display_->IsForeground() && IsActive()) {
        GameClock::Tick();
        input_->PollAll();
        if (XInputAction* shot = input_->GetAction(kActionScreenshot);
            shot != nullptr && shot->GetValue() != 0) {
            TakeScreenshot();
        }
        graphics_->ClearScreen();
        if (current_ != nullptr) {
            current_->Frame();
        }
        if (sound_ != nullptr) {
            sound_->Update();
        }
    } else {
        // Still take the window's events: a minimised window must be able to come back, and a
        // close or termination must be seen.
        KDisplay::PumpMessage();
        KSystem::Sleep(kInactiveWait);
    }
    if (display_ == nullptr || display_->QuitRequested()) {
        running_ = false;
    }
    EndTurn();
}

void Quellbay::TakeLateViewerFailures()
{
    // Each failure is logged as it is taken, also when no menu is shown to tell of it.
    const std::vector<KViewerFailure> failures = KSystem::TakeLateViewerFailures();
    if (failures.empty()) {
        return;
    }
    if (display_ != nullptr) {
        display_->Restore();
    }
    if (menuManager_ != nullptr && current_ == menuManager_.get()) {
        menuManager_->ShowNotice(MenuManager::NoViewerNotice(failures.back().target));
    }
}

void Quellbay::EndTurn()
{
    retiredMenus_.clear();
    retiredStates_.clear();
}

void Quellbay::TakeScreenshot()
{
    graphics_->SaveScreenshot(PlayerDataFolder() + ScreenshotName(CurrentLocalTime()));
}

void Quellbay::ShowSplash(const std::string& picture, const std::string& startPicture, Menu* menu)
{
    KGraphic start;
    if (startPicture.empty()) {
        start.CaptureScreen();
    } else {
        start.LoadFromFile(KSystem::AppRelativePath("resources/" + startPicture), true, true);
    }
    KGraphic splash;
    splash.LoadFromFile(KSystem::AppRelativePath("resources/" + picture), true, true);
    XLogManager::Instance()->Log(1, "Showing the splash picture " + picture);

    // The fade-in's waits handle the window's messages, a quit request among them.
    const auto quitSeen = [this] { return display_ != nullptr && display_->QuitRequested(); };
    float alpha = 0.0f;
    do {
        start.DrawRegion(0.0f, 0.0f, kScreenW, kScreenH, 0, 0);
        splash.DrawRegionTransformedBlended(0.0f, 0.0f, kScreenW, kScreenH, 0, 0, 0.0f, 1.0f, alpha,
                                            false, false);
        KSystem::Wait(kSplashFrameWait, true);
        graphics_->Flip();
        alpha += kFadeInStep;
    } while (alpha <= 1.0f && !quitSeen());
    if (quitSeen()) {
        XLogManager::Instance()->Log(1, "Splash ended by a quit request");
        return;
    }
    splash.DrawRegion(0.0f, 0.0f, kScreenW, kScreenH, 0, 0);
    graphics_->Flip();

    // Hold: no drawing and no window messages but the quit request, which ends the splash at
    // once (polling the devices keeps SDL's queue moving). The real clock bounds the hold too,
    // in case the game clock is frozen meanwhile.
    float step = kFadeInStep;
    GameClock::Tick();
    const std::uint32_t startGame = GameClock::GameTime();
    const std::uint32_t startReal = KSystem::Milliseconds();
    for (bool last = false; !last;) {
        GameClock::Tick();
        last = GameClock::GameTime() - startGame > kSplashHold ||
               KSystem::Milliseconds() - startReal > kSplashHold;
        if (display_ != nullptr && display_->LookForQuitRequest()) {
            XLogManager::Instance()->Log(1, "Splash ended by a quit request");
            return;
        }
        input_->PollAll();
        for (XInputDevice* device : input_->GetDevices()) {
            if (device->GetType() != kInputTypeMouse && device->FirstPressed() != -1) {
                step = kFastFadeOutStep;
                last = true;
            }
        }
        if (!last) {
            KSystem::Sleep(1);
        }
    }

    XLogManager::Instance()->Log(1, step == kFastFadeOutStep ? "Splash skipped by a key"
                                                             : "Splash held to its end");
    if (menu != nullptr) {
        alpha = 1.0f;
        do {
            menu->Draw();
            splash.DrawRegionTransformedBlended(0.0f, 0.0f, kScreenW, kScreenH, 0, 0, 0.0f, 1.0f,
                                                alpha, false, false);
            KSystem::Wait(kSplashFrameWait, true);
            graphics_->Flip();
            alpha -= step;
        } while (alpha >= 0.0f && !quitSeen());
    }
}

void Quellbay::OnWindowMessage(const KMessage& message)
{
    switch (message.kind) {
    case KMessage::Kind::Activate:
        SetActive(message.active);
        if (sound_ != nullptr) {
            sound_->PauseAll(!message.active);
        }
        // A paused session keeps the clock frozen until it unpauses itself.
        if (game_ != nullptr && game_->IsPaused()) {
            break;
        }
        if (message.active) {
            GameClock::ResetLastReading();
        }
        GameClock::SetFrozen(!message.active);
        break;
    case KMessage::Kind::Character:
        if (textEntry_) {
            typedText_.push_back(static_cast<char>(message.character));
        }
        break;
    case KMessage::Kind::Close:
        break;
    }
}
