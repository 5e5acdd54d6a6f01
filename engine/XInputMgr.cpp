/*
 * Keeps the per-type instance lists that the backend reports, makes devices from them on demand
 * through the backend, and holds the numbered actions that bindings attach to. Devices are found
 * by instance id, not by list position, so GetDevice, CreateDevice and Bind all go from index to
 * instance to id to device. Bind may create the device as a side effect, and PollAll pumps the
 * backend before any device reads its state.
 */
#include "XInputMgr.h"

#include "XInputSdlBackend.h"
#include "XLogManager.h"

#include <algorithm>

namespace {

// Returned by reference for unknown types, so it needs static storage that outlives every caller.
const std::vector<XInputInstance> kNoInstances;

} // namespace

XInputMgr::XInputMgr(int actionCount) : XInputMgr(XInputSdlBackend::Create(), actionCount)
{
}

// A negative actionCount gives no actions. Instances plugged in after this point are seen only
// after another EnumerateDevices call.
XInputMgr::XInputMgr(std::unique_ptr<XInputBackend> backend, int actionCount)
    : backend_(std::move(backend)), actions_(static_cast<std::size_t>(std::max(actionCount, 0)))
{
    EnumerateDevices();
}

XInputMgr::~XInputMgr()
{
    // Bindings point at devices: drop them first, then the devices, then the backend.
    actions_.clear();
    // Members would be destroyed in this same order anyway, since destruction runs in reverse of
    // declaration; the explicit clears keep the order if the members are reordered.
    devices_.clear();
}

void XInputMgr::EnumerateDevices()
{
    for (const int type : {kInputTypeKeyboard, kInputTypeMouse, kInputTypeJoystick}) {
        std::vector<XInputInstance>& list = *InstancesOf(type);
        // Each list is cleared before it is refilled, so without a backend every list ends up
        // empty.
        list.clear();
        if (backend_) {
            list = backend_->Enumerate(type);
        }
    }
}

// Gives nullptr for an unknown type. CreateDevice checks for it, and EnumerateDevices passes only
// the three known types.
std::vector<XInputInstance>* XInputMgr::InstancesOf(int type)
{
    switch (type) {
    case kInputTypeKeyboard:
        return &keyboards_;
    case kInputTypeMouse:
        return &mice_;
    case kInputTypeJoystick:
        return &joysticks_;
    default:
        return nullptr;
    }
}

const std::vector<XInputInstance>& XInputMgr::GetInstances(int type) const
{
    switch (type) {
    case kInputTypeKeyboard:
        return keyboards_;
    case kInputTypeMouse:
        return mice_;
    case kInputTypeJoystick:
        return joysticks_;
    default:
        return kNoInstances;
    }
}

XInputDevice* XInputMgr::FindDeviceByInstance(std::uint64_t instance) const
{
    for (const auto& device : devices_) {
        if (device->GetInstance() == instance) {
            return device.get();
        }
    }
    return nullptr;
}

XInputDevice* XInputMgr::GetDevice(int type, int index) const
{
    const std::vector<XInputInstance>& list = GetInstances(type);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    // Going through the instance id means a re-enumeration that reorders instances still finds the
    // device. An instance that has vanished leaves its device in devices_ but unreachable from
    // here.
    return FindDeviceByInstance(list[static_cast<std::size_t>(index)].id);
}

bool XInputMgr::CreateDevice(int type, int index)
{
    const std::vector<XInputInstance>* list = InstancesOf(type);
    if (list == nullptr || !backend_ || index < 0 ||
        static_cast<std::size_t>(index) >= list->size()) {
        return false;
    }
    const XInputInstance& instance = (*list)[static_cast<std::size_t>(index)];
    if (FindDeviceByInstance(instance.id) != nullptr) {
        XLogManager::Instance()->Log(1, "XInputMgr attempted to initialize the device '" +
                                            instance.name + "' more than once.");
        return false;
    }
    auto device = std::make_unique<XInputDevice>(type, instance.id, backend_->Open(type, instance));
    // A device that failed to acquire is destroyed when it goes out of scope, together with its
    // source.
    if (!device->IsAcquired()) {
        return false;
    }
    devices_.push_back(std::move(device));
    return true;
}

int XInputMgr::Bind(int action, int type, int index, int code, const std::string& label,
                    bool usedistinct)
{
    XInputDevice* device = GetDevice(type, index);
    if (device == nullptr) {
        // The result is not needed, because a failed creation simply leaves the second lookup
        // null.
        CreateDevice(type, index);
        device = GetDevice(type, index);
    }
    if (device == nullptr || action < 0 || action >= GetActionCount()) {
        return kBindFailed;
    }
    // This is looked up before AddBinding so it reports earlier holders. If action 3 already has
    // the control and action 5 binds it, Bind returns 3; if only action 5 had it, Bind returns 5.
    const int other = FindBinding(device, code);
    if (!actions_[static_cast<std::size_t>(action)].AddBinding(device, code, usedistinct, label)) {
        return kBindFailed;
    }
    return other == kNoBinding ? kBindUnshared : other;
}

int XInputMgr::FindBinding(const XInputDevice* device, int code) const
{
    for (std::size_t id = 0; id < actions_.size(); ++id) {
        if (actions_[id].HasBinding(device, code)) {
            return static_cast<int>(id);
        }
    }
    return kNoBinding;
}

void XInputMgr::ResetBindings()
{
    const std::size_t count = actions_.size();
    // Clearing and then resizing replaces every action with a default-constructed one while
    // keeping the count.
    actions_.clear();
    actions_.resize(count);
}

bool XInputMgr::PollAll()
{
    if (backend_) {
        backend_->Pump();
    }
    bool all = true;
    for (const auto& device : devices_) {
        // Poll comes first in the expression so that a failure never short-circuits the remaining
        // devices.
        all = device->Poll() && all;
    }
    return all;
}

bool XInputMgr::AllAcquired() const
{
    // With no devices this is false, unlike PollAll, which returns true.
    return !devices_.empty() && std::all_of(devices_.begin(), devices_.end(),
                                            [](const auto& d) { return d->IsAcquired(); });
}

XInputAction* XInputMgr::GetAction(int id)
{
    return id >= 0 && id < GetActionCount() ? &actions_[static_cast<std::size_t>(id)] : nullptr;
}

const XInputAction* XInputMgr::GetAction(int id) const
{
    return id >= 0 && id < GetActionCount() ? &actions_[static_cast<std::size_t>(id)] : nullptr;
}

std::vector<XInputDevice*> XInputMgr::GetDevices() const
{
    // These pointers stay valid until the manager is destroyed, since only its destructor removes
    // devices.
    std::vector<XInputDevice*> list;
    list.reserve(devices_.size());
    for (const auto& device : devices_) {
        list.push_back(device.get());
    }
    return list;
}
