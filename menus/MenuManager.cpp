/*
 * Runs the application's menu state. The constructor takes input, graphics and the frame-rate flag
 * from MenuServices. Init starts the intro music and the frame window, then loads the first screen
 * through ShowMenu, which every later screen change also uses. ShowMenu cross-fades from captures
 * of both menus and hands the old menu to MenuServices to retire. Frame counts frames for the rate
 * DrawFooter shows, and a notice from ShowNotice replaces the footer line until kNoticeTime has
 * passed.
 */
#include "MenuManager.h"

#include "KGraphic.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuObject.h"
#include "MenuServices.h"
#include "XColor.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "XRect.h"
#include "XString.h"

#include <vector>

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

constexpr float kScreenW = static_cast<float>(Menu::kScreenWidth);
constexpr float kScreenH = static_cast<float>(Menu::kScreenHeight);

} // namespace

MenuManager::MenuManager()
{
    // Without a services instance, input_ and graphics_ stay null; Present then still counts
    // frames but flips nothing.
    if (MenuServices* services = MenuServices::Instance()) {
        input_ = services->GetInput();
        graphics_ = services->GetGraphics();
        showFrameRate_ = services->GetShowFrameRate();
    }
    font_ = std::make_unique<XFont>(ResourcePath("fnt_tahoma_8pt"));
}

MenuManager::~MenuManager()
{
    if (graphics_ != nullptr && XGraphics::Instance() == graphics_) {
        graphics_->SetCursorVisible(false);
    }
    current_.reset();
    font_.reset();
}

bool MenuManager::Init(const std::string& file)
{
    if (MenuServices* services = MenuServices::Instance()) {
        services->PlaySong("intro.ogg", true);
    }
    // Set before the first menu loads, so the first frame-rate window starts here.
    windowStart_ = KSystem::Milliseconds();
    return ShowMenu(file);
}

std::vector<float> MenuManager::FadeAlphas()
{
    std::vector<float> alphas;
    for (float alpha = 0.0f; alpha <= 1.0f; alpha += 0.1f) {
        alphas.push_back(alpha);
    }
    return alphas;
}

bool MenuManager::ShowMenu(const std::string& file)
{
    Log(100, "Starting show new menu");
    auto menu = std::make_unique<Menu>();
    Log(100, "Init Menu: " + file);
    if (!menu->Load(file)) {
        Log(1, "Failed to initialize the menu " + file);
        return false;
    }
    Log(100, "Init finished");
    if (current_ != nullptr) {
        KGraphic::ResetView();
        Log(100, "A previous menu exists - starting transition");
        // The cursor position and the way back carry over from the screen being left.
        menu->SetCursorPosition(current_->GetCursorPosition());
        menu->SetBackTarget(current_->GetFileName());
        CrossFade(*current_, *menu);
        Log(100, "Finished transition");
    }
    // The old menu's handler may still be running: the main loop deletes it after the turn.
    std::unique_ptr<Menu> old = std::move(current_);
    current_ = std::move(menu);
    if (old != nullptr) {
        if (MenuServices* services = MenuServices::Instance()) {
            // Without a services instance, old is destroyed when it leaves this scope instead.
            services->RetireMenu(std::move(old));
        }
    }
    Log(100, "Deleted previous menu");
    return true;
}

void MenuManager::CrossFade(Menu& from, Menu& to)
{
    KGraphic before;
    from.Draw();
    before.CaptureScreen();
    KGraphic after;
    to.Draw();
    after.CaptureScreen();
    for (const float alpha : FadeAlphas()) {
        // The old capture is drawn opaque in each frame and the new one over it at that frame's
        // alpha; counting the closing frame, each transition adds eleven to presented_.
        before.DrawRegion(0.0f, 0.0f, kScreenW, kScreenH, 0, 0, false, false);
        after.DrawRegionTransformedBlended(0.0f, 0.0f, kScreenW, kScreenH, 0, 0, 0.0f, 1.0f, alpha,
                                           false, false);
        if (fadeObserver_) {
            fadeObserver_(alpha);
        }
        Present();
    }
    // A last opaque frame of the new screen is needed because the single-precision sum stops short
    // of alpha 1.
    after.DrawRegion(0.0f, 0.0f, kScreenW, kScreenH, 0, 0, false, false);
    if (fadeObserver_) {
        fadeObserver_(1.0f);
    }
    Present();
}

void MenuManager::Present()
{
    ++presented_;
    if (graphics_ != nullptr) {
        graphics_->Flip();
    }
}

void MenuManager::Frame()
{
    const std::uint32_t now = KSystem::Milliseconds();
    ++framesInWindow_;
    // Unsigned difference: right at start-up "now - 1000" would wrap past the window start.
    if (now - windowStart_ > kFrameWindow) {
        windowStart_ = now;
        framesPerSecond_ = framesInWindow_;
        framesInWindow_ = 0;
    }
    if (current_ != nullptr && current_->Update()) {
        current_->Draw();
        Present();
    }
}

void MenuManager::DrawFooter()
{
    if (showFrameRate_) {
        font_->Draw(XPoint{5, 8}, "FPS: " + IntToString(framesPerSecond_));
    }
    // The notice takes the footer line's place: no screen has room for another line there.
    const std::string notice = GetNotice();
    if (notice.empty()) {
        font_->Draw(XPoint{320, 454}, kFooterText);
    } else {
        const XRect band = NoticeBand();
        if (graphics_ != nullptr) {
            XColor shade;
            shade.SetPacked(0xC0000000);
            graphics_->FillRect(band, shade);
        }
        // Text is drawn centred on the y it is given.
        font_->Draw(XPoint{10, band.y + band.h / 2}, notice);
    }
    font_->Draw(XPoint{10, 468}, kVersionText);
}

XRect MenuManager::NoticeBand()
{
    return XRect{0, 446, Menu::kScreenWidth, 16};
}

std::string MenuManager::NoViewerNotice(const std::string& target)
{
    // Any target holding "://" is taken as an address, and anything else as a help page.
    const bool address = target.find("://") != std::string::npos;
    return std::string(address ? "The web site" : "The help page") +
           " could not be opened: no viewer started (needs xdg-utils and a web browser).";
}

void MenuManager::ShowNotice(const std::string& text)
{
    // An empty text clears the notice without logging.
    if (!text.empty()) {
        Log(1, "Notice: " + text);
    }
    notice_ = text;
    noticeStart_ = KSystem::Milliseconds();
}

std::string MenuManager::GetNotice() const
{
    // Unsigned difference: a notice set at 10000 shows until 17999 and is gone from 18000.
    return KSystem::Milliseconds() - noticeStart_ < kNoticeTime ? notice_ : std::string();
}
