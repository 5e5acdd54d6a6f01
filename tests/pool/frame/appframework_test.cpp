/*
 * Runs AppFramework on FakeDirect3D with a timer read from a clock that the test moves by hand,
 * and with message boxes caught by hooks. RecordingApp notes each device-object call and counts
 * frame steps and renders, so tests can check the order of calls through device creation, reset,
 * toggles and teardown. Other tests cover mode enumeration and selection, parsing of stored screen
 * sizes, the frame-rate cap, pause counting and the error texts.
 */
#include "AppFramework.h"
#include "DebugLog.h"
#include "FakeDirect3D.h"

#include "Hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Records the device-object calls and counts frame steps and renders.
class RecordingApp : public AppFramework {
public:
    // Each device-object call appends its name and, except restore when failRestore is set,
    // reports success.
    HResult InitDeviceObjects() override { return Note("init"); }
    HResult RestoreDeviceObjects() override
    {
        Note("restore");
        return failRestore ? ResultFail : ResultOk;
    }
    HResult InvalidateDeviceObjects() override { return Note("invalidate"); }
    HResult DeleteDeviceObjects() override { return Note("delete"); }
    HResult FrameMove() override
    {
        ++frameMoves;
        return ResultOk;
    }
    HResult Render() override
    {
        ++renders;
        return ResultOk;
    }

    HResult Note(const char* call)
    {
        calls.push_back(call);
        return ResultOk;
    }

    std::vector<std::string> calls;
    int frameMoves = 0;
    int renders = 0;
    bool failRestore = false;
};

// The lambda holds boxes by reference, so the vector must outlive the hooks; in the fixture, boxes
// is declared before hooks_ and is therefore destroyed after it.
Hooks BoxRecorder(std::vector<MessageBoxRequest>& boxes)
{
    Hooks hooks;
    hooks.messageBox = [&boxes](const MessageBoxRequest& r) {
        boxes.push_back(r);
        return MessageResultOk;
    };
    return hooks;
}

DisplayMode Mode(std::uint32_t w, std::uint32_t h, Format f)
{
    return {w, h, 60, f};
}

// A framework on an invented machine with a clock the test moves by hand.
class FrameworkOnFakeMachine : public testing::Test {
protected:
    // Members start in declaration order, so clock_ is set before fakeTimer_ captures this, and
    // app, declared last, is destroyed before the timer and hooks it uses.
    FrameworkOnFakeMachine()
        : clock_(0.0), fakeTimer_([this] { return clock_; }), hooks_(BoxRecorder(boxes))
    {
        app.timer = &fakeTimer_;
    }

    // The order matters: the device list must exist before Initialize3DEnvironment, and the timer
    // is started only after the device is up. An ASSERT failure here returns from Start only, not
    // from the test.
    void Start(std::vector<FakeAdapter> adapters)
    {
        app.direct3D = std::make_unique<FakeDirect3D>(std::move(adapters));
        app.useDepthBuffer = true;
        ASSERT_EQ(app.BuildDeviceList(), ResultOk);
        app.clientRect = {0, 0, 720, 500};
        ASSERT_EQ(app.Initialize3DEnvironment(), ResultOk);
        fakeTimer_.Command(TimerStart);
        app.ready = true;
    }

    // Runs the frame step every millisecond for the given simulated seconds.
    void RunFor(double seconds)
    {
        // Rounds to whole milliseconds, so 0.2 seconds is 200 steps.
        const int steps = static_cast<int>(seconds * 1000.0 + 0.5);
        for (int i = 0; i < steps; ++i) {
            clock_ += 0.001;
            ASSERT_EQ(app.Render3DEnvironment(), ResultOk);
        }
    }

    std::vector<MessageBoxRequest> boxes;
    double clock_;
    ApplicationTimer fakeTimer_;
    ScopedHooks hooks_;
    RecordingApp app;
};

