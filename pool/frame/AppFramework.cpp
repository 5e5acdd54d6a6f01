/*
 * Handles start-up and device management for the framework. Create fills bounded adapter, device
 * and mode tables through BuildDeviceList, reads the stored screen size, opens a centred window,
 * then runs OneTimeSceneInit and Initialize3DEnvironment. Device creation goes through
 * CreateDeviceForCurrentMode and ApplyModeToPresentParameters, which read the current adapter,
 * device and mode indices. ToggleFullscreen and ForceWindowed change those indices and flags and
 * then reset or re-create the device. A failed hardware device falls back to the reference device
 * on adapter 0.
 */
#include "AppFramework.h"

#include "DebugLog.h"

#include "Folders.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace platform;

// Set by every constructor and cleared only by the destructor of the object it points to, so it
// names the most recently constructed framework still alive.
AppFramework* AppFramework::instance_ = nullptr;

// A negative result sorts a first. Formats are compared as signed codes with the larger first,
// then width ascending, then height ascending; with equal formats, 640 x 480 comes before 800 x
// 600.
int CompareDisplayModes(const DisplayMode& a, const DisplayMode& b)
{
    if (static_cast<std::int32_t>(a.PixelFormat) > static_cast<std::int32_t>(b.PixelFormat))
        return -1;
    if (static_cast<std::int32_t>(a.PixelFormat) < static_cast<std::int32_t>(b.PixelFormat))
        return 1;
    if (a.Width < b.Width)
        return -1;
    if (a.Width > b.Width)
        return 1;
    if (a.Height < b.Height)
        return -1;
    if (a.Height > b.Height)
        return 1;
    return 0;
}

void ApplyScreenSettings(std::string_view text, std::uint32_t desktopWidth,
                         std::uint32_t desktopHeight, ScreenSettings& settings)
{
    // The parse sees at most 256 characters. Each slot is preloaded with the current value, so a
    // field sscanf cannot read keeps it: "1024 768" leaves the windowed flag unchanged.
    const std::string bounded(text.substr(0, 256));
    int values[3] = {static_cast<int>(settings.width), static_cast<int>(settings.height),
                     settings.windowed ? 1 : 0};
    std::sscanf(bounded.c_str(), "%d %d %d", &values[0], &values[1], &values[2]);
    settings.width = static_cast<std::uint32_t>(values[0]);
    settings.height = static_cast<std::uint32_t>(values[1]);
    settings.windowed = values[2] != 0;
    if (desktopWidth < settings.width || desktopHeight < settings.height) {
        settings.width = 640;
        settings.height = 520;
    }
}

AppFramework::AppFramework()
{
    instance_ = this;
    // The default factory returns null when the graphics system is not valid, which makes Create
    // report FrameworkNoDirect3D; it can be replaced before Create is called.
    makeDirect3D = []() -> std::unique_ptr<Direct3D> {
        auto system = std::make_unique<GraphicsSystem>();
        if (!system->Valid())
            return nullptr;
        return system;
    };
    timer = &ProgramTimer();
}

AppFramework::~AppFramework()
{
    if (instance_ == this)
        instance_ = nullptr;
}

DeviceInfo& AppFramework::CurrentDevice()
{
    AdapterInfo& adapter = adapters[currentAdapter];
    return adapter.Devices[adapter.CurrentDevice];
}

