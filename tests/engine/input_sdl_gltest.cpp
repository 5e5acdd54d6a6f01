// The SDL backend's keyboard and mouse with a real window: two keyboard instances over SDL's one
// keyboard, and the wheel counted in 120 per notch from SDL's wheel events.
#include "XInputMgr.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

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
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window_ = nullptr;
};

void PushWheel(int notches, Uint32 direction)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = direction;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(SdlWindowInput, KeyboardsAndMouseComeWithTheWindow)
{
    XInputMgr input(50);
    ASSERT_EQ(input.GetInstances(kInputTypeKeyboard).size(), 2u);
    ASSERT_EQ(input.GetInstances(kInputTypeMouse).size(), 1u);
    ASSERT_EQ(input.Bind(12, kInputTypeKeyboard, 0, 0x1C, "Accept", true),
              XInputMgr::kBindUnshared);
    ASSERT_EQ(input.Bind(12, kInputTypeKeyboard, 1, 0x16, "Accept", true),
              XInputMgr::kBindUnshared);
    ASSERT_EQ(input.Bind(15, kInputTypeMouse, 0, 8, "Wheel", false), XInputMgr::kBindUnshared);
    EXPECT_TRUE(input.AllAcquired());
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 1)->GetName(), "Keyboard 2");

    ASSERT_TRUE(input.PollAll());
    EXPECT_EQ(input.GetDevice(kInputTypeKeyboard, 0)->FirstPressed(), -1);
    EXPECT_EQ(input.GetAction(12)->GetValue(), 0);

    PushWheel(2, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
    ASSERT_TRUE(input.PollAll());
    EXPECT_EQ(input.GetAction(15)->GetValue(), 120);
    ASSERT_TRUE(input.PollAll());
    EXPECT_EQ(input.GetAction(15)->GetValue(), 0) << "movement since the previous poll only";
}

} // namespace
