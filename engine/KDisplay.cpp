/*
 * Opens an SDL window with an OpenGL compatibility context for the engine to draw into, and paces
 * and presents its frames. OpenWindow starts video, refuses window-less fallback drivers, then
 * creates the window and context, reads extensions and chooses scaling; every failure path ends in
 * Close, which undoes these steps. When the window's drawable size differs from the asked size,
 * drawing goes into an off-screen Framebuffer that PresentFrame blits, letterboxed, onto the
 * window before each swap and then rebinds. PresentFrame also drains events, waits out the
 * KFramePacer cap and can block until the window is in the foreground. ProbeHardwareAcceleration
 * caches its answer in probed_ and accelerated_, which OpenWindow also sets.
 */
#include "KDisplay.h"

#include "KGraphic.h"
#include "KSystem.h"
#include "XLogManager.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

// Set before both the probe window and the real window, because SDL reads these attributes when
// the window and context are made. The compatibility profile keeps the fixed-function calls used
// below, such as glShadeModel and glDisable(GL_LIGHTING), valid.
void SetContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// With no display server answering, SDL falls back to a driver that shows no window. Such a
// window is of no use to a player, so those drivers count only when asked for by name
// (SDL_VIDEODRIVER, as tests do). The name of the unasked window-less driver, else null.
const char* UnaskedWindowlessDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Any non-empty SDL_VIDEODRIVER means the driver was chosen on purpose, so nothing counts as
    // unasked. A null driver means video is not running.
    if (driver == nullptr || (asked != nullptr && *asked != '\0')) {
        return nullptr;
    }
    const std::string_view name(driver);
    return name == "offscreen" || name == "dummy" || name == "evdev" ? driver : nullptr;
}

// SDL_InitSubSystem(SDL_INIT_VIDEO), tried again for a while when SDL fell back to a window-less
// driver it was not asked for: an X server that resets as its last client leaves refuses the
// next one for a moment. The result of the last try.
int StartVideo()
{
    // At most 20 tries with 19 pauses of 100 ms between them, so about 1.9 s of waiting before
    // giving up.
    constexpr int kTries = 20;
    constexpr std::uint32_t kPause = 100; // ms
    for (int attempt = 1;; ++attempt) {
        const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
        // Returns at once on an init failure or on a driver with a window. After the last try it
        // returns 0 even with the window-less driver still running, which is why callers check
        // UnaskedWindowlessDriver again.
        if (result != 0 || UnaskedWindowlessDriver() == nullptr || attempt == kTries) {
            return result;
        }
        // Quitting before retrying makes the next init choose its driver again.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        KSystem::Sleep(kPause);
    }
}

bool ExtensionListed(std::string_view list, std::string_view name)
{
    // Matches whole space-separated words only. For example, "GL_EXT_texture" found inside
    // "GL_EXT_texture_rectangle" is rejected because the next character is '_', and the search
    // resumes one character further on.
    for (std::size_t at = list.find(name); at != std::string_view::npos;
         at = list.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) {
            return true;
        }
    }
    return false;
}

template <typename Function> Function LoadGl(const char* name)
{
    // SDL returns null for a name it cannot find; the null is passed on cast to the requested
    // pointer type.
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

} // namespace

// ---- frame pacing -------------------------------------------------------------------------

void KFramePacer::SetFrameRateCap(int framesPerSecond)
{
    // The period is in whole milliseconds and truncated, so 60 fps gives 1000/60 = 16 ms. Zero or
    // a negative rate gives 0, which means no wait.
    period_ = framesPerSecond > 0 ? 1000u / static_cast<std::uint32_t>(framesPerSecond) : 0u;
}

std::uint32_t KFramePacer::RemainingWait(std::uint32_t now) const
{
    // Unsigned subtraction stays correct across the wrap of the 32-bit millisecond counter:
    // lastFrame_ 0xFFFFFFF0 and now 0x10 give an elapsed time of 32.
    const std::uint32_t elapsed = now - lastFrame_;
    return elapsed < period_ ? period_ - elapsed : 0u;
}

void KFramePacer::WaitForFrame()
{
    // The clock is read again after each sleep or yield, since either can return early or late.
    for (std::uint32_t remaining = RemainingWait(KSystem::Milliseconds()); remaining > 0;
         remaining = RemainingWait(KSystem::Milliseconds())) {
        // Sleep is coarse; the last millisecond is spun so the frame ends on time.
        if (remaining > 1) {
            KSystem::Sleep(remaining - 1);
        } else {
            std::this_thread::yield();
        }
    }
    // Stamped after the wait, so the next period counts from the moment this frame was released.
    lastFrame_ = KSystem::Milliseconds();
}

