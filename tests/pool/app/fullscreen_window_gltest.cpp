// Full screen at 800 x 600 on a 1280 x 1024 desktop, chosen from the resolution entries, in the
// application's real window on a private X server, with a window manager that carries out the
// full-screen request and with none (the window then keeps its 720 x 500). The machine's mode list
// gets an 800 x 600 mode here only. The test reads the presented window's pixels: the whole page
// must show in the letterbox, New Game is clicked where the picture shows it, and the game's HUD
// shows its score.
#include "PoolGameApp.h"

#include "Folders.h"
#include "Hooks.h"
#include "ImageFile.h"
#include "Letterbox.h"

#include "private_display.h"
#include "program_process.h"
#include "program_window.h"
#include "sdl_gl_session.h"
#include "test_files.h"
#include "window_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::Near;
using testsupport::Rgb;
using testsupport::RgbaPixel;
using testsupport::WindowPicture;

namespace {

constexpr int BackWidth = 800;
constexpr int BackHeight = 600;
// The 720 x 540 page centred in the back buffer.
constexpr int PageLeft = BackWidth / 2 - 360;
constexpr int PageTop = BackHeight / 2 - 270;

// The real graphics system with one more display mode than the server offers.
class WithExtraMode final : public platform::Direct3D {
public:
    WithExtraMode(std::unique_ptr<platform::GraphicsSystem> real, platform::DisplayMode extra)
        : real_(std::move(real)), extra_(extra)
    {
    }
    std::uint32_t GetAdapterCount() const override { return real_->GetAdapterCount(); }
    platform::DeviceResult GetAdapterIdentifier(std::uint32_t a,
                                                platform::AdapterIdentifier* id) const override
    {
        return real_->GetAdapterIdentifier(a, id);
    }
    platform::DeviceResult GetAdapterDisplayMode(std::uint32_t a,
                                                 platform::DisplayMode* mode) const override
    {
        return real_->GetAdapterDisplayMode(a, mode);
    }
    std::uint32_t GetAdapterModeCount(std::uint32_t a) const override
    {
        return real_->GetAdapterModeCount(a) + (a == 0 ? 1u : 0u);
    }
    platform::DeviceResult EnumAdapterModes(std::uint32_t a, std::uint32_t index,
                                            platform::DisplayMode* mode) const override
    {
        if (a == 0 && index == real_->GetAdapterModeCount(a) && mode != nullptr) {
            platform::DisplayMode desktop;
            real_->GetAdapterDisplayMode(0, &desktop);
            *mode = extra_;
            mode->PixelFormat = desktop.PixelFormat;
            return platform::DeviceOk;
        }
        return real_->EnumAdapterModes(a, index, mode);
    }
    platform::DeviceResult GetDeviceCaps(std::uint32_t a, std::uint32_t type,
                                         platform::DeviceCaps* caps) const override
    {
        return real_->GetDeviceCaps(a, type, caps);
    }
    platform::DeviceResult CheckDeviceType(std::uint32_t a, std::uint32_t type,
                                           platform::Format display, platform::Format back,
                                           bool windowed) const override
    {
        return real_->CheckDeviceType(a, type, display, back, windowed);
    }
    platform::DeviceResult CheckDepthFormat(std::uint32_t a, std::uint32_t type,
                                            platform::Format display,
                                            platform::Format depth) const override
    {
        return real_->CheckDepthFormat(a, type, display, depth);
    }
    platform::DeviceResult CheckDepthStencilMatch(std::uint32_t a, std::uint32_t type,
                                                  platform::Format display, platform::Format target,
                                                  platform::Format depth) const override
    {
        return real_->CheckDepthStencilMatch(a, type, display, target, depth);
    }
    platform::DeviceResult CreateDevice(std::uint32_t a, std::uint32_t type,
                                        platform::AppWindow* window, std::uint32_t behaviour,
                                        const platform::PresentParameters& parameters,
                                        std::unique_ptr<platform::Device>* device) override
    {
        return real_->CreateDevice(a, type, window, behaviour, parameters, device);
    }

private:
    std::unique_ptr<platform::GraphicsSystem> real_;
    platform::DisplayMode extra_;
};

class FullScreenWindow : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
        ASSERT_TRUE(platform::LoadImageFile(CORVANTA_STAGE_DIR "/texture/intro.jpg", intro_));
        if (GetParam()) {
            ASSERT_EQ(std::system("command -v matchbox-window-manager >/dev/null"), 0)
                << "matchbox-window-manager is not installed (tools/deps.txt)";
            wm_ = std::make_unique<testsupport::ProgramProcess>(
                std::vector<std::string>{"matchbox-window-manager", "-use_titlebar", "no"},
                testfiles::Scratch() / "wm.txt", std::vector<std::string>{},
                testsupport::StandardOutput::Dropped);
            ASSERT_TRUE(wm_->Started());
            // The manager is up once it owns the root window's substructure; it then refuses
            // a second manager at once, so a short settle is enough.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        hooks_ = std::make_unique<platform::ScopedHooks>(platform::Hooks{
            [this](const platform::MessageBoxRequest& box) {
                boxes_.push_back(box.caption + ": " + box.text);
                return box.defaultResult;
            },
            [](std::uint32_t) {}, nullptr, nullptr, [](const std::string&) { return true; }});
        app_ = std::make_unique<PoolGameApp>();
        app_->makeDirect3D = []() -> std::unique_ptr<platform::Direct3D> {
            auto real = std::make_unique<platform::GraphicsSystem>();
            if (!real->Valid())
                return nullptr;
            return std::make_unique<WithExtraMode>(std::move(real),
                                                   platform::DisplayMode{800, 600, 60});
        };
        ASSERT_EQ(app_->Create(), ResultOk);
        ASSERT_NE(app_->window, nullptr);
        for (int pass = 0; pass < 10; ++pass)
            app_->RunStep();
        window_ = testsupport::VisibleWindowOf(getpid(), display_.Name());
        ASSERT_FALSE(window_.empty()) << "the window is not mapped";
        // The player's way into full screen: the resolution chooser's 800 x 600 entry.
        app_->menuBar.RunCommand(MenuBar::Mode800x600x32, app_->prefs, *app_);
        SDL_StartTextInput();
    }
    void TearDown() override
    {
        app_.reset();
        hooks_.reset();
        SDL_Quit();
    }

    // Runs the program's loop until the presented window shows what `shown` looks for.
    bool RunUntilShown(const std::function<bool(const WindowPicture&)>& shown,
                       std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && !app_->quitPosted) {
            for (int pass = 0; pass < 10; ++pass)
                app_->RunStep();
            last_ = WindowPicture::Grab(display_.Name(), window_);
            if (!last_.Empty() && shown(last_))
                return true;
        }
        return false;
    }

    // Where a back-buffer pixel shows in the last picture of the window.
    void InWindow(int* x, int* y) const
    {
        const platform::Letterbox box =
            platform::FitLetterbox(BackWidth, BackHeight, last_.width, last_.height);
        platform::SourceToWindow(box, BackWidth, BackHeight, x, y);
    }
    Rgb Shown(int backX, int backY) const
    {
        InWindow(&backX, &backY);
        return last_.At(backX, backY);
    }

    // The page's background picture where no widget lies, near each of the page's corners.
    bool ShowsWholePage(const WindowPicture&) const
    {
        for (const auto& [x, y] : {std::pair{30, 30}, {700, 40}, {300, 520}, {700, 520}}) {
            if (!Near(Shown(PageLeft + x, PageTop + y), RgbaPixel(intro_, x, y), 40))
                return false;
        }
        return true;
    }

    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"CORVANTA_DATA_DIR", CORVANTA_STAGE_DIR};
    std::unique_ptr<testsupport::ProgramProcess> wm_;
    platform::DecodedImage intro_;
    std::vector<std::string> boxes_;
    std::unique_ptr<platform::ScopedHooks> hooks_;
    std::unique_ptr<PoolGameApp> app_;
    std::string window_;
    WindowPicture last_;
};

} // namespace

