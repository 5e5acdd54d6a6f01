// Resolution choices on an invented machine: a full-screen entry replaces the device and loads
// everything again, back on quick play with the rack and camera kept; "Window Mode" returns to
// a window; both are saved in "pref.dat" at once.
#include "AppTestSupport.h"

#include "../frame/FakeDirect3D.h"

#include <fstream>

using namespace platform;

namespace {

// One adapter with four modes, two of them 1024 by 768 in different formats, so the full-screen
// entry has to choose between formats of one size; the test expects the R5G6B5 one.
FakeAdapter Desktop()
{
    FakeAdapter adapter;
    adapter.modes = {{640, 480, 60, FMT_R5G6B5},
                     {800, 600, 60, FMT_R5G6B5},
                     {1024, 768, 60, FMT_R5G6B5},
                     {1024, 768, 60, FMT_X8R8G8B8}};
    return adapter;
}

// Reads the whole of pref.dat and returns -1 when the file is missing or its size is not exactly
// PreferenceBlock::Size. A short or absent file therefore fails the comparison instead of being
// indexed out of range.
int SavedDisplayEntry()
{
    std::ifstream in(EnsureUserFolder() / "pref.dat", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (bytes.size() != PreferenceBlock::Size)
        return -1;
    return bytes[PreferenceBlock::DisplayModeAt];
}

struct ModeChange : public AppFixture {
    // The fake Direct3D must be installed before BuildDeviceList, which takes its adapters from
    // it. The 720 by 500 window is set before scene initialisation. The qualified call runs the
    // framework's own Initialize3DEnvironment rather than any override.
    void StartOnFakeMachine()
    {
        WriteSheet(5, 0, 1);
        app.direct3D = std::make_unique<FakeDirect3D>(std::vector{Desktop()});
        ASSERT_EQ(app.BuildDeviceList(), ResultOk);
        app.clientRect = {0, 0, 720, 500};
        ASSERT_EQ(app.OneTimeSceneInit(), ResultOk);
        ASSERT_EQ(app.AppFramework::Initialize3DEnvironment(), ResultOk);
    }
};

} // namespace

TEST_F(ModeChange, FullScreenEntryMakesANewDeviceAndComesBackToQuickPlay)
{
    StartOnFakeMachine();
    ASSERT_TRUE(app.windowed);
    app.balls[5].position = {7.0f, 1.2f, 7.0f};
    app.EnterGameView();
    app.camera.LookAt({3.0f, 9.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
    // The old device's address lets the check after the change tell a new device from the same
    // one. Clearing the models leaves only those the mode change loads to be counted.
    const Device* before = app.device.get();
    loader.models.clear();

    // Although the entry is named for 32 bits, the test expects the 16-bit format of that size.
    app.menuBar.RunCommand(MenuBar::Mode1024x768x32, app.prefs, app);
    ASSERT_NE(app.device, nullptr);
    EXPECT_NE(app.device.get(), before);
    EXPECT_FALSE(app.windowed);
    EXPECT_EQ(app.device->GetPresentParameters().BackBufferWidth, 1024u);
    EXPECT_EQ(app.device->GetPresentParameters().BackBufferFormat, FMT_R5G6B5)
        << "the 16-bit mode of that size is preferred";
    EXPECT_TRUE(app.menuBar.IsChecked(MenuBar::Mode1024x768x32));
    EXPECT_EQ(SavedDisplayEntry(), 79);
    EXPECT_EQ(loader.models.size(), 3u) << "the models are loaded again";
    EXPECT_EQ(app.modalPage, &app.frontEnd);
    EXPECT_FALSE(app.playActive);
    EXPECT_EQ(app.balls[5].position.x, 7.0f) << "no new rack";
    EXPECT_EQ(app.camera.eye, (Vector3{3.0f, 9.0f, 3.0f})) << "the camera stays";

    // In full screen, ClientRect reports the 1024 by 768 back buffer, not the 720 by 500 window
    // the machine started with.
    EXPECT_EQ(app.ClientRect().right, 1024) << "the layouts use the back buffer";
    EXPECT_EQ(app.ClientRect().bottom, 768);

    // The window entry must bring back a windowed device and save a different display entry at
    // once.
    app.menuBar.RunCommand(MenuBar::WindowMode, app.prefs, app);
    EXPECT_TRUE(app.windowed);
    EXPECT_TRUE(app.device->GetPresentParameters().Windowed);
    EXPECT_EQ(SavedDisplayEntry(), 57);
}

TEST_F(ModeChange, FullScreenSmallerThanTheWindowLaysThePageOutInTheBackBuffer)
{
    StartOnFakeMachine();
    app.menuBar.RunCommand(MenuBar::Mode800x600x32, app.prefs, app);
    ASSERT_FALSE(app.windowed);
    const Rect client = app.ClientRect();
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // The 720 x 540 page is centred in the 800 x 600 picture: the quick-play tab at (70, 110).
    ASSERT_EQ(app.device->BeginScene(), DeviceOk);
    app.frontEnd.Render();
    app.device->EndScene();
    EXPECT_EQ(app.frontEnd.quickPlay.tabRect.left, 40 + 70);
    EXPECT_EQ(app.frontEnd.quickPlay.tabRect.top, 30 + 110);
}
