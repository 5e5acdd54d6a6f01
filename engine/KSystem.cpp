/*
 * Provides the game's data and documents paths, message boxes, a millisecond clock with waits, and
 * opening documents through xdg-open. Message boxes, the clock, sleeping and opening documents
 * each go through a replaceable hook; each Set...Hook returns the hook it replaced so a caller can
 * put it back, and without one the default version runs. Under the non-interactive flag, message
 * boxes and document opening only print to stderr. An xdg-open is polled briefly, then handed to a
 * detached reaper thread whose failures wait in a shared record until TakeLateViewerFailures
 * collects them.
 */
#include "KSystem.h"

#include "XLogManager.h"
#include "XPaths.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <utility>

// Handed to posix_spawnp so xdg-open inherits this program's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// What the background reapers report to the main thread. Each reaper holds its own reference,
// so one that wakes while the program is ending never touches freed memory, and nothing waits
// for a reaper at exit.
struct ViewerReaping {
    std::mutex mutex;
    // Late failures awaiting TakeLateViewerFailures.
    std::vector<KViewerFailure> failures; // guarded by mutex
    // Reapers started and not yet finished, as ViewersStarting reports.
    int running = 0;                      // guarded by mutex
};

const std::shared_ptr<ViewerReaping>& Reaping()
{
    // Created on first use and never replaced; reapers copy the shared pointer, keeping the record
    // alive after this static is destroyed.
    static const auto reaping = std::make_shared<ViewerReaping>();
    return reaping;
}

void LogViewerFailure(const KViewerFailure& failure, const char* when)
{
    XLogManager::Instance()->LogFormat(
        1, "KSystem::OpenDocument: xdg-open could not open %s (%s %d)%s", failure.target.c_str(),
        failure.signalled ? "signal" : "exit status", failure.status, when);
}

// The failure a finished xdg-open reports; none when it exited 0.
bool ReadFailure(const std::string& target, int status, KViewerFailure& failure)
{
    // A signal death stores the signal number with signalled set; exit status 3 gives status 3,
    // signalled false.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return false;
    }
    const bool signalled = !WIFEXITED(status);
    failure = KViewerFailure{target, signalled ? WTERMSIG(status) : WEXITSTATUS(status), signalled};
    return true;
}

} // namespace

std::string KSystem::AppRelativePath(std::string_view path)
{
    // One leading '/', ':' or '\\' is dropped, so "/data/a.png" resolves under DataRoot().
    if (!path.empty() && (path.front() == '/' || path.front() == ':' || path.front() == '\\')) {
        path.remove_prefix(1);
    }
    // A drive-letter path such as "C:..." is returned as a native path without the data root.
    if (path.size() > 1 && path[1] == ':') {
        return ToNativePath(path);
    }
    return (DataRoot() / ToNativePath(path)).string();
}

std::string KSystem::DocumentsFolder()
{
    fs::path folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when absolute; otherwise HOME/.local/share is used.
    if (dataHome != nullptr && dataHome[0] == '/') {
        folder = dataHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        folder = fs::path(home) / ".local" / "share";
    }
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so is_directory decides;
    // an unusable folder falls back to the data root.
    if (folder.empty() || (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec))) {
        return AppRelativePath("");
    }
    return folder.string();
}

void KSystem::ShowMessage(const std::string& caption, const std::string& message)
{
    ShowMessageBox(KMessageBoxRequest{caption, message, {"OK"}, 0});
}

int KSystem::ShowMessageBox(const KMessageBoxRequest& request)
{
    return messageBoxHook_ ? messageBoxHook_(request) : DefaultMessageBox(request);
}

