/*
 * Turns SDL events into Windows-style messages (id, wParam, lParam) for the game's handlers,
 * appending zero or more of them to out. Keys go through VirtualKeyFromSdl, and F4 and F5 presses
 * become commands. Mouse positions are mapped into back-buffer pixels through the letterbox when
 * the window and the back buffer differ in size. User events of context.netEventType pass through
 * with their code and data pointers. Points and sizes pack two 16-bit values into one lParam, x or
 * width in the low half.
 */
#include "WindowMessages.h"

#include "Cp1252.h"
#include "Device.h"
#include "Letterbox.h"

#include <SDL.h>

namespace platform {

std::intptr_t MakePointParam(int x, int y)
{
    // Each coordinate keeps only its low 16 bits: x 100, y 200 gives 0x00C80064, and x -1 becomes
    // 0xFFFF.
    const auto low = static_cast<std::uint32_t>(x) & 0xFFFFu;
    const auto high = static_cast<std::uint32_t>(y) & 0xFFFFu;
    return static_cast<std::intptr_t>(low | (high << 16));
}

int PointParamX(std::intptr_t lParam)
{
    // The int16 cast sign-extends, so 0xFFFF reads back as -1; values in -32768..32767 round-trip.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFFu);
}

int PointParamY(std::intptr_t lParam)
{
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFFu);
}

std::uint32_t VirtualKeyFromSdl(std::int32_t keycode, std::int32_t scancode)
{
    // Letters and digits are chosen by keycode, which follows the keyboard layout, and always give
    // upper-case 'A'..'Z' and '0'..'9'. All other keys are chosen by scancode, the physical key.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<std::uint32_t>('A' + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<std::uint32_t>('0' + (keycode - SDLK_0));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + static_cast<std::uint32_t>(scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return 0x61 + static_cast<std::uint32_t>(scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_PAUSE:
        return 0x13;
    case SDL_SCANCODE_CAPSLOCK:
        return 0x14;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_PAGEUP:
        return 0x21;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x22;
    case SDL_SCANCODE_END:
        return 0x23;
    case SDL_SCANCODE_HOME:
        return 0x24;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_INSERT:
        return 0x2D;
    case SDL_SCANCODE_DELETE:
        return 0x2E;
    case SDL_SCANCODE_KP_0:
        return 0x60;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x6A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x6B;
    case SDL_SCANCODE_KP_MINUS:
        return 0x6D;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x6F;
    case SDL_SCANCODE_SEMICOLON:
        return 0xBA;
    case SDL_SCANCODE_EQUALS:
        return 0xBB;
    case SDL_SCANCODE_COMMA:
        return 0xBC;
    case SDL_SCANCODE_MINUS:
        return 0xBD;
    case SDL_SCANCODE_PERIOD:
        return 0xBE;
    case SDL_SCANCODE_SLASH:
        return 0xBF;
    case SDL_SCANCODE_GRAVE:
        return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0xDB;
    case SDL_SCANCODE_BACKSLASH:
        return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0xDD;
    case SDL_SCANCODE_APOSTROPHE:
        return 0xDE;
    // Unmapped keys give 0, which TranslateKey drops.
    default:
        return 0;
    }
}

namespace {

std::uintptr_t MouseKeys()
{
    // Reads the current SDL button and modifier state, not the state stored in the event, to build
    // the MK_ flags sent as wParam.
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    const SDL_Keymod mods = SDL_GetModState();
    std::uintptr_t keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= MK_MBUTTON;
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

void TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out)
{
    const std::uint32_t vk = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
    if (vk == 0)
        return;
    const bool down = key.type == SDL_KEYDOWN;
    // The accelerators take F4 and F5 presses; their releases arrive as keys.
    if (down && (vk == VK_F4 || vk == VK_F5)) {
        // F4 and F5 presses produce only a WM_COMMAND with their command id and no WM_KEYDOWN.
        out.push_back({WM_COMMAND, vk == VK_F4 ? CommandToggleFrameMoving : CommandSingleStep, 0});
        return;
    }
    // The repeat count of 1 goes in the low bits and the scancode in bits 16-23; bit 30 is set on
    // auto-repeat, and bits 30 and 31 are both set on release.
    std::intptr_t lParam = 1 | (static_cast<std::intptr_t>(key.keysym.scancode & 0xFF) << 16);
    if (key.repeat != 0)
        lParam |= static_cast<std::intptr_t>(1) << 30;
    if (!down)
        lParam |= static_cast<std::intptr_t>(3) << 30;
    out.push_back({down ? WM_KEYDOWN : WM_KEYUP, vk, lParam});
    // Text input has no characters for these keys; the handlers expect them as WM_CHAR.
    if (down && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE))
        out.push_back({WM_CHAR, vk, lParam});
}

