// The SDL backend's keyboard and mouse with a real window: two keyboard instances over SDL's one
// keyboard, the wheel counted in 120 per notch from SDL's wheel events, and clicks shorter than
// a poll still seen once.
#include "XInputDevice.h"
#include "XInputMgr.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test gets the video subsystem and a shown 64 by 64 window; the keyboard and mouse devices
// come with it.
class SdlWindowInput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("input", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        // SetUp can stop at its first ASSERT before the window exists, which leaves window_ null.
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        // SDL counts subsystem starts, so this one quit balances the one init in SetUp.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window_ = nullptr;
};

// Queues a wheel event of the given notches; a FLIPPED event counts against a NORMAL one.
void PushWheel(int notches, Uint32 direction)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = direction;
    // SDL_PushEvent gives 1 only when the event was queued; 0 means a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(SdlWindowInput, KeyboardsAndMouseComeWithTheWindow)
{
    XInputMgr input(50);
    // Two keyboard instances share SDL's one keyboard.
    ASSERT_EQ(input.GetInstances(kInputTypeKeyboard).size(), 2u);
    ASSERT_EQ(input.GetInstances(kInputTypeMouse).size(), 1u);
    ASSERT_EQ(input.Bind(12, kInputTypeKeyboard, 0, 0x1C, "Accept", true),
              XInputMgr::kBindUnshared);
    // The same action is bound on both keyboard instances, each with its own key, and neither
    // binding is shared.
    ASSERT_EQ(input.Bind(12, kInputTypeKeyboard, 1, 0x16, "Accept", true),
              XInputMgr::kBindUnshared);
    // Mouse code 8 carries the wheel, and its value becomes the action's value.
    ASSERT_EQ(input.Bind(15, kInputTypeMouse, 0, 8, "Wheel", false), XInputMgr::kBindUnshared);
    EXPECT_TRUE(input.AllAcquired());
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 1)->GetName(), "Keyboard 2");

    ASSERT_TRUE(input.PollAll());
    // With nothing pressed, FirstPressed gives -1.
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 0)->FirstPressed(), -1);
    EXPECT_EQ(input.GetAction(12)->GetValue(), 0);

    PushWheel(2, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
    ASSERT_TRUE(input.PollAll());
    // Two normal notches less one flipped notch is one notch, which reads as 120.
    EXPECT_EQ(input.GetAction(15)->GetValue(), 120);
    ASSERT_TRUE(input.PollAll());
    // The wheel is relative: with no new events the next poll reads 0.
    EXPECT_EQ(input.GetAction(15)->GetValue(), 0) << "movement since the previous poll only";
}

void PushButton(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    // The state is kept in step with the type so the event looks like one SDL itself would send.
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(SdlWindowInput, AClickBetweenTwoPollsReadsAsPressedOnce)
{
    XInputMgr input(50);
    // Mouse codes 12 to 15 are the left, right, middle and X1 buttons, as the cases below pair
    // them.
    ASSERT_EQ(input.Bind(13, kInputTypeMouse, 0, 12, "Click", false), XInputMgr::kBindUnshared);
    XInputDevice* mouse = input.GetDevice(kInputTypeMouse, 0);
    ASSERT_NE(mouse, nullptr);
    // This first poll settles the state before any click is queued.
    ASSERT_TRUE(input.PollAll());
    const struct {
        Uint8 button;
        int code;
    } cases[] = {{SDL_BUTTON_LEFT, 12},
                 {SDL_BUTTON_RIGHT, 13},
                 {SDL_BUTTON_MIDDLE, 14},
                 {SDL_BUTTON_X1, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Pressed and released before the next poll: SDL's button state never shows it.
        PushButton(SDL_MOUSEBUTTONDOWN, c.button);
        PushButton(SDL_MOUSEBUTTONUP, c.button);
        ASSERT_TRUE(input.PollAll());
        for (int code = 12; code < 16; ++code) {
            // Only the clicked button reads 0x80, the pressed value; the other three read 0.
            EXPECT_EQ(mouse->GetValue(code), code == c.code ? 0x80 : 0) << code;
        }
        ASSERT_TRUE(input.PollAll());
        // The next poll has no new events, so the click is gone.
        EXPECT_EQ(mouse->GetValue(c.code), 0) << "a click is seen once";
    }
}

} // namespace