// Offers 640 x 480 in both a 32-bit and a 16-bit format, which gives full-screen selection a
// choice between the two.
FakeAdapter OneDesktop()
{
    FakeAdapter adapter;
    adapter.modes = {Mode(640, 480, FMT_X8R8G8B8), Mode(640, 480, FMT_R5G6B5),
                     Mode(1024, 768, FMT_X8R8G8B8)};
    return adapter;
}

} // namespace

TEST_F(FrameworkOnFakeMachine, ModesAreSortedFilteredAndTheDefaultIsTheFirst16Bit640x480)
{
    FakeAdapter mixed;
    // Holds a 320 x 200 mode, a 1024 x 300 mode and a repeated 640 x 480 X8R8G8B8 mode; the
    // expected list keeps four of the seven.
    mixed.modes = {Mode(800, 600, FMT_X8R8G8B8), Mode(640, 480, FMT_X8R8G8B8),
                   Mode(640, 480, FMT_R5G6B5),   Mode(1024, 768, FMT_R5G6B5),
                   Mode(320, 200, FMT_X8R8G8B8), Mode(640, 480, FMT_X8R8G8B8),
                   Mode(1024, 300, FMT_R5G6B5)};
    FakeAdapter only32;
    only32.modes = {Mode(640, 480, FMT_A8R8G8B8), Mode(640, 480, FMT_X8R8G8B8),
                    Mode(800, 600, FMT_X8R8G8B8)};
    FakeAdapter no640;
    no640.modes = {Mode(800, 600, FMT_X8R8G8B8), Mode(1024, 768, FMT_X8R8G8B8)};
    app.direct3D = std::make_unique<FakeDirect3D>(std::vector{mixed, only32, no640});
    ASSERT_EQ(app.BuildDeviceList(), ResultOk);
    ASSERT_EQ(app.numAdapters, 3u);

    struct Expected {
        std::vector<std::array<std::uint32_t, 3>> modes; // width, height, format
        std::uint32_t current;
    };
    const Expected expected[] = {
        {{{640, 480, 23}, {1024, 768, 23}, {640, 480, 22}, {800, 600, 22}}, 0},
        {{{640, 480, 22}, {800, 600, 22}, {640, 480, 21}}, 2},
        {{{800, 600, 22}, {1024, 768, 22}}, 0},
    };
    for (std::uint32_t a = 0; a < 3; ++a) {
        // Device 0 is the only device, because the fake rejects every type but HAL.
        const DeviceInfo& device = app.adapters[a].Devices[0];
        ASSERT_EQ(device.NumModes, expected[a].modes.size()) << "adapter " << a;
        for (std::uint32_t m = 0; m < device.NumModes; ++m) {
            EXPECT_EQ(device.Modes[m].Width, expected[a].modes[m][0]) << a << "/" << m;
            EXPECT_EQ(device.Modes[m].Height, expected[a].modes[m][1]) << a << "/" << m;
            EXPECT_EQ(static_cast<std::uint32_t>(device.Modes[m].PixelFormat),
                      expected[a].modes[m][2])
                << a << "/" << m;
            EXPECT_EQ(device.Modes[m].Behavior, CREATE_HARDWARE_VERTEXPROCESSING);
        }
        EXPECT_EQ(device.CurrentMode, expected[a].current) << "adapter " << a;
        EXPECT_EQ(app.adapters[a].NumDevices, 1u) << "the reference device has no modes";
    }
    EXPECT_TRUE(app.windowed);
    EXPECT_EQ(app.currentAdapter, 0u);
}

