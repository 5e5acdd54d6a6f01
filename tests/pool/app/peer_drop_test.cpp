// A host in a game whose opponent's connection drops: the frame's close poll may see the drop
// before the close message arrives, and the host must then show the disconnection and wait again
// for the next opponent, not stay in a game with nobody. The opponent's close message that comes
// late changes nothing more. Real connections on loopback; the messages are handed over as the
// frame loop hands them.
#include "AppTestSupport.h"

#include "net/LobbyRecords.h"
#include "net/NetEvents.h"

#include "WindowMessages.h"

#include <SDL.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

using namespace platform;

namespace {

// A bound on every wait for the network threads; reached only when something is broken.
constexpr auto DropWaitLimit = std::chrono::seconds(10);

bool WaitForNetwork(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + DropWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The opponent: a plain blocking socket that joins the host, reads its settings, answers with
// its name and then goes away.
class Opponent {
public:
    explicit Opponent(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const timeval limit{static_cast<time_t>(DropWaitLimit.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ =
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Opponent()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Opponent(const Opponent&) = delete;
    Opponent& operator=(const Opponent&) = delete;

    bool Connected() const { return connected_; }
    bool TakeSettingsAndAnswer(const std::string& name) const
    {
        Record settings(BuildGameSettings(0, "").size());
        const Record answer = BuildPeerName(name);
        return ::recv(fd_, settings.data(), settings.size(), MSG_WAITALL) ==
                   static_cast<ssize_t>(settings.size()) &&
               ::send(fd_, answer.data(), answer.size(), MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(answer.size());
    }
    // Gone without a word: a reset (no lingering), or an orderly close.
    void Drop(bool reset)
    {
        if (reset) {
            const linger none{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &none, sizeof none);
        }
        ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

struct PeerDropFixture : AppFixture {
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        app.peerLink.Close();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void DeliverNetMessages()
    {
        SDL_Event event{};
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, NetEventType(), NetEventType()) == 1)
            app.MsgProc(
                static_cast<std::uint32_t>(event.user.code),
                reinterpret_cast<std::uintptr_t>(event.user.data2),
                static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(event.user.data1)));
    }
    bool GameViewShown() const { return app.modalPage == nullptr && app.playActive; }
    // Whether a frame drew the "Network disconnected!" box since the shapes were cleared.
    bool DisconnectNoticeDrawn() const
    {
        return std::any_of(recorder->shapes.begin(), recorder->shapes.end(), [](const Shape2D& s) {
            return !s.colours.empty() &&
                   std::all_of(s.colours.begin(), s.colours.end(),
                               [](std::uint32_t colour) { return colour == 0x64646464u; });
        });
    }
    // Hosts and plays with an opponent until the opponent's name has arrived.
    void PlayWith(Opponent& opponent, const std::string& name)
    {
        ASSERT_TRUE(opponent.Connected());
        ASSERT_TRUE(WaitForNetwork([&] {
            DeliverNetMessages();
            return !app.waitingForOpponent;
        }));
        ASSERT_TRUE(opponent.TakeSettingsAndAnswer(name));
        ASSERT_TRUE(WaitForNetwork([&] {
            DeliverNetMessages();
            return app.shotResult.playerTwoName == name;
        }));
        ASSERT_TRUE(app.peerConnected);
        ASSERT_TRUE(GameViewShown());
    }
};

} // namespace

TEST_F(PeerDropFixture, AHostWhoseOpponentDropsNoticesItByTheFramesPollAndWaitsAgain)
{
    StartUp();
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
    app.menuBar.Check(ChooserGroup::HostJoin, MenuBar::HostGame);
    app.peerLink.SetPort(0);
    app.StartPeerGame("ann", "");
    ASSERT_TRUE(app.peerLink.Hosting()) << app.networkNotice;
    const int port = app.peerLink.ListeningPort();
    GameHostSocket* const host = app.peerLink.HostSocket();

    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "orderly close");
        Opponent opponent(port);
        ASSERT_NO_FATAL_FAILURE(PlayWith(opponent, "bob"));
        EXPECT_TRUE(app.NetworkGameLive());

        opponent.Drop(reset);
        ASSERT_TRUE(WaitForNetwork([&] { return host->PeerClosed(); }));
        recorder->shapes.clear();
        app.PollPeerClosed(); // the frame's poll, before the close message is handed over
        EXPECT_TRUE(DisconnectNoticeDrawn()) << "the host was left in a game with nobody";
        EXPECT_FALSE(app.peerConnected);
        EXPECT_TRUE(app.waitingForOpponent);
        EXPECT_EQ(app.shotResult.playerTwoName, "???");
        EXPECT_FALSE(app.NetworkGameLive());
        EXPECT_TRUE(GameViewShown()) << "a host waits again in the game view";
        EXPECT_EQ(app.peerLink.HostSocket(), host) << "still listening";

        recorder->shapes.clear();
        DeliverNetMessages(); // the close message, late
        app.PollPeerClosed();
        EXPECT_FALSE(DisconnectNoticeDrawn()) << "the drop was shown twice";
        EXPECT_TRUE(app.waitingForOpponent);
        EXPECT_TRUE(GameViewShown());
        EXPECT_EQ(host->PeerCount(), 0u);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}