HResult AppFramework::Create()
{
    // Starting at FrameworkNoDirect3D means a missing graphics system goes straight to the fatal
    // message without enumerating.
    HResult code = FrameworkNoDirect3D;
    direct3D = makeDirect3D ? makeDirect3D() : nullptr;
    if (direct3D != nullptr) {
        code = BuildDeviceList();
        // A window that already exists is kept, and screen.dat is then not read again.
        if (!Failed(code) && window == nullptr) {
            ReadScreenSettings();
            SDL_DisplayMode desktop{};
            SDL_GetDesktopDisplayMode(0, &desktop);
            // The stored size is taken as the client size: the window has no frame of its own.
            const int x = (desktop.w - static_cast<int>(createWidth)) / 2;
            const int y = (desktop.h - static_cast<int>(createHeight)) / 2;
            window = std::make_unique<AppWindow>();
            std::string error;
            if (!window->Create(windowTitle, x, y, static_cast<int>(createWidth),
                                static_cast<int>(createHeight), &error)) {
                DebugLog("could not open the window: " + error);
                window.reset();
                code = ResultFail;
            }
        }
        if (!Failed(code)) {
            // The window rectangle is kept so that Initialize3DEnvironment and ToggleFullscreen
            // can put the window back after full screen.
            windowRect = window->GetWindowRect();
            clientRect = window->GetClientRect();
            code = OneTimeSceneInit();
        }
        if (!Failed(code)) {
            // This must follow ReadScreenSettings: BuildDeviceList sets windowed to true, and only
            // the stored flag can turn it off here.
            if (!windowed)
                SelectFullscreenMode(createWidth, createHeight);
            code = Initialize3DEnvironment();
        }
        if (!Failed(code)) {
            // The timer starts, and ready is set, only after every step has succeeded.
            timer->Command(TimerStart);
            ready = true;
            return ResultOk;
        }
        // On any failure after the graphics system was made it is released, but the window stays;
        // DisplayErrorMsg's result becomes Create's result.
        direct3D.reset();
    }
    return DisplayErrorMsg(code, ErrorKind::Fatal);
}

void AppFramework::ReadScreenSettings()
{
    ScreenSettings settings{createWidth, createHeight, windowed};
    std::string text;
    // The read is capped at 4096 bytes. A missing file leaves the text empty, so every setting
    // keeps its previous value.
    if (const std::optional<std::filesystem::path> path = FindDataFile("screen.dat"))
        if (const auto bytes = ReadWholeFile(*path, 4096))
            text.assign(bytes->begin(), bytes->end());
    SDL_DisplayMode desktop{};
    // A failed desktop query gives 0 x 0, so any nonzero stored size counts as too large and
    // becomes 640 x 520.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        desktop.w = desktop.h = 0;
    ApplyScreenSettings(text, static_cast<std::uint32_t>(desktop.w),
                        static_cast<std::uint32_t>(desktop.h), settings);
    createWidth = settings.width;
    createHeight = settings.height;
    windowed = settings.windowed;
}

