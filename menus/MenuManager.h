// The application state while the menus are shown: owns the current menu, runs it once per
// main-loop turn, counts frames for the footer and changes screens with an eleven-frame
// cross-fade drawn from two captures, so neither menu is drawn again during the fade.
#pragma once

#include "AppState.h"
#include "XRect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Menu;
class XFont;
class XGraphics;
class XInputMgr;

class MenuManager : public AppState {
public:
    static constexpr const char* kFooterText = "Quellbay  -  arrows choose, Enter selects";
    static constexpr const char* kVersionText = "Version: 1.01.44";
    static constexpr std::uint32_t kFrameWindow = 1000; // ms of real time per frame-rate count
    static constexpr std::uint32_t kNoticeTime = 8000;  // ms of real time a notice stays up
    // Called before each presented frame of a cross-fade with the alpha of the new screen
    // (1 for the last, opaque frame).
    using FadeObserver = std::function<void(float alpha)>;

    // Takes the managers and the frame-rate flag from the application; loads the footer font.
    MenuManager();
    // Hides the mouse pointer; deletes the current menu and the font.
    ~MenuManager() override;

    // Plays "intro.ogg", starts the frame window and shows the file.
    bool Init(const std::string& file);
    // Loads the file as the new current menu, cross-fading from the current one. False, with
    // the current menu untouched, when it cannot be loaded.
    bool ShowMenu(const std::string& file);
    // One turn: count the frame, update the menu and, when it stays, draw and present it.
    void Frame() override;
    // The footer (and the notice while it is up) over the menu being drawn.
    void DrawFooter();
    // A line drawn in place of the footer line of every menu screen for kNoticeTime: tells the
    // player of a request that failed where the player looks, not only in the log.
    void ShowNotice(const std::string& text);
    // The notice up now; empty when none.
    std::string GetNotice() const;
    // The band the notice is drawn in, its text centred in it: below every control of the
    // bundled screens, as high as a cell of the footer font.
    static XRect NoticeBand();
    // The notice for a page (a file) or an address that no viewer could be started for.
    static std::string NoViewerNotice(const std::string& target);

    Menu* GetCurrentMenu() const { return current_.get(); }
    int GetFramesPerSecond() const { return framesPerSecond_; }
    // Frames this manager presented (menu frames and fade frames).
    int GetPresentedFrames() const { return presented_; }
    void SetFadeObserver(FadeObserver observer) { fadeObserver_ = std::move(observer); }
    // The alphas of the blended fade frames, summed in single precision from 0 by 0.1 while
    // at most 1: ten values.
    static std::vector<float> FadeAlphas();

private:
    void CrossFade(Menu& from, Menu& to);
    void Present();

    XInputMgr* input_ = nullptr;
    XGraphics* graphics_ = nullptr;
    std::unique_ptr<XFont> font_;
    std::uint32_t windowStart_ = 0; // real ms
    int framesInWindow_ = 0;
    int framesPerSecond_ = 0;
    std::unique_ptr<Menu> current_;
    bool showFrameRate_ = false;
    int presented_ = 0;
    FadeObserver fadeObserver_;
    std::string notice_;
    std::uint32_t noticeStart_ = 0; // real ms
};
