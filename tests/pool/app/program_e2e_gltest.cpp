// The real corvanta on its own X server, driven as a player drives it: real pointer moves and
// clicks through xdotool, the window's pixels read back through Xlib. The title picture, the
// quick-play page, the tabs, the exit tab, and "New game" showing the racked table. Every wait
// is bounded; nothing is timed.
#include "ImageFile.h"

#include "private_display.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Xlib last: its macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Rgb = std::array<int, 3>;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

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

class Program {
public:
    explicit Program(const fs::path& stderrFile)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string exe = CORVANTA_STAGE_DIR "/corvanta";
        char* const argv[] = {exe.data(), nullptr};
        started_ = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (started_ && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return started_; }
    std::string Window() const
    {
        const std::string id = Output("timeout 30 xdotool search --sync --onlyvisible --pid " +
                                      std::to_string(pid_) + " 2>/dev/null | head -1");
        return id.substr(0, id.find('\n'));
    }
    bool Exited(std::chrono::milliseconds limit)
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
    int ExitStatus() const { return status_; }
    void Signal(int signal) const { kill(pid_, signal); }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool exited_ = false;
    int status_ = -1;
};

// The window's client pixels as the X server holds them.
class WindowPixels {
public:
    WindowPixels(const std::string& display, const std::string& window)
        : display_(XOpenDisplay(display.c_str())), window_(std::stoul(window))
    {
    }
    ~WindowPixels()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    bool Open() const { return display_ != nullptr; }
    Rgb At(int x, int y) const
    {
        XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return {-1, -1, -1};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                static_cast<int>(pixel & 0xff)};
    }

private:
    Display* display_;
    Window window_;
};

Rgb PictureAt(const platform::DecodedImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance = 12)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    }
    return true;
}

std::string Show(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The default window: client 720 x 500, so the 720 x 540 page starts 20 pixels above it.
constexpr int ClientWidth = 720;
constexpr int ClientHeight = 500;
constexpr int PageTop = -20;

class CorvantaEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(platform::LoadImageFile(CORVANTA_STAGE_DIR "/texture/intro.jpg", intro_));
        ASSERT_TRUE(platform::LoadImageFile(CORVANTA_STAGE_DIR "/texture/title.jpg", title_));
    }

    // Starts the program and waits for its window, with the pointer resting over it.
    void Start(Program& program, std::unique_ptr<WindowPixels>& pixels, std::string& window)
    {
        ASSERT_TRUE(program.Started());
        window = program.Window();
        ASSERT_FALSE(window.empty()) << "the window never appeared";
        pixels = std::make_unique<WindowPixels>(display_.Name(), window);
        ASSERT_TRUE(pixels->Open());
        Move(window, 700, 490);
    }
    static void Move(const std::string& window, int x, int y)
    {
        std::system(("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                     std::to_string(y))
                        .c_str());
    }
    static void Click(const std::string& window, int x, int y)
    {
        Move(window, x, y);
        std::system("xdotool click 1");
    }
    // The page background where no widget lies.
    bool ShowsPageBackground(const WindowPixels& pixels, int x, int y) const
    {
        return Near(pixels.At(x, y), PictureAt(intro_, x, y - PageTop));
    }
    bool ShowsFrontEnd(const WindowPixels& pixels) const
    {
        return ShowsPageBackground(pixels, 20, 250) && ShowsPageBackground(pixels, 710, 480) &&
               ShowsPageBackground(pixels, 30, 40);
    }
    // The title picture is stretched over the whole client area.
    bool ShowsTitle(const WindowPixels& pixels) const
    {
        for (const auto& [x, y] : {std::pair{360, 250}, {100, 100}, {600, 400}}) {
            const int px = x * title_.width / ClientWidth;
            const int py = y * title_.height / ClientHeight;
            if (!Near(pixels.At(x, y), PictureAt(title_, px, py), 24))
                return false;
        }
        return true;
    }

    static std::string ChildAsanOptions()
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        return (options != nullptr ? std::string(options) + ":" : std::string()) + "detect_leaks=0";
    }

    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"CORVANTA_DATA_DIR", nullptr};
    testfiles::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    testfiles::ScopedEnv asan_{"ASAN_OPTIONS", ChildAsanOptions().c_str()};
    fs::path stderr_ = testfiles::Scratch() / "stderr.txt";
    platform::DecodedImage intro_;
    platform::DecodedImage title_;
};

TEST_F(CorvantaEndToEnd, TitleThenQuickPlayThenTabsThenTheExitTab)
{
    Program program(stderr_);
    std::unique_ptr<WindowPixels> pixels;
    std::string window;
    Start(program, pixels, window);

    // The title stays for a second while the game loads.
    EXPECT_TRUE(WaitUntil([&] { return ShowsTitle(*pixels); }, std::chrono::seconds(30)))
        << "no title picture: " << Show(pixels->At(360, 250));
    ASSERT_TRUE(WaitUntil([&] { return ShowsFrontEnd(*pixels); }, std::chrono::seconds(30)))
        << "the quick-play page never showed: " << Show(pixels->At(20, 250))
        << testfiles::Read(stderr_);

    // The new-game button lies over the page on quick play only.
    const int buttonX = 620, buttonY = 446;
    EXPECT_FALSE(ShowsPageBackground(*pixels, buttonX, buttonY));

    Click(window, 145, 375 + PageTop + 20); // the help tab
    EXPECT_TRUE(WaitUntil([&] { return ShowsPageBackground(*pixels, buttonX, buttonY); },
                          std::chrono::seconds(10)))
        << "help shows no new-game button";
    Click(window, 145, 110 + PageTop + 20); // back to quick play
    EXPECT_TRUE(WaitUntil([&] { return !ShowsPageBackground(*pixels, buttonX, buttonY); },
                          std::chrono::seconds(10)));

    Click(window, 145, 445 + PageTop + 20); // the exit tab
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
    const fs::path prefs = fs::path(std::getenv("XDG_DATA_HOME")) / "corvanta" / "pref.dat";
    ASSERT_TRUE(fs::exists(prefs)) << "the preferences are written at exit";
    EXPECT_EQ(fs::file_size(prefs), 148u);
}

TEST_F(CorvantaEndToEnd, NewGameShowsTheRackedTableAndACloseRequestQuits)
{
    Program program(stderr_);
    std::unique_ptr<WindowPixels> pixels;
    std::string window;
    Start(program, pixels, window);
    ASSERT_TRUE(WaitUntil([&] { return ShowsFrontEnd(*pixels); }, std::chrono::seconds(30)));

    Click(window, 580, 436); // "New Game"
    // The default table is the red one: the middle of the view is lit red cloth once the
    // camera has come down behind the cue ball.
    const auto redCloth = [&](int x, int y) {
        const Rgb c = pixels->At(x, y);
        return c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
    };
    const int cx = ClientWidth / 2, cy = ClientHeight / 2;
    EXPECT_TRUE(WaitUntil(
        [&] { return redCloth(cx, cy) && redCloth(cx - 120, cy) && redCloth(cx + 120, cy); },
        std::chrono::seconds(20)))
        << Show(pixels->At(cx, cy)) << " " << Show(pixels->At(cx - 120, cy)) << " "
        << Show(pixels->At(cx + 120, cy));
    EXPECT_FALSE(ShowsFrontEnd(*pixels));

    program.Signal(SIGTERM); // what the window's close request becomes without a window manager
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

} // namespace
