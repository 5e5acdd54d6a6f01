#include "CorvantaProgram.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace corvantatest {

namespace {

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out;
}

void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::array<int, 3> WindowPicture::At(int x, int y) const
{
    return rgb.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x));
}

std::array<double, 3> WindowPicture::Mean(int left, int top, int right, int bottom) const
{
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++n)
            for (int i = 0; i < 3; ++i)
                sum[static_cast<std::size_t>(i)] += At(x, y)[static_cast<std::size_t>(i)];
    for (double& s : sum)
        s = n > 0 ? s / n : 0.0;
    return sum;
}

int WindowPicture::Count(int left, int top, int right, int bottom,
                         const std::function<bool(const std::array<int, 3>&)>& test) const
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += test(At(x, y)) ? 1 : 0;
    return n;
}

bool IsGrey(const std::array<double, 3>& mean)
{
    const auto [low, high] = std::minmax({mean[0], mean[1], mean[2]});
    return low > 70.0 && high - low < 35.0;
}

CorvantaProgram::CorvantaProgram(const fs::path& stderrFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string exe = CORVANTA_STAGE_DIR "/corvanta";
    char* const argv[] = {exe.data(), nullptr};
    started_ = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

CorvantaProgram::~CorvantaProgram()
{
    if (started_ && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool CorvantaProgram::FindWindow()
{
    const std::string id = Output("timeout 30 xdotool search --sync --onlyvisible --pid " +
                                  std::to_string(pid_) + " 2>/dev/null | head -1");
    window_ = id.substr(0, id.find('\n'));
    return !window_.empty();
}

void CorvantaProgram::Move(int x, int y) const
{
    Run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
        std::to_string(y));
}

void CorvantaProgram::Click(int x, int y) const
{
    Move(x, y);
    // A short rest lets the move arrive as its own event before the press.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Run("xdotool click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

WindowPicture CorvantaProgram::Grab() const
{
    WindowPicture picture;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window_.empty())
        return picture;
    const auto window = static_cast<Window>(std::strtoul(window_.c_str(), nullptr, 10));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr) {
            picture.width = attributes.width;
            picture.height = attributes.height;
            picture.rgb.reserve(static_cast<std::size_t>(picture.width * picture.height));
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    picture.rgb.push_back({static_cast<int>((p & image->red_mask) >> 16),
                                           static_cast<int>((p & image->green_mask) >> 8),
                                           static_cast<int>(p & image->blue_mask)});
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

bool CorvantaProgram::Exited(std::chrono::milliseconds limit)
{
    return WaitUntil(
        [&] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return exited_;
        },
        limit);
}

fs::path UserFolder()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    const fs::path folder = fs::path(home != nullptr ? home : "/tmp") / "corvanta";
    fs::create_directories(folder);
    return folder;
}

void WriteWindowedScreenSettings()
{
    std::ofstream(UserFolder() / "screen.dat") << "800 600 1";
}

} // namespace corvantatest
