// The application framework under the game: it enumerates adapters, devices and display modes
// into bounded tables, opens the window at the size stored in "screen.dat", creates, resets and
// re-creates the device, and runs the frame loop with its minimum frame interval, pause count,
// F4 freeze and F5 single step. The game derives from it and receives the device-object calls in
// a fixed order: init then restore after each creation, invalidate then restore around each
// reset, invalidate then delete before a release.
#pragma once

#include "AppTimer.h"
#include "ResultCodes.h"

#include "AppWindow.h"
#include "D3DTypes.h"
#include "Direct3D.h"
#include "WindowMessages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

union SDL_Event;

enum class ErrorKind { Warning = 0, Fatal = 1, SwitchingToRef = 2 };

// The text the framework shows for a code, with the line its kind appends.
std::string ErrorMessageText(HResult code, ErrorKind kind);

struct ModeInfo {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    platform::Format PixelFormat = platform::FMT_UNKNOWN;
    std::uint32_t Behavior = 0;
    platform::Format DepthStencilFormat = platform::FMT_UNKNOWN;
};

struct DeviceInfo {
    static constexpr std::uint32_t MaxModes = 150;
    std::uint32_t DeviceType = 0;
    platform::DeviceCaps Caps;
    std::string Desc;
    bool CanDoWindowed = false;
    std::uint32_t NumModes = 0;
    std::array<ModeInfo, MaxModes> Modes{};
    std::uint32_t CurrentMode = 0;
    bool Windowed = false;
    std::uint32_t MultiSampleType = 0;
};

struct AdapterInfo {
    static constexpr std::uint32_t MaxDevices = 5;
    platform::AdapterIdentifier Identifier;
    platform::DisplayMode DesktopMode;
    std::uint32_t NumDevices = 0;
    std::array<DeviceInfo, MaxDevices> Devices{};
    std::uint32_t CurrentDevice = 0;
};

// Sort order of the enumeration: larger format code first, then narrower, then lower.
int CompareDisplayModes(const platform::DisplayMode& a, const platform::DisplayMode& b);

struct ScreenSettings {
    std::uint32_t width = 720;
    std::uint32_t height = 500;
    bool windowed = true;
};

// "screen.dat" read into settings: three integers (width, height, windowed flag), each kept at
// its previous value when it cannot be read. A stored size larger than the desktop in either
// direction (compared unsigned, so a negative size counts as too large) becomes 640 x 520.
void ApplyScreenSettings(std::string_view text, std::uint32_t desktopWidth,
                         std::uint32_t desktopHeight, ScreenSettings& settings);

class AppFramework {
public:
    static constexpr std::uint32_t MaxAdapters = 10;
    static constexpr std::uint32_t MaxListedModes = 100;
    static constexpr std::uint32_t MaxFormats = 20;

    AppFramework();
    virtual ~AppFramework();
    AppFramework(const AppFramework&) = delete;
    AppFramework& operator=(const AppFramework&) = delete;

    // Called first by every Render3DEnvironment.
    virtual void PreRender() {}
    virtual HResult AdjustWindowForChange();
    // Whether the device may be used with behaviour flags and format; 0 accepts it.
    virtual HResult ConfirmDevice(const platform::DeviceCaps&, std::uint32_t, platform::Format)
    {
        return ResultOk;
    }
    // The game's steps; each returns 0 or a failure code. Called on the main thread only, in
    // the order the banner gives; FrameMove reads the application timer, Render draws.
    virtual HResult OneTimeSceneInit() { return ResultOk; }
    virtual HResult InitDeviceObjects() { return ResultOk; }
    virtual HResult RestoreDeviceObjects() { return ResultOk; }
    virtual HResult FrameMove() { return ResultOk; }
    virtual HResult Render() { return ResultOk; }
    virtual HResult InvalidateDeviceObjects() { return ResultOk; }
    virtual HResult DeleteDeviceObjects() { return ResultOk; }
    virtual HResult FinalCleanup() { return ResultOk; }

    // Enumerates, opens the window, runs OneTimeSceneInit and creates the device.
    virtual HResult Create();
    // The frame loop; returns the exit code of the quit message.
    virtual int Run();
    // One pass of the loop: dispatches the waiting messages, or draws a frame when one is due and
    // waits for the next frame or message. Run repeats it until the quit message.
    void RunStep();
    // The framework's own message handling; the game's override ends by calling it.
    virtual HResult MsgProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Pause (true) and Pause (false) must pair; ready only while the count is 0.
    virtual void Pause(bool pause);

    void ReadScreenSettings();
    HResult BuildDeviceList();
    bool FindDepthStencilFormat(std::uint32_t adapter, std::uint32_t deviceType,
                                platform::Format targetFormat, platform::Format* depthFormat);
    void SelectFullscreenMode(std::uint32_t width, std::uint32_t height);
    HResult Initialize3DEnvironment();
    HResult Resize3DEnvironment();
    HResult ToggleFullscreen();
    HResult ForceWindowed();
    HResult Render3DEnvironment();
    HResult Cleanup3DEnvironment();
    HResult DisplayErrorMsg(HResult code, ErrorKind kind);
    // Turns one SDL event into messages and hands each to MsgProc.
    void DispatchEvent(const SDL_Event& event);
    // Seconds until the next frame is due (0 when due now).
    double TimeUntilNextFrame();
    // The rectangle every layout draws in and picks by: the back buffer's, also in full screen
    // where the window has the desktop's size (or whatever size the window system left it); the
    // window's client rectangle while there is no device.
    platform::Rect BackBufferRect() const;
    // Positions between back-buffer and window pixels, through the letterbox of the present.
    void WindowToBackBuffer(int* x, int* y) const;
    void BackBufferToWindow(int* x, int* y) const;

    DeviceInfo& CurrentDevice();

    // Fields the game and the menus read and write.
    std::array<AdapterInfo, MaxAdapters> adapters{};
    std::uint32_t numAdapters = 0;
    std::uint32_t currentAdapter = 0;
    bool windowed = false;
    bool active = false;
    bool ready = false;
    double lastFrameTime = 0.0;
    double minFrameInterval = 0.025; // seconds; a frame is drawn only when more has passed
    bool frameMoving = true;
    bool singleStep = false;
    int pauseCount = 0;
    platform::PresentParameters presentParameters;
    // Declared in this order so that the device goes first, then the graphics system with its
    // context, and the window last.
    std::unique_ptr<platform::AppWindow> window;
    std::unique_ptr<platform::Direct3D> direct3D;
    std::unique_ptr<platform::Device> device;
    platform::DeviceCaps deviceCaps;
    platform::SurfaceDesc backBufferDesc;
    platform::Rect windowRect;
    platform::Rect clientRect;
    std::string windowTitle = "3D Corvanta";
    bool useDepthBuffer = false;
    std::uint32_t minDepthBits = 16;
    std::uint32_t minStencilBits = 0;
    std::uint32_t createWidth = 720;
    std::uint32_t createHeight = 500;
    bool quitPosted = false;
    int quitCode = 0;

    // Injected: how the graphics system is made (the real one by default; null when there is no
    // display), the timer the loop reads, and the SDL event type of network messages (0 = none).
    std::function<std::unique_ptr<platform::Direct3D>()> makeDirect3D;
    ApplicationTimer* timer = nullptr;
    std::uint32_t netEventType = 0;

    static AppFramework* Instance() { return instance_; }

private:
    // Windowed, multisampling, depth format and back-buffer size and format from the current
    // device and mode (the client area's size and the desktop format when windowed).
    void ApplyModeToPresentParameters();
    HResult CreateDeviceForCurrentMode();
    static AppFramework* instance_;
};
