// The network-play tab: its tab, title and choosers; the lobby road is added to it.
#include "NetPlayScreen.h"

#include "MenuBar.h"
#include "ScreenServices.h"

#include "WindowMessages.h"

using namespace platform;

void NetPlayScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    SetTabRect({70, 180, 220, 220});
}

void NetPlayScreen::Activate()
{
    LoadTitle("texture\\netplay.bmp", "texture\\netplay_a.bmp", "netplay.bmp not found");
}

void NetPlayScreen::Render()
{
    DrawPageBackground();
    DrawPageChoosersAndMarker();
}

bool NetPlayScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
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
