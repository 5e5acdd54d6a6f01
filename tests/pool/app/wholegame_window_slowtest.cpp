// One whole nine-ball game against the computer in the real program's window: the application
// made by the framework's Create (window, device, fonts and the bundled content), its own frame
// loop run pass by pass with the clock and sleep hooks advancing fast, and player one played by
// the scripted hand whose input arrives as SDL events that the loop translates into messages.
// Needs a display (skipped without one); slow because every frame is drawn.
#include "ScriptedHand.h"

#include "Hooks.h"
#include "test_files.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The graphics driver keeps its blocks in its own globals; were it unloaded with the window, the
// leak check at exit could no longer see them. Every library loaded so far stays mapped.
int KeepLoaded(dl_phdr_info* info, std::size_t, void*)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
    return 0;
}

// The application with a count of its frame steps.
class CountingApp final : public PoolGameApp {
public:
    HResult FrameMove() override
    {
        ++frames;
        return PoolGameApp::FrameMove();
    }
    int frames = 0;
};

// The hand's messages as SDL events in the window's queue, taken in by the frame loop. The
// hand's mouse moves relative to the pointer, which the game warps when the cursor wraps.
class WindowInput final : public HandInput {
public:
    explicit WindowInput(CountingApp& app) : app_(app) {}

    void Send(std::uint32_t message, std::uintptr_t wParam, int x, int y) override
    {
        SDL_Event event{};
        const std::uint32_t window = SDL_GetWindowID(app_.window->Sdl());
        switch (message) {
        case platform::WM_MOUSEMOVE:
            pointerX_ += x - handX_;
            pointerY_ += y - handY_;
            handX_ = x;
            handY_ = y;
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = window;
            event.motion.x = pointerX_;
            event.motion.y = pointerY_;
            break;
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONUP:
            event.type =
                message == platform::WM_LBUTTONDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = message == platform::WM_LBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = pointerX_;
            event.button.y = pointerY_;
            break;
        case platform::WM_KEYDOWN:
        case platform::WM_KEYUP:
            ASSERT_EQ(wParam, platform::VK_CONTROL) << "the hand only uses Ctrl";
            event.type = message == platform::WM_KEYDOWN ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = window;
            event.key.state = message == platform::WM_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = SDLK_LCTRL;
            event.key.keysym.scancode = SDL_SCANCODE_LCTRL;
            break;
        default:
            FAIL() << "no event for message " << message;
        }
        const int oldX = app_.mouseX;
        const int oldY = app_.mouseY;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        for (int pass = 0; pass < 20 && Pending(); ++pass)
            app_.RunStep();
        EXPECT_FALSE(Pending()) << "the loop left the hand's event queued";
        // A taken move that wrapped leaves the pointer where the game warped it.
        const bool ignored = app_.mouseX == oldX && app_.mouseY == oldY;
        if (message == platform::WM_MOUSEMOVE && !ignored) {
            pointerX_ = app_.mouseX;
            pointerY_ = app_.mouseY;
        }
    }

    void Frame() override
    {
        if (stalled_)
            return;
        if (app_.frames >= kFrameBudget) {
            stalled_ = true;
            ADD_FAILURE() << "no end of the game within " << kFrameBudget << " frames";
            return;
        }
        const int before = app_.frames;
        for (int pass = 0; pass < 50 && app_.frames == before; ++pass)
            app_.RunStep();
        if (app_.frames == before) {
            stalled_ = true;
            ADD_FAILURE() << "the frame loop stopped stepping the game";
        }
    }

private:
    // A whole game takes about 4,000 frames; each costs a drawing of the scene.
    static constexpr int kFrameBudget = 25000;

    static bool Pending()
    {
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }

    CountingApp& app_;
    int handX_ = 400;
    int handY_ = 300;
    int pointerX_ = 400;
    int pointerY_ = 300;
    bool stalled_ = false;
};

// Each reading of the clock moves it on by more than the loop's frame interval, so every pass
// of the loop draws a frame and never waits; a sleep passes at once.
class FastClock {
public:
    platform::Hooks Hooks(std::vector<std::string>& boxes)
    {
        platform::Hooks hooks;
        hooks.messageBox = [&boxes](const platform::MessageBoxRequest& box) {
            boxes.push_back(box.caption + ": " + box.text);
            return box.defaultResult;
        };
        hooks.sleep = [this](std::uint32_t ms) { now_ += ms / 1000.0; };
        hooks.seconds = [this] { return now_ += kStep; };
        hooks.milliseconds = [this] { return static_cast<std::uint32_t>((now_ += kStep) * 1000); };
        hooks.openDocument = [](const std::string&) { return true; };
        return hooks;
    }

private:
    static constexpr double kStep = 0.03;
    double now_ = 10.0;
};

class WindowedGame : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        sdl_ = true;
        hooks_ = std::make_unique<platform::ScopedHooks>(clock_.Hooks(boxes_));
        app_ = std::make_unique<CountingApp>();
        app_->timer = &timer_;
        ASSERT_EQ(app_->Create(), ResultOk);
        ASSERT_NE(app_->window, nullptr);
        dl_iterate_phdr(KeepLoaded, nullptr);
        SDL_StartTextInput();
    }
    void TearDown() override
    {
        app_.reset();
        hooks_.reset();
        if (sdl_)
            SDL_Quit();
    }

    testfiles::ScopedEnv dataRoot_{"CORVANTA_DATA_DIR", CORVANTA_STAGE_DIR};
    FastClock clock_;
    std::vector<std::string> boxes_;
    std::unique_ptr<platform::ScopedHooks> hooks_;
    ApplicationTimer timer_{[] { return platform::Seconds(); }};
    std::unique_ptr<CountingApp> app_;
    bool sdl_ = false;
};

} // namespace

TEST_F(WindowedGame, NineBallAgainstTheComputerPlaysToTheEndInTheProgramsLoop)
{
    WindowInput input(*app_);
    ScriptedHand hand(*app_, input);
    hand.BeginGame(7);
    const int shots = hand.PlayToTheEnd();
    EXPECT_EQ(hand.Wins(), 1) << "no winner after " << shots << " shots of player one";
    EXPECT_GT(hand.computerShots, 0) << "the computer played player two";
    EXPECT_NE(app_->shotResult.message.find("Game over!"), std::string::npos)
        << app_->shotResult.message;
    EXPECT_GT(app_->frames, shots) << "the loop stepped the game";
    RecordProperty("frames", app_->frames);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}
