/*
 * Supplies the platform side effects a normal run uses and sends every call through one
 * process-wide hook set. DefaultHooks fills all five hooks: an SDL message box that falls back to
 * stderr, a thread sleep, two steady-clock timers counted from a start point taken at static
 * initialisation, and a detached xdg-open launch. CurrentHooks keeps a lazily built static set,
 * and the five free functions at the end call through it. ScopedHooks copies the whole set,
 * overlays only the non-empty replacements, and writes the copy back when destroyed, so nested
 * scopes unwind correctly because destructors run in reverse order.
 */
#include "Hooks.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// Handed to posix_spawnp so xdg-open inherits the game's environment.
extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation so both clocks count from program start.
const Clock::time_point programStart = Clock::now();

// Only the exact value "1" counts; an unset, empty, "0" or "yes" value keeps boxes interactive.
bool NonInteractive()
{
    const char* value = std::getenv("CORVANTA_NONINTERACTIVE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

struct ButtonDef {
    int result;
    const char* label;
};

std::vector<ButtonDef> ButtonsFor(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {{MessageResultOk, "OK"}};
    case MessageButtons::OkCancel:
        return {{MessageResultOk, "OK"}, {MessageResultCancel, "Cancel"}};
    case MessageButtons::YesNo:
        return {{MessageResultYes, "Yes"}, {MessageResultNo, "No"}};
    case MessageButtons::YesNoCancel:
        return {
            {MessageResultYes, "Yes"}, {MessageResultNo, "No"}, {MessageResultCancel, "Cancel"}};
    case MessageButtons::RetryCancel:
        return {{MessageResultRetry, "Retry"}, {MessageResultCancel, "Cancel"}};
    }
    // Reached only for a value outside the enum, which gets a lone OK button.
    return {{MessageResultOk, "OK"}};
}

int DefaultMessageBox(const MessageBoxRequest& request)
{
    if (NonInteractive()) {
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
        return request.defaultResult;
    }
    const std::vector<ButtonDef> defs = ButtonsFor(request.buttons);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const ButtonDef& def : defs) {
        Uint32 flags = 0;
        // Return picks the button whose result equals defaultResult; when none matches, such as a
        // Cancel default on a YesNo box, no button is the return default.
        if (def.result == request.defaultResult)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape answers Cancel, or the only button of a single-button box; a YesNo box has no
        // escape answer.
        if (def.result == MessageResultCancel || (defs.size() == 1))
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, def.result, def.label});
    }
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                                  nullptr,
                                  request.caption.c_str(),
                                  request.text.c_str(),
                                  static_cast<int>(buttons.size()),
                                  buttons.data(),
                                  nullptr};
    int pressed = request.defaultResult;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // No display to show it on: say it on the terminal instead of losing it.
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
        return request.defaultResult;
    }
    // SDL reports -1 when the box is closed without a button, and that becomes the default answer.
    return pressed < 0 ? request.defaultResult : pressed;
}

bool DefaultOpenDocument(const std::string& target)
{
    std::string program = "xdg-open";
    std::string argument = target;
    // posix_spawnp takes non-const char pointers, hence the local copies; true means only that the
    // process started, not that the document opened.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Without a desktop session xdg-open may wait for the browser itself, so the child is
    // reaped on a thread of its own rather than by the caller.
    std::thread([child] {
        int status = 0;
        // Retries when a signal interrupts the wait; reaping keeps the finished child from
        // lingering as a zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

Hooks DefaultHooks()
{
    Hooks hooks;
    hooks.messageBox = DefaultMessageBox;
    hooks.sleep = [](std::uint32_t ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    hooks.milliseconds = [] {
        const auto elapsed = Clock::now() - programStart;
        // The cast wraps modulo 2^32, so 4294967296 ms after start the value returns to 0.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    };
    hooks.seconds = [] {
        return std::chrono::duration<double>(Clock::now() - programStart).count();
    };
    hooks.openDocument = DefaultOpenDocument;
    return hooks;
}

Hooks& CurrentHooks()
{
    static Hooks hooks = DefaultHooks();
    return hooks;
}

ScopedHooks::ScopedHooks(const Hooks& replacements) : previous_(CurrentHooks())
{
    Hooks& current = CurrentHooks();
    if (replacements.messageBox)
        current.messageBox = replacements.messageBox;
    if (replacements.sleep)
        current.sleep = replacements.sleep;
    if (replacements.milliseconds)
        current.milliseconds = replacements.milliseconds;
    if (replacements.seconds)
        current.seconds = replacements.seconds;
    if (replacements.openDocument)
        current.openDocument = replacements.openDocument;
}

ScopedHooks::~ScopedHooks()
{
    // Puts back the whole snapshot, so changes made directly through CurrentHooks during the scope
    // are undone as well.
    CurrentHooks() = previous_;
}

int ShowMessageBox(const MessageBoxRequest& request)
{
    return CurrentHooks().messageBox(request);
}

void SleepMilliseconds(std::uint32_t milliseconds)
{
    CurrentHooks().sleep(milliseconds);
}

std::uint32_t Milliseconds()
{
    return CurrentHooks().milliseconds();
}

double Seconds()
{
    return CurrentHooks().seconds();
}

bool OpenDocument(const std::string& target)
{
    return CurrentHooks().openDocument(target);
}

} // namespace platform
