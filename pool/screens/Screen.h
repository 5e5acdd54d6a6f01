// The front end's page pieces: Panel (what the application's modal page offers) and Screen,
// the base of every tab screen with its tab rectangle, hover marker and title picture. A screen
// draws through the application's device and font, copied at Init and never owned.
#pragma once

#include "AppTextureSlots.h"
#include "Widgets.h"

#include <cstdint>

class ScreenServices;
class TextureFont;

class Panel {
public:
    virtual ~Panel() = default;
    // Each time the page is (re)shown.
    virtual void Open() {}
    // A window message; true when handled.
    virtual bool HandleMessage(std::uint32_t, std::uintptr_t, std::intptr_t) { return false; }
    virtual bool KeyInput(int) { return false; }
    // Draws the whole page; called once per frame while the page is modal.
    virtual void Render() {}
    virtual void DrawAt(platform::Device*, TextureFont*, int, int) {}
};

class Screen {
public:
    Screen() = default;
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Tab hover test: strictly inside the absolute tab rectangle. Also places the hover icon.
    bool OnMouseMove(int x, int y);
    // Both the relative and the absolute rectangle.
    void SetTabRect(const WidgetRect& rect);
    // At every device-object initialisation, after the application loaded its pictures.
    virtual void Init(ScreenServices& app);
    // Each time the screen's tab is chosen.
    virtual void Activate() {}
    // Draws the screen; called every frame while it is current.
    virtual void Render() {}
    // The tab marker over the 32 x 32 square at the tab's top-left corner.
    void DrawTabIcon();
    // A window message while the screen is current; true when handled.
    virtual bool WndProc(std::uint32_t, std::uintptr_t, std::intptr_t) { return false; }
    // Places the screen origin: the absolute tab rectangle follows.
    void MoveTo(int x, int y);
    virtual void Reset() {}

    void DrawTabHover();
    void ReleaseTitle() { title.reset(); }
    // Loads the title picture with its "_a" companion when none is held; on failure shows
    // failureText (caption "3D Corvanta") and the screen works on without it.
    void LoadTitle(const char* colourFile, const char* alphaFile, const char* failureText);

    WidgetRect tabRect{};         // absolute, screen pixels
    WidgetRect relativeTabRect{}; // relative to the screen origin
    bool tabHover = false;
    bool tabHoverDrawn = false;
    WidgetRect hoverIconRect{};

    platform::Device* device = nullptr;
    TextureRef background; // "texture\intro.jpg"
    TextureRef chooser;    // "texture\menu.bmp"
    TextureRef chooserHover;
    TextureRef title; // owned
    TextureFont* font = nullptr;
    ScreenServices* app = nullptr;

    // Through these a screen makes another one current (network play, lobby and room).
    Screen** switchLink = nullptr;
    Screen* backLink = nullptr;
    // The manager's tab-bar flag: while false the tabs neither hover nor take clicks.
    bool* tabBar = nullptr;

protected:
    // The common steps of a tab screen's Render: clear, background, title. Returns the client
    // centre.
    struct Point {
        int x = 0;
        int y = 0;
    };
    Point DrawPageBackground();
    // The lobby and room screens' Render start: clear and the lobby's own background (the front
    // end's shows the tabs, which are off there). Returns the client centre.
    Point DrawLobbyPageBackground();
    // Chooser entries and the tab marker, the last steps of a tab screen's Render.
    void DrawPageChoosersAndMarker();
};
