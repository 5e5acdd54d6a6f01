// The frame loop, pause count, message handling, clean-up and error texts of AppFramework.
#include "AppFramework.h"

#include "DebugLog.h"

#include "Hooks.h"
#include "Letterbox.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;

// Maps a result code to its message by exact value; any code not listed gets the generic text. A
// Fatal kind appends the exit line, SwitchingToRef appends the reference-rasterizer note, and any
// other kind adds nothing.
std::string ErrorMessageText(HResult code, ErrorKind kind)
{
    std::string text;
    switch (static_cast<std::uint32_t>(code)) {
    case 0x8007000Eu:
        text = "Not enough memory.";
        break;
    case 0x82000001u:
        text = "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
               "DirectX is correctly installed on your\nsystem.  Also make sure that this "
               "program\nwas compiled with header files that match\nthe installed DirectX DLLs.";
        break;
    case 0x82000003u:
        text = "Could not find any compatible Direct3D\ndevices.";
        break;
    case 0x82000004u:
        text = "This sample cannot run in a desktop\nwindow with the current display settings.\n"
               "Please change your desktop settings to a\n16- or 32-bit display mode and re-run "
               "this\nsample.";
        break;
    case 0x82000005u:
        text = "No hardware-accelerated Direct3D devices\nwere found.";
        break;
    case 0x82000006u:
        text = "This sample requires functionality that is\nnot available on your Direct3D "
               "hardware\naccelerator.";
        break;
    case 0x82000007u:
        text = "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while "
               "the app is running to see a\nlist of available devices and modes.";
        break;
    case 0x82000008u:
        text = "Your Direct3D hardware accelerator cannot\nrender into a window with the "
               "current\ndesktop display settings.\nPress F2 while the app is running to see "
               "a\nlist of available devices and modes.";
        break;
    case 0x82000009u:
        text = "This sample requires functionality that is\nnot available on your Direct3D "
               "hardware\naccelerator with the current desktop display\nsettings.\nPress F2 "
               "while the app is running to see a\nlist of available devices and modes.";
        break;
    case 0x8200000Au:
        text = "A D3D object has a non-zero reference\ncount (meaning things were not "
               "properly\ncleaned up).";
        break;
    case 0x8200000Bu:
        text = "Could not load required media.";
        break;
    case 0x8200000Cu:
        text = "Could not reset the Direct3D device.";
        break;
    case 0x8876017Cu:
        text = "Not enough video memory.";
        break;
    default:
        text = "Generic application error. Enable\ndebug output for detailed information.";
        break;
    }
    if (kind == ErrorKind::Fatal)
        text += "\n\nThis sample will now exit.";
    else if (kind == ErrorKind::SwitchingToRef)
        text += "\n\nSwitching to the reference rasterizer,\na software device that implements "
                "the entire\nDirect3D feature set, but runs very slowly.";
    // The result is cut to at most 511 characters; a shorter text comes back whole.
    return text.substr(0, 511);
}

// Shows the text with the window title as caption. A fatal error on a live window then goes
// through MsgProc's WM_CLOSE, which cleans up the device, destroys the window and sets quitPosted
// so Run stops. The code is returned unchanged so the caller can pass it on.
HResult AppFramework::DisplayErrorMsg(HResult code, ErrorKind kind)
{
    MessageBoxRequest request;
    request.text = ErrorMessageText(code, kind);
    request.caption = windowTitle;
    ShowMessageBox(request);
    if (kind == ErrorKind::Fatal && window != nullptr && window->Exists())
        MsgProc(WM_CLOSE, 0, 0);
    return code;
}

