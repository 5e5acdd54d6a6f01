// The SDL backend end to end: a virtual joystick drives actions through the real device code.
// Needs no display: only SDL's joystick support runs, so there is no keyboard and no mouse.
#include "XInputMgr.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Attaches a virtual game controller with 8 axes, 12 buttons and 1 hat, and opens it so that the
// SDL_JoystickSetVirtual calls can move it.
class SdlVirtualJoystick : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 12, 1);
        ASSERT_GE(index_, 0) << SDL_GetError();
        // The instance id stays fixed while device indices can shift, so DetachVirtual searches by
        // id.
        id_ = SDL_JoystickGetDeviceInstanceID(index_);
        joystick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
        }
        // attached_ is cleared by DetachVirtual, so a test that already unplugged the stick is not
        // detached twice.
        if (attached_) {
            DetachVirtual();
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void DetachVirtual()
    {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
            }
        }
        attached_ = false;
    }

    int index_ = -1;
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    bool attached_ = true;
};

TEST_F(SdlVirtualJoystick, DrivesActionsThroughTheSdlBackend)
{
    XInputMgr input(50);
    ASSERT_TRUE(input.HasBackend());
    // index_ is SDL's device index and also serves as the manager's joystick instance index, so
    // the manager must list at least index_ + 1 joysticks.
    ASSERT_GT(input.GetInstances(kInputTypeJoystick).size(), static_cast<std::size_t>(index_));
    EXPECT_TRUE(input.GetInstances(kInputTypeKeyboard).empty()) << "no video, no keyboard";
    // With no keyboard instance, a keyboard binding fails outright.
    EXPECT_EQ(input.Bind(0, kInputTypeKeyboard, 0, 0xC8, "Up", false), XInputMgr::kBindFailed);

    // Codes from 48 up are buttons: 48 + 2 is button 2.
    ASSERT_EQ(input.Bind(4, kInputTypeJoystick, index_, 48 + 2, "Fire", true),
              XInputMgr::kBindUnshared);
    ASSERT_EQ(input.Bind(7, kInputTypeJoystick, index_, 0, "Across", false),
              XInputMgr::kBindUnshared);
    // Code 0 reads axis 0 and code 28 reads axis 7; 32 reads the hat.
    ASSERT_EQ(input.Bind(8, kInputTypeJoystick, index_, 28, "Slider", false),
              XInputMgr::kBindUnshared);
    ASSERT_EQ(input.Bind(9, kInputTypeJoystick, index_, 32, "Hat", false),
              XInputMgr::kBindUnshared);
    EXPECT_TRUE(input.AllAcquired());
    XInputAction& fire = *input.GetAction(4);
    XInputAction& across = *input.GetAction(7);
    XInputAction& slider = *input.GetAction(8);
    XInputAction& hat = *input.GetAction(9);

    ASSERT_TRUE(input.PollAll());
    EXPECT_EQ(fire.GetValue(), 0);
    // A hat reads 0 only when centred, so north needs its own nonzero value.
    EXPECT_EQ(hat.GetValue(), 0) << "a centred hat is not pressed";

    SDL_JoystickSetVirtualButton(joystick_, 2, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick_, 0, 32767);
    SDL_JoystickSetVirtualAxis(joystick_, 7, -30000);
    SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_RIGHT);
    ASSERT_TRUE(input.PollAll());
    EXPECT_EQ(fire.GetValue(), 128);
    // A usedistinct action gives its press once: a second read in the same poll gives 0.
    EXPECT_EQ(fire.GetValue(), 0) << "usedistinct: once per press";
    // Axes read digitally: 32767 gives 1 and -30000 gives -1.
    EXPECT_EQ(across.GetValue(), 1);
    EXPECT_EQ(slider.GetValue(), -1) << "axis 7 is the second slider";
    // Right on the hat reads 9000.
    EXPECT_EQ(hat.GetValue(), 9000);
    // 50 is 48 + button 2, the only button held.
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, index_)->FirstPressed(), 50);

    // Inside the 15 % dead zone an axis reads 0; just outside it reads full.
    const std::pair<Sint16, int> axisCases[] = {{4000, 0},   {-4000, 0},   {6000, 1},
                                                {-6000, -1}, {-32768, -1}, {0, 0}};
    // 15 % of 32767 is about 4915, so ±4000 falls inside and reads 0, while ±6000 falls outside
    // and reads ±1.
    for (const auto& [raw, expected] : axisCases) {
        SDL_JoystickSetVirtualAxis(joystick_, 0, raw);
        ASSERT_TRUE(input.PollAll());
        EXPECT_EQ(across.GetValue(), expected) << raw;
    }

    SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_UP);
    SDL_JoystickSetVirtualButton(joystick_, 2, SDL_RELEASED);
    ASSERT_TRUE(input.PollAll());
    EXPECT_EQ(hat.GetValue(), XInputDevice::kHatNorthValue);
    // The button is released, so fire reads 0.
    EXPECT_EQ(fire.GetValue(), 0);

    // Unplugged while pushed: the poll reports it and nothing stays held.
    SDL_JoystickSetVirtualButton(joystick_, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick_, 0, 32767);
    ASSERT_TRUE(input.PollAll());
    ASSERT_EQ(across.GetValue(), 1);
    // The handle is closed and nulled first so that TearDown does not close it again;
    // DetachVirtual then removes the device.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    DetachVirtual();
    // PollAll gives false when a device has gone.
    EXPECT_FALSE(input.PollAll());
    EXPECT_EQ(across.GetValue(), 0);
    EXPECT_EQ(hat.GetValue(), 0);
    // After the loss, nothing reads as held, neither the axis, the hat nor any button.
    EXPECT_EQ(input.GetDevice(kInputTypeJoystick, index_)->FirstPressed(), -1);
}

} // namespace
