// Engine tool functions with no object: data-root paths, the documents folder, message boxes,
// waits, the 32-bit millisecond clock and opening documents. Every call that could block or read
// real time goes through a replaceable hook, so tests never wait on a dialog or the wall clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

// One message box: the buttons left to right; defaultButton indexes them.
struct KMessageBoxRequest {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons{"OK"};
    int defaultButton = 0;
};

// Returns the index of the chosen button.
using KMessageBoxHook = std::function<int(const KMessageBoxRequest&)>;
// Milliseconds on one steady clock; wraps at 2^32.
using KClockHook = std::function<std::uint32_t()>;
using KSleepHook = std::function<void(std::uint32_t milliseconds)>;
// Returns whether a viewer started.
using KOpenDocumentHook = std::function<bool(const std::string& target, bool maximised)>;

// An xdg-open that was still running when OpenDocument returned and then failed.
struct KViewerFailure {
    std::string target;
    int status = 0;         // exit status, or the signal number when signalled
    bool signalled = false; // ended by a signal
};

class KSystem {
public:
    // How long OpenDocument waits, in polls of one slice each, to see xdg-open fail (ms).
    static constexpr std::uint32_t kViewerStartWait = 300;
    static constexpr std::uint32_t kViewerPollSlice = 10;

    // The data root joined with path (one leading '/', ':' or '\' skipped); a path whose second
    // character is ':' is taken as it stands. Backslashes become '/'.
    static std::string AppRelativePath(std::string_view path);
    // $XDG_DATA_HOME when set and absolute, else ~/.local/share; created when missing. When it
    // cannot be made, the data root.
    static std::string DocumentsFolder();

    // A box with the one button "OK".
    static void ShowMessage(const std::string& caption, const std::string& message);
    // Index of the button chosen. With QUELLBAY_NONINTERACTIVE=1 the text goes to standard
    // error and the default button is taken without showing anything.
    static int ShowMessageBox(const KMessageBoxRequest& request);

    // Waits until milliseconds have passed on Milliseconds(), sleeping in short slices; with
    // pump the open display's events are handled once per slice (the first one included).
    // Stops early when the clock goes backwards.
    static void Wait(int milliseconds, bool pump);
    static std::uint32_t Milliseconds();
    static void Sleep(std::uint32_t milliseconds);
    // Hands a file or address to xdg-open (no shell). True when xdg-open exited with status 0
    // or still runs after kViewerStartWait (it is then reaped in the background); false, with a
    // log line, when it cannot be started or exits otherwise. Sleeps through Sleep between
    // polls. With QUELLBAY_NONINTERACTIVE=1 it is only reported on standard error (true).
    static bool OpenDocument(const std::string& target, bool maximised);
    // The xdg-open runs reaped in the background that failed since the last call, in the order
    // they ended, each logged here (the reaping threads only record, so the main thread logs and
    // reacts). xdg-open without a viewer tries its candidates for seconds before it gives up.
    static std::vector<KViewerFailure> TakeLateViewerFailures();
    // Whether TakeLateViewerFailures has something to take; the focus wait of a frame ends on it,
    // so the main loop can bring the window back.
    static bool LateViewerFailurePending();
    // xdg-open runs still reaped in the background.
    static int ViewersStarting();

    // Each setter returns the hook it replaces; an empty hook restores the default.
    static KMessageBoxHook SetMessageBoxHook(KMessageBoxHook hook);
    static KClockHook SetClockHook(KClockHook hook);
    static KSleepHook SetSleepHook(KSleepHook hook);
    static KOpenDocumentHook SetOpenDocumentHook(KOpenDocumentHook hook);

    // The display hands over its window (message boxes are placed on it) and its event pump
    // (Wait with pump drives it) when the window opens, and clears both when it closes; the
    // system layer itself never reaches up to the display.
    static void SetDisplayLink(SDL_Window* window, std::function<void()> pump);

    // QUELLBAY_NONINTERACTIVE=1.
    static bool IsNonInteractive();
    // The environment switch name is "1" exactly.
    static bool EnvironmentFlag(const char* name);

private:
    static int DefaultMessageBox(const KMessageBoxRequest& request);
    static bool DefaultOpenDocument(const std::string& target, bool maximised);
    static std::uint32_t SteadyMilliseconds();

    static inline KMessageBoxHook messageBoxHook_;
    static inline KClockHook clockHook_;
    static inline KSleepHook sleepHook_;
    static inline KOpenDocumentHook openDocumentHook_;
    static inline SDL_Window* window_ = nullptr;
    static inline std::function<void()> pump_;
};