KViewport LetterboxViewport(int drawableWidth, int drawableHeight, int width, int height)
{
    // With any size zero or negative, the whole drawable, clamped to non-negative, is used from
    // the origin.
    if (width <= 0 || height <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        return KViewport{0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
    }
    // The largest uniform scale that fits. For example, a 1920x1080 drawable and an 800x600
    // picture give min(2.4, 1.8) = 1.8, a 1440x1080 picture, x offset 240 and y offset 0.
    const double scale = std::min(static_cast<double>(drawableWidth) / width,
                                  static_cast<double>(drawableHeight) / height);
    // The min keeps rounding from pushing the size past the drawable.
    const int w = std::min(drawableWidth, static_cast<int>(std::lround(width * scale)));
    const int h = std::min(drawableHeight, static_cast<int>(std::lround(height * scale)));
    return KViewport{(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

// ---- off-screen picture for scaled full screen ---------------------------------------------

struct KDisplay::Framebuffer {
    // Entry points fetched through SDL at run time. Create returns null if any of them is missing,
    // so the other methods can call them without checks.
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    // GL object names. 0 means not yet made, and the destructor relies on that to skip deleting.
    GLuint framebuffer = 0;
    GLuint colour = 0;
    // The off-screen picture keeps the logical window size and is only scaled when presented.
    int width = 0;
    int height = 0;

    // Not copyable, because the destructor deletes GL objects that a copy would also delete.
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    Framebuffer() = default;

    // nullptr when the context offers no framebuffer objects.
    static std::unique_ptr<Framebuffer> Create(int width, int height)
    {
        // If Create returns early, made is destroyed here. The destructor skips deleting names
        // that are still 0.
        auto made = std::make_unique<Framebuffer>();
        Framebuffer& f = *made;
        f.genFramebuffers = LoadGl<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        f.deleteFramebuffers = LoadGl<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        f.bindFramebuffer = LoadGl<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        f.genRenderbuffers = LoadGl<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        f.deleteRenderbuffers = LoadGl<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
        f.bindRenderbuffer = LoadGl<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        f.renderbufferStorage = LoadGl<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        f.framebufferRenderbuffer =
            LoadGl<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        f.checkFramebufferStatus =
            LoadGl<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        f.blitFramebuffer = LoadGl<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
        if (!f.genFramebuffers || !f.deleteFramebuffers || !f.bindFramebuffer ||
            !f.genRenderbuffers || !f.deleteRenderbuffers || !f.bindRenderbuffer ||
            !f.renderbufferStorage || !f.framebufferRenderbuffer || !f.checkFramebufferStatus ||
            !f.blitFramebuffer) {
            return nullptr;
        }
        f.width = width;
        f.height = height;
        // One RGBA8 renderbuffer of the logical size, attached as colour attachment 0. No depth
        // buffer is attached.
        f.genRenderbuffers(1, &f.colour);
        f.bindRenderbuffer(GL_RENDERBUFFER, f.colour);
        f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        f.genFramebuffers(1, &f.framebuffer);
        f.bindFramebuffer(GL_FRAMEBUFFER, f.framebuffer);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f.colour);
        // On an incomplete framebuffer, the destructor of made deletes both objects and rebinds
        // the default framebuffer.
        if (f.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return nullptr;
        }
        // The framebuffer is left bound with a matching viewport, so the engine's drawing from
        // here on lands off-screen.
        glViewport(0, 0, width, height);
        return made;
    }

    ~Framebuffer()
    {
        // Rebinds the window's framebuffer before deleting. This needs the owning context to be
        // current, which Close arranges.
        if (bindFramebuffer != nullptr) {
            bindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (framebuffer != 0) {
            deleteFramebuffers(1, &framebuffer);
        }
        if (colour != 0) {
            deleteRenderbuffers(1, &colour);
        }
    }

    // Scales the finished frame onto the window's own back buffer, black around it.
    void PresentInto(SDL_Window* window)
    {
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        const KViewport target = LetterboxViewport(drawableWidth, drawableHeight, width, height);
        bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Saves the game's clear colour so the black border clear does not change it; glGetFloatv
        // overwrites the initial values.
        GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        // Stretches the whole off-screen picture into the letterbox rectangle, with linear
        // filtering for the scaling.
        blitFramebuffer(0, 0, width, height, target.x, target.y, target.x + target.width,
                        target.y + target.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

    // Called after the swap, so the next frame's drawing goes off-screen again at the logical
    // size.
    void Resume()
    {
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }
};

// ---- display --------------------------------------------------------------------------------

KDisplay::KDisplay() = default;

KDisplay::~KDisplay()
{
    if (window_ != nullptr) {
        // Runs before Close, because ShowMouseCursor only acts while videoStarted_ is set, and
        // Close clears it.
        ShowMouseCursor();
    }
    Close();
    quit_ = true;
}

bool KDisplay::ProbeHardwareAcceleration()
{
    // The environment flag is checked before the cache, so it wins even after a window has been
    // opened.
    if (KSystem::EnvironmentFlag("QUELLBAY_FORCE_NO_ACCEL")) {
        Log(1, "KDisplay::ProbeHardwareAcceleration: QUELLBAY_FORCE_NO_ACCEL=1, reporting none");
        return false;
    }
    if (probed_) {
        return accelerated_;
    }
    // Video is started only for the probe and is shut down again on every path below.
    if (StartVideo() != 0) {
        Log(1, std::string("KDisplay::ProbeHardwareAcceleration: no video: ") + SDL_GetError());
        probed_ = true;
        accelerated_ = false;
        return false;
    }
    // A window-less fallback driver counts as no acceleration, since nothing could be shown.
    if (const char* driver = UnaskedWindowlessDriver()) {
        Log(1, std::string("KDisplay::ProbeHardwareAcceleration: no display to show a window on "
                           "(SDL fell back to its window-less \"") +
                   driver + "\" video driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        probed_ = true;
        accelerated_ = false;
        return false;
    }
    SetContextAttributes();
    // Any GL context counts: Mesa's software renderer is what runs under Xvfb.
    SDL_Window* probe = SDL_CreateWindow("Quellbay engine probe", 30, 30, 256, 256,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    bool accelerated = false;
    // Only whether a context can be created on a hidden 256x256 window is tested; its renderer is
    // not inspected.
    if (probe != nullptr) {
        if (SDL_GLContext context = SDL_GL_CreateContext(probe); context != nullptr) {
            accelerated = true;
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(probe);
    }
    if (!accelerated) {
        Log(1,
            std::string("KDisplay::ProbeHardwareAcceleration: no GL context: ") + SDL_GetError());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    probed_ = true;
    accelerated_ = accelerated;
    return accelerated_;
}

bool KDisplay::OpenWindow(short width, short height, short bitsPerPixel, bool windowed,
                          const std::string& title)
{
    // Reopening closes any earlier window first. The sizes are stored before CreateWindow and
    // HasExclusiveMode, which read them.
    Close();
    width_ = width;
    height_ = height;
    depth_ = bitsPerPixel;
    // The depth is never applied. It is stored in depth_ and passed on to KGraphic, and any value
    // other than -1 is only logged.
    if (bitsPerPixel != -1) {
        XLogManager::Instance()->LogFormat(
            1, "KDisplay::OpenWindow: desktop colour depth left as it is (%d bits asked for)",
            bitsPerPixel);
    }
    if (StartVideo() != 0) {
        Log(1, std::string("KDisplay::OpenWindow: no video: ") + SDL_GetError());
        KSystem::ShowMessage("Could not initialize openGL", "Please install your video drivers");
        return false;
    }
    // Set at once so that Close quits the video subsystem on the failure paths that follow.
    videoStarted_ = true;
    if (const char* driver = UnaskedWindowlessDriver()) {
        Log(1, std::string("KDisplay::OpenWindow: no display to show a window on (SDL fell back "
                           "to its window-less \"") +
                   driver + "\" video driver)");
        Close();
        return false;
    }
    SetContextAttributes();
    if (!CreateWindow(windowed, title)) {
        Close();
        return false;
    }
    if (!CreateContext()) {
        Close();
        return false;
    }
    // Registers this display with KSystem as the target of PumpMessage; Close undoes this only
    // while this display is current_.
    current_ = this;
    KSystem::SetDisplayLink(window_, &KDisplay::PumpMessage);
    foreground_ = true;
    quit_ = false;
    fullScreen_ = !windowed;
    // Both steps issue GL calls, so they must come after the context is made current.
    ReadExtensions();
    UpdateScaling();
    KGraphic::SetScreenSize(width_, height_, depth_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    // foreground_ was set just above, so this first present of a black frame does not wait for
    // focus unless foreground_ changes while events are drained.
    PresentFrame(true, true);
    probed_ = true;
    // A working window and context count as acceleration, so later probes return true without a
    // probe window.
    accelerated_ = true;
    SetInitialState();
    return true;
}

bool KDisplay::HasExclusiveMode() const
{
    // Uses the window's display once a window exists, with an error index clamped to 0; before
    // that, display 0.
    const int displayIndex =
        window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    const int modes = SDL_GetNumDisplayModes(displayIndex);
    for (int i = 0; i < modes; ++i) {
        SDL_DisplayMode mode{};
        // Only width and height must match; any refresh rate or format will do.
        if (SDL_GetDisplayMode(displayIndex, i, &mode) == 0 && mode.w == width_ &&
            mode.h == height_) {
            return true;
        }
    }
    return false;
}

bool KDisplay::CreateWindow(bool windowed, const std::string& title)
{
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!windowed) {
        // Exclusive full screen only when the display has a mode of exactly the asked size.
        // Otherwise desktop full screen is used, and ChooseScaling then scales, since the drawable
        // differs.
        flags |= HasExclusiveMode() ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width_, height_, flags);
    if (window_ == nullptr) {
        Log(1, std::string("KDisplay::OpenWindow: no window: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool KDisplay::CreateContext()
{
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Log(1, std::string("KDisplay::OpenWindow: no GL context: ") + SDL_GetError());
        KSystem::ShowMessage("Could not create openGL Context", "OpenGl error");
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        Log(1, std::string("KDisplay::OpenWindow: context not current: ") + SDL_GetError());
        KSystem::ShowMessage("Could not make  openGL Context", "OpenGl error");
        return false;
    }
    return true;
}

void KDisplay::ReadExtensions()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A null extension string is treated as empty, so no rectangle extension is reported.
    const std::string_view list = extensions != nullptr ? extensions : "";
    const bool rectangleExtension = ExtensionListed(list, "GL_EXT_texture_rectangle") ||
                                    ExtensionListed(list, "GL_NV_texture_rectangle") ||
                                    ExtensionListed(list, "GL_ARB_texture_rectangle");
    KGraphic::SetTextureRectangleExtension(rectangleExtension);
    // An interval of 1 turns vsync on. swapControl_ records whether the driver accepted it, and
    // SetFrameRateCap and PresentFrame only change the interval when it did.
    swapControl_ = SDL_GL_SetSwapInterval(1) == 0;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    XLogManager::Instance()->LogFormat(
        1, "KDisplay::OpenWindow: renderer %.200s, rectangle textures %s, swap control %s",
        renderer != nullptr ? renderer : "?", rectangleExtension ? "yes" : "no",
        swapControl_ ? "yes" : "no");
}

bool KDisplay::HasTextureRectangle()
{
    return KGraphic::HasTextureRectangle();
}

bool KDisplay::TextureRectangleSupported()
{
    return KGraphic::TextureRectangleSupported();
}

void KDisplay::SetInitialState()
{
    // Sets the viewport to the logical size and enables depth testing with less-or-equal, so equal
    // depths still draw.
    glViewport(0, 0, width_, height_);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    KGraphic::ResetView();
}

void KDisplay::UpdateScaling()
{
    // Scaling is chosen first, so KGraphic learns whether an off-screen framebuffer now exists.
    ChooseScaling();
    KGraphic::SetReadOffscreen(framebuffer_ != nullptr);
}

void KDisplay::ChooseScaling()
{
    // Framebuffer::Create issues GL calls, so nothing is done without a context.
    if (window_ == nullptr || context_ == nullptr) {
        return;
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    // An exact size match needs no scaling: any off-screen framebuffer is dropped and drawing goes
    // straight to the window.
    if (drawableWidth == width_ && drawableHeight == height_) {
        if (framebuffer_ != nullptr) {
            framebuffer_.reset();
            glViewport(0, 0, width_, height_);
        }
        return;
    }
    // An existing framebuffer is kept; its size is the logical size, which only OpenWindow sets.
    if (framebuffer_ == nullptr) {
        framebuffer_ = Framebuffer::Create(width_, height_);
        if (framebuffer_ == nullptr) {
            // Without framebuffer objects the picture is at least scaled into place.
            Log(1, "KDisplay: no framebuffer objects; drawing straight into the scaled window");
            // The letterbox viewport applied directly to the window's own framebuffer.
            const KViewport view =
                LetterboxViewport(drawableWidth, drawableHeight, width_, height_);
            glViewport(view.x, view.y, view.width, view.height);
        }
    }
}

void KDisplay::PresentFrame(bool waitForFocus, bool resetView)
{
    if (window_ != nullptr) {
        // Vsync turned off by a negative SetFrameRateCap is turned back on here, before the swap.
        if (swapControl_ && vsyncOff_) {
            SDL_GL_SetSwapInterval(1);
            vsyncOff_ = false;
        }
        if (framebuffer_ != nullptr) {
            framebuffer_->PresentInto(window_);
            SDL_GL_SwapWindow(window_);
            // Rebinding after the swap sends the next frame's drawing off-screen again.
            framebuffer_->Resume();
        } else {
            SDL_GL_SwapWindow(window_);
        }
    }
    if (resetView) {
        KGraphic::ResetView();
    }
    // Events are handled after the swap and before the frame-rate wait.
    DrainEvents();
    pacer_.WaitForFrame();
    // Non-interactive runs share one X server between many windows that take the focus from
    // each other; they never wait for it. A viewer that failed after the window gave way to it
    // ends the wait: the main loop brings the window back.
    const bool wait = waitForFocus && !KSystem::IsNonInteractive();
    // Waits in 100 ms slices, dispatching each event, until the window regains the foreground,
    // closes, quit is asked for or a late viewer failure is pending.
    while (wait && !foreground_ && window_ != nullptr && !quit_ &&
           !KSystem::LateViewerFailurePending()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 0) {
            Dispatch(event);
        }
    }
}

void KDisplay::SetFrameRateCap(int framesPerSecond)
{
    pacer_.SetFrameRateCap(framesPerSecond);
    // A negative cap leaves the pacer with no wait and also turns vsync off, if the driver allows
    // it.
    if (framesPerSecond < 0 && swapControl_ && window_ != nullptr) {
        SDL_GL_SetSwapInterval(0);
        vsyncOff_ = true;
    }
}

void KDisplay::SwitchFullScreen(bool fullScreen)
{
    if (window_ == nullptr || fullScreen == fullScreen_) {
        return;
    }
    int result = 0;
    if (fullScreen) {
        const bool exclusive = HasExclusiveMode();
        // In an exclusive mode the display switches to the logical size, so no scaling is needed.
        if (exclusive) {
            SDL_DisplayMode mode{};
            mode.w = width_;
            mode.h = height_;
            SDL_SetWindowDisplayMode(window_, &mode);
        }
        result = SDL_SetWindowFullscreen(window_, exclusive ? SDL_WINDOW_FULLSCREEN
                                                            : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Leaving full screen restores the logical window size and centres the window.
        result = SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width_, height_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // On failure fullScreen_ and the scaling stay as they were.
    if (result != 0) {
        Log(1, std::string("KDisplay::SwitchFullScreen: ") + SDL_GetError());
        return;
    }
    fullScreen_ = fullScreen;
    // The drawable size has changed, so scaling is chosen again.
    UpdateScaling();
}

void KDisplay::SetMessageHandler(KMessageHandler handler)
{
    handler_ = std::move(handler);
}

void KDisplay::SetWindowTitle(const std::string& title)
{
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, title.c_str());
    }
}

void KDisplay::RequestQuit()
{
    quit_ = true;
}

void KDisplay::Minimize()
{
    // The counters go up even when there is no window.
    ++minimizeRequests_;
    if (window_ != nullptr) {
        SDL_MinimizeWindow(window_);
    }
}

void KDisplay::Restore()
{
    ++restoreRequests_;
    if (window_ != nullptr) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
}

void KDisplay::ShowMouseCursor()
{
    if (videoStarted_) {
        SDL_ShowCursor(SDL_ENABLE);
    }
}

void KDisplay::HideMouseCursor()
{
    if (videoStarted_) {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

void KDisplay::Close()
{
    if (context_ != nullptr) {
        // The context is made current first, so the framebuffer's GL objects are deleted in the
        // context that owns them.
        SDL_GL_MakeCurrent(window_, context_);
        framebuffer_.reset();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    framebuffer_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // Only the current display unlinks KSystem and turns off off-screen reading in KGraphic.
    if (current_ == this) {
        current_ = nullptr;
        KSystem::SetDisplayLink(nullptr, {});
        KGraphic::SetReadOffscreen(false);
    }
    if (videoStarted_) {
        // Matches the StartVideo that OpenWindow marked with videoStarted_.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    foreground_ = false;
    fullScreen_ = false;
}

void KDisplay::SelectReadBuffer()
{
    KGraphic::SelectReadBuffer();
}
