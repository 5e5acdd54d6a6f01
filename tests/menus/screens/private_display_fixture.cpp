// A private X server for one test: started on a free display number, stopped with the test.
#include "private_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Leaves name_ empty on any failure: a failed pipe, a failed spawn, or a server that ends before
// writing its number.
PrivateDisplay::PrivateDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end, whose descriptor number is passed to Xvfb after
    // -displayfd.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string exe = "Xvfb";
    std::string fd = std::to_string(fds[1]);
    std::string opts[] = {"-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    char* const argv[] = {exe.data(),     opts[0].data(), opts[1].data(),
                          opts[2].data(), opts[3].data(), opts[4].data(),
                          opts[5].data(), opts[6].data(), nullptr};
    started_ = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's copy of the write end lets the read below see end of file if the server
    // exits without writing, instead of blocking forever.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    // Reads one byte at a time and stops at the newline, so a display number such as "5" becomes
    // the name ":5".
    while (started_ && read(fds[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

PrivateDisplay::~PrivateDisplay()
{
    if (started_) {
        kill(pid_, SIGTERM);
        // Waiting for the server after SIGTERM reaps it, so no exited child is left behind when
        // the test ends.
        waitpid(pid_, nullptr, 0);
    }
}

std::string X11WindowId(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return std::to_string(static_cast<unsigned long>(info.info.x11.window));
}
