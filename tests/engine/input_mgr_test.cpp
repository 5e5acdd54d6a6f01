// The input manager and its devices over a scripted backend: binding results, device creation,
// polling with lost devices, the snapshot layouts and what missing devices do.
#include "XInputMgr.h"
#include "input_fake_backend.h"

#include <gtest/gtest.h>

namespace {

// Bind returns kBindUnshared for a free control. For a control already bound, it returns the
// lowest action id bound to it, even if that is the id being bound. The same code on another
// device is a separate control.
TEST(InputMgrBind, ReturnsThePreviousOwnerOfAControl)
{
    FakeMachine machine(1);
    XInputMgr input(std::move(machine.backend), 50);

    EXPECT_EQ(input.Bind(5, kInputTypeKeyboard, 0, 0x1D, "Fire", false), XInputMgr::kBindUnshared);
    EXPECT_EQ(input.Bind(2, kInputTypeKeyboard, 0, 0x1D, "Other", false), 5);
    EXPECT_EQ(input.Bind(7, kInputTypeKeyboard, 0, 0x1D, "Third", false), 2) << "lowest id wins";
    EXPECT_EQ(input.Bind(2, kInputTypeKeyboard, 0, 0x1D, "Other", false), 2) << "its own id";
    EXPECT_EQ(input.Bind(8, kInputTypeJoystick, 0, 0x1D, "Pad", false), XInputMgr::kBindUnshared)
        << "same code on another device is another control";

    // Binds fail for an id outside 0 to 49 (the count is 50), an unknown type, or an empty label
    // on an action that has no text yet. A failed bind leaves no binding behind.
    EXPECT_EQ(input.Bind(50, kInputTypeKeyboard, 0, 0x10, "Bad", false), XInputMgr::kBindFailed);
    EXPECT_EQ(input.Bind(-1, kInputTypeKeyboard, 0, 0x10, "Bad", false), XInputMgr::kBindFailed);
    EXPECT_EQ(input.Bind(9, 7, 0, 0x10, "Bad type", false), XInputMgr::kBindFailed);
    EXPECT_EQ(input.Bind(9, kInputTypeKeyboard, 0, 0x10, "", false), XInputMgr::kBindFailed)
        << "an action with no label at all refuses the binding";
    EXPECT_FALSE(input.GetAction(9)->HasBinding(input.GetDevice(kInputTypeKeyboard, 0), 0x10));

    const XInputDevice* keyboard = input.GetDevice(kInputTypeKeyboard, 0);
    // The keyboard has actions 5 and 2 bound to 0x1D, and the lookup returns the lower id, 2.
    EXPECT_EQ(input.FindBinding(keyboard, 0x1D), 2);
    EXPECT_EQ(input.FindBinding(keyboard, 0x42), XInputMgr::kNoBinding);
}

// A second binding of one action on the same device replaces the first, and code -1 removes it. An
// empty label keeps the old text, while usedistinct always takes the latest value.
TEST(InputMgrBind, SecondBindingOnADeviceReplacesOrRemovesIt)
{
    FakeMachine machine(0);
    XInputMgr input(std::move(machine.backend), 50);
    input.Bind(0, kInputTypeKeyboard, 0, 0xC8, "Up", true);
    input.Bind(0, kInputTypeKeyboard, 0, 0x11, "", false);
    const XInputAction& up = *input.GetAction(0);
    ASSERT_EQ(up.GetBindings().size(), 1u);
    EXPECT_EQ(up.GetBindings()[0].code, 0x11);
    EXPECT_EQ(up.GetText(), "Up") << "an empty label keeps the text";
    EXPECT_FALSE(up.GetUseDistinct()) << "set from every binding";

    input.Bind(0, kInputTypeKeyboard, 0, -1, "", false);
    EXPECT_TRUE(up.GetBindings().empty());

    input.Bind(1, kInputTypeKeyboard, 0, 0xD0, "Down", true);
    // ResetBindings clears the bindings, text and flag of every action but keeps the 50 actions
    // and the devices already made.
    input.ResetBindings();
    EXPECT_TRUE(input.GetAction(1)->GetBindings().empty());
    EXPECT_TRUE(input.GetAction(1)->GetText().empty());
    EXPECT_FALSE(input.GetAction(1)->GetUseDistinct());
    EXPECT_EQ(input.GetActionCount(), 50);
    EXPECT_NE(input.GetDevice(kInputTypeKeyboard, 0), nullptr) << "devices outlive bindings";
}

// With no keyboard or mouse and only one pad, binds to those devices or to pad index 1 fail.
// Polling with no devices succeeds, but AllAcquired is false when the list is empty.
TEST(InputMgrDevices, MissingDevicesBindNothingAndNeverCrash)
{
    // One joystick only, no keyboard and no mouse.
    auto backend = std::make_unique<FakeInputBackend>();
    backend->Add(kInputTypeJoystick, "Pad");
    XInputMgr input(std::move(backend), 50);

    EXPECT_TRUE(input.PollAll()) << "no devices: nothing failed";
    EXPECT_FALSE(input.AllAcquired()) << "no devices: nothing acquired";

    EXPECT_EQ(input.Bind(0, kInputTypeJoystick, 1, 0x30, "Fire", false), XInputMgr::kBindFailed);
    EXPECT_EQ(input.Bind(0, kInputTypeKeyboard, 0, 0xC8, "Up", false), XInputMgr::kBindFailed);
    EXPECT_EQ(input.Bind(0, kInputTypeMouse, 0, 0x0C, "Click", false), XInputMgr::kBindFailed);
    EXPECT_TRUE(input.GetDevices().empty());
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, -1), nullptr);
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, 0), nullptr) << "not made yet";
    EXPECT_EQ(input.GetAction(0)->GetValue(), 0);
    EXPECT_EQ(input.GetAction(0)->GetValueForDevice(nullptr), 0);
    EXPECT_EQ(input.GetAction(50), nullptr);
    EXPECT_EQ(input.GetAction(-1), nullptr);

    // Devices are made only on request, and only one device may exist per instance.
    EXPECT_TRUE(input.CreateDevice(kInputTypeJoystick, 0));
    EXPECT_FALSE(input.CreateDevice(kInputTypeJoystick, 0)) << "one device per instance";
    EXPECT_TRUE(input.AllAcquired());
    EXPECT_EQ(input.GetDevices().size(), 1u);
    EXPECT_EQ(input.GetDevices()[0]->GetName(), "Pad");
}

