/*
 * A scripted input backend: FakeInputBackend keeps a list of typed instances, each tied to a
 * FakeDeviceState that the test writes. Open returns a FakeSource sharing that state, so later
 * writes by the test show up in the next read. Acquire and Read record how often they run and
 * honour the acquireFails and alwaysLost switches, letting tests count retries. FakeMachine builds
 * the usual set of keyboards, mouse and joysticks.
 */
#include "input_fake_backend.h"

namespace {

class FakeSource : public XInputSource {
public:
    FakeSource(std::string name, std::shared_ptr<FakeDeviceState> state)
        : name_(std::move(name)), state_(std::move(state))
    {
    }

    std::string GetName() const override { return name_; }

    // Every call is counted, even a failing one. Success depends only on acquireFails.
    XInputResult Acquire() override
    {
        ++state_->acquireCalls;
        state_->acquired = !state_->acquireFails;
        return state_->acquired ? kInputOk : kInputErrFail;
    }

    void Unacquire() override { state_->acquired = false; }

    XInputResult ReadKeyboard(XKeyboardState& out) override { return Read(out, state_->keys); }
    XInputResult ReadMouse(XMouseState& out) override { return Read(out, state_->mouse); }
    XInputResult ReadJoystick(XJoystickState& out) override { return Read(out, state_->joystick); }

private:
    // alwaysLost is checked before acquired, so a lost device fails even right after a successful
    // Acquire and also clears acquired. Only an acquired device copies the test's state into out.
    template <typename T> XInputResult Read(T& out, const T& in)
    {
        ++state_->reads;
        if (state_->alwaysLost) {
            state_->acquired = false;
            return kInputErrInputLost;
        }
        if (!state_->acquired) {
            return kInputErrNotAcquired;
        }
        out = in;
        return kInputOk;
    }

    std::string name_;
    std::shared_ptr<FakeDeviceState> state_;
};

} // namespace

// Ids run from 1 in the order of Add, so each is unique among all types and never 0.
std::shared_ptr<FakeDeviceState> FakeInputBackend::Add(int type, const std::string& name)
{
    auto state = std::make_shared<FakeDeviceState>();
    entries_.push_back(Entry{type, XInputInstance{entries_.size() + 1, name}, state});
    return state;
}

// Instances of the type are returned in the order they were added.
std::vector<XInputInstance> FakeInputBackend::Enumerate(int type)
{
    std::vector<XInputInstance> list;
    for (const Entry& entry : entries_) {
        if (entry.type == type) {
            list.push_back(entry.instance);
        }
    }
    return list;
}

// Both type and id must match, otherwise null. Each Open makes a new source sharing the same
// state.
std::unique_ptr<XInputSource> FakeInputBackend::Open(int type, const XInputInstance& instance)
{
    for (const Entry& entry : entries_) {
        if (entry.type == type && entry.instance.id == instance.id) {
            return std::make_unique<FakeSource>(entry.instance.name, entry.state);
        }
    }
    return nullptr;
}

// With the default two joysticks, the ids are keyboard 1, keyboard2 2, mouse 3 and pads 4 and 5.
FakeMachine::FakeMachine(int joystickCount)
{
    keyboard = backend->Add(kInputTypeKeyboard, "Keyboard");
    keyboard2 = backend->Add(kInputTypeKeyboard, "Keyboard 2");
    mouse = backend->Add(kInputTypeMouse, "Mouse");
    for (int i = 0; i < joystickCount; ++i) {
        joysticks.push_back(backend->Add(kInputTypeJoystick, "Pad " + std::to_string(i + 1)));
    }
}