HResult AppFramework::BuildDeviceList()
{
    const std::uint32_t deviceTypes[2] = {DEVTYPE_HAL, DEVTYPE_REF};
    const char* const deviceNames[2] = {"HAL", "REF"};
    bool halExists = false;
    bool halWindowed = false;
    bool halDesktop = false;
    bool halHasMode = false;
    // numAdapters counts only kept adapters. An adapter with no usable device leaves its slot to
    // be overwritten by the next one, and devices are handled the same way.
    numAdapters = 0;
    const std::uint32_t reported = direct3D->GetAdapterCount();
    for (std::uint32_t a = 0; a < reported && numAdapters < MaxAdapters; ++a) {
        AdapterInfo& adapter = adapters[numAdapters];
        adapter = AdapterInfo{};
        direct3D->GetAdapterIdentifier(a, &adapter.Identifier);
        direct3D->GetAdapterDisplayMode(a, &adapter.DesktopMode);
        std::vector<DisplayMode> modes;
        // The desktop format is always entry 0; halDesktop and CanDoWindowed both depend on that
        // index.
        std::vector<Format> formats{adapter.DesktopMode.PixelFormat};
        const std::uint32_t modeCount = direct3D->GetAdapterModeCount(a);
        for (std::uint32_t m = 0; m < modeCount; ++m) {
            DisplayMode mode;
            if (Failed(direct3D->EnumAdapterModes(a, m, &mode)))
                continue;
            if (mode.Width < 640 || mode.Height < 400)
                continue;
            // Zeroing the refresh rate before the duplicate test merges modes that differ only in
            // refresh rate.
            mode.RefreshRate = 0;
            if (std::find(modes.begin(), modes.end(), mode) != modes.end())
                continue;
            // Once MaxListedModes are kept, later modes are skipped and add no new formats.
            if (modes.size() >= MaxListedModes)
                continue;
            modes.push_back(mode);
            if (std::find(formats.begin(), formats.end(), mode.PixelFormat) == formats.end() &&
                formats.size() < MaxFormats)
                formats.push_back(mode.PixelFormat);
        }
        // stable_sort keeps the enumeration order among modes that compare equal.
        std::stable_sort(modes.begin(), modes.end(),
                         [](const DisplayMode& x, const DisplayMode& y) {
                             return CompareDisplayModes(x, y) < 0;
                         });

        for (std::uint32_t t = 0; t < 2 && adapter.NumDevices < AdapterInfo::MaxDevices; ++t) {
            DeviceInfo& device = adapter.Devices[adapter.NumDevices];
            device = DeviceInfo{};
            device.DeviceType = deviceTypes[t];
            direct3D->GetDeviceCaps(a, device.DeviceType, &device.Caps);
            device.Desc = deviceNames[t];
            std::vector<bool> usable(formats.size(), false);
            std::vector<std::uint32_t> behaviour(formats.size(), 0);
            std::vector<Format> depth(formats.size(), FMT_UNKNOWN);
            for (std::size_t j = 0; j < formats.size(); ++j) {
                const Format f = formats[j];
                // The format is checked as both display and back-buffer format, for full screen.
                if (Failed(direct3D->CheckDeviceType(a, device.DeviceType, f, f, false)))
                    continue;
                if (device.DeviceType == DEVTYPE_HAL) {
                    halExists = true;
                    if (device.Caps.Caps2 & CAPS2_CANRENDERWINDOWED) {
                        halWindowed = true;
                        if (j == 0)
                            halDesktop = true;
                    }
                }
                // Behaviour flags are tried in order: pure hardware, hardware, mixed, then
                // software, or software alone without hardware transform and lighting. The first
                // one ConfirmDevice accepts is kept for that format.
                std::vector<std::uint32_t> tries;
                if (device.Caps.DevCaps & DEVCAPS_HWTRANSFORMANDLIGHT) {
                    if (device.Caps.DevCaps & DEVCAPS_PUREDEVICE)
                        tries.push_back(CREATE_HARDWARE_VERTEXPROCESSING | CREATE_PUREDEVICE);
                    tries.insert(tries.end(),
                                 {CREATE_HARDWARE_VERTEXPROCESSING, CREATE_MIXED_VERTEXPROCESSING,
                                  CREATE_SOFTWARE_VERTEXPROCESSING});
                } else {
                    tries.push_back(CREATE_SOFTWARE_VERTEXPROCESSING);
                }
                bool confirmed = false;
                for (const std::uint32_t b : tries) {
                    if (!Failed(ConfirmDevice(device.Caps, b, f))) {
                        behaviour[j] = b;
                        confirmed = true;
                        break;
                    }
                }
                if (!confirmed)
                    continue;
                // Without a depth buffer the depth format stays FMT_UNKNOWN and no depth check can
                // drop the format.
                if (useDepthBuffer && !FindDepthStencilFormat(a, device.DeviceType, f, &depth[j]))
                    continue;
                usable[j] = true;
            }
            // Modes are added in sorted order. Formats are unique, so each mode matches at most
            // one usable format.
            for (const DisplayMode& mode : modes) {
                for (std::size_t j = 0; j < formats.size(); ++j) {
                    if (!usable[j] || formats[j] != mode.PixelFormat ||
                        device.NumModes >= DeviceInfo::MaxModes)
                        continue;
                    device.Modes[device.NumModes++] = {mode.Width, mode.Height, mode.PixelFormat,
                                                       behaviour[j], depth[j]};
                    if (device.DeviceType == DEVTYPE_HAL)
                        halHasMode = true;
                }
            }
            // The default mode is the first 640 x 480 mode in a 16-bit format, otherwise the last
            // 640 x 480 mode, otherwise index 0.
            std::optional<std::uint32_t> first16;
            std::optional<std::uint32_t> last640;
            for (std::uint32_t m = 0; m < device.NumModes; ++m) {
                const ModeInfo& mode = device.Modes[m];
                if (mode.Width != 640 || mode.Height != 480)
                    continue;
                last640 = m;
                if (!first16 &&
                    (mode.PixelFormat == FMT_R5G6B5 || mode.PixelFormat == FMT_X1R5G5B5 ||
                     mode.PixelFormat == FMT_A1R5G5B5))
                    first16 = m;
            }
            device.CurrentMode = first16 ? *first16 : last640 ? *last640 : 0;
            // Windowed use needs the desktop format to be usable and the windowed-rendering
            // capability.
            if (!formats.empty() && usable[0] && (device.Caps.Caps2 & CAPS2_CANRENDERWINDOWED)) {
                device.CanDoWindowed = true;
                device.Windowed = true;
            }
            if (device.NumModes > 0)
                ++adapter.NumDevices;
        }
        if (adapter.NumDevices > 0)
            ++numAdapters;
    }
    if (numAdapters == 0)
        return FrameworkNoCompatibleDevices;
    // Picks the first windowed-capable device in adapter order, HAL before REF within an adapter.
    // When that is REF, the HAL flags choose the first reason that applies, in the order written.
    for (std::uint32_t a = 0; a < numAdapters; ++a) {
        for (std::uint32_t d = 0; d < adapters[a].NumDevices; ++d) {
            if (!adapters[a].Devices[d].Windowed)
                continue;
            currentAdapter = a;
            adapters[a].CurrentDevice = d;
            windowed = true;
            if (adapters[a].Devices[d].DeviceType == DEVTYPE_REF) {
                const HResult code = !halExists     ? FrameworkNoHardwareDevice
                                     : !halHasMode  ? FrameworkHalIsRef
                                     : !halWindowed ? FrameworkNoWindowedHal
                                     : !halDesktop  ? FrameworkNoDesktopHal
                                                    : FrameworkNoHalThisMode;
                DisplayErrorMsg(code, ErrorKind::SwitchingToRef);
            }
            return ResultOk;
        }
    }
    // Devices exist but none can render in a window.
    return FrameworkNoWindowableDevices;
}

