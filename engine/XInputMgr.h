// The input manager: the attached device instances, the devices made from them on demand (at
// most one per instance, kept until the manager goes) and the fixed set of numbered actions that
// control profiles bind. Instances are listed once at construction; later plug-ins are not seen.
#pragma once

#include "XInputAction.h"
#include "XInputBackend.h"
#include "XInputDevice.h"

#include <memory>
#include <string>
#include <vector>

class XInputMgr {
public:
    // Bind results besides an action id.
    static constexpr int kBindFailed = -1;
    static constexpr int kBindUnshared = -2; // bound; no action had that control before
    static constexpr int kNoBinding = -3;    // FindBinding found nothing

    // Over SDL (keyboard, relative mouse, joysticks). When SDL's joystick support cannot be
    // started the manager holds no backend: HasBackend() is false and nothing can be bound.
    explicit XInputMgr(int actionCount);
    // Over any backend (tests feed their own); a null backend is the failed case above.
    XInputMgr(std::unique_ptr<XInputBackend> backend, int actionCount);
    ~XInputMgr();

    XInputMgr(const XInputMgr&) = delete;
    XInputMgr& operator=(const XInputMgr&) = delete;

    // Lists the keyboards, mice and joysticks again (devices already made stay).
    void EnumerateDevices();
    // The device made from the index-th instance (from 0) of a type; nullptr for another type,
    // an index outside the list, or an instance that has no device yet.
    XInputDevice* GetDevice(int type, int index) const;
    // Makes the device of the index-th instance of a type. False for a bad type or index, for an
    // instance that has a device already (logged), and when the device cannot be acquired (it is
    // then not kept).
    bool CreateDevice(int type, int index);

    // Binds an action to a control of the index-th device of a type, making the device when
    // needed. Returns the lowest action id that had that control before the call (possibly this
    // action), kBindUnshared when none had it, kBindFailed when the device is missing, the
    // action id is out of range or the binding is refused (no label at all).
    int Bind(int action, int type, int index, int code, const std::string& label, bool usedistinct);
    // The lowest action id bound to that device and code; kNoBinding when none.
    int FindBinding(const XInputDevice* device, int code) const;
    // Every action starts again empty: no bindings, text, usedistinct or latch.
    void ResetBindings();

    // Lets the backend take in new events, then polls every device (all of them, even after a
    // failure). True when every poll succeeded; true with no devices.
    bool PollAll();
    // True when at least one device exists and each was acquired when it was made.
    bool AllAcquired() const;

    // The action in slot id; nullptr outside 0..GetActionCount()-1.
    XInputAction* GetAction(int id);
    const XInputAction* GetAction(int id) const;
    int GetActionCount() const { return static_cast<int>(actions_.size()); }
    bool HasBackend() const { return backend_ != nullptr; }
    // The devices in the order they were made (not owned by the caller).
    std::vector<XInputDevice*> GetDevices() const;
    // The enumerated instances of a type (empty for another type).
    const std::vector<XInputInstance>& GetInstances(int type) const;

private:
    std::vector<XInputInstance>* InstancesOf(int type);
    XInputDevice* FindDeviceByInstance(std::uint64_t instance) const;

    std::vector<XInputInstance> keyboards_;
    std::vector<XInputInstance> mice_;
    std::vector<XInputInstance> joysticks_;
    // Declared before the devices so that every device is released before its backend.
    std::unique_ptr<XInputBackend> backend_;
    std::vector<std::unique_ptr<XInputDevice>> devices_;
    std::vector<XInputAction> actions_;
};
