// The real program on its own X server, driven as a player drives it: real key presses through
// xdotool with the pointer over the window (no window manager: the keyboard goes to the window
// under the pointer). Every wait is bounded; nothing is timed.
#include "KGraphic.h"

#include "private_display.h"
#include "program_process.h"
#include "program_window.h"
#include "test_files.h"
#include "window_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testsupport::Near;
using testsupport::ProgramProcess;
using testsupport::RgbaPixel;
using testsupport::WaitUntil;

class EndToEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start"; }

    fs::path UserFolder() const { return fs::path(std::getenv("XDG_DATA_HOME")) / "quellbay"; }
    std::string Log() const { return testfiles::Read(UserFolder() / "Logs" / "quellbay.log"); }
    bool LogHas(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        return WaitUntil([&] { return Log().find(text) != std::string::npos; }, limit);
    }
    // Holds a key down for 300 ms, so that a frame sees it however slow the program runs.
    static void HoldKey(const std::string& key)
    {
        std::system(("xdotool keydown " + key).c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::system(("xdotool keyup " + key).c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Each key in turn, held: the program reads the keyboard's state once a frame, and on a busy
    // machine a tap can fall between two frames.
    static void Keys(const std::string& keys)
    {
        std::istringstream names(keys);
        for (std::string key; names >> key;)
            HoldKey(key);
    }
    // Holds the key, once at a time, until the log holds one more line with the text.
    bool PressUntil(const std::string& key, const std::string& text)
    {
        const auto count = [&] {
            const std::string log = Log();
            std::size_t n = 0;
            for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
                ++n;
            }
            return n;
        };
        const std::size_t before = count();
        for (int i = 0; i < 30; ++i) {
            HoldKey(key);
            if (count() > before) {
                return true;
            }
        }
        return false;
    }
    // Holds the key until the log shows the text; at most five tries, each waiting a while
    // for the program to answer (a screen change or a level load takes several frames).
    bool PressKeyUntilLogged(const std::string& key, const std::string& text)
    {
        for (int i = 0; i < 5; ++i) {
            HoldKey(key);
            if (LogHas(text, std::chrono::seconds(i == 0 ? 3 : 10))) {
                return true;
            }
        }
        return false;
    }
    // Starts the program, puts the pointer over its window and skips the splash with a key.
    void StartAtMainMenu(const ProgramProcess& program)
    {
        ASSERT_TRUE(program.Started());
        window_ = testsupport::VisibleWindowOf(program.Pid());
        ASSERT_FALSE(window_.empty()) << "the window never appeared";
        testsupport::MovePointer(window_, 320, 240);
        ASSERT_TRUE(LogHas("Showing the splash picture splash.tga"));
        // A key pressed before the hold begins is not seen: press until the splash gives way.
        ASSERT_TRUE(WaitUntil(
            [&] {
                Keys("space");
                return Log().find("Splash skipped by a key") != std::string::npos;
            },
            std::chrono::seconds(30)));
        // The fade-out runs; the main loop follows.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", nullptr};
    fs::path stderr_ = testfiles::Scratch() / "stderr.txt";
    std::string window_;
};

// RGB of a pixel of a surface of 24 or 32 bits.
std::array<int, 3> PixelOf(SDL_Surface* s, int x, int y)
{
    Uint8 r = 0, g = 0, b = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

TEST_F(EndToEnd, SplashMainMenuScreenshotAndExit)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);

    Keys("F12");
    fs::path shot;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const auto& entry : fs::directory_iterator(UserFolder())) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("capture") && name.ends_with(".bmp")) {
                    shot = entry.path();
                }
            }
            return !shot.empty();
        },
        std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(UserFolder())) {
        shots += entry.path().extension() == ".bmp" ? 1 : 0;
    }
    EXPECT_EQ(shots, 1);

    // The screenshot shows the back picture and an unfocused button as painted.
    SDL_Surface* screen = SDL_LoadBMP(shot.c_str());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    ASSERT_EQ(screen->w, 640);
    ASSERT_EQ(screen->h, 480);
    const auto back =
        KGraphic::DecodePicture(QUELLBAY_STAGE_DIR "/resources/mainmenu_back.tga", "TGA");
    const auto buttons =
        KGraphic::DecodePicture(QUELLBAY_STAGE_DIR "/resources/menu_buttons.tga", "TGA");
    ASSERT_TRUE(back && buttons);
    for (const auto& [x, y] : {std::pair{30, 200}, {600, 100}, {100, 350}, {560, 300}}) {
        EXPECT_TRUE(Near(PixelOf(screen, x, y), RgbaPixel(*back, x, y), 3)) << x << "," << y;
    }
    // "Options", fourth of the seven: written at y 250, shown 20 lower; frame 0 of the sheet.
    EXPECT_TRUE(Near(PixelOf(screen, 240, 278), RgbaPixel(*buttons, 30, 8), 3));
    EXPECT_FALSE(Near(PixelOf(screen, 240, 278), RgbaPixel(*back, 240, 278), 3));
    SDL_FreeSurface(screen);

    // "New Game" opens its screen (focus on player 1's name); up twice wraps over the web-site
    // button to "Back", which returns to the main menu with the focus on "New Game".
    Keys("Return");
    ASSERT_TRUE(LogHas("Initializing menu: New Game"));
    // Keys pressed during the cross-fade are not seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Keys("Up Up Return");
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string log = Log();
            return log.find("Initializing menu: Main Menu",
                            log.find("Initializing menu: New Game")) != std::string::npos;
        },
        std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Down to "Exit" (the disabled "Load Game" still takes the focus on the way) and press it.
    Keys("Down Down Down Down Down Down Return");
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
    EXPECT_NE(Log().find("Finished Quellbay::Unload()"), std::string::npos);
}

