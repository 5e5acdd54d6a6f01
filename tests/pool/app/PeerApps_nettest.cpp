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

// One application without a window, as the framework starts it.
struct PeerApp {
    void StartUp()
    {
        app.loader = &loader;
        app.device = MakeRecordingDevice(&recorder, 1024, 768);
        app.clientRect = {0, 0, 1024, 768};
        ASSERT_EQ(app.OneTimeSceneInit(), ResultOk);
        ASSERT_EQ(app.InitDeviceObjects(), ResultOk);
        ASSERT_EQ(app.RestoreDeviceObjects(), ResultOk);
    }
    void ChoosePeerToPeer(int hostJoin)
    {
        app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
        app.menuBar.Check(ChooserGroup::HostJoin, hostJoin);
    }
    bool FrontEndShown() const { return app.modalPage == &app.frontEnd && !app.playActive; }
    // Typed as the window layer hands keys over: the key, then its character.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            app.MsgProc(WM_KEYDOWN, static_cast<std::uintptr_t>(std::toupper(c)), 0);
            app.MsgProc(WM_CHAR, static_cast<std::uintptr_t>(c), 0);
        }
    }

    RecordingLoader loader;
    PoolGameApp app{BlockGlyphFactory()};
    Recording2DBackend* recorder = nullptr;
};