std::intptr_t PointInBackBuffer(const TranslateContext& context, int x, int y)
{
    // Maps only when all four sizes are positive and differ; otherwise window coordinates pass
    // through unchanged.
    if (context.backBufferWidth > 0 && context.backBufferHeight > 0 && context.windowWidth > 0 &&
        context.windowHeight > 0 &&
        (context.backBufferWidth != context.windowWidth ||
         context.backBufferHeight != context.windowHeight)) {
        const Letterbox box = FitLetterbox(context.backBufferWidth, context.backBufferHeight,
                                           context.windowWidth, context.windowHeight);
        WindowToSource(box, context.backBufferWidth, context.backBufferHeight, &x, &y);
    }
    return MakePointParam(x, y);
}

} // namespace

void TranslateEvent(const SDL_Event& event, const TranslateContext& context,
                    std::vector<WindowMessage>& out)
{
    // The code becomes the message id, data2 the wParam and data1 the lParam; a netEventType of 0
    // turns this path off.
    if (context.netEventType != 0 && event.type == context.netEventType) {
        out.push_back(
            {static_cast<std::uint32_t>(event.user.code),
             static_cast<std::uintptr_t>(reinterpret_cast<std::intptr_t>(event.user.data2)),
             static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(event.user.data1))});
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        out.push_back({WM_CLOSE, 0, 0});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, out);
        break;
    case SDL_TEXTINPUT:
        // Each Cp1252 byte of the typed text becomes its own WM_CHAR with lParam 1.
        for (const char c : Utf8ToCp1252(event.text.text))
            out.push_back({WM_CHAR, static_cast<std::uint8_t>(c), 1});
        break;
    case SDL_MOUSEMOTION:
        out.push_back({WM_MOUSEMOVE, MouseKeys(),
                       PointInBackBuffer(context, event.motion.x, event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        std::uint32_t id = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            id = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            id = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            id = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        // Buttons other than left, right and middle leave id at 0 and produce nothing.
        if (id != 0)
            out.push_back(
                {id, MouseKeys(), PointInBackBuffer(context, event.button.x, event.button.y)});
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Each notch counts 120 and goes in the high 16 bits above the MK_ flags, so y = -1 gives
        // 0xFF88; no position is sent.
        const auto delta = static_cast<std::uint32_t>(event.wheel.y * 120) & 0xFFFFu;
        out.push_back({WM_MOUSEWHEEL, MouseKeys() | (static_cast<std::uintptr_t>(delta) << 16), 0});
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back({WM_CLOSE, 0, 0});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            out.push_back({WM_PAINT, 0, 0});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.push_back({WM_SIZE, SIZE_MINIMIZED, 0});
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: {
            int w = 0;
            int h = 0;
            // Width and height stay 0 when the window ID is not found.
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID))
                SDL_GetWindowSize(window, &w, &h);
            out.push_back({WM_SIZE, SIZE_RESTORED, MakePointParam(w, h)});
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.push_back(
                {WM_SIZE, SIZE_RESTORED, MakePointParam(event.window.data1, event.window.data2)});
            // A windowed resize adds WM_EXITSIZEMOVE after WM_SIZE; otherwise MarkNotReset is
            // called on the device, and nothing more happens when the device is null.
            if (context.windowed)
                out.push_back({WM_EXITSIZEMOVE, 0, 0});
            else if (context.device != nullptr)
                context.device->MarkNotReset();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace platform
