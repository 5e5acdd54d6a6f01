// The real corvanta on its own X server, driven as a player drives it: real pointer moves and
// clicks through xdotool, the window's pixels read back through Xlib. The title picture, the
// quick-play page, the tabs, the exit tab, and "New game" showing the racked table. Every wait
// is bounded; nothing is timed.
#include "FrontEndPicture.h"
#include "ImageFile.h"

#include "private_display.h"
#include "program_process.h"
#include "program_window.h"
#include "test_files.h"
#include "window_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

using testsupport::Near;
using testsupport::ProgramProcess;
using testsupport::Rgb;
using testsupport::RgbaPixel;
using testsupport::WaitUntil;
using testsupport::WindowPicture;

// The default window: client 720 x 500, so the 720 x 540 page starts 20 pixels above it.
constexpr int ClientWidth = 720;
constexpr int ClientHeight = 500;
constexpr int ClientPageTop = -20;

class CorvantaEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(platform::LoadImageFile(CORVANTA_STAGE_DIR "/texture/intro.jpg", intro_));
        ASSERT_TRUE(platform::LoadImageFile(CORVANTA_STAGE_DIR "/texture/title.jpg", title_));
    }

    // Waits for the program's window, with the pointer resting over it.
    void Start(const ProgramProcess& program)
    {
        ASSERT_TRUE(program.Started());
        window_ = testsupport::VisibleWindowOf(program.Pid());
        ASSERT_FALSE(window_.empty()) << "the window never appeared";
        ASSERT_FALSE(Grab().Empty()) << "the window's pixels cannot be read";
        Move(700, 490);
    }
    void Move(int x, int y) const { testsupport::MovePointer(window_, x, y); }
    void Click(int x, int y) const
    {
        Move(x, y);
        std::system("xdotool click 1");
    }
    WindowPicture Grab() const { return WindowPicture::Grab(display_.Name(), window_); }
    // Whether a picture of the window shows what `shown` looks for within the limit; the last
    // picture is kept for the failure message.
    bool Shows(const std::function<bool(const WindowPicture&)>& shown,
               std::chrono::milliseconds limit)
    {
        return WaitUntil(
            [&] {
                last_ = Grab();
                return !last_.Empty() && shown(last_);
            },
            limit);
    }
    // A pixel of the last picture, for a failure message.
    std::string Seen(int x, int y) const
    {
        if (x >= last_.width || y >= last_.height)
            return "no picture";
        const Rgb c = last_.At(x, y);
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    }

    // The page background where no widget lies.
    bool ShowsPageBackground(const WindowPicture& picture, int x, int y) const
    {
        return Near(picture.At(x, y), RgbaPixel(intro_, x, y - ClientPageTop), 12);
    }
    // The title picture is stretched over the whole client area.
    bool ShowsTitle(const WindowPicture& picture) const
    {
        for (const auto& [x, y] : {std::pair{360, 250}, {100, 100}, {600, 400}}) {
            const int px = x * title_.width / ClientWidth;
            const int py = y * title_.height / ClientHeight;
            if (!Near(picture.At(x, y), RgbaPixel(title_, px, py), 24))
                return false;
        }
        return true;
    }

    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"CORVANTA_DATA_DIR", nullptr};
    testfiles::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    fs::path stderr_ = testfiles::Scratch() / "stderr.txt";
    platform::DecodedImage intro_;
    platform::DecodedImage title_;
    std::string window_;
    WindowPicture last_;
};

TEST_F(CorvantaEndToEnd, TitleThenQuickPlayThenTabsThenTheExitTab)
{
    ProgramProcess program({CORVANTA_STAGE_DIR "/corvanta"}, stderr_);
    Start(program);

    // The title stays for a second while the game loads.
    EXPECT_TRUE(
        Shows([&](const WindowPicture& p) { return ShowsTitle(p); }, std::chrono::seconds(30)))
        << "no title picture: " << Seen(360, 250);
    ASSERT_TRUE(Shows(ShowsFrontEnd, std::chrono::seconds(30)))
        << "the quick-play page never showed: " << Seen(20, 250) << testfiles::Read(stderr_);

    // The new-game button lies over the page on quick play only.
    const int buttonX = 620, buttonY = 446;
    const WindowPicture quickPlay = Grab();
    ASSERT_FALSE(quickPlay.Empty());
    EXPECT_FALSE(ShowsPageBackground(quickPlay, buttonX, buttonY));

    Click(145, 375 + ClientPageTop + 20); // the help tab
    EXPECT_TRUE(
        Shows([&](const WindowPicture& p) { return ShowsPageBackground(p, buttonX, buttonY); },
              std::chrono::seconds(10)))
        << "help shows no new-game button";
    Click(145, 110 + ClientPageTop + 20); // back to quick play
    EXPECT_TRUE(
        Shows([&](const WindowPicture& p) { return !ShowsPageBackground(p, buttonX, buttonY); },
              std::chrono::seconds(10)));

    Click(145, 445 + ClientPageTop + 20); // the exit tab
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
    const fs::path prefs = fs::path(std::getenv("XDG_DATA_HOME")) / "corvanta" / "pref.dat";
    ASSERT_TRUE(fs::exists(prefs)) << "the preferences are written at exit";
    EXPECT_EQ(fs::file_size(prefs), 148u);
}

TEST_F(CorvantaEndToEnd, NewGameShowsTheRackedTableAndACloseRequestQuits)
{
    ProgramProcess program({CORVANTA_STAGE_DIR "/corvanta"}, stderr_);
    Start(program);
    ASSERT_TRUE(Shows(ShowsFrontEnd, std::chrono::seconds(30)));

    Click(580, 436); // "New Game"
    // The default table is the red one: the middle of the view is lit red cloth once the
    // camera has come down behind the cue ball.
    const auto redCloth = [](const WindowPicture& p, int x, int y) {
        const Rgb c = p.At(x, y);
        return c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
    };
    const int cx = ClientWidth / 2, cy = ClientHeight / 2;
    EXPECT_TRUE(Shows(
        [&](const WindowPicture& p) {
            return redCloth(p, cx, cy) && redCloth(p, cx - 120, cy) && redCloth(p, cx + 120, cy);
        },
        std::chrono::seconds(20)))
        << Seen(cx, cy) << " " << Seen(cx - 120, cy) << " " << Seen(cx + 120, cy);
    const WindowPicture game = Grab();
    ASSERT_FALSE(game.Empty());
    EXPECT_FALSE(ShowsFrontEnd(game));

    program.Signal(SIGTERM); // what the window's close request becomes without a window manager
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

} // namespace
