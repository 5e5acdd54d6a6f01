// The seam between the input manager and the machine: a backend lists the attached keyboards,
// mice and joysticks and opens one as a source that fills a fixed-layout state snapshot.
// Results are 32-bit codes in the old device-API style so the re-acquire rules stay as designed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Device types, as the controls file and the menus number them.
inline constexpr int kInputTypeMouse = 2;
inline constexpr int kInputTypeKeyboard = 3;
inline constexpr int kInputTypeJoystick = 4;

// Result codes of sources: 0 success, negative failures.
using XInputResult = std::int32_t;
inline constexpr XInputResult kInputOk = 0;
inline constexpr XInputResult kInputErrNotAcquired = static_cast<XInputResult>(0x8007000CU);
inline constexpr XInputResult kInputErrInputLost = static_cast<XInputResult>(0x8007001EU);
inline constexpr XInputResult kInputErrFail = static_cast<XInputResult>(0x80004005U);

// Key bytes indexed by key code (set-1 scan codes, extended keys 0x80|code); 0x80 = down.
using XKeyboardState = std::array<std::uint8_t, 256>;

// 16 bytes: codes 0 x, 4 y, 8 wheel (movement since the previous read), 12..15 buttons.
struct XMouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;                // 120 per notch, positive away from the user
    std::array<std::uint8_t, 4> buttons{}; // 0 left, 1 right, 2 middle, 3 first extra
};
static_assert(sizeof(XMouseState) == 16);

// 80 bytes: codes 0..20 axes, 24 and 28 sliders, 32..44 hats, 48..79 buttons.
struct XJoystickState {
    std::array<std::int32_t, 6> axes{};    // -1, 0 or 1 after the dead zone
    std::array<std::int32_t, 2> sliders{}; // likewise
    // Hundredths of a degree clockwise from north; -1 = centred (also for absent hats).
    std::array<std::int32_t, 4> hats{-1, -1, -1, -1};
    std::array<std::uint8_t, 32> buttons{};
};
static_assert(sizeof(XJoystickState) == 80);

// One attached device as the backend enumerates it.
struct XInputInstance {
    std::uint64_t id = 0; // unique among all instances of the backend, stable while attached
    std::string name;
};

// One opened device. The destructor releases it.
class XInputSource {
public:
    virtual ~XInputSource() = default;

    // Product name as the device reports it.
    virtual std::string GetName() const = 0;
    // Called when the device is made and whenever a read reports it lost or not acquired.
    virtual XInputResult Acquire() = 0;
    // Gives the device back (the next read then reports kInputErrNotAcquired).
    virtual void Unacquire() = 0;
    // Each source fills only the snapshot of its own type; the others fail.
    virtual XInputResult ReadKeyboard(XKeyboardState&) { return kInputErrFail; }
    virtual XInputResult ReadMouse(XMouseState&) { return kInputErrFail; }
    virtual XInputResult ReadJoystick(XJoystickState&) { return kInputErrFail; }
};

class XInputBackend {
public:
    virtual ~XInputBackend() = default;

    // Attached instances of one type in enumeration order; empty for other types.
    virtual std::vector<XInputInstance> Enumerate(int type) = 0;
    // Opens an instance; nullptr when it cannot be opened (gone, or not of that type).
    virtual std::unique_ptr<XInputSource> Open(int type, const XInputInstance& instance) = 0;
    // Called once at the start of every poll of all devices, before any read.
    virtual void Pump() {}
};
