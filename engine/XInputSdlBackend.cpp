/*
 * Adapts SDL2 to the XInputBackend interface. Enumerate hands out instance ids from a separate
 * range for each type, Open turns an instance into a source of the matching class, and each
 * source's Acquire and Read calls report XInputResult codes to the device that owns it. Pump has
 * to run before devices read, because SDL's keyboard, mouse and joystick state change only when
 * events are pumped and joysticks are updated. The mouse source also watches the event queue, so
 * wheel steps and clicks that happen between two reads are not lost.
 */
#include "XInputSdlBackend.h"

#include "XLogManager.h"
#include "XScancodeTable.h"

#include <SDL2/SDL.h>

#include <string_view>

namespace {

// The id ranges never overlap. Keyboards run from 1 up to kKeyboardInstances and the mouse has one
// id of its own. Joysticks use the base plus SDL's instance id, which Open recovers by subtracting
// the base.
constexpr std::uint64_t kKeyboardIdBase = 1;
constexpr std::uint64_t kMouseId = 0x100;
constexpr std::uint64_t kJoystickIdBase = 0x100000000ULL;
// This byte is written for a key or button that is down; released controls stay 0.
constexpr std::uint8_t kDown = 0x80;
// Each SDL wheel step adds this much to the reported wheel value.
constexpr int kWheelNotch = 120;
// 15 % of the half range: inside it an axis reads 0, outside -1 or 1.
constexpr int kAxisDeadZone = 32767 * 1500 / 10000;

// The keyboard and mouse sources, and their enumeration, depend on SDL's video subsystem.
bool VideoRunning()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

class SdlKeyboardSource : public XInputSource {
public:
    explicit SdlKeyboardSource(std::string name) : name_(std::move(name)) {}

    std::string GetName() const override { return name_; }

    XInputResult Acquire() override
    {
        acquired_ = VideoRunning();
        return acquired_ ? kInputOk : kInputErrFail;
    }

    void Unacquire() override { acquired_ = false; }

    XInputResult ReadKeyboard(XKeyboardState& state) override
    {
        if (!acquired_) {
            return kInputErrNotAcquired;
        }
        // The state is zeroed first, so keys with no table entry, and entries past SDL's array,
        // read as released.
        state.fill(0);
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (const XScancodeMapping& mapping : ScancodeTable()) {
            // The count check stops table scancodes beyond SDL's array from being used as an
            // index.
            if (mapping.scancode < count && keys[mapping.scancode] != 0) {
                state[mapping.keyCode] = kDown;
            }
        }
        return kInputOk;
    }

private:
    std::string name_;
    bool acquired_ = false;
};

class SdlMouseSource : public XInputSource {
public:
    // The watch is registered with this pointer, so the source must stay at one address; copying
    // is deleted for that reason.
    SdlMouseSource() { SDL_AddEventWatch(&SdlMouseSource::WatchWheel, this); }

    ~SdlMouseSource() override
    {
        // The watch is removed first so SDL stops calling into the object being destroyed.
        // Relative mode is then dropped so the pointer is released.
        SDL_DelEventWatch(&SdlMouseSource::WatchWheel, this);
        SetRelative(false);
    }

    SdlMouseSource(const SdlMouseSource&) = delete;
    SdlMouseSource& operator=(const SdlMouseSource&) = delete;

    std::string GetName() const override { return "Mouse"; }

    XInputResult Acquire() override
    {
        acquired_ = VideoRunning();
        if (acquired_) {
            SDL_GetRelativeMouseState(nullptr, nullptr); // forget motion from before
            // Wheel steps and clicks collected before acquisition are discarded.
            wheel_ = 0;
            pressed_ = 0;
        }
        return acquired_ ? kInputOk : kInputErrFail;
    }

    void Unacquire() override
    {
        acquired_ = false;
        SetRelative(false);
    }