bool AppFramework::FindDepthStencilFormat(std::uint32_t adapter, std::uint32_t deviceType,
                                          Format targetFormat, Format* depthFormat)
{
    // Candidates are tried in table order and the first to pass both device checks wins;
    // depthFormat is written only then. With minStencilBits 0, stencil formats also qualify.
    // Example: a 16-bit depth minimum and 1 stencil bit skip D16 and D15S1 (15 < 16) and D24X8 (no
    // stencil), then take D24S8 if the device accepts it.
    struct Candidate {
        Format format;
        std::uint32_t depthBits;
        std::uint32_t stencilBits;
    };
    const Candidate candidates[] = {{FMT_D16, 16, 0},   {FMT_D15S1, 15, 1},   {FMT_D24X8, 24, 0},
                                    {FMT_D24S8, 24, 8}, {FMT_D24X4S4, 24, 4}, {FMT_D32, 32, 0}};
    for (const Candidate& c : candidates) {
        const bool stencilFits =
            c.stencilBits == 0 ? minStencilBits == 0 : minStencilBits <= c.stencilBits;
        if (minDepthBits > c.depthBits || !stencilFits)
            continue;
        if (!Failed(direct3D->CheckDepthFormat(adapter, deviceType, targetFormat, c.format)) &&
            !Failed(direct3D->CheckDepthStencilMatch(adapter, deviceType, targetFormat,
                                                     targetFormat, c.format))) {
            *depthFormat = c.format;
            return true;
        }
    }
    return false;
}

