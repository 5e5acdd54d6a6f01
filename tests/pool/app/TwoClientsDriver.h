// Drives real corvanta processes for the two-process tests: the program launched with extra
// environment, a private X server, a window found by its process and clicked or typed into with
// xdotool, the lobby server's trace lines, and the client points of the controls.
#pragma once

#include "FrontEndPicture.h"
#include "PreferenceBlock.h"
#include "net/LobbyTestPlayers.h"
#include "private_display.h"
#include "program_process.h"
#include "program_window.h"
#include "test_files.h"
#include "window_picture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace two_clients {

namespace fs = std::filesystem;

// The program of the build tree with extra environment entries, its standard error in `log`
// and its standard output dropped.
inline std::unique_ptr<testsupport::ProgramProcess>
StartCorvanta(std::vector<std::string> environment, const fs::path& log)
{
    return std::make_unique<testsupport::ProgramProcess>(
        std::vector<std::string>{CORVANTA_STAGE_DIR "/corvanta"}, log, std::move(environment),
        testsupport::StandardOutput::Dropped);
}

// Seeds the player folder of XDG_DATA_HOME `home` with the bundled preferences, changed to draw
// the game view at its cheapest (no room around the table, no light maps, the coarser balls) and
// to step a shot at the fast ball speed. The game moves one fixed step per drawn frame, so on a
// busy machine cheaper frames play the same shots in fewer seconds; the tests read the tables
// the programs log, not the room. False when the bundled file cannot be read or the copy written.
inline bool WriteQuickPreferences(const fs::path& home)
{
    const std::string bundled = testfiles::Read(CORVANTA_STAGE_DIR "/pref.dat");
    if (bundled.size() != PreferenceBlock::Size)
        return false;
    PreferenceBlock prefs;
    prefs.Overlay(reinterpret_cast<const std::uint8_t*>(bundled.data()), bundled.size());
    prefs.SetLightMapsByte(0);
    prefs.SetBackgroundByte(0);
    prefs.SetHighTessellationByte(0);
    prefs.SetBallSpeed(1);
    fs::create_directories(home / "corvanta");
    return testfiles::Write(home / "corvanta" / PreferenceBlock::FileName,
                            std::string(prefs.Bytes().begin(), prefs.Bytes().end()));
}

