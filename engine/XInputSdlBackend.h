// The real input backend over SDL2: the keyboard state through the scancode table, the mouse in
// relative mode while our window has the keyboard focus, and SDL joysticks in index order.
// SDL has one merged keyboard; it is offered as two instances so two players can share it.
#pragma once

#include "XInputBackend.h"

#include <memory>

class XInputSdlBackend : public XInputBackend {
public:
    static constexpr int kKeyboardInstances = 2;

    // Starts SDL's joystick support (reference-counted by SDL); without it the backend offers no
    // joysticks. Keyboards and the mouse are offered only when SDL's video is running.
    static std::unique_ptr<XInputSdlBackend> Create();
    ~XInputSdlBackend() override;

    XInputSdlBackend(const XInputSdlBackend&) = delete;
    XInputSdlBackend& operator=(const XInputSdlBackend&) = delete;

    std::vector<XInputInstance> Enumerate(int type) override;
    std::unique_ptr<XInputSource> Open(int type, const XInputInstance& instance) override;
    // SDL_PumpEvents (the display drains the queue) and a joystick update.
    void Pump() override;

private:
    explicit XInputSdlBackend(bool joysticksReady) : joysticksReady_(joysticksReady) {}

    bool joysticksReady_ = false;
};
