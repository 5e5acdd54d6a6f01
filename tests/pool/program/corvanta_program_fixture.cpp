/*
 * Starts the staged corvanta program under the test's display and drives its window as a player
 * would. FindWindow must succeed first, because Move, Click and Grab all act on the window id it
 * stores. Clicks go through xdotool with fixed pauses around them. Helpers also check whether a
 * screen area is grey and write the screen settings file into the user folder.
 */
#include "CorvantaProgram.h"

#include "program_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace corvantatest {

bool IsGrey(const std::array<double, 3>& mean)
{
    const auto [low, high] = std::minmax({mean[0], mean[1], mean[2]});
    // Mean (100, 110, 125) is grey, with a lowest channel of 100 and a spread of 25. (60, 60, 60)
    // is not, because it is too dark.
    return low > 70.0 && high - low < 35.0;
}

CorvantaProgram::CorvantaProgram(const fs::path& stderrFile)
    : process_({CORVANTA_STAGE_DIR "/corvanta"}, stderrFile)
{
}

bool CorvantaProgram::FindWindow()
{
    // An empty id means no visible window was found; the later calls would then act on that empty
    // id.
    window_ = testsupport::VisibleWindowOf(process_.Pid());
    return !window_.empty();
}

void CorvantaProgram::Move(int x, int y) const
{
    testsupport::MovePointer(window_, x, y);
}

void CorvantaProgram::Click(int x, int y) const
{
    Move(x, y);
    // A short rest lets the move arrive as its own event before the press.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (std::system("xdotool click 1") != 0)
        std::fprintf(stderr, "failed: xdotool click 1\n");
    // This pause gives the program time to react before the caller grabs the picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

WindowPicture CorvantaProgram::Grab() const
{
    return WindowPicture::Grab({}, window_);
}

fs::path UserFolder()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME, the folder is /tmp/corvanta. It is created if missing, so writers can
    // open files in it at once.
    const fs::path folder = fs::path(home != nullptr ? home : "/tmp") / "corvanta";
    fs::create_directories(folder);
    return folder;
}

void WriteWindowedScreenSettings()
{
    std::ofstream(UserFolder() / "screen.dat") << "800 600 1";
}

} // namespace corvantatest
