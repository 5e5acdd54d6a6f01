// Where the framework leaves its window when it makes the device: a window moved while the
// device was being made (by the player or another program) stays where it was put.
#include "AppFramework.h"
#include "FakeDirect3D.h"

#include "AppWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

TEST(FrameworkWindow, AWindowMovedWhileTheDeviceIsMadeStaysWhereItWasPut)
{
    FakeAdapter adapter;
    adapter.modes = {{640, 480, 60, FMT_X8R8G8B8}, {1024, 768, 60, FMT_X8R8G8B8}};
    AppFramework app;
    app.direct3D = std::make_unique<FakeDirect3D>(std::vector{adapter});
    ASSERT_EQ(app.BuildDeviceList(), ResultOk);
    app.window = std::make_unique<AppWindow>();
    ASSERT_TRUE(app.window->Create("window place test", 100, 80, 320, 240));
    app.windowRect = app.window->GetWindowRect();
    app.clientRect = app.window->GetClientRect();

    SDL_SetWindowPosition(app.window->Sdl(), 300, 200);
    ASSERT_EQ(app.Initialize3DEnvironment(), ResultOk);
    SDL_PumpEvents();
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(app.window->Sdl(), &x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    app.Cleanup3DEnvironment();
}

} // namespace
