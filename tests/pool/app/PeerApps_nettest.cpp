// Peer-to-peer play between application objects in one process, over loopback, without windows:
// two apps (a host and a joiner) that chat and aim at each other, and a joiner against a
// hand-driven host that checks what a joining side does with a connection the player no longer
// wants and with settings that reach it before its game view is open.
#include "AppTestSupport.h"

#include "net/LobbyInbox.h"
#include "net/LobbyRecords.h"
#include "net/NetEvents.h"
#include "net/NetTestSupport.h"

#include "CuePlacement.h"
#include "WindowMessages.h"

#include <SDL.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr auto PeerWait = std::chrono::seconds(10); // loopback answers in far less

// A second application without a window, started as AppFixture starts its own.
struct SecondApp {
    void StartUp()
    {
        app.loader = &loader;
        app.device = MakeRecordingDevice(&recorder, 1024, 768);
        app.clientRect = {0, 0, 1024, 768};
        ASSERT_EQ(app.OneTimeSceneInit(), ResultOk);
        ASSERT_EQ(app.InitDeviceObjects(), ResultOk);
        ASSERT_EQ(app.RestoreDeviceObjects(), ResultOk);
    }

    RecordingLoader loader;
    PoolGameApp app{BlockGlyphFactory()};
    Recording2DBackend* recorder = nullptr;
};

void PickPeerToPeer(PoolGameApp& app, int hostJoin)
{
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
    app.menuBar.Check(ChooserGroup::HostJoin, hostJoin);
}

bool AtFrontEnd(const PoolGameApp& app)
{
    return app.modalPage == &app.frontEnd && !app.playActive;
}

// Typed as the window layer hands keys over: the key, then its character.
void TypeKeys(PoolGameApp& app, const std::string& text)
{
    for (const char c : text) {
        app.MsgProc(WM_KEYDOWN, static_cast<std::uintptr_t>(std::toupper(c)), 0);
        app.MsgProc(WM_CHAR, static_cast<std::uintptr_t>(c), 0);
    }
}

// Network messages from SDL's queue to every app, as each one's frame loop would hand them
// over (an app takes only its own connection's). Messages named in `heldBack` stay unhandled.
class NetPump {
public:
    NetPump(std::initializer_list<PoolGameApp*> apps,
            std::initializer_list<std::uint32_t> heldBack = {})
        : apps_(apps), heldBack_(heldBack)
    {
    }
    // Until `done` holds; false when it never did.
    bool Until(const std::function<bool()>& done)
    {
        const TranslateContext context{true, NetEventType(), nullptr};
        const auto end = std::chrono::steady_clock::now() + PeerWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            SDL_Event event{};
            if (SDL_WaitEventTimeout(&event, 20) != 1)
                continue;
            std::vector<WindowMessage> messages;
            TranslateEvent(event, context, messages);
            for (const WindowMessage& message : messages) {
                if (std::find(heldBack_.begin(), heldBack_.end(), message.id) != heldBack_.end())
                    continue;
                for (PoolGameApp* app : apps_)
                    app->MsgProc(message.id, message.wParam, message.lParam);
                handled_.push_back(message.id);
            }
        }
        return true;
    }
    bool UntilHandled(std::uint32_t message)
    {
        return Until(
            [&] { return std::find(handled_.begin(), handled_.end(), message) != handled_.end(); });
    }

private:
    std::vector<PoolGameApp*> apps_;
    std::vector<std::uint32_t> heldBack_;
    std::vector<std::uint32_t> handled_;
};

// Everything the other end sent until it closed; false when it did not close in time.
bool ReadUntilClosed(int fd, std::vector<std::uint8_t>& received)
{
    const auto end = std::chrono::steady_clock::now() + PeerWait;
    while (std::chrono::steady_clock::now() < end) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 50) != 1)
            continue;
        std::uint8_t chunk[512];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return true;
        received.insert(received.end(), chunk, chunk + got);
    }
    return false;
}

