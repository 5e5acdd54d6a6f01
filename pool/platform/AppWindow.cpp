/*
 * Wraps one SDL window with an OpenGL surface. Create starts video if needed, sets the GL
 * attributes, then makes the window. The rectangle queries report the size the window system
 * really gives, through WindowPixelSize. Every member first checks for a missing window, so before
 * Create or after Destroy calls do nothing or return an empty result.
 */
#include "AppWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>

namespace platform {

AppWindow::~AppWindow()
{
    Destroy();
}

bool AppWindow::Create(const std::string& title, int x, int y, int width, int height,
                       std::string* errorText)
{
    Destroy();
    // Video starts only when not already running, and nothing here quits it, so repeated Creates
    // share one subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (errorText != nullptr)
            *errorText = SDL_GetError();
        return false;
    }
    // GL attributes are read when the window is made, so they must be set before SDL_CreateWindow
    // to take effect.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), x, y, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
        if (errorText != nullptr)
            *errorText = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
    return true;
}

void AppWindow::Destroy()
{
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void WindowPixelSize(SDL_Window* window, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (window == nullptr)
        return;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo requires the version field filled in before the call.
    SDL_VERSION(&info.version);
    // The X server's size is used when the query succeeds with a nonzero size. A failed query, a
    // zero size or another window system falls back to SDL's drawable size.
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
            attributes.width > 0 && attributes.height > 0) {
            *width = attributes.width;
            *height = attributes.height;
            return;
        }
    }
    SDL_GL_GetDrawableSize(window, width, height);
}

Rect AppWindow::GetWindowRect() const
{
    if (window_ == nullptr)
        return {};
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    WindowPixelSize(window_, &w, &h);
    // Right and bottom lie one past the area: a window at (100,50) of 640 x 480 gives
    // (100,50,740,530).
    return {x, y, x + w, y + h};
}

Rect AppWindow::GetClientRect() const
{
    if (window_ == nullptr)
        return {};
    int w = 0;
    int h = 0;
    WindowPixelSize(window_, &w, &h);
    return {0, 0, w, h};
}

void AppWindow::SetWindowRect(const Rect& rect)
{
    if (window_ == nullptr)
        return;
    // In full screen the request is dropped, not stored for later.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0)
        return;
    SDL_SetWindowPosition(window_, rect.left, rect.top);
    SDL_SetWindowSize(window_, rect.right - rect.left, rect.bottom - rect.top);
}

void AppWindow::Show()
{
    if (window_ != nullptr)
        SDL_ShowWindow(window_);
}

bool AppWindow::IsMinimized() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool AppWindow::IsFullscreen() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void AppWindow::SetTitle(const std::string& title)
{
    if (window_ != nullptr)
        SDL_SetWindowTitle(window_, title.c_str());
}

} // namespace platform
