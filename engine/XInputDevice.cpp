/*
 * Wraps one opened input source of a given type and keeps the latest state snapshot for that type,
 * which control codes index into. Construction takes the source's name and acquires it. Poll reads
 * a fresh snapshot, re-acquiring and retrying when the source reports the device lost or not
 * acquired. GetValue and FirstPressed then read only the stored snapshot. A failed read resets the
 * snapshot to its released defaults, so a lost device reads as idle instead of stuck. A device
 * made without a source stays empty: Poll fails and every value reads 0.
 */
#include "XInputDevice.h"

#include "XLogManager.h"
#include "XString.h"

namespace {

constexpr int kKeyLeftAlt = 0x38;
constexpr int kKeyRightAlt = 0xB8;
constexpr int kKeyTab = 0x0F;
constexpr int kMouseButtonCode = 12;
constexpr int kJoystickHatCode = 32;
constexpr int kJoystickButtonCode = 48;
constexpr int kJoystickStateSize = 80;

bool IsDown(std::uint8_t key)
{
    // Any nonzero byte counts as down, not only the 0x80 bit.
    return key != 0;
}

} // namespace

XInputDevice::XInputDevice(int type, std::uint64_t instance, std::unique_ptr<XInputSource> source)
    : type_(type), source_(std::move(source)), instance_(instance)
{
    if (!source_) {
        return;
    }
    name_ = source_->GetName();
    // A failure here is only logged; Poll acquires again when a read reports the device not
    // acquired.
    acquired_ = Acquire();
}

XInputDevice::~XInputDevice()
{
    if (source_) {
        source_->Unacquire();
    }
}

bool XInputDevice::Acquire()
{
    if (!source_) {
        return false;
    }
    const XInputResult result = source_->Acquire();
    // Negative results are failures; 0 and positive codes count as success.
    if (result < 0) {
        XLogManager::Instance()->Log(1, "Failed to acquire the device: hr = 0x" +
                                            IntToHexString(result));
        return false;
    }
    return true;
}

XInputResult XInputDevice::ReadState()
{
    switch (type_) {
    case kInputTypeMouse: {
        const XInputResult result = source_->ReadMouse(mouseState_);
        if (result < 0) {
            mouseState_ = XMouseState{};
        }
        return result;
    }
    case kInputTypeKeyboard: {
        const XInputResult result = source_->ReadKeyboard(keyboardState_);
        if (result < 0) {
            keyboardState_.fill(0);
        }
        // Alt+Tab gives the keyboard back so the desktop can switch programs.
        const bool alt =
            IsDown(keyboardState_[kKeyLeftAlt]) || IsDown(keyboardState_[kKeyRightAlt]);
        if (alt && IsDown(keyboardState_[kKeyTab])) {
            // The next read then reports kInputErrNotAcquired, and Poll acquires again.
            source_->Unacquire();
        }
        return result;
    }
    case kInputTypeJoystick: {
        // An unplugged pad must not leave its last buttons held.
        const XInputResult result = source_->ReadJoystick(joystickState_);
        if (result < 0) {
            joystickState_ = XJoystickState{};
        }
        return result;
    }
    default:
        // kInputErrFail is not a re-acquire code, so Poll returns false without retrying.
        return kInputErrFail;
    }
}

bool XInputDevice::Poll()
{
    if (!source_) {
        return false;
    }
    // Each retry follows a successful Acquire, so there are at most kMaxReacquire + 1 reads per
    // Poll.
    for (int attempt = 0;; ++attempt) {
        const XInputResult result = ReadState();
        if (result != kInputErrInputLost && result != kInputErrNotAcquired) {
            // Other failures, and successes, end the loop at once.
            return result >= 0;
        }
        if (attempt >= kMaxReacquire || !Acquire()) {
            return false;
        }
    }
}

int XInputDevice::GetJoystickValue(int code) const
{
    // Codes 48..79 map to button indices 0..31.
    if (code >= kJoystickButtonCode && code < kJoystickStateSize) {
        return joystickState_.buttons[static_cast<std::size_t>(code - kJoystickButtonCode)];
    }
    // The remaining fields start on 4-byte boundaries, so a code inside one, such as 5, reads 0.
    if (code < 0 || code >= kJoystickButtonCode || code % 4 != 0) {
        return 0;
    }
    // Code 20 gives field 5, which is axes[5]; code 24 gives sliders[0] and code 28 gives
    // sliders[1].
    const int field = code / 4;
    if (code < kJoystickHatCode) {
        return field < 6 ? joystickState_.axes[static_cast<std::size_t>(field)]
                         : joystickState_.sliders[static_cast<std::size_t>(field - 6)];
    }
    // Code 32 gives hats[0] and code 44 gives hats[3].
    const int hat = joystickState_.hats[static_cast<std::size_t>(field - kJoystickHatCode / 4)];
    // A centred hat (-1) must not read as held, nor a hat pushed north (0) as released.
    if (hat < 0) {
        return 0;
    }
    return hat == 0 ? kHatNorthValue : hat;
}

int XInputDevice::GetValue(int code) const
{
    switch (type_) {
    case kInputTypeKeyboard:
        // The raw byte is returned, e.g. 0x80 for a key that is down.
        return code >= 0 && code < 256 ? keyboardState_[static_cast<std::size_t>(code)] : 0;
    case kInputTypeMouse:
        switch (code) {
        case 0:
            return mouseState_.x;
        case 4:
            return mouseState_.y;
        case 8:
            // x, y and wheel are movement since the previous read, not positions.
            return mouseState_.wheel;
        default:
            if (code >= kMouseButtonCode && code < kMouseButtonCode + 4) {
                return mouseState_.buttons[static_cast<std::size_t>(code - kMouseButtonCode)];
            }
            return 0;
        }
    case kInputTypeJoystick:
        return GetJoystickValue(code);
    default:
        return 0;
    }
}

int XInputDevice::FirstPressed() const
{
    if (type_ == kInputTypeKeyboard) {
        // The lowest code that is down wins.
        for (std::size_t code = 0; code < keyboardState_.size(); ++code) {
            if (IsDown(keyboardState_[code])) {
                return static_cast<int>(code);
            }
        }
    } else if (type_ == kInputTypeJoystick) {
        for (std::size_t button = 0; button < joystickState_.buttons.size(); ++button) {
            if (IsDown(joystickState_.buttons[button])) {
                return kJoystickButtonCode + static_cast<int>(button);
            }
        }
    }
    // Mice, and anything with nothing pressed, give -1.
    return -1;
}