// The fixture's own app is the host, or the joiner when a test drives the host by hand.
struct PeerAppsFixture : AppFixture {
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        GetLobbyInbox().ClearGameMessages();
    }
    void TearDown() override
    {
        app.peerLink.Close();
        second.app.peerLink.Close();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // `side` on the network-play page, joining 127.0.0.1 at `port`.
    static void Join(PoolGameApp& side, int port)
    {
        PickPeerToPeer(side, MenuBar::JoinGame);
        side.prefs.SetGameType(5);
        side.modalPage = &side.frontEnd;
        side.playActive = false;
        side.peerLink.SetPort(port);
        side.StartPeerGame("bob", "127.0.0.1");
    }

    SecondApp second;
};

} // namespace

TEST_F(PeerAppsFixture, TheHostsChatLineAndCueAimReachTheJoiner)
{
    PoolGameApp& host = app;
    PoolGameApp& joiner = second.app;
    StartUp();
    PickPeerToPeer(host, MenuBar::HostGame);
    host.prefs.SetGameType(7);
    host.peerLink.SetPort(0);
    host.StartPeerGame("ann", "");
    ASSERT_TRUE(host.peerLink.Hosting()) << host.networkNotice;
    second.StartUp();
    Join(joiner, host.peerLink.ListeningPort());
    ASSERT_TRUE(joiner.peerLink.Joining()) << joiner.networkNotice;

    // Both in the game: the joiner took the host's settings, the host has the joiner's name.
    NetPump pump({&host, &joiner});
    ASSERT_TRUE(
        pump.Until([&] { return joiner.peerConnected && host.shotResult.playerTwoName == "bob"; }));
    EXPECT_EQ(joiner.shotResult.playerTwoName, "ann");
    EXPECT_EQ(host.control, ControlLocal);
    EXPECT_EQ(joiner.control, ControlRemote);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // A line typed on the host shows on the joiner.
    TypeKeys(host, "hello");
    ASSERT_TRUE(host.chatTyping);
    const std::string line = host.chatBox.Value();
    ASSERT_NE(line.find("hello"), std::string::npos) << line;
    host.MsgProc(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(pump.Until([&] { return joiner.receivedChat == line; }))
        << "the joiner shows \"" << joiner.receivedChat << "\"";

    // Both views settle (the camera flies behind the cue ball after a new game).
    for (int frame = 0; frame < 40; ++frame) {
        host.FrameMove();
        joiner.FrameMove();
    }
    ASSERT_FALSE(host.camera.flightActive);
    ASSERT_FALSE(joiner.camera.flightActive);

    // The host swings the view round, past the turn that sends the aim again; the new aim goes
    // out and moves the joiner's cue.
    const float yawBefore = host.cue.current[1];
    for (int step = 1; step <= 8 && std::abs(host.cue.current[1] - yawBefore) <= kAimResendYaw;
         ++step) {
        host.MsgProc(WM_MOUSEMOVE, 0, MakePointParam(300 + 60 * step, 300));
        host.FrameMove();
    }
    const float sentYaw = host.cue.current[1];
    ASSERT_GT(std::abs(sentYaw - yawBefore), kAimResendYaw) << "the host's cue did not turn";
    ASSERT_EQ(host.peerAimThrottle.LastSentYaw(), sentYaw) << "the host sent no new aim";
    const CuePose hostAim = PlaceCueFromCamera(
        host.BallsInPlay(), {{host.camera.eye.x, host.camera.eye.y, host.camera.eye.z},
                             {host.camera.target.x, host.camera.target.y, host.camera.target.z},
                             host.spinX,
                             host.spinY,
                             host.cueElevation,
                             host.cuePull});
    const auto joinerAimed = [&] {
        joiner.FrameMove();
        return !joiner.cue.pending.empty() && joiner.cue.pending.back()[1] == sentYaw;
    };
    const auto end = std::chrono::steady_clock::now() + PeerWait;
    while (!joinerAimed() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(joiner.cue.pending.empty()) << "no aim reached the joiner";
    EXPECT_EQ(joiner.cue.pending.back()[0], host.cue.current[0]);
    EXPECT_EQ(joiner.cue.pending.back()[1], sentYaw);
    EXPECT_EQ(joiner.cue.position.x, hostAim.tip.x);
    EXPECT_EQ(joiner.cue.position.y, hostAim.tip.y);
    EXPECT_EQ(joiner.cue.position.z, hostAim.tip.z);
}

// A connection that completes after the player chose something else on the page, or went on to
// another game, is closed at once: the host sees it end and the player's choice stands.
TEST_F(PeerAppsFixture, AJoinCompletedAfterThePlayerChoseOtherwiseIsClosedAtOnce)
{
    const struct {
        const char* change;
        std::function<void(PoolGameApp&)> apply;
        bool frontEnd; // the front end still shows afterwards
    } cases[] = {
        {"the Internet Lobby chosen",
         [](PoolGameApp& app) {
             app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
         },
         true},
        {"hosting chosen",
         [](PoolGameApp& app) { app.menuBar.Check(ChooserGroup::HostJoin, MenuBar::HostGame); },
         true},
        {"a game against the computer started",
         [](PoolGameApp& app) {
             app.prefs.SetGameMode(0);
             app.PrepareMatch();
             app.EnterGameView();
             app.NewGame(7);
         },
         false},
    };
    StartUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        RawListener listener;
        Join(app, listener.Port());
        ASSERT_TRUE(app.peerLink.Joining()) << app.networkNotice;
        const Accepted accepted(listener.AcceptOne());
        ASSERT_GE(accepted.fd, 0);
        c.apply(app);
        const int mode = app.prefs.GameMode();

        ASSERT_TRUE(NetPump({&app}).UntilHandled(WM_NET_CONNECTED));
        EXPECT_FALSE(app.peerLink.Joining());
        EXPECT_EQ(app.lobbySocket, app.lobbyClient.Socket())
            << "no record goes through the closed connection";
        EXPECT_EQ(app.prefs.GameMode(), mode);
        EXPECT_EQ(AtFrontEnd(app), c.frontEnd);
        EXPECT_EQ(app.control, ControlLocal);
        std::vector<std::uint8_t> received;
        EXPECT_TRUE(ReadUntilClosed(accepted.fd, received)) << "the host still holds the join";
        EXPECT_TRUE(received.empty());
    }
}

// Host settings that reach a joiner whose game view is not open (its connection's own message
// still unhandled) start no game and send no name back.
TEST_F(PeerAppsFixture, HostSettingsWhileTheFrontEndShowsStartNoGameAndSendNothing)
{
    RawListener listener;
    StartUp();
    Join(app, listener.Port());
    ASSERT_TRUE(app.peerLink.Joining()) << app.networkNotice;
    const Accepted accepted(listener.AcceptOne());
    ASSERT_GE(accepted.fd, 0);
    ASSERT_TRUE(WriteAll(accepted.fd, BuildGameSettings(7, "hoster")));

    ASSERT_TRUE(NetPump({&app}, {WM_NET_CONNECTED}).UntilHandled(WM_NET_SETTINGS));
    EXPECT_TRUE(AtFrontEnd(app));
    EXPECT_FALSE(app.peerConnected);
    EXPECT_FALSE(app.peerLink.SettingsTaken());
    EXPECT_EQ(app.prefs.GameType(), 5);
    EXPECT_NE(app.shotResult.playerTwoName, "hoster");
    ASSERT_TRUE(app.peerLink.Joining());

    // Whatever the joiner sent arrives before its close.
    app.peerLink.Close();
    std::vector<std::uint8_t> received;
    ASSERT_TRUE(ReadUntilClosed(accepted.fd, received));
    EXPECT_TRUE(received.empty()) << received.size() << " bytes sent to the host";
}
