// The real corvanta program on a private X server, driven as a player drives it: the pointer
// moved and the button clicked through xdotool, the window's pixels read back from the server.
// Every wait is bounded; nothing is timed.
#pragma once

#include "private_display.h"
#include "program_process.h"
#include "window_picture.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

namespace corvantatest {

using testsupport::WaitUntil;
using testsupport::WindowPicture;

// A grey area, as the front end's value boxes and list rows are: every channel above 70 and
// within 35 of the others.
bool IsGrey(const std::array<double, 3>& mean);

class CorvantaProgram {
public:
    // Starts the program of the build tree with its standard error in `stderrFile`.
    explicit CorvantaProgram(const std::filesystem::path& stderrFile);

    bool Started() const { return process_.Started(); }
    // Waits for the window to be mapped; false when it never is.
    bool FindWindow();
    // Moves the pointer to client coordinates; Click also presses and releases the left button.
    void Move(int x, int y) const;
    void Click(int x, int y) const;
    // The window's current pixels; empty when they cannot be read.
    WindowPicture Grab() const;
    bool Exited(std::chrono::milliseconds limit) { return process_.Exited(limit); }
    int Status() const { return process_.ExitStatus(); }

private:
    testsupport::ProgramProcess process_;
    std::string window_;
};

// The user folder the program reads first and writes to.
std::filesystem::path UserFolder();
// A window of 800 x 600 client pixels, so the 720 x 540 front end fits.
void WriteWindowedScreenSettings();
// The centre of that window's client area.
constexpr int kCentreX = 400;
constexpr int kCentreY = 300;

} // namespace corvantatest