TEST_F(EndToEnd, HelpMinimisesAndTerminationQuitsCleanly)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    Keys("Down Down Down Down Return");
    ASSERT_TRUE(WaitUntil(
        [&] { return testfiles::Read(stderr_).find("quellbayhelp.htm") != std::string::npos; },
        std::chrono::seconds(20)))
        << testfiles::Read(stderr_);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
    EXPECT_NE(Log().find("Finished Quellbay::Unload()"), std::string::npos);
}

TEST_F(EndToEnd, TerminationDuringTheSplashQuitsAtOnce)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(LogHas("Showing the splash picture splash.tga"));
    // The fade-in (about 1.5 s) gives way to the hold of 8 s, which a quit request ends at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Exited(std::chrono::seconds(5))) << "the hold ran on: " << Log();
    EXPECT_EQ(program.ExitStatus(), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("Splash ended by a quit request"), std::string::npos) << log;
    EXPECT_NE(log.find("Finished Quellbay::Unload()"), std::string::npos) << log;
}

TEST_F(EndToEnd, EscapeLeavesFromTheMainMenu)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    Keys("Escape");
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

// A player's controls file that parses but cannot be activated (every number in it made huge)
// is kept aside at the start, named in the log, and the program starts on the shipped file.
TEST_F(EndToEnd, ControlsCopyThatCannotBeActivatedIsKeptAside)
{
    const std::string shipped = testfiles::Read(QUELLBAY_STAGE_DIR "/resources/controls.xml");
    std::string huge;
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        huge += shipped[i];
        if (shipped[i] != '"' || i + 1 >= shipped.size() ||
            !std::isxdigit(static_cast<unsigned char>(shipped[i + 1]))) {
            continue;
        }
        const std::size_t end = shipped.find('"', i + 1);
        const std::string value = shipped.substr(i + 1, end - i - 1);
        if (value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos) {
            huge += "99999999999999999999";
            i = end - 1;
        }
    }
    ASSERT_NE(huge, shipped);
    fs::create_directories(UserFolder());
    const fs::path controls = UserFolder() / "controls.xml";
    ASSERT_TRUE(testfiles::Write(controls, huge));

    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    EXPECT_TRUE(LogHas("the player's controls file " + controls.string() +
                       " cannot be activated; kept it as " + controls.string() + ".bad"))
        << Log();
    EXPECT_EQ(testfiles::Read(UserFolder() / "controls.xml.bad"), huge);
    Keys("Escape");
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

TEST_F(EndToEnd, OptionsRebindAKeyAndBackWritesTheControlsFile)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    ASSERT_TRUE(PressUntil("Down", "Set focus to 'btn_options' val = true"));
    HoldKey("Return");
    ASSERT_TRUE(LogHas("Initializing menu: Options"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Down from "Sound effects" until the key list has the focus (each focus change is logged;
    // a press lost to a slow frame is simply repeated).
    ASSERT_TRUE(PressUntil("Down", "Set focus to 'lb_controls' val = true"));
    // Enter on its first row ("Move up") waits for a key; "a" becomes the key. Both are held
    // long enough for a frame to see them.
    HoldKey("Return");
    HoldKey("a");
    // Down through the six other rows (not logged) until "Back" has the focus, and press it.
    ASSERT_TRUE(PressUntil("Down", "Set focus to 'btn_back' val = true"));
    HoldKey("Return");
    const fs::path controls = UserFolder() / "controls.xml";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(controls); }, std::chrono::seconds(30))) << Log();
    ASSERT_TRUE(LogHas("Initializing menu: Main Menu"));
    const std::string text = testfiles::Read(controls);
    const std::string up = "<control action=\"up\" trigger=\"1E\" text=\"Move up\"";
    EXPECT_NE(text.find(up), std::string::npos) << text;
    // The second keyboard's "up" stays as shipped.
    EXPECT_NE(text.find("<control action=\"up\" trigger=\"17\""), std::string::npos) << text;
    const std::string settings = testfiles::Read(UserFolder() / "quellbay.cfg");
    EXPECT_NE(settings.find("musicvolume="), std::string::npos) << settings;
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