TEST_F(FrameworkOnFakeMachine, TablesNeverHoldMoreThanTheirSizes)
{
    FakeAdapter many;
    // Widths run from 640 to 939, so all 300 modes are distinct and survive filtering, and only
    // the table limits cut the list.
    for (std::uint32_t i = 0; i < 300; ++i)
        many.modes.push_back(Mode(640 + i, 480, FMT_X8R8G8B8));
    app.direct3D = std::make_unique<FakeDirect3D>(std::vector<FakeAdapter>(14, many));
    ASSERT_EQ(app.BuildDeviceList(), ResultOk);
    EXPECT_EQ(app.numAdapters, AppFramework::MaxAdapters);
    EXPECT_EQ(app.adapters[9].Devices[0].NumModes, AppFramework::MaxListedModes);
}

TEST_F(FrameworkOnFakeMachine, MachinesWithoutUsableDevicesAreRefusedWithTheirCodes)
{
    app.direct3D = std::make_unique<FakeDirect3D>(std::vector<FakeAdapter>{});
    EXPECT_EQ(app.BuildDeviceList(), FrameworkNoCompatibleDevices);
    FakeAdapter fullScreenOnly = OneDesktop();
    fullScreenOnly.windowed = false;
    app.direct3D = std::make_unique<FakeDirect3D>(std::vector{fullScreenOnly});
    EXPECT_EQ(app.BuildDeviceList(), FrameworkNoWindowableDevices);
}

TEST_F(FrameworkOnFakeMachine, FullScreenSelectionKeepsAValidModeForMissingSizes)
{
    Start({OneDesktop()});
    // The 16-bit 640 x 480 mode is picked over the 32-bit one of the same size, and selecting a
    // mode also leaves windowed mode.
    app.SelectFullscreenMode(640, 480);
    EXPECT_EQ(app.CurrentDevice().Modes[app.CurrentDevice().CurrentMode].PixelFormat, FMT_R5G6B5);
    EXPECT_FALSE(app.windowed);
    app.SelectFullscreenMode(1024, 768);
    const std::uint32_t chosen = app.CurrentDevice().CurrentMode;
    EXPECT_EQ(app.CurrentDevice().Modes[chosen].Width, 1024u);
    // When no mode has the size asked for, the previous choice stands and the index stays inside
    // the list.
    app.SelectFullscreenMode(640, 520); // no such mode
    EXPECT_EQ(app.CurrentDevice().CurrentMode, chosen);
    EXPECT_LT(app.CurrentDevice().CurrentMode, app.CurrentDevice().NumModes);
}

TEST(ScreenSettings, StoredSizesAgainstTheDesktop)
{
    struct Case {
        const char* text;
        std::uint32_t desktopW, desktopH;
        std::uint32_t width, height;
        bool windowed;
    };
    // 720 x 500 is used when it fits the desktop, otherwise 640 x 520; a stored size is kept only
    // if it fits, and fields that do not parse keep their defaults.
    const Case cases[] = {
        {"", 1280, 1024, 720, 500, true},            // no file
        {"", 640, 480, 640, 520, true},              // the default does not fit either
        {"1024 768 0", 1024, 768, 1024, 768, false}, // exactly the desktop, full screen
        {"1600 1200 1", 1280, 1024, 640, 520, true}, // larger than the desktop
        {"-5 300 1", 1280, 1024, 640, 520, true},    // negative counts as too large
        {"100 80 1", 1280, 1024, 100, 80, true},     // tiny sizes are kept
        {"800", 1280, 1024, 800, 500, true},         // what cannot be read keeps its default
        {"800 x 0", 1280, 1024, 800, 500, true},
        {"800\n600\n7", 1280, 1024, 800, 600, true}, // any non-zero flag is windowed
    };
    for (const Case& c : cases) {
        ScreenSettings settings;
        ApplyScreenSettings(c.text, c.desktopW, c.desktopH, settings);
        EXPECT_EQ(settings.width, c.width) << c.text;
        EXPECT_EQ(settings.height, c.height) << c.text;
        EXPECT_EQ(settings.windowed, c.windowed) << c.text;
    }
}

