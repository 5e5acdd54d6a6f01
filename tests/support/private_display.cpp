// A private X server: it picks a free display number itself and writes it to a pipe once it
// accepts connections; it is stopped with the test.
#include "private_display.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>

extern char** environ;

PrivateDisplay::PrivateDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          "1280x1024x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    started_ = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (started_ && number.size() < 8 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        return;
    }
    // The display counts once a client got through: SDL falls back to a driver without windows
    // when its connection is refused. -noreset above keeps this probe's leaving (or any
    // other last client's) from resetting the server under the next one.
    const std::string name = std::string(":").append(number);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Display* display = XOpenDisplay(name.c_str())) {
            XCloseDisplay(display);
            name_ = name;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PrivateDisplay::~PrivateDisplay()
{
    if (!started_) {
        return;
    }
    // A terminated server removes its socket; a killed one would leave it behind, so it is
    // killed only when it does not stop in time.
    kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