// Network messages from SDL's queue to every app, as each one's frame loop would hand them
// over (an app takes only its own connection's). Messages named in `heldBack` stay unhandled.
class NetPump {
public:
    NetPump(std::initializer_list<PeerApp*> apps,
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
                for (PeerApp* side : apps_)
                    side->app.MsgProc(message.id, message.wParam, message.lParam);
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
    std::vector<PeerApp*> apps_;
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

struct PeerAppsFixture : testing::Test {
    PeerAppsFixture()
        : hooks(Hooks{[this](const MessageBoxRequest& box) {
                          boxes.push_back(box.caption + ": " + box.text);
                          return MessageResultOk;
                      },
                      [](std::uint32_t) {}, nullptr, nullptr,
                      [](const std::string&) { return true; }})
    {
        setenv("CORVANTA_DATA_DIR", CORVANTA_STAGE_DIR, 1);
    }
    ~PeerAppsFixture() override { unsetenv("CORVANTA_DATA_DIR"); }
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        GetLobbyInbox().ClearGameMessages();
    }
    void TearDown() override
    {
        host.app.peerLink.Close();
        joiner.app.peerLink.Close();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // The joiner on the network-play page, joining 127.0.0.1 at `port`.
    void Join(int port)
    {
        joiner.ChoosePeerToPeer(MenuBar::JoinGame);
        joiner.app.prefs.SetGameType(5);
        joiner.app.modalPage = &joiner.app.frontEnd;
        joiner.app.playActive = false;
        joiner.app.peerLink.SetPort(port);
        joiner.app.StartPeerGame("bob", "127.0.0.1");
    }

    ScopedHooks hooks;
    std::vector<std::string> boxes;
    PeerApp host;
    PeerApp joiner;
};

} // namespace

TEST_F(PeerAppsFixture, TheHostsChatLineAndCueAimReachTheJoiner)
{
    host.StartUp();
    host.ChoosePeerToPeer(MenuBar::HostGame);
    host.app.prefs.SetGameType(7);
    host.app.peerLink.SetPort(0);
    host.app.StartPeerGame("ann", "");
    ASSERT_TRUE(host.app.peerLink.Hosting()) << host.app.networkNotice;
    joiner.StartUp();
    Join(host.app.peerLink.ListeningPort());
    ASSERT_TRUE(joiner.app.peerLink.Joining()) << joiner.app.networkNotice;

    // Both in the game: the joiner took the host's settings, the host has the joiner's name.
    NetPump pump({&host, &joiner});
    ASSERT_TRUE(pump.Until(
        [&] { return joiner.app.peerConnected && host.app.shotResult.playerTwoName == "bob"; }));
    EXPECT_EQ(joiner.app.shotResult.playerTwoName, "ann");
    EXPECT_EQ(host.app.control, ControlLocal);
    EXPECT_EQ(joiner.app.control, ControlRemote);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // A line typed on the host shows on the joiner.
    host.Type("hello");
    ASSERT_TRUE(host.app.chatTyping);
    const std::string line = host.app.chatBox.Value();
    ASSERT_NE(line.find("hello"), std::string::npos) << line;
    host.app.MsgProc(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(pump.Until([&] { return joiner.app.receivedChat == line; }))
        << "the joiner shows \"" << joiner.app.receivedChat << "\"";

    // Both views settle (the camera flies behind the cue ball after a new game).
    for (int frame = 0; frame < 40; ++frame) {
        host.app.FrameMove();
        joiner.app.FrameMove();
    }
    ASSERT_FALSE(host.app.camera.flightActive);
    ASSERT_FALSE(joiner.app.camera.flightActive);

    // The host swings the view round, past the turn that sends the aim again; the new aim goes
    // out and moves the joiner's cue.
    const float yawBefore = host.app.cue.current[1];
    for (int step = 1; step <= 8 && std::abs(host.app.cue.current[1] - yawBefore) <= kAimResendYaw;
         ++step) {
        host.app.MsgProc(WM_MOUSEMOVE, 0, MakePointParam(300 + 60 * step, 300));
        host.app.FrameMove();
    }
    const float sentYaw = host.app.cue.current[1];
    ASSERT_GT(std::abs(sentYaw - yawBefore), kAimResendYaw) << "the host's cue did not turn";
    ASSERT_EQ(host.app.peerAimThrottle.LastSentYaw(), sentYaw) << "the host sent no new aim";
    const CuePose hostAim = PlaceCueFromCamera(
        host.app.BallsInPlay(),
        {{host.app.camera.eye.x, host.app.camera.eye.y, host.app.camera.eye.z},
         {host.app.camera.target.x, host.app.camera.target.y, host.app.camera.target.z},
         host.app.spinX,
         host.app.spinY,
         host.app.cueElevation,
         host.app.cuePull});
    const auto joinerAimed = [&] {
        joiner.app.FrameMove();
        return !joiner.app.cue.pending.empty() && joiner.app.cue.pending.back()[1] == sentYaw;
    };
    const auto end = std::chrono::steady_clock::now() + PeerWait;
    while (!joinerAimed() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(joiner.app.cue.pending.empty()) << "no aim reached the joiner";
    EXPECT_EQ(joiner.app.cue.pending.back()[0], host.app.cue.current[0]);
    EXPECT_EQ(joiner.app.cue.pending.back()[1], sentYaw);
    EXPECT_EQ(joiner.app.cue.position.x, hostAim.tip.x);
    EXPECT_EQ(joiner.app.cue.position.y, hostAim.tip.y);
    EXPECT_EQ(joiner.app.cue.position.z, hostAim.tip.z);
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
    joiner.StartUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        RawListener listener;
        Join(listener.Port());
        ASSERT_TRUE(joiner.app.peerLink.Joining()) << joiner.app.networkNotice;
        const Accepted accepted(listener.AcceptOne());
        ASSERT_GE(accepted.fd, 0);
        c.apply(joiner.app);
        const int mode = joiner.app.prefs.GameMode();

        ASSERT_TRUE(NetPump({&joiner}).UntilHandled(WM_NET_CONNECTED));
        EXPECT_FALSE(joiner.app.peerLink.Joining());
        EXPECT_EQ(joiner.app.lobbySocket, joiner.app.lobbyClient.Socket())
            << "no record goes through the closed connection";
        EXPECT_EQ(joiner.app.prefs.GameMode(), mode);
        EXPECT_EQ(joiner.FrontEndShown(), c.frontEnd);
        EXPECT_EQ(joiner.app.control, ControlLocal);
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
    joiner.StartUp();
    Join(listener.Port());
    ASSERT_TRUE(joiner.app.peerLink.Joining()) << joiner.app.networkNotice;
    const Accepted accepted(listener.AcceptOne());
    ASSERT_GE(accepted.fd, 0);
    ASSERT_TRUE(WriteAll(accepted.fd, BuildGameSettings(7, "hoster")));

    ASSERT_TRUE(NetPump({&joiner}, {WM_NET_CONNECTED}).UntilHandled(WM_NET_SETTINGS));
    EXPECT_TRUE(joiner.FrontEndShown());
    EXPECT_FALSE(joiner.app.peerConnected);
    EXPECT_FALSE(joiner.app.peerLink.SettingsTaken());
    EXPECT_EQ(joiner.app.prefs.GameType(), 5);
    EXPECT_NE(joiner.app.shotResult.playerTwoName, "hoster");
    ASSERT_TRUE(joiner.app.peerLink.Joining());

    // Whatever the joiner sent arrives before its close.
    joiner.app.peerLink.Close();
    std::vector<std::uint8_t> received;
    ASSERT_TRUE(ReadUntilClosed(accepted.fd, received));
    EXPECT_TRUE(received.empty()) << received.size() << " bytes sent to the host";
}
