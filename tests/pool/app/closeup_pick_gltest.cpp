// The paused close-up shows the ball under the pointer. In full screen the window is larger than
// the back buffer and the picture letterboxed in it, so the pointer's window pixel is mapped into
// the back buffer before the pick: the ball picked is the one the player sees under the pointer.
#include "AppTestSupport.h"

#include "AppWindow.h"
#include "D3DMath.h"
#include "Letterbox.h"

#include "sdl_gl_session.h"

#include <SDL.h>

#include <memory>

using namespace platform;

namespace {

constexpr int PickBackWidth = 800;
constexpr int PickBackHeight = 600;
constexpr int PickWindowWidth = 1200; // the picture is scaled and has bars left and right
constexpr int PickWindowHeight = 700;

// Moves the pointer to a window pixel and waits (a bounded number of passes) until SDL has it.
bool PickPointerAt(SDL_Window* window, int x, int y)
{
    SDL_WarpMouseInWindow(window, x, y);
    for (int pass = 0; pass < 200; ++pass) {
        SDL_PumpEvents();
        int atX = -1;
        int atY = -1;
        SDL_GetMouseState(&atX, &atY);
        if (atX == x && atY == y)
            return true;
        SDL_Delay(5);
    }
    return false;
}

} // namespace

TEST(CloseUpPick, TheBallUnderThePointerIsPickedThroughTheLetterbox)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        PoolGameApp app{BlockGlyphFactory()};
        Recording2DBackend* recorder = nullptr;
        app.device = MakeRecordingDevice(&recorder, PickBackWidth, PickBackHeight);
        app.backBufferDesc = app.device->GetBackBufferDesc();
        app.window = std::make_unique<AppWindow>();
        ASSERT_TRUE(app.window->Create("close-up pick", 0, 0, PickWindowWidth, PickWindowHeight));
        const Rect client = app.window->GetClientRect();
        ASSERT_EQ(client.right, PickWindowWidth);
        ASSERT_EQ(client.bottom, PickWindowHeight);

        const Matrix view = LookAtLH({0, 40, -30}, {0, 1.2f, 0}, {0, 1, 0});
        const Matrix projection =
            PerspectiveFovLH(0.785f, static_cast<float>(PickBackWidth) / PickBackHeight, 1, 1000);
        app.device->SetTransform(TS_VIEW, view);
        app.device->SetTransform(TS_PROJECTION, projection);
        const float xs[] = {-12.0f, -4.0f, 4.0f, 12.0f};
        app.ballCount = 4;
        for (int i = 0; i < app.ballCount; ++i)
            app.balls[static_cast<std::size_t>(i)].position = {xs[i], 1.2f, 0.0f};

        const Letterbox box =
            FitLetterbox(PickBackWidth, PickBackHeight, PickWindowWidth, PickWindowHeight);
        for (int i = 0; i < app.ballCount; ++i) {
            SCOPED_TRACE(i);
            const corvanta::Vec3& p = app.balls[static_cast<std::size_t>(i)].position;
            const Vector3 clip = TransformCoord({p.x, p.y, p.z}, Multiply(view, projection));
            int x = static_cast<int>((clip.x + 1) * PickBackWidth / 2);
            int y = static_cast<int>((1 - clip.y) * PickBackHeight / 2);
            SourceToWindow(box, PickBackWidth, PickBackHeight, &x, &y);
            ASSERT_TRUE(PickPointerAt(app.window->Sdl(), x, y)) << x << "," << y;
            EXPECT_EQ(app.BallUnderCursor(), i) << "pointer at window pixel " << x << "," << y;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
