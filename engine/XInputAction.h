// One numbered action: a list of (device, control code) bindings, at most one per device, and
// the value they give this frame. Values are computed on every read from the devices' snapshots;
// the only state kept is the "usedistinct" latch that turns a held control into one report.
#pragma once

#include <functional>
#include <string>
#include <vector>

class XInputDevice;

struct XInputBinding {
    XInputDevice* device = nullptr; // not owned; lives as long as the input manager
    int code = 0;
    // Per-device edge of GetValueForDevice (see there); the action's own latch is separate.
    bool deviceLatched = false;
};

// Whether a binding's control belongs to another taker this frame (a text box takes the keys
// that type while it edits).
using XInputBindingFilter = std::function<bool(const XInputBinding&)>;

class XInputAction {
public:
    // A non-empty label replaces the action's text; an empty one keeps it, and fails (nothing
    // changes) when the text is empty too. usedistinct is set from every call. A binding to
    // the same device gets the new code, or is removed by a negative code; otherwise a code of
    // 0 or more is appended.
    bool AddBinding(XInputDevice* device, int code, bool usedistinct, const std::string& label);

    // Without usedistinct: the first binding's value, even when 0. With it: the first nonzero
    // binding value, reported once while it stays the same; 0 when every binding reads 0, which
    // also clears the latch. Meant to be read once per frame.
    int GetValue();
    // GetValue, except that a binding the filter names gives 0 where it would have given the
    // value: the press is another taker's. With usedistinct it still latches, so a control held
    // on after the other taker lets go does not report until it is released.
    int GetValueExcept(const XInputBindingFilter& taken);

    // The value of this action's first binding on one device (0 when it has none there).
    // With usedistinct a press on that device reports once, until that binding reads 0 again;
    // the edge is kept per binding, so two players on two devices never steal each other's press.
    int GetValueForDevice(const XInputDevice* device);

    // Whether a binding of this action is that device and code.
    bool HasBinding(const XInputDevice* device, int code) const;

    const std::vector<XInputBinding>& GetBindings() const { return bindings_; }
    const std::string& GetText() const { return text_; }
    bool GetUseDistinct() const { return useDistinct_; }
    bool IsLatched() const { return latched_; }

private:
    std::vector<XInputBinding> bindings_;
    std::string text_;
    bool latched_ = false;
    bool useDistinct_ = false;
    int lastValue_ = 0;
};
