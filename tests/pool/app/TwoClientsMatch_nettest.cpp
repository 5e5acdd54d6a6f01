// Two real corvanta processes play whole lobby matches unattended: each side's turns are played
// by the test-only automatic hand (CORVANTA_TEST_AUTOPLAY), the rest through real input with
// xdotool. A match played to its result is reported by the winner, shows in both profiles and
// leaves both in the room; a server that closes mid-match leaves both able to log in again.
#include "TwoClientsDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace two_clients;

// The longest a running match may show no shot struck and no table come to rest: a shot's
// roll and the next player's choice under the sanitizers on a busy two-core machine take a
// fraction of it.
constexpr std::chrono::seconds MatchStall{60};

// The server, the private display and both players' processes and windows, in a match at the
// first table of the nine-ball room with alice breaking.
class TwoClientsMatch : public ::testing::Test {
protected:
    void Start(LobbyServerOptions options)
    {
        options.trace = trace.Sink();
        server = std::make_unique<ServerThread>(options);
        ASSERT_TRUE(server->Listening());
        ASSERT_FALSE(display.Name().empty());
        const auto env = [&](const char* who) {
            EXPECT_TRUE(WriteQuickPreferences(home / who));
            return std::vector<std::string>{"DISPLAY=" + display.Name(),
                                            "XDG_DATA_HOME=" + (home / who).string(),
                                            "CORVANTA_LOBBY_PORT=" + std::to_string(server->Port()),
                                            "SDL_AUDIODRIVER=dummy", "CORVANTA_TEST_AUTOPLAY=1"};
        };
        alice = StartCorvanta(env("alice"), home / "alice.log");
        bob = StartCorvanta(env("bob"), home / "bob.log");
        ASSERT_TRUE(alice->Started() && bob->Started());
        aliceWindow = std::make_unique<Window>(display.Name(), alice->Pid());
        bobWindow = std::make_unique<Window>(display.Name(), bob->Pid());
        ASSERT_TRUE(aliceWindow->Found() && bobWindow->Found())
            << ProgramState(*alice, home / "alice.log") << ProgramState(*bob, home / "bob.log");
        aliceWindow->MoveTo(0, 0);
        bobWindow->MoveTo(560, 520);
        // The window shows its title before the front end takes clicks.
        AwaitFrontEnd(*aliceWindow);
        AwaitFrontEnd(*bobWindow);
        const std::string missed = MeetAtTheFirstTable(*aliceWindow, *bobWindow, trace);
        ASSERT_EQ(missed, "") << Evidence();
    }
    void TearDown() override
    {
        // Pictures of both windows at the end, for looking at by eye when asked for.
        if (const char* dir = std::getenv("TWO_CLIENTS_SCREENSHOTS"); dir != nullptr && *dir != 0) {
            const std::string name =
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
            if (aliceWindow != nullptr)
                aliceWindow->Save(fs::path(dir) / (name + "-alice.png"));
            if (bobWindow != nullptr)
                bobWindow->Save(fs::path(dir) / (name + "-bob.png"));
        }
        aliceWindow.reset();
        bobWindow.reset();
        alice.reset();
        bob.reset();
        server.reset();
        // A failed test keeps the programs' logs and the windows' pictures it names.
        if (!HasFailure()) {
            std::error_code ignored;
            fs::remove_all(home, ignored);
        }
    }

    // The trace, the logs and what both windows show, for a failure message.
    std::string Evidence()
    {
        return two_clients::Evidence(trace, home, *aliceWindow, *bobWindow, *alice, *bob);
    }

    // Until `done`, for as long as the match moves: a shot struck or a table come to rest.
    bool WaitForPlay(const std::function<bool()>& done)
    {
        return WaitWhileProgressing(
            done, [&] { return Progress(); }, MatchStall);
    }

    // Grows with every shot struck and every table come to rest in either program.
    long Progress() const
    {
        return trace.CountContaining("shot ") +
               CountOf(testfiles::Read(home / "alice.log"), "balls at rest") +
               CountOf(testfiles::Read(home / "bob.log"), "balls at rest");
    }

    // The player's profile as a fresh login of the same account gets it from the server.
    PlayerProfile ProfileOf(const char* login, const char* password)
    {
        Player player;
        if (!player.Login(server->Port(), login, password))
            return {};
        WaitUntil([&] { return !player.inbox.GetProfile().nickName.empty(); });
        return player.inbox.GetProfile();
    }