void AppFramework::SelectFullscreenMode(std::uint32_t width, std::uint32_t height)
{
    DeviceInfo& device = CurrentDevice();
    std::optional<std::uint32_t> chosen;
    // The first pass prefers an exact-size mode outside the three listed 24/32-bit formats. The
    // second pass accepts any format of that size.
    for (std::uint32_t m = 0; m < device.NumModes && !chosen; ++m) {
        const ModeInfo& mode = device.Modes[m];
        if (mode.Width == width && mode.Height == height && mode.PixelFormat != FMT_R8G8B8 &&
            mode.PixelFormat != FMT_A8R8G8B8 && mode.PixelFormat != FMT_X8R8G8B8)
            chosen = m;
    }
    for (std::uint32_t m = 0; m < device.NumModes && !chosen; ++m)
        if (device.Modes[m].Width == width && device.Modes[m].Height == height)
            chosen = m;
    // Without a mode of that size the current one (always a valid index) stays.
    if (chosen)
        device.CurrentMode = *chosen;
    // Both flags switch to full screen even when no mode of that size was found.
    device.Windowed = false;
    windowed = false;
}

void AppFramework::ApplyModeToPresentParameters()
{
    const DeviceInfo& info = CurrentDevice();
    const ModeInfo& mode = info.Modes[info.CurrentMode];
    presentParameters.Windowed = info.Windowed;
    presentParameters.MultiSampleType = info.MultiSampleType;
    presentParameters.AutoDepthStencilFormat = mode.DepthStencilFormat;
    if (info.Windowed) {
        // Windowed back buffers take the client size stored by Create, not the window's current
        // size.
        presentParameters.BackBufferWidth =
            static_cast<std::uint32_t>(clientRect.right - clientRect.left);
        presentParameters.BackBufferHeight =
            static_cast<std::uint32_t>(clientRect.bottom - clientRect.top);
        presentParameters.BackBufferFormat = adapters[currentAdapter].DesktopMode.PixelFormat;
    } else {
        presentParameters.BackBufferWidth = mode.Width;
        presentParameters.BackBufferHeight = mode.Height;
        presentParameters.BackBufferFormat = mode.PixelFormat;
    }
}

HResult AppFramework::CreateDeviceForCurrentMode()
{
    const DeviceInfo& info = CurrentDevice();
    const ModeInfo& mode = info.Modes[info.CurrentMode];
    AdjustWindowForChange();
    // Clearing the parameters first keeps fields from a previous creation out of this one.
    presentParameters = PresentParameters{};
    presentParameters.BackBufferCount = 1;
    presentParameters.SwapEffect = 1;
    presentParameters.EnableAutoDepthStencil = useDepthBuffer;
    ApplyModeToPresentParameters();
    // The new device comes back through the out-pointer, with the chosen mode's behaviour flags.
    return direct3D->CreateDevice(currentAdapter, info.DeviceType, window.get(), mode.Behavior,
                                  presentParameters, &device);
}

