// Two real corvanta processes play peer to peer on loopback under a private X server, set up
// through their real input with xdotool: alice hosts, bob joins by typing 127.0.0.1. Each side's
// turns are played by the test-only automatic hand (CORVANTA_TEST_AUTOPLAY), which also writes
// every ball's resting place after each shot, so both tables can be compared bit for bit. Bob
// chats, then quits; alice is back to waiting and carol joins and plays.
#include "TwoClientsDriver.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace two_clients;

// The longest a running game may show no shot sent and no table come to rest: a shot's roll and
// the next player's choice under the sanitizers on a busy two-core machine take a fraction of it.
constexpr std::chrono::seconds PlayStall{60};

// Client points of the peer-to-peer controls on the network tab (720 x 500 window).
constexpr int ModeChooserX = 550, ModeChooserY = 95;
constexpr int PeerToPeerX = 590, PeerToPeerY = 138;
constexpr int HostJoinChooserX = 570, HostJoinChooserY = 130;
constexpr int JoinEntryX = 590, JoinEntryY = 168;
constexpr int EmptyX = 400, EmptyY = 400; // closes an open chooser list
constexpr int NameBoxX = 520, NameBoxY = 250;
constexpr int AddressBoxX = 520, AddressBoxY = 290;
constexpr int NewGameX = 580, NewGameY = 436;

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Shot number -> the balls' resting places, from a program's log.
std::map<int, std::string> RestingPlaces(const std::string& log)
{
    std::map<int, std::string> places;
    std::istringstream lines(log);
    const std::string prefix = "balls at rest after shot ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(prefix);
        if (at == std::string::npos)
            continue;
        const std::string rest = line.substr(at + prefix.size());
        const std::size_t colon = rest.find(':');
        places[std::stoi(rest.substr(0, colon))] = rest.substr(colon + 1);
    }
    return places;
}

class PeerToPeer : public ::testing::Test {
protected:
    std::unique_ptr<testsupport::ProgramProcess> Start(const char* who)
    {
        EXPECT_TRUE(WriteQuickPreferences(home / who));
        return StartCorvanta({"DISPLAY=" + display.Name(), "XDG_DATA_HOME=" + (home / who).string(),
                              "CORVANTA_PEER_PORT=" + std::to_string(port), "SDL_AUDIODRIVER=dummy",
                              "CORVANTA_TEST_AUTOPLAY=1"},
                             home / (std::string(who) + ".log"));
    }
    std::string Log(const char* who) const
    {
        return testfiles::Read(home / (std::string(who) + ".log"));
    }
    bool LogShows(const char* who, const std::string& part, long count = 1,
                  std::chrono::seconds limit = std::chrono::seconds(20)) const
    {
        return WaitUntil([&] { return CountOf(Log(who), part) >= count; }, limit);
    }
    // The network tab in peer-to-peer mode, hosting or joining, with the player's name typed.
    static void ChoosePeerToPeer(const Window& window, bool join, const std::string& name)
    {
        window.Click(NetworkTabX, NetworkTabY);
        window.Click(ModeChooserX, ModeChooserY);
        window.Click(PeerToPeerX, PeerToPeerY);
        window.Click(EmptyX, EmptyY);
        if (join) {
            window.Click(HostJoinChooserX, HostJoinChooserY);
            window.Click(JoinEntryX, JoinEntryY);
            window.Click(EmptyX, EmptyY);
        }
        window.Click(NameBoxX, NameBoxY);
        window.Type(name);
    }
    // Repeated while the program may still be starting and miss clicks, though not before a
    // busy machine had time to act on them (a second New Game over a first that took would
    // start another): done once the log shows `line` one more time.
    bool NewGameUntil(const Window& window, const char* who, const std::string& line, bool join,
                      const std::string& name)
    {
        const long before = CountOf(Log(who), line);
        for (int attempt = 0; attempt < 8; ++attempt) {
            ChoosePeerToPeer(window, join, name);
            if (join) {
                window.Click(AddressBoxX, AddressBoxY);
                window.Type("127.0.0.1");
            }
            window.Click(NewGameX, NewGameY);
            if (LogShows(who, line, before + 1, std::chrono::seconds(20)))
                return true;
        }
        return false;
    }
    // Waits for `done` as long as the play moves on: a shot sent or a table come to rest in
    // any of the programs.
    bool WaitForPlay(const std::function<bool()>& done) const
    {
        return WaitWhileProgressing(
            done,
            [&] {
                long progress = 0;
                for (const char* who : {"alice", "bob", "carol"}) {
                    const std::string log = Log(who);
                    progress += CountOf(log, "shot sent") + CountOf(log, "balls at rest");
                }
                return progress;
            },
            PlayStall);
    }
    static std::string Stalled()
    {
        return "no shot sent and no table come to rest for " + std::to_string(PlayStall.count()) +
               " s\n";
    }
    std::string CarolShown() const
    {
        return LogTail(home / "carol.log") +
               (carolWindow != nullptr ? WindowShown(*carolWindow, "carol", home) : "");
    }
    // Both players' logs and what their windows show, for a failure message; the pictures are
    // kept in `home`, which a failed test leaves behind.
    std::string Logs() const
    {
        std::string shown = LogTail(home / "alice.log") + LogTail(home / "bob.log");
        for (const auto& [name, window] :
             {std::pair{"alice", aliceWindow.get()}, {"bob", bobWindow.get()}}) {
            if (window != nullptr)
                shown += WindowShown(*window, name, home);
        }
        return shown;
    }