// Pauses nest, and each Pause(true) needs a matching Pause(false). Two pauses give a count of 2,
// with the timer stopped once, at the step to 1. The first resume leaves 1 and ready false; the
// second reaches 0, sets ready and restarts the timer. The timer is touched only while frames are
// moving, so a frozen timer stays frozen.
void AppFramework::Pause(bool pause)
{
    pauseCount += pause ? 1 : -1;
    if (pauseCount < 0)
        DebugLog("resume without a pause");
    // ready is true only at a count of exactly 0; an unmatched resume drives the count to -1 and
    // leaves ready false.
    ready = pauseCount == 0;
    if (pause && pauseCount == 1 && frameMoving)
        timer->Command(TimerStop);
    if (pauseCount == 0 && frameMoving)
        timer->Command(TimerStart);
}

// PreRender runs before any device check. A lost device is not an error: the call returns ResultOk
// and draws nothing until the device reports that it can be reset.
HResult AppFramework::Render3DEnvironment()
{
    PreRender();
    if (device == nullptr)
        return ResultFail;
    const DeviceResult level = device->TestCooperativeLevel();
    if (level == DeviceLost)
        return ResultOk;
    // In a window the back-buffer format is set to the desktop's current pixel format, read again
    // from the adapter, before the resize. No frame is drawn on this call.
    if (level == DeviceNotReset) {
        if (windowed) {
            AdapterInfo& adapter = adapters[currentAdapter];
            direct3D->GetAdapterDisplayMode(currentAdapter, &adapter.DesktopMode);
            presentParameters.BackBufferFormat = adapter.DesktopMode.PixelFormat;
        }
        return Resize3DEnvironment();
    }
    if (Failed(level))
        return level;
    timer->Command(TimerApplicationTime);
    const double elapsed = timer->Command(TimerElapsedTime);
    // With frames moving, zero elapsed time means the clock has not advanced since the previous
    // query, so there is nothing new to show.
    if (elapsed == 0.0 && frameMoving)
        return ResultOk;
    const double now = timer->Command(TimerAbsoluteTime);
    // Frames are capped by minFrameInterval. With an interval of 0.0167 and the last frame at
    // 10.000, a call at 10.010 draws nothing and one at 10.020 draws.
    if (now - lastFrameTime > minFrameInterval) {
        if (frameMoving || singleStep) {
            const HResult moved = FrameMove();
            if (Failed(moved))
                return moved;
            // singleStep is cleared only after a successful FrameMove, so a single step moves the
            // scene exactly once; a failed FrameMove keeps it pending for the next try.
            singleStep = false;
        }
        const HResult rendered = Render();
        if (Failed(rendered))
            return rendered;
        // lastFrameTime and Present advance only after Render succeeds; a failed frame returns
        // before either.
        lastFrameTime = now;
        device->Present();
    }
    return ResultOk;
}

// Seconds left until the frame cap lets the next frame draw, never negative. With the last frame
// at 10.000, an interval of 0.0167 and now at 10.010, this is about 0.0067.
double AppFramework::TimeUntilNextFrame()
{
    const double now = timer->Command(TimerAbsoluteTime);
    return std::max(0.0, lastFrameTime + minFrameInterval - now);
}

// The back buffer's own size wins. Without a device, or when it reports a zero width or height,
// this falls back to the window's client area and then to the stored clientRect.
platform::Rect AppFramework::BackBufferRect() const
{
    if (device != nullptr) {
        const SurfaceDesc back = device->GetBackBufferDesc();
        if (back.Width > 0 && back.Height > 0)
            return {0, 0, static_cast<int>(back.Width), static_cast<int>(back.Height)};
    }
    if (window != nullptr)
        return window->GetClientRect();
    return clientRect;
}

namespace {

// Back-buffer size plus the letterbox that fits it into the window's client area, built fresh for
// each coordinate conversion.
struct PictureSizes {
    int backWidth = 0;
    int backHeight = 0;
    Letterbox box;
};

PictureSizes SizesOf(const AppFramework& app)
{
    PictureSizes sizes;
    const Rect back = app.BackBufferRect();
    sizes.backWidth = back.right - back.left;
    sizes.backHeight = back.bottom - back.top;
    // Without a window, the client area is taken to be the back buffer itself.
    const Rect client = app.window != nullptr ? app.window->GetClientRect() : back;
    sizes.box = FitLetterbox(sizes.backWidth, sizes.backHeight, client.right - client.left,
                             client.bottom - client.top);
    return sizes;
}

} // namespace

