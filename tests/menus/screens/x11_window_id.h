// The X window id of an SDL window of this process, for the end-to-end tests that drive it
// with xdotool.
#pragma once

#include <string>

// The id as xdotool takes it; empty when there is none. Asked of SDL itself, so no search of
// the server can miss a window under load.
std::string X11WindowId(struct SDL_Window* window);
