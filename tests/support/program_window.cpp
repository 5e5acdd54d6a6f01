#include "program_window.h"

#include "program_process.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

std::string VisibleWindowOf(pid_t pid, const std::string& display)
{
    const std::string on = display.empty() ? std::string() : "DISPLAY=" + display + " ";
    // xdotool gives up at once when a window it is reading goes away, as SDL's start-up windows
    // do: the search is run again until one is found or the time is up.
    std::string id;
    WaitUntil(
        [&] {
            id = Output(on + "timeout 10 xdotool search --sync --onlyvisible --pid " +
                        std::to_string(pid) + " 2>/dev/null | head -1");
            return !id.empty();
        },
        std::chrono::seconds(30));
    return id.substr(0, id.find('\n'));
}

void MovePointer(const std::string& window, int x, int y)
{
    const std::string command =
        "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    }
}

} // namespace testsupport