// Converts window coordinates to back-buffer coordinates in place through x and y, using the sizes
// as they are at the time of the call.
void AppFramework::WindowToBackBuffer(int* x, int* y) const
{
    const PictureSizes sizes = SizesOf(*this);
    WindowToSource(sizes.box, sizes.backWidth, sizes.backHeight, x, y);
}

void AppFramework::BackBufferToWindow(int* x, int* y) const
{
    const PictureSizes sizes = SizesOf(*this);
    SourceToWindow(sizes.box, sizes.backWidth, sizes.backHeight, x, y);
}

// One SDL event may become none, one or several framework messages, which are handed to MsgProc in
// order. Only mouse events read the buffer and window sizes, which TranslateEvent needs to place
// the pointer; other events skip those queries.
void AppFramework::DispatchEvent(const SDL_Event& event)
{
    std::vector<WindowMessage> messages;
    TranslateContext context{windowed, netEventType, device.get()};
    if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
        event.type == SDL_MOUSEBUTTONUP) {
        const Rect back = BackBufferRect();
        const Rect client = window != nullptr ? window->GetClientRect() : back;
        context.backBufferWidth = back.right - back.left;
        context.backBufferHeight = back.bottom - back.top;
        context.windowWidth = client.right - client.left;
        context.windowHeight = client.bottom - client.top;
    }
    TranslateEvent(event, context, messages);
    for (const WindowMessage& message : messages)
        MsgProc(message.id, message.wParam, message.lParam);
}

// Text input is switched on once before the loop. The loop ends only when WM_CLOSE sets
// quitPosted, and its quitCode is returned.
int AppFramework::Run()
{
    SDL_StartTextInput();
    while (!quitPosted)
        RunStep();
    return quitCode;
}

// An active app drains every queued event, stopping early if one of them posted quit; an inactive
// one blocks up to 250 ms for a single event. A frame is drawn only in a step that found no event,
// so a burst of input pushes drawing to a later step.
void AppFramework::RunStep()
{
    SDL_Event event;
    bool gotMessage = false;
    if (active) {
        while (!quitPosted && SDL_PollEvent(&event) == 1) {
            gotMessage = true;
            DispatchEvent(event);
        }
    } else if (SDL_WaitEventTimeout(&event, 250) == 1) {
        // Minimised or without a device: nothing to draw, sleep until something happens.
        gotMessage = true;
        DispatchEvent(event);
    }
    if (quitPosted)
        return;
    if (!gotMessage && active && ready) {
        // A failed frame closes the app through WM_CLOSE.
        if (Failed(Render3DEnvironment())) {
            MsgProc(WM_CLOSE, 0, 0);
            return;
        }
        // Wait for the next frame or the next event rather than spinning.
        const double wait = TimeUntilNextFrame();
        if (wait > 0.0) {
            // The wait is rounded up to whole milliseconds, with a minimum of 1: 0.0067 s gives 7
            // ms and 0.0001 s gives 1 ms. Only one event is handled during the wait; any others
            // are drained in the next step.
            const int ms = std::max(1, static_cast<int>(std::ceil(wait * 1000.0)));
            if (SDL_WaitEventTimeout(&event, ms) == 1)
                DispatchEvent(event);
        }
    } else if (!gotMessage && active && SDL_WaitEventTimeout(&event, 50) == 1) {
        // Paused or changing the device: nothing to draw until a message comes.
        DispatchEvent(event);
    }
}

