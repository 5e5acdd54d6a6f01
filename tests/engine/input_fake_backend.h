// A scripted input backend for tests: each instance is a shared state record that the test
// writes and the opened source copies on every read, with switches for acquisition failures
// and lost devices.
#pragma once

#include "XInputBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A key or button byte that reads as held.
inline constexpr std::uint8_t kHeld = 0x80;

struct FakeDeviceState {
    XKeyboardState keys{};
    XMouseState mouse;
    XJoystickState joystick;
    bool acquireFails = false; // every Acquire fails
    bool alwaysLost = false;   // every read reports the device lost
    bool acquired = false;
    int acquireCalls = 0;
    int reads = 0;
};

class FakeInputBackend : public XInputBackend {
public:
    // Adds an attached instance of a type; the test keeps the state to drive it.
    std::shared_ptr<FakeDeviceState> Add(int type, const std::string& name);

    std::vector<XInputInstance> Enumerate(int type) override;
    std::unique_ptr<XInputSource> Open(int type, const XInputInstance& instance) override;
    void Pump() override { ++pumps; }

    int pumps = 0;

private:
    struct Entry {
        int type;
        XInputInstance instance;
        std::shared_ptr<FakeDeviceState> state;
    };
    std::vector<Entry> entries_;
};

// The usual machine: two keyboard instances, a mouse and the given number of joysticks.
struct FakeMachine {
    explicit FakeMachine(int joysticks = 2);

    std::unique_ptr<FakeInputBackend> backend = std::make_unique<FakeInputBackend>();
    std::shared_ptr<FakeDeviceState> keyboard;
    std::shared_ptr<FakeDeviceState> keyboard2;
    std::shared_ptr<FakeDeviceState> mouse;
    std::vector<std::shared_ptr<FakeDeviceState>> joysticks;
};
