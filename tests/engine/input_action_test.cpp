// Action values computed from device snapshots: the plain first-binding rule, the usedistinct
// latch, axes, and the per-device read the players use.
#include "XInputMgr.h"
#include "input_fake_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// kButton0 and kAxisX are snapshot offsets of joystick button 0 and the x axis, matching the
// joystick layout read in the manager tests (buttons from 48, axes from 0).
constexpr int kKeyUp = 0xC8;
constexpr int kButton0 = 48;
constexpr int kAxisX = 0;

struct Binding {
    int type;
    int code;
};

// One poll: the bytes written to the shared device states before PollAll, and the value the action
// must then report.
struct Frame {
    std::uint8_t key;    // byte of kKeyUp on the keyboard
    std::uint8_t button; // byte of button 0 on the first joystick
    int axis;            // x axis of the first joystick
    int expected;
};

struct ActionCase {
    const char* name;
    bool usedistinct;
    std::vector<Binding> bindings;
    std::vector<Frame> frames;
};

const Binding kKey{kInputTypeKeyboard, kKeyUp};
const Binding kButton{kInputTypeJoystick, kButton0};
const Binding kAxis{kInputTypeJoystick, kAxisX};

// Held controls report 128. With usedistinct, a press reports once and then 0 until every binding
// reads zero, and axes report only when they change: -1, 0, 1, 0, then 1 again after a return to
// 0. Without it, the first binding decides even when it reads 0, so a held button behind an idle
// key gives 0.
const ActionCase kCases[] = {
    {"held key reports every frame",
     false,
     {kKey},
     {{kHeld, 0, 0, 128}, {kHeld, 0, 0, 128}, {0, 0, 0, 0}}},
    {"held key with usedistinct reports once per press",
     true,
     {kKey},
     {{kHeld, 0, 0, 128}, {kHeld, 0, 0, 0}, {kHeld, 0, 0, 0}, {0, 0, 0, 0}, {kHeld, 0, 0, 128}}},
    {"first binding wins without usedistinct",
     false,
     {kKey, kButton},
     {{0, kHeld, 0, 0}, {kHeld, kHeld, 0, 128}, {kHeld, 0, 0, 128}}},
    {"usedistinct reads past bindings at 0",
     true,
     {kKey, kButton},
     {{0, kHeld, 0, 128}, {0, kHeld, 0, 0}, {0, 0, 0, 0}, {0, kHeld, 0, 128}}},
    {"usedistinct latch is shared by all bindings",
     true,
     {kKey, kButton},
     {{kHeld, 0, 0, 128}, {kHeld, kHeld, 0, 0}, {0, kHeld, 0, 0}, {0, 0, 0, 0}}},
    {"axis change reports at once with usedistinct",
     true,
     {kAxis},
     {{0, 0, -1, -1}, {0, 0, -1, 0}, {0, 0, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}}},
    {"axis without usedistinct reports its value",
     false,
     {kAxis},
     {{0, 0, -1, -1}, {0, 0, -1, -1}, {0, 0, 1, 1}}},
    {"action without bindings reads 0", true, {}, {{kHeld, kHeld, 1, 0}}},
};

TEST(InputActionValue, FollowsTheBindingRules)
{
    // Each case uses a fresh machine and action 3. The device references stay valid after the
    // backend is moved, because the FakeMachine still holds the shared states.
    for (const ActionCase& c : kCases) {
        FakeMachine machine(1);
        FakeDeviceState& keyboard = *machine.keyboard;
        FakeDeviceState& joystick = *machine.joysticks[0];
        XInputMgr input(std::move(machine.backend), 50);
        for (const Binding& b : c.bindings) {
            ASSERT_NE(input.Bind(3, b.type, 0, b.code, "Act", c.usedistinct),
                      XInputMgr::kBindFailed)
                << c.name;
        }
        XInputAction& action = *input.GetAction(3);
        // Every frame writes the same three controls before polling, so bytes from the previous
        // frame never linger.
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            keyboard.keys[kKeyUp] = f.key;
            joystick.joystick.buttons[0] = f.button;
            joystick.joystick.axes[0] = f.axis;
            ASSERT_TRUE(input.PollAll()) << c.name;
            EXPECT_EQ(action.GetValue(), f.expected) << c.name << ", frame " << i;
        }
    }
}

// The same action is bound to codes on keyboard instances 0 and 1. The per-device read, together
// with its usedistinct latch, must be kept separately for each device.
TEST(InputActionValue, PerDeviceReadKeepsPlayersApart)
{
    FakeMachine machine(0);
    FakeDeviceState& keys1 = *machine.keyboard;
    FakeDeviceState& keys2 = *machine.keyboard2;
    XInputMgr input(std::move(machine.backend), 50);
    ASSERT_EQ(input.Bind(4, kInputTypeKeyboard, 0, 0x1D, "Fire", true), XInputMgr::kBindUnshared);
    ASSERT_EQ(input.Bind(4, kInputTypeKeyboard, 1, 0x16, "Fire", true), XInputMgr::kBindUnshared);
    ASSERT_EQ(input.Bind(0, kInputTypeKeyboard, 0, kKeyUp, "Up", false), XInputMgr::kBindUnshared);
    const XInputDevice* player1 = input.GetDevice(kInputTypeKeyboard, 0);
    const XInputDevice* player2 = input.GetDevice(kInputTypeKeyboard, 1);
    XInputAction& fire = *input.GetAction(4);
    XInputAction& up = *input.GetAction(0);

    keys1.keys[0x1D] = kHeld;
    keys1.keys[kKeyUp] = kHeld;
    input.PollAll();
    EXPECT_EQ(fire.GetValueForDevice(player1), 128);
    EXPECT_EQ(up.GetValueForDevice(player1), 128);
    EXPECT_EQ(up.GetValueForDevice(player2), 0) << "no binding on that device";
    EXPECT_EQ(fire.GetValueForDevice(nullptr), 0);

    keys2.keys[0x16] = kHeld;
    input.PollAll();
    // Player 1 still holds the key, so the latch gives 0. Player 2's first press in the same poll
    // must still report 128.
    EXPECT_EQ(fire.GetValueForDevice(player1), 0) << "still held: reported once";
    EXPECT_EQ(fire.GetValueForDevice(player2), 128) << "player 1's press must not latch player 2";
    EXPECT_EQ(up.GetValueForDevice(player1), 128) << "plain actions report while held";

    keys1.keys[0x1D] = 0;
    input.PollAll();
    EXPECT_EQ(fire.GetValueForDevice(player1), 0);
    keys1.keys[0x1D] = kHeld;
    input.PollAll();
    EXPECT_EQ(fire.GetValueForDevice(player1), 128) << "a new press reports again";
}

} // namespace