TEST(InputMgrDevices, WithoutABackendNothingBinds)
{
    XInputMgr input(nullptr, 50);
    EXPECT_FALSE(input.HasBackend());
    EXPECT_EQ(input.Bind(0, kInputTypeKeyboard, 0, 0xC8, "Up", false), XInputMgr::kBindFailed);
    EXPECT_TRUE(input.PollAll());
}

// When acquisition fails, the device is not kept, so binds to it fail too.
TEST(InputMgrDevices, DeviceThatCannotBeAcquiredIsNotKept)
{
    FakeMachine machine(1);
    machine.joysticks[0]->acquireFails = true;
    XInputMgr input(std::move(machine.backend), 50);
    EXPECT_FALSE(input.CreateDevice(kInputTypeJoystick, 0));
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, 0), nullptr);
    EXPECT_EQ(input.Bind(0, kInputTypeJoystick, 0, 0x30, "Fire", false), XInputMgr::kBindFailed);
}

// Code 51 is button 3 (buttons start at 48). A single loss is repaired inside one Poll. A device
// that stays lost gets kMaxReacquire acquire attempts and one more read than that, then Poll fails
// while the other devices are still polled. When acquire itself fails, there is no retry.
TEST(InputDevicePoll, LostDeviceIsReacquiredOrGivenUpWithinBounds)
{
    FakeMachine machine(1);
    FakeDeviceState& pad = *machine.joysticks[0];
    FakeDeviceState& keys = *machine.keyboard;
    XInputMgr input(std::move(machine.backend), 50);
    ASSERT_TRUE(input.CreateDevice(kInputTypeJoystick, 0));
    ASSERT_TRUE(input.CreateDevice(kInputTypeKeyboard, 0));
    XInputDevice& joystick = *input.GetDevice(kInputTypeJoystick, 0);

    // Lost once (another program took it): re-acquired and read in the same poll.
    pad.acquired = false;
    pad.joystick.buttons[3] = kHeld;
    EXPECT_TRUE(joystick.Poll());
    EXPECT_EQ(joystick.GetValue(51), 128);

    // Lost for good: a device whose reads always fail must not hang the frame.
    pad.alwaysLost = true;
    pad.acquireCalls = 0;
    pad.reads = 0;
    keys.keys[0x10] = kHeld;
    EXPECT_FALSE(input.PollAll());
    EXPECT_EQ(pad.acquireCalls, XInputDevice::kMaxReacquire);
    EXPECT_EQ(pad.reads, XInputDevice::kMaxReacquire + 1);
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 0)->GetValue(0x10), 128)
        << "the other devices are still polled";

    // Gone and not coming back: acquisition fails at once.
    pad.acquireFails = true;
    pad.acquireCalls = 0;
    EXPECT_FALSE(joystick.Poll());
    EXPECT_EQ(pad.acquireCalls, 1);
}