TEST_F(FrameworkOnFakeMachine, FrameRateNeverExceedsTheMinimumInterval)
{
    Start({OneDesktop()});
    struct Case {
        double interval;
        int most;
    };
    // One-millisecond steps for one second allow at most 1 / interval renders; the three-render
    // margin covers steps that land just after an interval ends.
    for (const Case c : {Case{0.025, 40}, Case{1.0 / 60.0, 60}}) {
        app.minFrameInterval = c.interval;
        app.frameMoves = app.renders = 0;
        RunFor(1.0);
        EXPECT_LE(app.renders, c.most) << c.interval;
        EXPECT_GE(app.renders, c.most - 3) << c.interval;
        EXPECT_EQ(app.frameMoves, app.renders);
    }
    // A slower machine (a step every 30 ms) simply draws less often.
    app.minFrameInterval = 0.025;
    app.renders = 0;
    for (int i = 0; i < 10; ++i) {
        clock_ += 0.030;
        ASSERT_EQ(app.Render3DEnvironment(), ResultOk);
    }
    EXPECT_EQ(app.renders, 10);
}

TEST_F(FrameworkOnFakeMachine, F4FreezesTheFrameStepAndF5StepsOnceWhileDrawingGoesOn)
{
    Start({OneDesktop()});
    RunFor(0.2);
    app.MsgProc(WM_COMMAND, CommandToggleFrameMoving, 0);
    EXPECT_FALSE(app.frameMoving);
    // The application time at the freeze; it must not move while frame moving is off, even though
    // renders continue.
    const double frozenAt = fakeTimer_.Command(TimerApplicationTime);
    app.frameMoves = app.renders = 0;
    RunFor(0.5);
    EXPECT_EQ(app.frameMoves, 0);
    EXPECT_GT(app.renders, 10);
    EXPECT_DOUBLE_EQ(fakeTimer_.Command(TimerApplicationTime), frozenAt);

    // A single step runs exactly one frame move and advances application time by 0.1, then the
    // freeze holds again.
    app.MsgProc(WM_COMMAND, CommandSingleStep, 0);
    RunFor(0.5);
    EXPECT_EQ(app.frameMoves, 1);
    EXPECT_NEAR(fakeTimer_.Command(TimerApplicationTime), frozenAt + 0.1, 1e-9);

    app.MsgProc(WM_COMMAND, CommandToggleFrameMoving, 0);
    app.frameMoves = 0;
    RunFor(0.2);
    EXPECT_GT(app.frameMoves, 5);
}

TEST_F(FrameworkOnFakeMachine, PausesPairAndAnUnpairedResumeIsLogged)
{
    Start({OneDesktop()});
    // Pauses are counted: two pauses need two resumes before the app is ready and the timer runs
    // again.
    app.Pause(true);
    app.Pause(true);
    app.Pause(false);
    EXPECT_FALSE(app.ready);
    EXPECT_TRUE(fakeTimer_.IsStopped());
    app.Pause(false);
    EXPECT_TRUE(app.ready);
    EXPECT_FALSE(fakeTimer_.IsStopped());

    const int entries = DebugLogEntryCount();
    // An unpaired resume takes the count below zero and writes one debug-log entry; the next pause
    // brings it back to zero and makes the app ready.
    app.Pause(false);
    EXPECT_FALSE(app.ready) << "the count is -1, not 0";
    EXPECT_EQ(DebugLogEntryCount(), entries + 1);
    app.Pause(true);
    EXPECT_TRUE(app.ready);
}

