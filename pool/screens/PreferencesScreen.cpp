// The preferences tab: its tab, title and choosers.
#include "PreferencesScreen.h"

#include "MenuBar.h"
#include "ScreenServices.h"

#include "WindowMessages.h"

using namespace platform;

// The tab rectangle sits below the quick-play and net-play tabs.
void PreferencesScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    SetTabRect({70, 245, 220, 285});
}

void PreferencesScreen::Activate()
{
    LoadTitle("texture\\pref.bmp", "texture\\pref_a.bmp", "pref.bmp not found");
}

void PreferencesScreen::Render()
{
    // Only the background and the shared choosers are drawn here.
    DrawPageBackground();
    DrawPageChoosersAndMarker();
}

// wParam is ignored: a mouse move goes to menu hover, and a left click goes to menu click and then
// to menu command at the same point.
bool PreferencesScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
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
