// Window messages as the pool game's handlers expect them: SDL events become {id, wParam, lParam}
// records with the Windows message numbers and virtual-key codes, typed text becomes WM_CHAR in
// Windows-1252, F4 and F5 become the two accelerator commands, and the network thread's user
// event becomes its message number (the event type is handed down by the layer that posts it).
#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;

namespace platform {

class Device;

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr std::uint32_t WM_NCHITTEST = 0x0084;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_ENTERMENULOOP = 0x0211;
inline constexpr std::uint32_t WM_EXITMENULOOP = 0x0212;
inline constexpr std::uint32_t WM_POWERBROADCAST = 0x0218;
inline constexpr std::uint32_t WM_ENTERSIZEMOVE = 0x0231;
inline constexpr std::uint32_t WM_EXITSIZEMOVE = 0x0232;

inline constexpr std::uint32_t SIZE_RESTORED = 0;
inline constexpr std::uint32_t SIZE_MINIMIZED = 1;
inline constexpr std::uint32_t SIZE_MAXHIDE = 4;

inline constexpr std::uint32_t MK_LBUTTON = 0x01;
inline constexpr std::uint32_t MK_RBUTTON = 0x02;
inline constexpr std::uint32_t MK_SHIFT = 0x04;
inline constexpr std::uint32_t MK_CONTROL = 0x08;
inline constexpr std::uint32_t MK_MBUTTON = 0x10;

inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_F1 = 0x70;
inline constexpr std::uint32_t VK_F4 = 0x73;
inline constexpr std::uint32_t VK_F5 = 0x74;

// Accelerator commands.
inline constexpr std::uint32_t CommandToggleFrameMoving = 40004; // F4
inline constexpr std::uint32_t CommandSingleStep = 40005;        // F5

struct WindowMessage {
    std::uint32_t id = WM_NULL;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool operator==(const WindowMessage&) const = default;
};

// Mouse position packed as the handlers unpack it: x in the low and y in the high 16 bits.
std::intptr_t MakePointParam(int x, int y);
int PointParamX(std::intptr_t lParam);
int PointParamY(std::intptr_t lParam);

// The virtual-key code of an SDL key (0 when it has none). Both Shift keys give VK_SHIFT and both
// Ctrl keys VK_CONTROL.
std::uint32_t VirtualKeyFromSdl(std::int32_t keycode, std::int32_t scancode);

struct TranslateContext {
    bool windowed = true;
    std::uint32_t netEventType = 0; // SDL event type of network messages; 0 = none
    Device* device = nullptr;       // marked "not reset" by a size change in full screen
    // Pointer positions arrive in window pixels and leave in back-buffer pixels, mapped through
    // the letterbox the picture is presented in; no mapping while either size is 0.
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    int windowWidth = 0; // the window's real size
    int windowHeight = 0;
};

// Appends the messages one SDL event turns into. A size change in a window ends a size move
// (WM_SIZE then WM_EXITSIZEMOVE); in full screen it loses the device instead (WM_SIZE only), so
// exactly one of the two reset paths runs. Network events give {code, error, generation}.
// Pointer positions are in back-buffer pixels (see TranslateContext).
void TranslateEvent(const SDL_Event& event, const TranslateContext& context,
                    std::vector<WindowMessage>& out);

} // namespace platform