TEST_F(FrameworkOnFakeMachine, DeviceObjectsAreCalledInTheirOrder)
{
    Start({OneDesktop()});
    EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "restore"}));

    app.calls.clear();
    // A device marked as not reset makes the next frame invalidate and restore the device objects,
    // after which the cooperative level is OK again.
    app.device->MarkNotReset();
    EXPECT_EQ(app.Render3DEnvironment(), ResultOk);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"invalidate", "restore"}));
    EXPECT_EQ(app.device->TestCooperativeLevel(), DeviceOk);

    app.calls.clear();
    EXPECT_EQ(app.ToggleFullscreen(), ResultOk);
    EXPECT_FALSE(app.windowed);
    EXPECT_FALSE(app.device->GetPresentParameters().Windowed);
    EXPECT_EQ(app.ToggleFullscreen(), ResultOk);
    EXPECT_TRUE(app.device->GetPresentParameters().Windowed);
    EXPECT_EQ(app.calls,
              (std::vector<std::string>{"invalidate", "restore", "invalidate", "restore"}));

    app.calls.clear();
    // Forcing windowed mode rebuilds the device, so objects are deleted and re-initialised, not
    // just restored.
    EXPECT_EQ(app.ForceWindowed(), ResultOk);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"invalidate", "delete", "init", "restore"}));

    app.calls.clear();
    app.Cleanup3DEnvironment();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"invalidate", "delete"}));
    EXPECT_EQ(app.device, nullptr);
}

TEST_F(FrameworkOnFakeMachine, FailedDeviceObjectsAreTakenDownAndReported)
{
    app.direct3D = std::make_unique<FakeDirect3D>(std::vector{OneDesktop()});
    ASSERT_EQ(app.BuildDeviceList(), ResultOk);
    // Init succeeds, restore fails, and the framework undoes both steps in reverse before
    // reporting the failure in a single box.
    app.failRestore = true;
    EXPECT_TRUE(Failed(app.Initialize3DEnvironment()));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "restore", "invalidate", "delete"}));
    EXPECT_EQ(app.device, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "3D Corvanta");
    EXPECT_NE(boxes[0].text.find("Switching to the reference rasterizer"), std::string::npos);
}

TEST_F(FrameworkOnFakeMachine, MinimisingStopsDrawingUntilRestored)
{
    Start({OneDesktop()});
    app.MsgProc(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(app.active);
    // Restoring packs the new client size into the last parameter, here 720 x 500.
    app.MsgProc(WM_SIZE, SIZE_RESTORED, MakePointParam(720, 500));
    EXPECT_TRUE(app.active);
}

TEST(ErrorMessages, TextsAndTheirKinds)
{
    struct Case {
        std::uint32_t code;
        ErrorKind kind;
        const char* text;
    };
    // Some codes map to their own text and others to a generic one; the kind picks which variant a
    // shared code gets.
    const Case cases[] = {
        {0x8200000C, ErrorKind::Fatal,
         "Could not reset the Direct3D device.\n\nThis sample will now exit."},
        {0x8200000B, ErrorKind::Warning, "Could not load required media."},
        {0x8007000E, ErrorKind::Warning, "Not enough memory."},
        {0x8876017C, ErrorKind::Warning, "Not enough video memory."},
        {0x82000005, ErrorKind::SwitchingToRef,
         "No hardware-accelerated Direct3D devices\nwere found.\n\nSwitching to the reference "
         "rasterizer,\na software device that implements the entire\nDirect3D feature set, but "
         "runs very slowly."},
        {0x80004005, ErrorKind::Warning,
         "Generic application error. Enable\ndebug output for detailed information."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorMessageText(static_cast<HResult>(c.code), c.kind), c.text)
            << std::hex << c.code;
}

TEST_F(FrameworkOnFakeMachine, WithoutAGraphicsSystemCreateFailsWithItsMessage)
{
    // A factory that returns null stands for a machine with no graphics system; rfind with
    // position 0 checks that the box text starts with the given words.
    app.makeDirect3D = [] { return std::unique_ptr<Direct3D>(); };
    EXPECT_EQ(app.Create(), FrameworkNoDirect3D);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Could not initialize Direct3D.", 0), 0u);
    EXPECT_NE(boxes[0].text.find("This sample will now exit."), std::string::npos);
    EXPECT_EQ(app.window, nullptr);
    EXPECT_FALSE(app.ready);
}
