/*
 * Keeps an action's device bindings and turns the bound controls' current values into the action's
 * value. AddBinding keeps at most one binding per device. The read methods query each bound
 * device's stored snapshot, so the devices must be polled before reading. With usedistinct,
 * GetValueExcept keeps one latch for the whole action, while GetValueForDevice keeps a separate
 * one in each binding.
 */
#include "XInputAction.h"

#include "XInputDevice.h"

#include <algorithm>

bool XInputAction::AddBinding(XInputDevice* device, int code, bool usedistinct,
                              const std::string& label)
{
    if (!label.empty()) {
        text_ = label;
    } else if (text_.empty()) {
        return false;
    }
    // Set even when the call only changes or removes a binding.
    useDistinct_ = usedistinct;

    const auto existing =
        std::find_if(bindings_.begin(), bindings_.end(),
                     [device](const XInputBinding& b) { return b.device == device; });
    if (existing != bindings_.end()) {
        if (code >= 0) {
            existing->code = code;
            // A new code clears that binding's latch, so the new control is not suppressed by a
            // press of the old one.
            existing->deviceLatched = false;
        } else {
            bindings_.erase(existing);
        }
        return true;
    }
    if (code >= 0) {
        bindings_.push_back(XInputBinding{device, code, false});
    }
    return true;
}

int XInputAction::GetValue()
{
    return GetValueExcept(nullptr);
}

int XInputAction::GetValueExcept(const XInputBindingFilter& taken)
{
    for (const XInputBinding& binding : bindings_) {
        const int value = binding.device->GetValue(binding.code);
        // The latch below follows the real value, so a filtered press still latches even though 0
        // is reported.
        const int reported = taken && taken(binding) ? 0 : value;
        if (!useDistinct_) {
            return reported;
        }
        if (value == 0) {
            continue;
        }
        // A key held at 0x80 over two frames returns 0x80 and then 0; a different nonzero value
        // reports again.
        if (latched_ && value == lastValue_) {
            return 0;
        }
        lastValue_ = value;
        latched_ = true;
        return reported;
    }
    // Reached only when every binding reads 0, or there are no bindings.
    latched_ = false;
    return 0;
}

int XInputAction::GetValueForDevice(const XInputDevice* device)
{
    const auto binding =
        std::find_if(bindings_.begin(), bindings_.end(),
                     [device](const XInputBinding& b) { return b.device == device; });
    // A null device returns 0, even if a binding holds a null device.
    if (device == nullptr || binding == bindings_.end()) {
        return 0;
    }
    const int value = device->GetValue(binding->code);
    if (!useDistinct_) {
        return value;
    }
    if (value == 0) {
        binding->deviceLatched = false;
        return 0;
    }
    if (binding->deviceLatched) {
        return 0;
    }
    binding->deviceLatched = true;
    return value;
}

bool XInputAction::HasBinding(const XInputDevice* device, int code) const
{
    return std::any_of(bindings_.begin(), bindings_.end(), [device, code](const XInputBinding& b) {
        return b.device == device && b.code == code;
    });
}
