// A private X server for one test, so that the windows of tests running beside it never take
// the keyboard from the window under test.
#pragma once

#include <string>
#include <sys/types.h>

// The X window id of an SDL window of this process as xdotool takes it; empty when there is
// none. Asked of SDL itself, so no search of the server can miss a window under load.
std::string X11WindowId(struct SDL_Window* window);

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N"; empty when the server did not start.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::string name_;
};