HResult AppFramework::Initialize3DEnvironment()
{
    // Only a window coming back from full screen is put back where it was kept: one that
    // stayed a window keeps the place it was moved to while the device was being made.
    const bool wasFullscreen = window != nullptr && window->IsFullscreen();
    const HResult created = CreateDeviceForCurrentMode();
    if (!Failed(created)) {
        if (CurrentDevice().Windowed && window != nullptr) {
            if (wasFullscreen)
                window->SetWindowRect(windowRect);
            window->Show();
        }
        // Caps and back-buffer description are stored before the game's device-object calls, so
        // those calls can read them.
        deviceCaps = device->GetDeviceCaps();
        backBufferDesc = device->GetBackBufferDesc();
        if (!Failed(InitDeviceObjects()) && !Failed(RestoreDeviceObjects())) {
            active = true;
            return ResultOk;
        }
        // A failed init or restore is undone as invalidate then delete before the device is
        // released.
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
        device.reset();
    }
    const HResult code = Failed(created) ? created : ResultFail;
    // After a HAL failure, adapter 0's REF device is selected and creation is retried once. The
    // retry runs on REF, so it cannot recurse again. currentAdapter stays 0 even when adapter 0
    // has no REF device.
    if (CurrentDevice().DeviceType == DEVTYPE_HAL) {
        DisplayErrorMsg(code, ErrorKind::SwitchingToRef);
        currentAdapter = 0;
        AdapterInfo& first = adapters[0];
        for (std::uint32_t d = 0; d < first.NumDevices; ++d) {
            if (first.Devices[d].DeviceType == DEVTYPE_REF) {
                first.CurrentDevice = d;
                windowed = first.Devices[d].Windowed;
                break;
            }
        }
        if (first.Devices[first.CurrentDevice].DeviceType == DEVTYPE_REF)
            return Initialize3DEnvironment();
    }
    return code;
}

HResult AppFramework::Resize3DEnvironment()
{
    // The sequence is invalidate, reset, re-read the back buffer, restore; the first failure is
    // returned with objects left invalidated.
    HResult code = InvalidateDeviceObjects();
    if (Failed(code))
        return code;
    code = device->Reset(presentParameters);
    if (Failed(code))
        return code;
    backBufferDesc = device->GetBackBufferDesc();
    code = RestoreDeviceObjects();
    if (Failed(code))
        return code;
    // While frame moving is off, a single step is marked and the timer is started then stopped.
    if (!frameMoving) {
        singleStep = true;
        timer->Command(TimerStart);
        timer->Command(TimerStop);
    }
    return ResultOk;
}

HResult AppFramework::ToggleFullscreen()
{
    DeviceInfo& info = CurrentDevice();
    // Going back to a window on a device that cannot render windowed needs a different device, so
    // ForceWindowed re-creates it.
    if (!windowed && !info.CanDoWindowed)
        return ForceWindowed();
    // ready stays false for the whole switch and is restored only on success.
    ready = false;
    windowed = !windowed;
    info.Windowed = windowed;
    AdjustWindowForChange();
    ApplyModeToPresentParameters();
    if (Failed(Resize3DEnvironment()))
        return windowed ? ForceWindowed() : ResultFail;
    if (windowed && window != nullptr) {
        window->SetWindowRect(windowRect);
        window->Show();
    }
    ready = true;
    return ResultOk;
}

HResult AppFramework::ForceWindowed()
{
    // When the current device cannot render windowed, the first one that can is chosen, in adapter
    // then device order.
    if (!CurrentDevice().CanDoWindowed) {
        bool found = false;
        for (std::uint32_t a = 0; a < numAdapters && !found; ++a) {
            for (std::uint32_t d = 0; d < adapters[a].NumDevices && !found; ++d) {
                if (adapters[a].Devices[d].CanDoWindowed) {
                    currentAdapter = a;
                    adapters[a].CurrentDevice = d;
                    found = true;
                }
            }
        }
        if (!found)
            return ResultFail;
    }
    CurrentDevice().Windowed = true;
    windowed = true;
    ready = false;
    // The full teardown, invalidate then delete then release, comes before creating again.
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    device.reset();
    const HResult code = Initialize3DEnvironment();
    if (!Failed(code)) {
        ready = true;
        return ResultOk;
    }
    return DisplayErrorMsg(code, ErrorKind::Fatal);
}

// A virtual hook; the base version changes nothing and reports success.
HResult AppFramework::AdjustWindowForChange()
{
    // The window keeps one style; the device switches it between window and full screen.
    return ResultOk;
}