// Right Alt with Tab makes the poll release the keyboard, and the next poll acquires it again. If
// acquire fails, the snapshot is cleared rather than left with the old keys held.
TEST(InputDevicePoll, AltTabGivesTheKeyboardBackUntilTheNextPoll)
{
    FakeMachine machine(0);
    FakeDeviceState& keys = *machine.keyboard;
    XInputMgr input(std::move(machine.backend), 50);
    ASSERT_TRUE(input.CreateDevice(kInputTypeKeyboard, 0));
    XInputDevice& keyboard = *input.GetDevice(kInputTypeKeyboard, 0);

    keys.keys[0xB8] = kHeld; // right Alt
    keys.keys[0x0F] = kHeld; // Tab
    EXPECT_TRUE(keyboard.Poll());
    EXPECT_FALSE(keys.acquired);

    keys.keys[0xB8] = 0;
    keys.keys[0x0F] = 0;
    keys.keys[0x1E] = kHeld;
    EXPECT_TRUE(keyboard.Poll());
    EXPECT_TRUE(keys.acquired);
    EXPECT_EQ(keyboard.GetValue(0x1E), 128);
    EXPECT_EQ(keyboard.GetValue(0x0F), 0);

    // A keyboard that cannot be read reads every key up rather than stuck down.
    keys.acquireFails = true;
    keys.acquired = false;
    EXPECT_FALSE(keyboard.Poll());
    EXPECT_EQ(keyboard.GetValue(0x1E), 0);
    EXPECT_EQ(keyboard.FirstPressed(), -1);
}

// One lookup: device type, byte offset into its snapshot, and the value GetValue must return.
struct CodeCase {
    int type;
    int code;
    int expected;
};