    Trace trace;
    PrivateDisplay display;
    // One folder per test: a later test that passes removes its own, not the evidence that an
    // earlier failed one keeps.
    fs::path home = fs::temp_directory_path() /
                    ("corvanta-match-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<ServerThread> server;
    std::unique_ptr<testsupport::ProgramProcess> alice;
    std::unique_ptr<testsupport::ProgramProcess> bob;
    std::unique_ptr<Window> aliceWindow;
    std::unique_ptr<Window> bobWindow;
};

TEST_F(TwoClientsMatch, TwoClientsPlayAWholeMatchTheWinnerReportsItAndBothAreBackInTheRoom)
{
    if (!ToolsPresent()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    ASSERT_NO_FATAL_FAILURE(Start({}));

    // Bob chats while alice's break rolls: the server relays the break after the match start,
    // so bob's game view is up and takes the keys; both hands play their turns from then on.
    ASSERT_TRUE(WaitForPlay([&] { return trace.Has("shot alice"); }))
        << "alice's break never came\n"
        << Evidence();
    bobWindow->Run("mousemove --window " + bobWindow->Id() + " 360 250");
    bobWindow->Type("goodgame");
    bobWindow->Key("Return");
    // Smaller windows draw each frame of the play sooner; the room needs them whole again.
    aliceWindow->Resize(PlayWidth, PlayHeight);
    bobWindow->Resize(PlayWidth, PlayHeight);
    EXPECT_TRUE(WaitUntil(
        [&] { return trace.HasContaining("chat bob") && trace.HasContaining("goodgame"); },
        std::chrono::seconds(10)))
        << Evidence();
    ASSERT_TRUE(WaitForPlay([&] { return trace.Has("shot bob"); }))
        << "bob never shot: nothing moved for " << MatchStall.count() << " s\n"
        << Evidence();
    ASSERT_TRUE(WaitForPlay([&] { return trace.HasContaining("won "); }))
        << "no winner: nothing moved for " << MatchStall.count() << " s after "
        << trace.CountContaining("shot ") << " shots\n"
        << Evidence();
    const bool aliceWon = trace.Has("won alice");
    // Exactly one side reports the win.
    EXPECT_NE(aliceWon, trace.Has("won bob")) << Evidence();

    aliceWindow->Resize(WindowWidth, WindowHeight);
    bobWindow->Resize(WindowWidth, WindowHeight);

    // The winner's Esc leaves the finished match; both are back in the room, where a table
    // click sits each of them down.
    const Window& winner = aliceWon ? *aliceWindow : *bobWindow;
    winner.Key("Escape");
    ASSERT_TRUE(trace.WaitFor(aliceWon ? "leave alice 0" : "leave bob 0")) << Evidence();
    EXPECT_TRUE(ClickUntil(*aliceWindow, SecondTableX, SecondTableY, trace, "sit alice 1"))
        << Evidence();
    EXPECT_TRUE(ClickUntil(*bobWindow, ThirdTableX, ThirdTableY, trace, "sit bob 2")) << Evidence();
    // Both rooms are alive again: each shows both players seated, and the first table free.
    for (const Window* window : {aliceWindow.get(), bobWindow.get()}) {
        const bool seated = WaitUntil(
            [&] {
                const testsupport::WindowPicture picture = window->Grab();
                return SeatShowsAName(picture, 1) && SeatShowsAName(picture, 2) &&
                       !SeatShowsAName(picture, 0);
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(seated) << (window == aliceWindow.get() ? "alice" : "bob")
                            << "'s room does not show both players seated";
    }

    const PlayerProfile aliceProfile = ProfileOf("alice", "alpha");
    const PlayerProfile bobProfile = ProfileOf("bob", "bravo");
    EXPECT_EQ(aliceProfile.wins, aliceWon ? 1 : 0);
    EXPECT_EQ(aliceProfile.losses, aliceWon ? 0 : 1);
    EXPECT_EQ(bobProfile.wins, aliceWon ? 0 : 1);
    EXPECT_EQ(bobProfile.losses, aliceWon ? 1 : 0);
}

TEST_F(TwoClientsMatch, AServerClosingMidMatchLeavesBothClientsAbleToLogInAgain)
{
    if (!ToolsPresent()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    LobbyServerOptions options;
    options.closeAfterRecords = 2;
    ASSERT_NO_FATAL_FAILURE(Start(options));

    // The server closes both connections after the second game record it relays: the break, then
    // the first record of the next turn.
    ASSERT_TRUE(WaitForPlay([&] { return trace.Has("drop alice"); }))
        << "the server never closed alice's connection: nothing moved for " << MatchStall.count()
        << " s\n"
        << Evidence();
    ASSERT_TRUE(trace.WaitFor("drop bob")) << Evidence();
    // Each sees the closed connection and is back on the network-play screen (not in the dead
    // room), where a login works.
    sleep(3); // the notice
    EXPECT_TRUE(LogIn(*aliceWindow, "alice", "alpha", trace)) << Evidence();
    EXPECT_TRUE(LogIn(*bobWindow, "bob", "bravo", trace)) << Evidence();
    EXPECT_TRUE(ClickUntil(*aliceWindow, NineBallRoomX, NineBallRoomY, trace, "enter alice 0"))
        << Evidence();
}

} // namespace
