// The high-score tab: its tab, title and choosers.
#include "HighScoreScreen.h"

#include "MenuBar.h"
#include "ScreenServices.h"

#include "WindowMessages.h"

using namespace platform;

void HighScoreScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    SetTabRect({70, 310, 220, 350});
}

void HighScoreScreen::Activate()
{
    LoadTitle("texture\\highscore.bmp", "texture\\highscore_a.bmp", "highscore.bmp not found");
}

// The page draws no text of its own: the background first, then the choosers and the tab marker
// over it.
void HighScoreScreen::Render()
{
    DrawPageBackground();
    DrawPageChoosersAndMarker();
}

// Mouse messages only go to the shared menu handling; a click is passed as a click and then as a
// command, in that order. Every message counts as handled.
bool HighScoreScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    if (app == nullptr)
        return true;
    if (message == WM_MOUSEMOVE) {
        app->OnMenuHover(PointParamX(lParam), PointParamY(lParam));
    } else if (message == WM_LBUTTONDOWN) {
        app->OnMenuClick(PointParamX(lParam), PointParamY(lParam));
        app->OnMenuCommand(PointParamX(lParam), PointParamY(lParam));
    }
    return true;
}