// Keyboard codes are byte indexes 0 to 255. The mouse has x, y and z at 0, 4 and 8 and buttons at
// 12 to 15. The joystick has six axes at 0 to 20, sliders at 24 and 28, hats at 32 to 44 and 32
// buttons at 48 to 79. Offsets past the end, negative or inside a field read 0. A hat at -1 reads
// 0, a hat at 0 reads kHatNorthValue, and other hat values pass through.
TEST(InputDeviceValue, ReadsEachStateLayoutByOffset)
{
    FakeMachine machine(1);
    FakeDeviceState& keys = *machine.keyboard;
    FakeDeviceState& mouse = *machine.mouse;
    FakeDeviceState& pad = *machine.joysticks[0];
    XInputMgr input(std::move(machine.backend), 50);
    for (const int type : {kInputTypeKeyboard, kInputTypeMouse, kInputTypeJoystick}) {
        ASSERT_TRUE(input.CreateDevice(type, 0));
    }
    keys.keys[0] = 7;
    keys.keys[255] = kHeld;
    mouse.mouse = XMouseState{-5, 12, 240, {kHeld, 0, 0, kHeld}};
    pad.joystick.axes = {1, -1, 0, 0, 0, 1};
    pad.joystick.sliders = {-1, 1};
    pad.joystick.hats = {-1, 0, 27000, -1};
    pad.joystick.buttons[0] = kHeld;
    pad.joystick.buttons[31] = kHeld;
    ASSERT_TRUE(input.PollAll());

    const CodeCase cases[] = {
        {kInputTypeKeyboard, 0, 7},
        {kInputTypeKeyboard, 255, 128},
        {kInputTypeKeyboard, 256, 0},
        {kInputTypeKeyboard, -1, 0},
        {kInputTypeMouse, 0, -5},
        {kInputTypeMouse, 4, 12},
        {kInputTypeMouse, 8, 240},
        {kInputTypeMouse, 12, 128},
        {kInputTypeMouse, 13, 0},
        {kInputTypeMouse, 15, 128},
        {kInputTypeMouse, 16, 0},
        {kInputTypeMouse, 2, 0},
        {kInputTypeJoystick, 0, 1},
        {kInputTypeJoystick, 4, -1},
        {kInputTypeJoystick, 20, 1},
        {kInputTypeJoystick, 24, -1},
        {kInputTypeJoystick, 28, 1},
        {kInputTypeJoystick, 32, 0},                            // centred hat
        {kInputTypeJoystick, 36, XInputDevice::kHatNorthValue}, // pushed north
        {kInputTypeJoystick, 40, 27000},                        // pushed west
        {kInputTypeJoystick, 44, 0},
        {kInputTypeJoystick, 48, 128},
        {kInputTypeJoystick, 49, 0},
        {kInputTypeJoystick, 79, 128},
        {kInputTypeJoystick, 80, 0},
        {kInputTypeJoystick, 2, 0}, // inside a field
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(input.GetDevice(c.type, 0)->GetValue(c.code), c.expected)
            << "type " << c.type << " code " << c.code;
    }

    // FirstPressed gives the lowest code that is not zero: keys[0] = 7 counts even though it is
    // not 0x80. On the joystick only buttons count, so the non-zero axes are skipped and 48 is
    // returned. The mouse never counts.
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 0)->FirstPressed(), 0);
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, 0)->FirstPressed(), 48);
    EXPECT_EQ(input.GetDevice(kInputTypeMouse, 0)->FirstPressed(), -1)
        << "mouse buttons never count";
    keys.keys[0] = 0;
    pad.joystick.buttons[0] = 0;
    input.PollAll();
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 0)->FirstPressed(), 255);
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, 0)->FirstPressed(), 79);
}

// Code 32 is the first hat. The action must stay at 0 while that hat keeps its initial value, and
// become non-zero once the hat is pushed north (value 0).
TEST(InputDeviceValue, CentredHatDoesNotHoldAnAction)
{
    FakeMachine machine(1);
    FakeDeviceState& pad = *machine.joysticks[0];
    XInputMgr input(std::move(machine.backend), 50);
    ASSERT_EQ(input.Bind(19, kInputTypeJoystick, 0, 32, "Pause", false), XInputMgr::kBindUnshared);
    input.PollAll();
    EXPECT_EQ(input.GetAction(19)->GetValue(), 0);
    pad.joystick.hats[0] = 0;
    input.PollAll();
    EXPECT_NE(input.GetAction(19)->GetValue(), 0);
}

} // namespace
