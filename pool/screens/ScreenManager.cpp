// The front end's page: tabs, the current screen and its drawing.
#include "ScreenManager.h"

#include "MenuBar.h"
#include "ScreenServices.h"

#include "WindowMessages.h"

using namespace platform;

// Every tab screen shares this manager's flag. The screens are members, so the pointer lives
// exactly as long as the manager.
ScreenManager::ScreenManager()
{
    for (Screen* screen : TabScreens())
        screen->tabBar = &tabBarEnabled;
}

// This order drives the hover and click loops, the MoveTo pass and the hover drawing; blank is the
// exit tab.
std::array<Screen*, 6> ScreenManager::TabScreens()
{
    return {&quickPlay, &netPlay, &preferences, &highScores, &help, &blank};
}

void ScreenManager::Attach(ScreenServices& app)
{
    app_ = &app;
    HideChoosers();
    netPlay.Init(app);
    preferences.Init(app);
    highScores.Init(app);
    help.Init(app);
    blank.Init(app);
    quickPlay.Init(app);
    // Every Attach, including a device re-initialisation, makes quick play current again.
    current = &quickPlay;
}

void ScreenManager::Open()
{
    quickPlay.RefreshBestScore();
}

void ScreenManager::HideChoosers()
{
    if (app_ != nullptr)
        app_->Menu().HideChoosers();
}

void ScreenManager::ReleaseTitles()
{
    netPlay.ReleaseTitle();
    preferences.ReleaseTitle();
    highScores.ReleaseTitle();
    help.ReleaseTitle();
    quickPlay.ReleaseTitle();
}

bool ScreenManager::HandleMessage(std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam)
{
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    // A move updates the hover of all six tabs at once. A click runs the same test and acts on
    // each tab that reports hover.
    if (tabBarEnabled && message == WM_MOUSEMOVE) {
        for (Screen* screen : TabScreens())
            screen->OnMouseMove(x, y);
    } else if (tabBarEnabled && message == WM_LBUTTONDOWN) {
        const std::array<Screen*, 6> screens = TabScreens();
        for (std::size_t i = 0; i < screens.size(); ++i) {
            Screen* screen = screens[i];
            if (!screen->OnMouseMove(x, y))
                continue;
            // The exit tab asks for a close and never becomes current.
            if (screen == &blank) {
                if (app_ != nullptr)
                    app_->PostClose();
                continue;
            }
            // Released titles are reloaded by each screen's next LoadTitle.
            ReleaseTitles();
            HideChoosers();
            screen->Activate();
            current = screen;
            if (screen == &netPlay)
                netPlay.switchLink = &current;
        }
    }
    // The message reaches the current screen after the tab handling, so a click that just chose a
    // tab also reaches the newly chosen screen.
    if (current != nullptr)
        current->WndProc(message, wParam, lParam);
    // Always true: every message counts as handled while this page is modal.
    return true;
}

void ScreenManager::Render()
{
    const Rect client = app_ != nullptr ? app_->ClientRect() : Rect{};
    // The origin is the page's top-left corner. A 1024 x 768 client gives (152, 114). Moving the
    // tabs each frame keeps their hover tests right after a resize.
    const int originX = (client.right - client.left) / 2 - PageHalfWidth;
    const int originY = (client.bottom - client.top) / 2 - PageHalfHeight;
    for (Screen* screen : TabScreens())
        screen->MoveTo(originX, originY);
    if (current != nullptr)
        current->Render();
    // Hover icons are drawn after the current screen so they lie on top.
    if (tabBarEnabled) {
        for (Screen* screen : TabScreens())
            screen->DrawTabHover();
    }
}

void ScreenManager::ShowHighScores(int list)
{
    if (app_ != nullptr) {
        // Any list other than 1 or 2 leaves the marks unchanged, but the screen still switches.
        if (list == 1)
            app_->Menu().Check(ChooserGroup::HighScoreList, MenuBar::TarvoPoolNine);
        else if (list == 2)
            app_->Menu().Check(ChooserGroup::HighScoreList, MenuBar::TarvoPoolFifteen);
    }
    HideChoosers();
    highScores.Activate();
    current = &highScores;
}
