// The main window of the pool game: an SDL window with an OpenGL surface, placed by its client
// size (a stored window size is taken as the client size), never smaller than 640 x 480. Sizes are
// the window's real ones, asked of the window system: SDL takes a full-screen request as done at
// once, also when no window manager carries it out and the window keeps its old size.
#pragma once

#include "D3DTypes.h"

#include <string>

struct SDL_Window;

namespace platform {

class AppWindow {
public:
    static constexpr int MinimumWidth = 640;
    static constexpr int MinimumHeight = 480;

    AppWindow() = default;
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Opens the window with its client area at (x, y) and of width x height; false (with the SDL
    // error in errorText) when it cannot be made.
    bool Create(const std::string& title, int x, int y, int width, int height,
                std::string* errorText = nullptr);
    void Destroy();
    bool Exists() const { return window_ != nullptr; }

    // Screen rectangle of the client area (no frame is counted), at its real size.
    Rect GetWindowRect() const;
    // (0, 0, width, height) of the client area, at its real size.
    Rect GetClientRect() const;
    void SetWindowRect(const Rect& rect);
    void Show();
    bool IsMinimized() const;
    bool IsFullscreen() const;
    void SetTitle(const std::string& title);

    SDL_Window* Sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
};

// The size in pixels the window really has on the screen (X11: the server's answer; elsewhere the
// drawable size SDL reports); 0 x 0 without a window.
void WindowPixelSize(SDL_Window* window, int* width, int* height);

} // namespace platform