    XInputResult ReadMouse(XMouseState& state) override
    {
        if (!acquired_) {
            return kInputErrNotAcquired;
        }
        // Capture the pointer only while our window has the focus, so it is free otherwise.
        SetRelative(SDL_GetKeyboardFocus() != nullptr);
        int dx = 0;
        int dy = 0;
        // Combines the buttons SDL reports as held with any pressed since the last read. pressed_
        // is then cleared, so a short click counts for one read only.
        const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy) | pressed_;
        pressed_ = 0;
        state.x = dx;
        state.y = dy;
        state.wheel = wheel_;
        wheel_ = 0;
        // Button byte i takes masks[i]: left, right, middle, then the first extra button.
        const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK,
                                 SDL_BUTTON_X1MASK};
        for (std::size_t i = 0; i < state.buttons.size(); ++i) {
            state.buttons[i] = (buttons & masks[i]) != 0 ? kDown : 0;
        }
        return kInputOk;
    }

private:
    // SDL calls this as each event is added to the queue. A flipped wheel is negated, so y = 2
    // adds 240 normally and subtracts 240 when flipped.
    static int SDLCALL WatchWheel(void* self, SDL_Event* event)
    {
        auto* source = static_cast<SdlMouseSource*>(self);
        if (event->type == SDL_MOUSEWHEEL) {
            const int notches =
                event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
            source->wheel_ += notches * kWheelNotch;
        } else if (event->type == SDL_MOUSEBUTTONDOWN) {
            // A click shorter than a frame is released before the next read: remember it.
            source->pressed_ |= SDL_BUTTON(event->button.button);
        }
        return 1;
    }

    void SetRelative(bool on)
    {
        // Acts only when the mode changes and video is running, so repeated reads cost nothing.
        if (on != relative_ && VideoRunning()) {
            // X11's own relative mode reads raw device motion, which pointers moved by a remote
            // desktop or by XTest never send; warping to the window centre sees every pointer.
            // SDL reads the hint when the mode starts; the environment may still say otherwise.
            const char* driver = SDL_GetCurrentVideoDriver();
            if (on && driver != nullptr && std::string_view(driver) == "x11") {
                SDL_SetHintWithPriority(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1", SDL_HINT_DEFAULT);
            }
            SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
            relative_ = on;
        }
    }

    int wheel_ = 0;
    Uint32 pressed_ = 0; // SDL button masks pressed since the previous read
    bool acquired_ = false;
    bool relative_ = false;
};

// Angles are in hundredths of a degree, clockwise from north. A centred hat, and any value not
// listed, gives -1.
std::int32_t HatAngle(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return -1;
    }
}

// Maps an axis to three steps. kAxisDeadZone is 4915 (32767 * 1500 / 10000 in integer arithmetic),
// so raw 5000 gives 1, -4915 gives 0 and -4916 gives -1.
std::int32_t AxisStep(Sint16 raw)
{
    if (raw > kAxisDeadZone) {
        return 1;
    }
    return raw < -kAxisDeadZone ? -1 : 0;
}

class SdlJoystickSource : public XInputSource {
public:
    explicit SdlJoystickSource(SDL_Joystick* joystick) : joystick_(joystick) {}
    ~SdlJoystickSource() override { SDL_JoystickClose(joystick_); }

    SdlJoystickSource(const SdlJoystickSource&) = delete;
    SdlJoystickSource& operator=(const SdlJoystickSource&) = delete;

    std::string GetName() const override
    {
        const char* name = SDL_JoystickName(joystick_);
        return name != nullptr ? name : "Joystick";
    }

    XInputResult Acquire() override
    {
        // Acquisition only checks that the joystick is still attached.
        acquired_ = SDL_JoystickGetAttached(joystick_) == SDL_TRUE;
        return acquired_ ? kInputOk : kInputErrFail;
    }

    void Unacquire() override { acquired_ = false; }

