// The one game window with its OpenGL compatibility context over SDL2: the acceleration probe,
// windowed and full-screen modes, frame presentation with the frame-rate cap, and the message
// hook. A full screen without a 640 x 480 mode draws into an off-screen picture of the window's
// logical size that is scaled onto the desktop at present, so read-backs never see the scaling.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
union SDL_Event;

// What the window tells the application.
struct KMessage {
    enum class Kind {
        Activate,  // active: the window came to the foreground (true) or left it (false)
        Character, // character: one typed Latin-1 character (8, 9 and 13 for the editing keys)
        Close,     // the window was asked to close
    };
    Kind kind = Kind::Close;
    bool active = false;
    std::uint8_t character = 0;
};

using KMessageHandler = std::function<void(const KMessage&)>;
// Sees every SDL event the display takes from the queue (input devices read wheels this way).
using KEventObserver = std::function<void(const SDL_Event&)>;

// The frame-rate cap: frames at least one period apart, measured from the end of the previous
// frame. Sleeps until about 1 ms before the deadline, then spins on the clock.
class KFramePacer {
public:
    static constexpr std::uint32_t kStartPeriod = 14; // ms until the game sets its cap

    // fps > 0: period 1000 / fps; otherwise no cap.
    void SetFrameRateCap(int framesPerSecond);
    std::uint32_t GetPeriod() const { return period_; }
    // Milliseconds still to wait at now; 0 when the frame may end. A clock that went backwards
    // does not hold the frame.
    std::uint32_t RemainingWait(std::uint32_t now) const;
    // Waits out the period on KSystem's clock and sleep hooks, then marks the frame's end.
    void WaitForFrame();
    void MarkFrame(std::uint32_t now) { lastFrame_ = now; }
    std::uint32_t GetLastFrame() const { return lastFrame_; }

private:
    std::uint32_t period_ = kStartPeriod;
    std::uint32_t lastFrame_ = 0;
};

// Where a logical picture of width x height sits in a drawable, scaled to fit and centred.
struct KViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
KViewport LetterboxViewport(int drawableWidth, int drawableHeight, int width, int height);

class KDisplay {
public:
    KDisplay();
    // Shows the cursor, closes the context and the window, sets the quit flag.
    ~KDisplay();
    KDisplay(const KDisplay&) = delete;
    KDisplay& operator=(const KDisplay&) = delete;

    // Once per process: can a GL context be had at all (a software renderer counts)?
    // QUELLBAY_FORCE_NO_ACCEL=1 makes it fail. Later calls return the stored answer.
    static bool ProbeHardwareAcceleration();
    // Opens the window and context; false (with a message box) when no context can be made.
    // The desktop's colour depth is never changed.
    bool OpenWindow(short width, short height, short bitsPerPixel, bool windowed,
                    const std::string& title);
    // Rectangle textures may be used: the extension exists and QUELLBAY_FORCE_POT_TEXTURES is
    // not "1".
    static bool HasTextureRectangle();
    // The extension exists, so its target may be enabled and disabled.
    static bool TextureRectangleSupported();

    // Swap, optionally reset the view, handle every waiting event, wait out the frame period;
    // with waitForFocus, block while the window is in the background (until it returns, the
    // quit flag is set or a late viewer failure waits to be taken; never with
    // QUELLBAY_NONINTERACTIVE=1).
    void PresentFrame(bool waitForFocus, bool resetView);
    // Above 0: 1000 / fps ms; 0: no cap; below 0: no cap and no vertical sync for one frame.
    void SetFrameRateCap(int framesPerSecond);
    std::uint32_t GetFramePeriod() const { return pacer_.GetPeriod(); }
    void SwitchFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen_; }
    // True while the picture is scaled onto a larger desktop through the off-screen picture.
    bool IsScaled() const { return framebuffer_ != nullptr; }

    void SetMessageHandler(KMessageHandler handler);
    SDL_Window* GetWindowHandle() const { return window_; }
    void SetWindowTitle(const std::string& title);
    // From the window's creation until focus is lost or it is minimised.
    bool IsForeground() const { return foreground_; }
    bool QuitRequested() const { return quit_; }
    // Whether the window was closed or the process asked to end (SIGTERM, SIGINT), looking at
    // the waiting events without handling any: they stay queued for the next drain. Sets the
    // quit flag when it finds the request.
    bool LookForQuitRequest();
    void RequestQuit();
    void Minimize();
    // Minimize calls so far (a window manager may ignore them; tests count the requests).
    int GetMinimizeRequests() const { return minimizeRequests_; }
    // Brings a minimised window back and raises it.
    void Restore();
    int GetRestoreRequests() const { return restoreRequests_; }
    void ShowMouseCursor();
    void HideMouseCursor();

    // Handles every event waiting for the display with the open window.
    static void PumpMessage();
    // The display whose window is open; nullptr when none.
    static KDisplay* Current() { return current_; }
    static int AddEventObserver(KEventObserver observer);
    static void RemoveEventObserver(int id);
    // Points glReadBuffer at what the current frame is drawn into.
    static void SelectReadBuffer();
    // Typed text (UTF-8) as Latin-1 characters; other characters are dropped.
    static std::string TypedCharacters(const char* utf8);

private:
    struct Framebuffer;

    bool CreateWindow(bool windowed, const std::string& title);
    bool CreateContext();
    void ReadExtensions();
    void SetInitialState();
    // Chooses the off-screen picture or the scaled viewport and tells the pictures which
    // buffer to read.
    void UpdateScaling();
    void ChooseScaling();
    void DrainEvents();
    void Dispatch(const SDL_Event& event);
    void Send(const KMessage& message);
    void SetForeground(bool foreground);
    bool HasExclusiveMode() const;
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    std::unique_ptr<Framebuffer> framebuffer_;
    short width_ = 0;
    short height_ = 0;
    short depth_ = 0;
    bool fullScreen_ = false;
    bool quit_ = false;
    bool foreground_ = false;
    bool videoStarted_ = false;
    bool vsyncOff_ = false; // a negative cap asked for one frame without vertical sync
    int minimizeRequests_ = 0;
    int restoreRequests_ = 0;
    KFramePacer pacer_;
    KMessageHandler handler_;

    static inline KDisplay* current_ = nullptr;
    static inline bool probed_ = false;
    static inline bool accelerated_ = false;
    static inline bool swapControl_ = false;
    static inline int nextObserverId_ = 1;
    static inline std::vector<std::pair<int, KEventObserver>> observers_;
};
