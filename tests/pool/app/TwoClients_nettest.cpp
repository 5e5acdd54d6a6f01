// Two real corvanta processes on a private X server, each driven through its real input with
// xdotool (the pointer over its window), against the test lobby server on loopback: both log in,
// meet at a table of the nine-ball room, the invitation is accepted and the match starts; one
// side closes its window, which forfeits the match, and the other is back in the room, where it
// can sit down again. The server's trace shows each step; every wait is bounded.
#include "TwoClientsDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace two_clients;

TEST(TwoClientsTest, TwoClientsLogInMeetStartAMatchAndTheOneWhoStaysIsBackInTheRoom)
{
    if (!ToolsPresent()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    Trace trace;
    LobbyServerOptions options;
    options.trace = trace.Sink();
    ServerThread server(options);
    ASSERT_TRUE(server.Listening());
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());

    const fs::path home = fs::temp_directory_path() / ("corvanta-two-" + std::to_string(getpid()));
    const auto env = [&](const char* who) {
        fs::create_directories(home / who);
        return std::vector<std::string>{
            "DISPLAY=" + display.Name(), "XDG_DATA_HOME=" + (home / who).string(),
            "CORVANTA_LOBBY_PORT=" + std::to_string(server.Port()), "SDL_AUDIODRIVER=dummy"};
    };
    const auto alice = StartCorvanta(env("alice"), home / "alice.log");
    const auto bob = StartCorvanta(env("bob"), home / "bob.log");
    ASSERT_TRUE(alice->Started() && bob->Started());
    const Window aliceWindow(display.Name(), alice->Pid());
    const Window bobWindow(display.Name(), bob->Pid());
    ASSERT_TRUE(aliceWindow.Found() && bobWindow.Found())
        << ProgramState(*alice, home / "alice.log") << ProgramState(*bob, home / "bob.log");
    aliceWindow.MoveTo(0, 0);
    bobWindow.MoveTo(560, 520);
    // The window shows its title before the front end takes clicks, and a click on the network
    // tab that is lost would make the login button's click start a quick game instead.
    AwaitFrontEnd(aliceWindow);
    AwaitFrontEnd(bobWindow);

    const std::string missed = MeetAtTheFirstTable(aliceWindow, bobWindow, trace);
    ASSERT_EQ(missed, "") << Evidence(trace, home, aliceWindow, bobWindow, *alice, *bob);

    // In the game view: alice chats (any letter starts typing, Enter sends) and breaks with a
    // stroke (Ctrl held, the pointer pulled back and pushed forward), both relayed to bob.
    sleep(2); // the camera's flight to the cue ball
    aliceWindow.Run("mousemove --window " + aliceWindow.Id() + " 360 250");
    aliceWindow.Type("goodluck");
    aliceWindow.Run("key Return");
    ASSERT_TRUE(WaitUntil(
        [&] { return trace.HasContaining("chat alice") && trace.HasContaining("goodluck"); },
        std::chrono::seconds(10)))
        << Evidence(trace, home, aliceWindow, bobWindow, *alice, *bob);
    // A stroke the program takes before the camera has arrived is not yet a shot: repeated.
    const auto stroke = [&] {
        aliceWindow.Run("mousemove --window " + aliceWindow.Id() + " 360 250");
        aliceWindow.Run("keydown Control_L");
        // A short pull and a long push: on a loaded machine part of the push can be lost where
        // the program moves the pointer back from its window's edge, and the cue must still
        // come forward past where it started.
        for (int step = 0; step < 4; ++step) {
            aliceWindow.Run("mousemove_relative -- 0 10");
        }
        for (int step = 0; step < 8; ++step) {
            aliceWindow.Run("mousemove_relative -- 0 -40");
        }
        aliceWindow.Run("keyup Control_L");
        return WaitUntil([&] { return trace.Has("shot alice"); }, std::chrono::seconds(3));
    };
    bool shot = false;
    for (int attempt = 0; attempt < 8 && !shot; ++attempt) {
        shot = stroke();
    }
    ASSERT_TRUE(trace.WaitFor("shot alice"))
        << Evidence(trace, home, aliceWindow, bobWindow, *alice, *bob);

    // Bob closes his window in the game view: the match is forfeited before the program ends.
    bob->Signal(SIGTERM);
    ASSERT_TRUE(trace.WaitFor("leave bob 1"))
        << Evidence(trace, home, aliceWindow, bobWindow, *alice, *bob);
    EXPECT_TRUE(bob->Exited(std::chrono::seconds(30)));
    // Alice saw the notice and is back in the room: a table click sits her down again.
    ASSERT_TRUE(ClickUntil(aliceWindow, SecondTableX, SecondTableY, trace, "sit alice 1"))
        << Evidence(trace, home, aliceWindow, bobWindow, *alice, *bob);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

TEST(TwoClientsTest, ALoginAnsweredWhileAnotherTabIsCurrentStillOpensTheLobby)
{
    if (!ToolsPresent()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    Trace trace;
    LobbyServerOptions options;
    options.trace = trace.Sink();
    options.delayMs = 400; // the reply comes after the player has gone to another tab
    ServerThread server(options);
    ASSERT_TRUE(server.Listening());
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const fs::path home = fs::temp_directory_path() / ("corvanta-tab-" + std::to_string(getpid()));
    fs::create_directories(home / "carol");
    const auto carol = StartCorvanta(
        {"DISPLAY=" + display.Name(), "XDG_DATA_HOME=" + (home / "carol").string(),
         "CORVANTA_LOBBY_PORT=" + std::to_string(server.Port()), "SDL_AUDIODRIVER=dummy"},
        home / "carol.log");
    ASSERT_TRUE(carol->Started());
    const Window window(display.Name(), carol->Pid());
    ASSERT_TRUE(window.Found()) << ProgramState(*carol, home / "carol.log");
    AwaitFrontEnd(window);

    window.Click(NetworkTabX, NetworkTabY);
    window.Click(LoginIdX, LoginIdY);
    window.Type("carol");
    window.Click(PasswordX, PasswordY);
    window.Type("charlie");
    window.Click(LoginButtonX, LoginButtonY);
    window.Click(QuickPlayTabX, QuickPlayTabY);
    ASSERT_TRUE(trace.WaitFor("login carol"))
        << trace.All() << LogTail(home / "carol.log") << WindowShown(window, "carol", home);
    // The lobby opened all the same: its room list takes the click.
    ASSERT_TRUE(ClickUntil(window, NineBallRoomX, NineBallRoomY, trace, "enter carol 0"))
        << trace.All() << LogTail(home / "carol.log") << WindowShown(window, "carol", home);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

} // namespace
