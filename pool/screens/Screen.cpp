// The tab screen base: tab hover, tab marker, title picture and the page's common drawing.
#include "Screen.h"

#include "ScreenServices.h"
#include "TextureFile.h"

#include "Hooks.h"

using namespace platform;

// The comparisons are strict, so the edge itself is outside. With tabRect.left 10, x 10 is not
// hover but x 11 is. The hover icon is a 32 x 32 square centred on the cursor. It moves on every
// call, but DrawTabHover draws it only when this latest call found hover.
bool Screen::OnMouseMove(int x, int y)
{
    tabHover = tabRect.left < x && x < tabRect.right && tabRect.top < y && y < tabRect.bottom;
    hoverIconRect = {x - 16, y - 16, x + 16, y + 16};
    tabHoverDrawn = tabHover;
    return tabHover;
}

// Setting both makes the tab testable before the first MoveTo. MoveTo later rebuilds tabRect from
// relativeTabRect alone.
void Screen::SetTabRect(const WidgetRect& rect)
{
    relativeTabRect = rect;
    tabRect = rect;
}

// Offsets each edge from relativeTabRect, so calling it every frame never accumulates. For
// example, relative {0, 0, 100, 30} at origin (200, 150) gives {200, 150, 300, 180}.
void Screen::MoveTo(int x, int y)
{
    tabRect = {relativeTabRect.left + x, relativeTabRect.top + y, relativeTabRect.right + x,
               relativeTabRect.bottom + y};
}

// Runs again at each device-object initialisation, so the device, font and texture refs are
// refreshed from the services each time.
void Screen::Init(ScreenServices& services)
{
    app = &services;
    device = services.GetDevice();
    font = services.CurrentFont();
    const AppTextureSlots& textures = services.Textures();
    background = textures.intro;
    chooser = textures.menus[0];
    chooserHover = textures.menus[1];
}

// Draws nothing before Init or while the shine slot is empty.
void Screen::DrawTabIcon()
{
    if (app == nullptr || app->Textures().shine == nullptr)
        return;
    DrawTexturedRect(device, {tabRect.left, tabRect.top, tabRect.left + 32, tabRect.top + 32},
                     app->Textures().shine, DrawBlended);
}

void Screen::DrawTabHover()
{
    if (!tabHoverDrawn || app == nullptr)
        return;
    DrawTexturedRect(device, hoverIconRect, app->Textures().flare, DrawBlended);
}

// Loads only once. ReleaseTitle empties title, so the next call reloads. A failed load leaves
// title null, so a later call tries again and shows the box again. Before Init there is no device,
// and the call returns with no box.
void Screen::LoadTitle(const char* colourFile, const char* alphaFile, const char* failureText)
{
    if (title != nullptr || device == nullptr)
        return;
    LoadAlphaTexture(device, colourFile, alphaFile, &title);
    if (title == nullptr)
        ShowMessageBox({failureText, "3D Corvanta", MessageButtons::Ok, MessageResultOk});
}

Screen::Point Screen::DrawPageBackground()
{
    const Rect client = app != nullptr ? app->ClientRect() : Rect{};
    // The centre is half the client size. A 1024 x 768 client gives (512, 384), and the page then
    // spans (152, 114) to (872, 654). Without services the centre is (0, 0).
    const Point c{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    if (device == nullptr)
        return c;
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawTexturedRect(device, {c.x - 360, c.y - 270, c.x + 360, c.y + 270}, background, DrawOpaque);
    DrawTexturedRect(device, {c.x - 60, c.y - 210, c.x + 90, c.y - 178}, title, DrawBlended);
    return c;
}

Screen::Point Screen::DrawLobbyPageBackground()
{
    const Rect client = app != nullptr ? app->ClientRect() : Rect{};
    const Point c{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    if (device == nullptr || app == nullptr)
        return c;
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0, 1.0f, 0);
    // Falls back to the front-end background when the lobby slot is empty.
    const TextureRef& page = app->Textures().lobby != nullptr ? app->Textures().lobby : background;
    DrawTexturedRect(device, {c.x - 360, c.y - 270, c.x + 360, c.y + 270}, page, DrawOpaque);
    return c;
}

void Screen::DrawPageChoosersAndMarker()
{
    if (app != nullptr)
        DrawMenuBar(device, font, app->Menu(), app->Textures());
    // Drawn after the menu bar so the marker lies on top.
    DrawTabIcon();
}