TEST_P(FullScreenWindow, TheWholePageShowsAndNewGameIsClickedWhereThePictureShowsIt)
{
    ASSERT_FALSE(app_->windowed);
    EXPECT_EQ(app_->device->GetBackBufferDesc().Width, 800u);
    EXPECT_EQ(app_->ClientRect().right, BackWidth) << "the layouts use the back buffer";
    EXPECT_EQ(app_->ClientRect().bottom, BackHeight);

    ASSERT_TRUE(RunUntilShown([&](const WindowPicture& p) { return ShowsWholePage(p); },
                              std::chrono::seconds(30)))
        << "the page does not show whole in the " << last_.width << " x " << last_.height
        << " window";
    if (GetParam())
        EXPECT_EQ(last_.width, 1280) << "the window manager made the window full screen";
    else
        EXPECT_EQ(last_.width, 720) << "without a window manager the window keeps its size";

    // New Game lies at (c.x + 160, c.y + 170, c.x + 280, c.y + 202) around the back buffer's
    // centre: the picture shows the button there, not the page behind it.
    const int buttonX = BackWidth / 2 + 220;
    const int buttonY = BackHeight / 2 + 186;
    ASSERT_FALSE(
        Near(Shown(buttonX, buttonY), RgbaPixel(intro_, buttonX - PageLeft, buttonY - PageTop), 40))
        << "no New Game button in the picture";
    int clickX = buttonX;
    int clickY = buttonY;
    InWindow(&clickX, &clickY);
    const std::string click = "xdotool mousemove --window " + window_ + " " +
                              std::to_string(clickX) + " " + std::to_string(clickY) +
                              " sleep 0.2 click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);

    // The game: red cloth in the middle of the picture once the camera is down, and the score
    // "0:0" in yellow at (96 W / 100, 9 H / 10) of the back buffer.
    const auto redCloth = [](const Rgb& c) {
        return c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
    };
    const auto yellow = [](const Rgb& c) { return c[0] > 160 && c[1] > 160 && c[2] < 90; };
    EXPECT_TRUE(RunUntilShown(
        [&](const WindowPicture&) {
            return app_->playActive && redCloth(Shown(BackWidth / 2, BackHeight / 2)) &&
                   redCloth(Shown(BackWidth / 2 - 150, BackHeight / 2));
        },
        std::chrono::seconds(30)))
        << "no game after clicking New Game at " << clickX << "," << clickY;
    int left = BackWidth * 96 / 100;
    int top = BackHeight * 9 / 10;
    int right = BackWidth;
    int bottom = top + 16;
    InWindow(&left, &top);
    InWindow(&right, &bottom);
    EXPECT_GT(last_.Count(left, top, std::min(right, last_.width), bottom, yellow), 3)
        << "no score in the HUD";
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FullScreenWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Matchbox" : "None";
                         });