// The result is ResultOk except for the 1 returned for WM_SYSCOMMAND and WM_NCHITTEST in full
// screen, and for WM_POWERBROADCAST with wParam 0 or 7.
HResult AppFramework::MsgProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    // A ready app presents from the frame loop. When the app is not ready and runs in a window,
    // the last frame is shown again so the client area is repainted.
    case WM_PAINT:
        if (device != nullptr && !ready && windowed)
            device->Present();
        break;
    case WM_SIZE:
        // The app counts as active only with a device and a window that is neither minimised nor
        // hidden; RunStep draws only while active.
        active = !(wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) && device != nullptr;
        break;
    case WM_CLOSE:
        Cleanup3DEnvironment();
        if (window != nullptr)
            window->Destroy();
        quitPosted = true;
        quitCode = 0;
        return ResultOk;
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
        if (active && ready && device != nullptr)
            device->SetCursorPosition(PointParamX(lParam), PointParamY(lParam));
        break;
    case WM_COMMAND:
        // The timer is stopped or started to match the new state, so time spent with frames frozen
        // does not count as scene time.
        if (wParam == CommandToggleFrameMoving) {
            timer->Command(frameMoving ? TimerStop : TimerStart);
            frameMoving = !frameMoving;
        } else if (wParam == CommandSingleStep) {
            // A moving timer is stopped and an already stopped one is advanced. Frames then stay
            // frozen, and Render3DEnvironment runs FrameMove once for the pending step.
            timer->Command(frameMoving ? TimerStop : TimerAdvance);
            frameMoving = false;
            singleStep = true;
        }
        break;
    case WM_SYSCOMMAND:
    case WM_NCHITTEST:
        if (!windowed)
            return 1;
        break;
    case WM_ENTERMENULOOP:
        Pause(true);
        break;
    case WM_EXITMENULOOP:
        Pause(false);
        break;
    case WM_POWERBROADCAST:
        if (wParam == 0 || wParam == 7)
            return 1;
        break;
    // The timer is held while the window is dragged or sized, so that time does not count as scene
    // time; it is restarted on exit.
    case WM_ENTERSIZEMOVE:
        if (frameMoving)
            timer->Command(TimerStop);
        break;
    case WM_EXITSIZEMOVE:
        if (frameMoving)
            timer->Command(TimerStart);
        if (active && windowed && window != nullptr) {
            const Rect oldClient = clientRect;
            windowRect = window->GetWindowRect();
            clientRect = window->GetClientRect();
            // Only a change of client size rebuilds the back buffer; a plain move keeps it. A
            // client area going from 800x600 to 1024x768 gives a 1024x768 back buffer. ready is
            // false during the resize so that nothing draws with half-rebuilt buffers.
            if (oldClient.right - oldClient.left != clientRect.right - clientRect.left ||
                oldClient.bottom - oldClient.top != clientRect.bottom - clientRect.top) {
                ready = false;
                presentParameters.BackBufferWidth =
                    static_cast<std::uint32_t>(clientRect.right - clientRect.left);
                presentParameters.BackBufferHeight =
                    static_cast<std::uint32_t>(clientRect.bottom - clientRect.top);
                if (Failed(Resize3DEnvironment())) {
                    // A failed resize is fatal: the message closes the app, and ready stays false.
                    DisplayErrorMsg(FrameworkResizeFailed, ErrorKind::Fatal);
                    return ResultOk;
                }
                ready = true;
            }
        }
        break;
    default:
        break;
    }
    return ResultOk;
}

// active and ready are cleared first so that no later step draws or hands the cursor to the
// device. Device objects are invalidated, then deleted, before the device and then direct3D are
// released. FinalCleanup runs even without a device, and its result is returned.
HResult AppFramework::Cleanup3DEnvironment()
{
    active = false;
    ready = false;
    if (device != nullptr) {
        InvalidateDeviceObjects();
        DeleteDeviceObjects();
        device.reset();
        direct3D.reset();
    }
    return FinalCleanup();
}