// The pointer moved and clicked through the X server (no window manager; the window keeps the
// focus it takes when shown) drives the menu cursor: onto "Options", and a click opens it.
TEST_F(EndToEnd, PointerMoveAndClickOpenOptions)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    ASSERT_FALSE(window_.empty());
    const auto move = [&](int x, int y) {
        testsupport::MovePointer(window_, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    // The captured pointer is held at the window centre (320, 240) and each move reads as its
    // distance from there. The first move after the capture starts only places the pointer.
    move(321, 240);
    // The cursor starts on "New Game" (320, 167); 115 down lies on "Options" (hit at 270..303).
    move(320, 355);
    ASSERT_TRUE(LogHas("Set focus to 'btn_options' val = true")) << Log();
    // A click is shorter than a frame: its press must still be seen.
    std::system("xdotool click 1");
    ASSERT_TRUE(LogHas("Initializing menu: Options")) << Log();
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

// A one-player save as the session writes it at the hub.
constexpr const char* kKeeperSave = R"(<?xml version="1.0" ?>
<savegame>
	<difficulty>2</difficulty>
	<mode>0</mode>
	<campaign>resources\campaign.xml</campaign>
	<players>
		<player slot="0">
			<name>Keeper</name>
			<scoreid>7</scoreid>
			<score>1500</score>
			<hudleft>hudleft_tessaclamp.tga</hudleft>
			<hudright />
			<inventory />
			<permakeys />
			<completedlevels />
			<playerobject>
				<name>tessaclamp.xml</name>
				<maxhealth>100</maxhealth>
				<health>80</health>
				<movespeed>3</movespeed>
				<meleearmorst>0</meleearmorst>
				<rangedarmorst>0</rangedarmorst>
				<specialarmorst>0</specialarmorst>
				<meleest>20</meleest>
				<rangedst>10</rangedst>
				<specialst>0</specialst>
				<maxspecialcharges>10</maxspecialcharges>
				<specialcharges>2</specialcharges>
			</playerobject>
		</player>
	</players>
</savegame>
)";

TEST_F(EndToEnd, NewGameStartEntersTheHub)
{
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    ASSERT_TRUE(PressKeyUntilLogged("Return", "Initializing menu: New Game"));
    // Keys pressed during the cross-fade are not seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Up over the web-site button and "Back" to "Start Game", one confirmed step at a time.
    ASSERT_TRUE(PressUntil("Up", "Set focus to 'btn_startgame' val = true"));
    ASSERT_TRUE(PressKeyUntilLogged("Return", "thehub.lvl"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(UserFolder() / "Player 1.sav"); },
                          std::chrono::seconds(30)))
        << "the hub entry writes the save";
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

TEST_F(EndToEnd, LoadGameContinuesTheSave)
{
    fs::create_directories(UserFolder());
    ASSERT_TRUE(testfiles::Write(UserFolder() / "Keeper.sav", kKeeperSave));
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    StartAtMainMenu(program);
    // "Load Game" is enabled by the save; down from "New Game" to it and press it.
    ASSERT_TRUE(PressUntil("Down", "Set focus to 'btn_load_game' val = true"));
    ASSERT_TRUE(PressKeyUntilLogged("Return", "Initializing menu: Load Game"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Enter on the list moves to "Continue"; Enter again continues.
    ASSERT_TRUE(PressKeyUntilLogged("Return", "Set focus to 'btn_startgame' val = true"));
    ASSERT_TRUE(PressKeyUntilLogged("Return", "thehub.lvl"));
    const std::string log = Log();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
}

} // namespace

namespace {

TEST_F(EndToEnd, FailedGraphicsCheckEndsTheProgramWithOne)
{
    const testfiles::ScopedEnv noAccel("QUELLBAY_FORCE_NO_ACCEL", "1");
    ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, stderr_);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 1);
    const std::string said = testfiles::Read(stderr_);
    EXPECT_NE(said.find("not ready to play Quellbay"), std::string::npos) << said;
    EXPECT_NE(said.find("quellbayhelp.htm#graphics"), std::string::npos) << said;
}

} // namespace
