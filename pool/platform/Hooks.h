// The side effects the pool game must never perform unattended: message boxes, sleeping, the
// clocks and opening documents. Each goes through a replaceable hook so tests and headless runs
// never block; the defaults use SDL, the steady clock and xdg-open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// Box results keep the numbering of the original system's callers.
inline constexpr int MessageResultOk = 1;
inline constexpr int MessageResultCancel = 2;
inline constexpr int MessageResultRetry = 4;
inline constexpr int MessageResultYes = 6;
inline constexpr int MessageResultNo = 7;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultResult = MessageResultOk; // taken when nobody can answer
};

struct Hooks {
    std::function<int(const MessageBoxRequest&)> messageBox;
    std::function<void(std::uint32_t milliseconds)> sleep;
    std::function<std::uint32_t()> milliseconds; // ms since program start, wraps after 49 days
    std::function<double()> seconds;             // high-resolution seconds since program start
    std::function<bool(const std::string& target)> openDocument; // false when it could not start
};

// The hooks in force; main thread only.
Hooks& CurrentHooks();

// The hooks a normal run uses.
Hooks DefaultHooks();

// Replaces some hooks for its lifetime (empty members keep the current ones) and puts the
// previous set back when it goes out of scope.
class ScopedHooks {
public:
    explicit ScopedHooks(const Hooks& replacements);
    ~ScopedHooks();
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

private:
    Hooks previous_;
};

int ShowMessageBox(const MessageBoxRequest& request);
void SleepMilliseconds(std::uint32_t milliseconds);
std::uint32_t Milliseconds();
double Seconds();
bool OpenDocument(const std::string& target);

} // namespace platform
