// The one mapping from SDL's positional scancodes to the key codes our controls file stores
// (PC set-1 scan codes, extended keys as 0x80|code). Positional, so a binding names a place on
// the keyboard whatever the layout; keys without a set-1 code read as never pressed.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <span>

struct XScancodeMapping {
    SDL_Scancode scancode;
    std::uint8_t keyCode;
};

// Every mapped scancode, each once; no two share a key code.
std::span<const XScancodeMapping> ScancodeTable();

// The key code of a scancode; 0 when it has none.
int KeyCodeFromScancode(SDL_Scancode scancode);