    void TearDown() override
    {
        if (const char* dir = std::getenv("TWO_CLIENTS_SCREENSHOTS"); dir != nullptr && *dir != 0) {
            if (aliceWindow != nullptr)
                aliceWindow->Save(fs::path(dir) / "PeerToPeer-alice.png");
            if (carolWindow != nullptr)
                carolWindow->Save(fs::path(dir) / "PeerToPeer-carol.png");
        }
        aliceWindow.reset();
        bobWindow.reset();
        carolWindow.reset();
        alice.reset();
        bob.reset();
        carol.reset();
        // A failed test keeps the programs' logs and the windows' pictures it names.
        if (!HasFailure()) {
            std::error_code ignored;
            fs::remove_all(home, ignored);
        }
    }

    PrivateDisplay display;
    int port = FreePort();
    fs::path home = fs::temp_directory_path() / ("corvanta-peer-" + std::to_string(getpid()));
    std::unique_ptr<testsupport::ProgramProcess> alice, bob, carol;
    std::unique_ptr<Window> aliceWindow, bobWindow, carolWindow;
};

TEST_F(PeerToPeer, PeerToPeerHostAndJoinerPlayTheSameTableChatAndTheHostWaitsAgainForTheNext)
{
    if (!ToolsPresent()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    }
    ASSERT_FALSE(display.Name().empty());
    alice = Start("alice");
    bob = Start("bob");
    ASSERT_TRUE(alice->Started() && bob->Started());
    aliceWindow = std::make_unique<Window>(display.Name(), alice->Pid());
    bobWindow = std::make_unique<Window>(display.Name(), bob->Pid());
    ASSERT_TRUE(aliceWindow->Found() && bobWindow->Found());
    aliceWindow->MoveTo(0, 0);
    bobWindow->MoveTo(560, 520);
    // The window shows its title before the front end takes clicks.
    AwaitFrontEnd(*aliceWindow);
    AwaitFrontEnd(*bobWindow);

    // Alice hosts and waits; bob joins by the host's address.
    ASSERT_TRUE(NewGameUntil(*aliceWindow, "alice", "waiting for an opponent", false, "alice"))
        << Logs();
    ASSERT_TRUE(NewGameUntil(*bobWindow, "bob", "connected to the host 127.0.0.1", true, "bob"))
        << Logs();
    // Both know both names: bob took the host's, alice got bob's.
    ASSERT_TRUE(LogShows("bob", "peer game: bob against alice")) << Logs();
    ASSERT_TRUE(LogShows("alice", "opponent: bob")) << Logs();

    // Bob chats while alice's hand breaks: his game took the host's settings before it logged
    // the players, so the keys from here on reach its chat line.
    bobWindow->Run("mousemove --window " + bobWindow->Id() + " 360 250");
    bobWindow->Type("goodgame");
    bobWindow->Key("Return");
    EXPECT_TRUE(LogShows("alice", "chat from bob: goodgame")) << Logs();
    // No more input goes to either window: smaller ones draw each frame of the play sooner.
    aliceWindow->Resize(PlayWidth, PlayHeight);
    bobWindow->Resize(PlayWidth, PlayHeight);

    // The break and at least two shots each way; every shot leaves both tables the same.
    ASSERT_TRUE(WaitForPlay([&] {
        return CountOf(Log("alice"), "shot sent") >= 3 && CountOf(Log("bob"), "shot sent") >= 2;
    })) << Stalled()
        << Logs();
    ASSERT_TRUE(WaitForPlay([&] {
        return RestingPlaces(Log("alice")).size() >= 5 && RestingPlaces(Log("bob")).size() >= 5;
    })) << Stalled()
        << Logs();
    const auto alicePlaces = RestingPlaces(Log("alice"));
    const auto bobPlaces = RestingPlaces(Log("bob"));
    int compared = 0;
    for (const auto& [shot, places] : alicePlaces) {
        if (const auto it = bobPlaces.find(shot); it != bobPlaces.end()) {
            EXPECT_EQ(places, it->second) << "after shot " << shot;
            ++compared;
        }
    }
    EXPECT_GE(compared, 5);

    // Bob quits: alice sees the close and waits for the next opponent.
    bob->Signal(SIGTERM);
    EXPECT_TRUE(bob->Exited(std::chrono::seconds(30)));
    ASSERT_TRUE(LogShows("alice", "the connection to the other player closed")) << Logs();

    // Carol joins the waiting host and plays.
    carol = Start("carol");
    ASSERT_TRUE(carol->Started());
    carolWindow = std::make_unique<Window>(display.Name(), carol->Pid());
    ASSERT_TRUE(carolWindow->Found());
    carolWindow->MoveTo(560, 520);
    AwaitFrontEnd(*carolWindow);
    ASSERT_TRUE(
        NewGameUntil(*carolWindow, "carol", "connected to the host 127.0.0.1", true, "carol"))
        << Logs() << CarolShown();
    ASSERT_TRUE(LogShows("carol", "peer game: carol against alice")) << CarolShown();
    ASSERT_TRUE(LogShows("alice", "opponent: carol")) << Logs();
    carolWindow->Resize(PlayWidth, PlayHeight);
    ASSERT_TRUE(WaitForPlay([&] { return RestingPlaces(Log("carol")).size() >= 2; }))
        << Stalled() << Logs() << CarolShown();
    // Carol's tables are among alice's (each side logs when its own balls come to rest).
    const auto carolsAmongAlices = [&] {
        const auto hostPlaces = RestingPlaces(Log("alice"));
        const auto joinPlaces = RestingPlaces(Log("carol"));
        return std::all_of(joinPlaces.begin(), joinPlaces.end(), [&](const auto& joined) {
            return std::any_of(hostPlaces.begin(), hostPlaces.end(),
                               [&](const auto& hosted) { return hosted.second == joined.second; });
        });
    };
    EXPECT_TRUE(WaitUntil(carolsAmongAlices, std::chrono::seconds(30)))
        << "carol's shots left a table alice never had\n"
        << Logs() << CarolShown();
}

} // namespace
