// The window of a program the test started, found and pointed at through xdotool.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

// The id of the process's first visible window as xdotool takes it, waiting up to 30 s for it
// to be mapped; empty when it never is. An empty display means this process's DISPLAY.
std::string VisibleWindowOf(pid_t pid, const std::string& display = {});

// Moves the pointer to client coordinates of the window on this process's DISPLAY.
void MovePointer(const std::string& window, int x, int y);

} // namespace testsupport
