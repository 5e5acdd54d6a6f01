// The real corvanta program on a private X server, driven as a player drives it: the pointer
// moved and the button clicked through xdotool, the window's pixels read back from the server.
// Every wait is bounded; nothing is timed.
#pragma once

#include "private_display.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvantatest {

// Polls the condition every 100 ms for at most `limit`; whether it came true.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// The window's pixels, top row first.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::array<int, 3>> rgb;

    std::array<int, 3> At(int x, int y) const;
    // Mean colour over the rectangle [left, right) x [top, bottom).
    std::array<double, 3> Mean(int left, int top, int right, int bottom) const;
    // Pixels of the rectangle [left, right) x [top, bottom) for which `test` holds.
    int Count(int left, int top, int right, int bottom,
              const std::function<bool(const std::array<int, 3>&)>& test) const;
};

// A grey area, as the front end's value boxes and list rows are: every channel above 70 and
// within 35 of the others.
bool IsGrey(const std::array<double, 3>& mean);

class CorvantaProgram {
public:
    // Starts the program of the build tree with its standard error in `stderrFile`.
    explicit CorvantaProgram(const std::filesystem::path& stderrFile);
    ~CorvantaProgram();
    CorvantaProgram(const CorvantaProgram&) = delete;
    CorvantaProgram& operator=(const CorvantaProgram&) = delete;

    bool Started() const { return started_; }
    // Waits for the window to be mapped; false when it never is.
    bool FindWindow();
    // Moves the pointer to client coordinates; Click also presses and releases the left button.
    void Move(int x, int y) const;
    void Click(int x, int y) const;
    // The window's current pixels; empty when they cannot be read.
    WindowPicture Grab() const;
    bool Exited(std::chrono::milliseconds limit);
    int Status() const { return status_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool exited_ = false;
    int status_ = -1;
    std::string window_;
};

// The user folder the program reads first and writes to.
std::filesystem::path UserFolder();
// A window of 800 x 600 client pixels, so the 720 x 540 front end fits.
void WriteWindowedScreenSettings();

} // namespace corvantatest