int KSystem::DefaultMessageBox(const KMessageBoxRequest& request)
{
    const int buttons = static_cast<int>(request.buttons.size());
    // An out-of-range default becomes button 0, which is also what a box with no buttons returns.
    const int fallback =
        (request.defaultButton >= 0 && request.defaultButton < buttons) ? request.defaultButton : 0;
    if (IsNonInteractive()) {
        std::fprintf(stderr, "[message] %s: %s\n", request.caption.c_str(), request.text.c_str());
        return fallback;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    for (int i = 0; i < buttons; ++i) {
        Uint32 flags = 0;
        // The default button answers both Return and Escape; button ids are the indices returned.
        if (i == fallback) {
            flags |=
                SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        data.push_back(SDL_MessageBoxButtonData{flags, i, request.buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                 window_,
                                 request.caption.c_str(),
                                 request.text.c_str(),
                                 buttons,
                                 data.data(),
                                 nullptr};
    int chosen = fallback;
    // A failed box or a choice outside the buttons prints the message and returns the default.
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0 || chosen >= buttons) {
        std::fprintf(stderr, "[message] %s: %s\n", request.caption.c_str(), request.text.c_str());
        return fallback;
    }
    return chosen;
}

void KSystem::Wait(int milliseconds, bool pump)
{
    const std::uint32_t start = Milliseconds();
    // A non-positive wait still runs one pass, pumping once when asked.
    const std::uint32_t limit = milliseconds > 0 ? static_cast<std::uint32_t>(milliseconds) : 0;
    for (;;) {
        if (pump && pump_) {
            pump_();
        }
        const std::uint32_t now = Milliseconds();
        // Unsigned subtraction survives the 32-bit wrap: start 0xFFFFFFF0 and now 0x10 give 32.
        const std::uint32_t elapsed = now - start;
        // A clock that went backwards shows up as an enormous elapsed time and ends the wait.
        if (elapsed >= limit) {
            return;
        }
        // Pumping waits sleep in slices of at most 5 ms so the pump runs between them; otherwise
        // one sleep covers the rest.
        Sleep(std::min<std::uint32_t>(limit - elapsed, pump ? 5u : limit - elapsed));
    }
}

std::uint32_t KSystem::Milliseconds()
{
    // The hook lets Wait run on a substituted clock.
    return clockHook_ ? clockHook_() : SteadyMilliseconds();
}

std::uint32_t KSystem::SteadyMilliseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Truncated to 32 bits, so the count wraps; Wait only compares differences.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void KSystem::Sleep(std::uint32_t milliseconds)
{
    if (sleepHook_) {
        sleepHook_(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool KSystem::OpenDocument(const std::string& target, bool maximised)
{
    return openDocumentHook_ ? openDocumentHook_(target, maximised)
                             : DefaultOpenDocument(target, maximised);
}

bool KSystem::DefaultOpenDocument(const std::string& target, bool /*maximised*/)
{
    // Non-interactive runs only print the target and report success.
    if (IsNonInteractive()) {
        std::fprintf(stderr, "[open] %s\n", target.c_str());
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = target;
    // argv needs writable strings, hence the copies; posix_spawnp looks xdg-open up in PATH.
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        XLogManager::Instance()->LogFormat(1, "KSystem::OpenDocument: cannot start xdg-open: %s",
                                           std::strerror(error));
        return false;
    }
    // xdg-open that finds no viewer fails, at once or after trying its candidates for seconds;
    // one that found a viewer exits 0 or stays while the viewer opens. Waiting a few slices
    // catches the quick failures without holding up the frame loop for long; later ones are
    // recorded by the reaper for TakeLateViewerFailures.
    for (std::uint32_t waited = 0; waited < kViewerStartWait; waited += kViewerPollSlice) {
        int status = 0;
        // WNOHANG returns 0 while xdg-open still runs, so the loop sleeps a slice; interrupted
        // waits are retried.
        pid_t done = waitpid(child, &status, WNOHANG);
        while (done < 0 && errno == EINTR) {
            done = waitpid(child, &status, WNOHANG);
        }
        if (done == child) {
            KViewerFailure failure;
            if (!ReadFailure(target, status, failure)) {
                return true;
            }
            LogViewerFailure(failure, "");
            return false;
        }
        if (done < 0) {
            return true; // reaped elsewhere: nothing more can be learned of it
        }
        Sleep(kViewerPollSlice);
    }
    std::shared_ptr<ViewerReaping> reaping = Reaping();
    {
        const std::lock_guard lock(reaping->mutex);
        // The count rises before the thread exists so ViewersStarting never misses it; the reaper
        // lowers it when done.
        ++reaping->running;
    }
    // Copies of the shared record, pid and target let the reaper outlive this call.
    const auto reap = [reaping, child, target] {
        int status = 0;
        pid_t done = waitpid(child, &status, 0);
        while (done < 0 && errno == EINTR) {
            done = waitpid(child, &status, 0);
        }
        KViewerFailure failure;
        // A wait that failed records nothing.
        const bool failed = done == child && ReadFailure(target, status, failure);
        const std::lock_guard lock(reaping->mutex);
        if (failed) {
            reaping->failures.push_back(std::move(failure));
        }
        --reaping->running;
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error& error) {
        // No thread to wait with: the child is left to the system, its result unknown.
        XLogManager::Instance()->LogFormat(1, "KSystem::OpenDocument: cannot wait for xdg-open: %s",
                                           error.what());
        const std::lock_guard lock(reaping->mutex);
        // Undoes the count raised before the thread.
        --reaping->running;
    }
    // True here means xdg-open started and had not failed within the start wait.
    return true;
}

std::vector<KViewerFailure> KSystem::TakeLateViewerFailures()
{
    std::vector<KViewerFailure> failures;
    {
        const std::lock_guard lock(Reaping()->mutex);
        // Swapping under the lock empties the shared list at once; logging happens after the lock
        // is released.
        failures.swap(Reaping()->failures);
    }
    for (const KViewerFailure& failure : failures) {
        LogViewerFailure(failure, " after the game gave way to it");
    }
    return failures;
}

bool KSystem::LateViewerFailurePending()
{
    const std::lock_guard lock(Reaping()->mutex);
    // Checks for late failures without taking them.
    return !Reaping()->failures.empty();
}

int KSystem::ViewersStarting()
{
    const std::lock_guard lock(Reaping()->mutex);
    return Reaping()->running;
}

void KSystem::SetDisplayLink(SDL_Window* window, std::function<void()> pump)
{
    // window_ parents message boxes; pump_ is what Wait calls when pumping.
    window_ = window;
    pump_ = std::move(pump);
}

KMessageBoxHook KSystem::SetMessageBoxHook(KMessageBoxHook hook)
{
    return std::exchange(messageBoxHook_, std::move(hook));
}

KClockHook KSystem::SetClockHook(KClockHook hook)
{
    return std::exchange(clockHook_, std::move(hook));
}

KSleepHook KSystem::SetSleepHook(KSleepHook hook)
{
    return std::exchange(sleepHook_, std::move(hook));
}

KOpenDocumentHook KSystem::SetOpenDocumentHook(KOpenDocumentHook hook)
{
    return std::exchange(openDocumentHook_, std::move(hook));
}

bool KSystem::IsNonInteractive()
{
    return EnvironmentFlag("QUELLBAY_NONINTERACTIVE");
}

bool KSystem::EnvironmentFlag(const char* name)
{
    const char* value = std::getenv(name);
    // Only the exact value "1" counts; "true" or "yes" do not.
    return value != nullptr && std::string_view(value) == "1";
}
