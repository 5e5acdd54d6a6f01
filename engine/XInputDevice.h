// One keyboard, mouse or joystick: polled once per frame into a fixed-layout snapshot and read
// by control code (the snapshot's byte offset). Reads never touch the device, so any number of
// actions can look at the same frame's state for free.
#pragma once

#include "XInputBackend.h"

#include <cstdint>
#include <memory>
#include <string>

class XInputDevice {
public:
    // Hat value reported for a hat pushed north, so that every pushed hat reads nonzero.
    static constexpr int kHatNorthValue = 36000;
    // Re-acquisitions one poll may try before it gives up.
    static constexpr int kMaxReacquire = 2;

    // Takes the opened source (may be null: the device then stays unacquired) and acquires it.
    XInputDevice(int type, std::uint64_t instance, std::unique_ptr<XInputSource> source);
    ~XInputDevice();

    XInputDevice(const XInputDevice&) = delete;
    XInputDevice& operator=(const XInputDevice&) = delete;

    // The state value of one control code: keyboard 0..255 the key byte; mouse 0/4/8 the
    // movement, 12..15 the button bytes; joystick 0..44 (multiples of 4) the axis, slider or
    // hat value, 48..79 the button bytes. A centred hat reads 0 and a northward one
    // kHatNorthValue. Any other code reads 0.
    int GetValue(int code) const;
    // Keyboard: the lowest key code whose byte is not 0; joystick: the lowest button code
    // 48..79 that is down; -1 when none, and always for a mouse.
    int FirstPressed() const;
    // Reads the current state, re-acquiring a lost device at most kMaxReacquire times.
    // A device whose read fails reads as released (keys and buttons up, axes and hats
    // centred, no movement). False when the state could not be read.
    bool Poll();
    // Acquires the source; logs "Failed to acquire the device: hr = 0x..." on failure.
    bool Acquire();

    int GetType() const { return type_; }
    const std::string& GetName() const { return name_; }
    std::uint64_t GetInstance() const { return instance_; }
    // Whether acquisition succeeded when the device was made.
    bool IsAcquired() const { return acquired_; }

    const XKeyboardState& GetKeyboardState() const { return keyboardState_; }
    const XMouseState& GetMouseState() const { return mouseState_; }
    const XJoystickState& GetJoystickState() const { return joystickState_; }

private:
    XInputResult ReadState();
    int GetJoystickValue(int code) const;

    int type_ = 0;
    std::string name_;
    std::unique_ptr<XInputSource> source_;
    XJoystickState joystickState_;
    XMouseState mouseState_;
    std::uint64_t instance_ = 0;
    XKeyboardState keyboardState_{};
    bool acquired_ = false;
};