    XInputResult ReadJoystick(XJoystickState& state) override
    {
        if (!acquired_) {
            return kInputErrNotAcquired;
        }
        // An unplugged stick drops its acquisition and reports the loss, so the owning device may
        // call Acquire again, which checks attachment anew.
        if (SDL_JoystickGetAttached(joystick_) != SDL_TRUE) {
            acquired_ = false;
            return kInputErrInputLost;
        }
        // The state is reset first, so axes, hats and buttons the stick lacks keep their default
        // values.
        state = XJoystickState{};
        // Raw axes 0..5 fill axes and 6..7 fill sliders; any further axes are ignored.
        const int axes = std::min(SDL_JoystickNumAxes(joystick_), 8);
        for (int i = 0; i < axes; ++i) {
            const std::int32_t value = AxisStep(SDL_JoystickGetAxis(joystick_, i));
            if (i < 6) {
                state.axes[static_cast<std::size_t>(i)] = value;
            } else {
                state.sliders[static_cast<std::size_t>(i - 6)] = value;
            }
        }
        // At most 4 hats and 32 buttons are read; the rest are ignored.
        const int hats = std::min(SDL_JoystickNumHats(joystick_), 4);
        for (int i = 0; i < hats; ++i) {
            state.hats[static_cast<std::size_t>(i)] = HatAngle(SDL_JoystickGetHat(joystick_, i));
        }
        const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
        for (int i = 0; i < buttons; ++i) {
            state.buttons[static_cast<std::size_t>(i)] =
                SDL_JoystickGetButton(joystick_, i) != 0 ? kDown : 0;
        }
        return kInputOk;
    }

private:
    SDL_Joystick* joystick_;
    bool acquired_ = false;
};

} // namespace

std::unique_ptr<XInputSdlBackend> XInputSdlBackend::Create()
{
    // SDL_InitSubSystem returns 0 on success. The flag also tells the destructor whether it owes a
    // matching quit, since SDL counts these.
    const bool joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!joysticks) {
        XLogManager::Instance()->Log(1,
                                     std::string("Joysticks are not available: ") + SDL_GetError());
    }
    return std::unique_ptr<XInputSdlBackend>(new XInputSdlBackend(joysticks));
}

XInputSdlBackend::~XInputSdlBackend()
{
    if (joysticksReady_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

std::vector<XInputInstance> XInputSdlBackend::Enumerate(int type)
{
    std::vector<XInputInstance> list;
    // Both keyboard instances name the same SDL keyboard: ids 1 and 2, named "Keyboard" and
    // "Keyboard 2".
    if (type == kInputTypeKeyboard && VideoRunning()) {
        list.push_back({kKeyboardIdBase, "Keyboard"});
        for (int i = 1; i < kKeyboardInstances; ++i) {
            list.push_back({kKeyboardIdBase + static_cast<std::uint64_t>(i),
                            "Keyboard " + std::to_string(i + 1)});
        }
    } else if (type == kInputTypeMouse && VideoRunning()) {
        list.push_back({kMouseId, "Mouse"});
    } else if (type == kInputTypeJoystick && joysticksReady_) {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            // A negative id is SDL's error value for that index, so the entry is skipped.
            if (id < 0) {
                continue;
            }
            const char* name = SDL_JoystickNameForIndex(i);
            list.push_back({kJoystickIdBase + static_cast<std::uint64_t>(id),
                            name != nullptr ? name : "Joystick"});
        }
    }
    return list;
}

std::unique_ptr<XInputSource> XInputSdlBackend::Open(int type, const XInputInstance& instance)
{
    if (type == kInputTypeKeyboard) {
        return std::make_unique<SdlKeyboardSource>(instance.name);
    }
    if (type == kInputTypeMouse) {
        return std::make_unique<SdlMouseSource>();
    }
    // Ids below the joystick base belong to keyboards or the mouse.
    if (type != kInputTypeJoystick || !joysticksReady_ || instance.id < kJoystickIdBase) {
        return nullptr;
    }
    // Device indices move when joysticks come and go; the instance id does not.
    const auto wanted = static_cast<SDL_JoystickID>(instance.id - kJoystickIdBase);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == wanted) {
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            // A failed open also yields a null source.
            return joystick != nullptr ? std::make_unique<SdlJoystickSource>(joystick) : nullptr;
        }
    }
    // A joystick removed since enumeration is not found here, and the null source leaves the
    // device unacquired.
    return nullptr;
}

void XInputSdlBackend::Pump()
{
    // Pumping first fills SDL's keyboard and mouse state and runs the mouse event watch; the
    // joystick update then refreshes stick state for the reads that follow.
    SDL_PumpEvents();
    if (joysticksReady_) {
        SDL_JoystickUpdate();
    }
}
