// The X window id of an SDL window, asked of SDL.
#include "x11_window_id.h"

#include <SDL.h>
#include <SDL_syswm.h>

std::string X11WindowId(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return std::to_string(static_cast<unsigned long>(info.info.x11.window));
}