class Window {
public:
    Window(const std::string& display, pid_t pid)
        : display_(display), id_(testsupport::VisibleWindowOf(pid, display))
    {
    }
    bool Found() const { return !id_.empty(); }
    const std::string& Id() const { return id_; }
    void Run(const std::string& args) const
    {
        testsupport::Output("DISPLAY=" + display_ + " timeout 10 xdotool " + args + " 2>/dev/null");
    }
    void MoveTo(int x, int y) const
    {
        Run("windowmove " + id_ + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Resizes the window as a player dragging its edge would; the program draws at the new size.
    void Resize(int width, int height) const
    {
        Run("windowsize " + id_ + " " + std::to_string(width) + " " + std::to_string(height));
    }
    // A left click at client coordinates; the pointer stays there, so keys go to this window.
    void Click(int x, int y) const
    {
        Run("mousemove --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y) +
            " click 1");
        usleep(200000);
    }
    // Replaces the text of the box under the pointer.
    void Type(const std::string& text) const
    {
        Run("windowfocus " + id_);
        Run("key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
            "BackSpace BackSpace BackSpace");
        Run("type --delay 40 " + text);
    }

    // A key pressed with the pointer over the window, so that it gets the key.
    void Key(const std::string& key) const
    {
        Run("mousemove --window " + id_ + " 360 250");
        Run("windowfocus " + id_);
        Run("key " + key);
    }
    // The window's pixels as the X server holds them now.
    testsupport::WindowPicture Grab() const
    {
        return testsupport::WindowPicture::Grab(display_, id_);
    }
    // Saves the window's picture, for looking at it by eye.
    void Save(const fs::path& png) const
    {
        testsupport::Output("DISPLAY=" + display_ + " timeout 10 import -window " + id_ + " " +
                            png.string() + " 2>/dev/null");
    }

private:
    std::string display_;
    std::string id_;
};

// The program's window as it opens; the front end's pages and their controls need this size.
constexpr int WindowWidth = 720, WindowHeight = 500;
// The window while the hands play: a quarter of the pixels to draw per frame, and the game
// moves one fixed step per drawn frame, so the same shots take fewer seconds on a busy machine.
constexpr int PlayWidth = 360, PlayHeight = 250;

// Client points of the controls for the program's 720 x 500 window, centre (360, 250).
constexpr int QuickPlayTabX = 145, QuickPlayTabY = 110;
constexpr int NetworkTabX = 145, NetworkTabY = 180;
constexpr int LoginIdX = 460, LoginIdY = 280;
constexpr int PasswordX = 460, PasswordY = 310;
constexpr int LoginButtonX = 580, LoginButtonY = 436;
constexpr int NineBallRoomX = 400, NineBallRoomY = 110; // the first row of the room list
constexpr int FirstTableX = 150, FirstTableY = 100;     // cell 0: table 0 on page 0
constexpr int SecondTableX = 350, SecondTableY = 100;   // cell 1: table 1
constexpr int ThirdTableX = 550, ThirdTableY = 100;     // cell 2: table 2
constexpr int YesX = 400, YesY = 455;

// Whether the room screen shows a name in seat 1 of the first row's cell (0-2): light text
// in the seat's grey box, 120 x 20 from (136 + 200 cell, 80).
inline bool SeatShowsAName(const testsupport::WindowPicture& picture, int cell)
{
    if (picture.Empty())
        return false;
    const int left = 136 + 200 * cell;
    const int textPixels = picture.Count(left, 80, left + 120, 100, [](const testsupport::Rgb& c) {
        return c[0] > 190 && c[1] > 190 && c[2] > 190;
    });
    return textPixels >= 20;
}

class Trace {
public:
    std::function<void(const std::string&)> Sink()
    {
        return [this](const std::string& line) {
            const std::lock_guard lock(lock_);
            lines_.push_back(line);
        };
    }
    bool Has(const std::string& line) const
    {
        const std::lock_guard lock(lock_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    long Count(const std::string& line) const
    {
        const std::lock_guard lock(lock_);
        return std::count(lines_.begin(), lines_.end(), line);
    }
    long CountContaining(const std::string& part) const
    {
        const std::lock_guard lock(lock_);
        return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
    bool HasContaining(const std::string& part) const
    {
        const std::lock_guard lock(lock_);
        return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
    bool WaitFor(const std::string& line) const
    {
        return WaitUntil([&] { return Has(line); }, std::chrono::seconds(20));
    }
    std::string All() const
    {
        const std::lock_guard lock(lock_);
        std::string all;
        for (const std::string& line : lines_) {
            all += line + "\n";
        }
        return all;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

// Waits for `done` as long as the play moves on: false once `progress`, a count that grows as
// the play does (shots struck, tables come to rest), has stayed the same for `stall`. The game
// advances a fixed step per drawn frame, so a slow machine plays the same match in more time;
// only a match that stopped moving is a fault.
inline bool WaitWhileProgressing(const std::function<bool()>& done,
                                 const std::function<long()>& progress, std::chrono::seconds stall)
{
    long seen = progress();
    auto changed = std::chrono::steady_clock::now();
    while (!done()) {
        const long now = progress();
        if (now != seen) {
            seen = now;
            changed = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - changed > stall) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// How many times `part` occurs in the text.
inline long CountOf(const std::string& text, const std::string& part)
{
    long count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Clicks until the line shows in the trace: a click the window took before its screen was up
// is simply repeated. Each wait is long enough for a busy machine to act on the click, so a
// repeat does not land after the first click took effect and act a second time.
inline bool ClickUntil(const Window& window, int x, int y, const Trace& trace,
                       const std::string& line)
{
    for (int attempt = 0; attempt < 15; ++attempt) {
        window.Click(x, y);
        if (WaitUntil([&] { return trace.Has(line); }, std::chrono::seconds(4))) {
            return true;
        }
    }
    return false;
}

// Logs in through the network tab; repeated while the program may still be starting up and
// miss the first clicks (not sooner: a repeat over the lobby screen would click on it). Done
// once the server has seen one more login of this name.
inline bool LogIn(const Window& window, const std::string& login, const std::string& password,
                  const Trace& trace)
{
    const long before = trace.Count("login " + login);
    for (int attempt = 0; attempt < 5; ++attempt) {
        window.Click(NetworkTabX, NetworkTabY);
        window.Click(LoginIdX, LoginIdY);
        window.Type(login);
        window.Click(PasswordX, PasswordY);
        window.Type(password);
        window.Click(LoginButtonX, LoginButtonY);
        if (WaitUntil([&] { return trace.Count("login " + login) > before; },
                      std::chrono::seconds(10)))
            return true;
    }
    return false;
}

// alice and bob log in, enter the nine-ball room and sit at its first table; alice accepts
// bob's invitation, so she breaks. Empty when they met, else the step that did not happen.
inline std::string MeetAtTheFirstTable(const Window& alice, const Window& bob, const Trace& trace)
{
    if (!LogIn(alice, "alice", "alpha", trace))
        return "alice's login never reached the server";
    if (!LogIn(bob, "bob", "bravo", trace))
        return "bob's login never reached the server";
    if (!ClickUntil(alice, NineBallRoomX, NineBallRoomY, trace, "enter alice 0"))
        return "alice never entered the nine-ball room";
    if (!ClickUntil(bob, NineBallRoomX, NineBallRoomY, trace, "enter bob 0"))
        return "bob never entered the nine-ball room";
    if (!ClickUntil(alice, FirstTableX, FirstTableY, trace, "sit alice 0"))
        return "alice never sat at the first table";
    if (!ClickUntil(bob, FirstTableX, FirstTableY, trace, "sit bob 0"))
        return "bob never sat at the first table";
    // The invitation reaches alice's room screen on one of its next frames.
    if (!ClickUntil(alice, YesX, YesY, trace, "match alice bob"))
        return "alice never accepted bob's invitation";
    return {};
}

// Waits, at most 30 s, until the window shows the front end: a click while the program still
// loads behind its title is lost. Only a wait, not a check: the program draws only what
// changed, so the server may hold a window dark that the program shows well; the clicks that
// follow are repeated and their effect checked in the server's trace.
inline void AwaitFrontEnd(const Window& window)
{
    WaitUntil([&] { return ShowsFrontEnd(window.Grab()); }, std::chrono::seconds(30));
}

// The end of a program's log, for a failure message.
inline std::string LogTail(const fs::path& log)
{
    const std::string all = testfiles::Read(log);
    constexpr std::size_t Shown = 3000;
    return "--- " + log.filename().string() + " ---\n" +
           (all.empty()          ? std::string("(nothing written)\n")
            : all.size() > Shown ? all.substr(all.size() - Shown)
                                 : all);
}

// What the window shows now, for a failure message: saved as <folder>/<name>-window.png.
inline std::string WindowShown(const Window& window, const std::string& name,
                               const fs::path& folder)
{
    const testsupport::WindowPicture picture = window.Grab();
    if (picture.Empty())
        return "--- " + name + "'s window: cannot be read ---\n";
    const fs::path png = folder / (name + "-window.png");
    const std::array<double, 3> mean = picture.Mean(0, 0, picture.width, picture.height);
    char colour[64];
    std::snprintf(colour, sizeof colour, "mean colour %.0f,%.0f,%.0f", mean[0], mean[1], mean[2]);
    return "--- " + name +
           "'s window: " + (ShowsFrontEnd(picture) ? "the front end" : "not the front end") + ", " +
           colour + ", " +
           (picture.SavePng(png.string()) ? "picture in " + png.string() : "not saved") + " ---\n";
}

// Whether the program still runs, and its log: why its window was not found.
inline std::string ProgramState(testsupport::ProgramProcess& program, const fs::path& log)
{
    const std::string state = program.Exited(std::chrono::milliseconds(0))
                                  ? "ended with status " + std::to_string(program.ExitStatus())
                                  : std::string("still running");
    return "--- " + log.stem().string() + ": " + state + " ---\n" + LogTail(log);
}

// The server's trace, both programs' state and logs and what both windows show: the failure
// message of a two-client test. The pictures are kept in `home`, which a failed test leaves
// behind.
inline std::string Evidence(const Trace& trace, const fs::path& home, const Window& aliceWindow,
                            const Window& bobWindow, testsupport::ProgramProcess& alice,
                            testsupport::ProgramProcess& bob)
{
    return "--- server trace ---\n" + trace.All() + ProgramState(alice, home / "alice.log") +
           ProgramState(bob, home / "bob.log") + WindowShown(aliceWindow, "alice", home) +
           WindowShown(bobWindow, "bob", home);
}

inline bool ToolsPresent()
{
    const std::string tools = testsupport::Output("command -v Xvfb; command -v xdotool");
    return std::count(tools.begin(), tools.end(), '\n') == 2;
}

} // namespace two_clients
