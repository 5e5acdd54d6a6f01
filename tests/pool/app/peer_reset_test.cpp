// Peers that reach a waiting host's port and reset at once, before its settings reach them: the
// host drops each and goes on waiting, with no message box and no disconnection notice, whichever
// of the accept's settings message and the close it takes first; an honest joiner then gets the
// settings and plays. Real connections on loopback, the messages handed over as the frame loop
// hands them.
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
#include <optional>
#include <thread>

using namespace platform;

namespace {

// A bound on every wait for the network threads; reached only when something is broken.
constexpr auto SocketWaitLimit = std::chrono::seconds(10);

bool PollUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + SocketWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A test's own peer of the host's port: a plain blocking socket.
class RawPeer {
public:
    explicit RawPeer(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const timeval limit{static_cast<time_t>(SocketWaitLimit.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ =
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected_; }
    // Closes in order, or with a reset (no lingering) as a peer that gives up at once.
    void Close(bool reset)
    {
        if (reset) {
            const linger none{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &none, sizeof none);
        }
        ::close(fd_);
        fd_ = -1;
    }
    bool Send(const Record& record) const
    {
        return ::send(fd_, record.data(), record.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(record.size());
    }
    std::optional<Record> Receive(std::size_t size) const
    {
        Record record(size);
        if (::recv(fd_, record.data(), size, MSG_WAITALL) != static_cast<ssize_t>(size))
            return std::nullopt;
        return record;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

struct PeerResetFixture : AppFixture {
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
    // The queued network messages to the application, as the window layer hands them on.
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
};

} // namespace

TEST_F(PeerResetFixture, PeersGoneBeforeTheSettingsLeaveTheHostWaitingAndAJoinerThenPlays)
{
    StartUp();
    app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
    app.menuBar.Check(ChooserGroup::HostJoin, MenuBar::HostGame);
    app.prefs.SetGameType(7);
    app.peerLink.SetPort(0);
    app.StartPeerGame("ann", "");
    ASSERT_TRUE(app.peerLink.Hosting()) << app.networkNotice;
    const int port = app.peerLink.ListeningPort();
    GameHostSocket* const host = app.peerLink.HostSocket();

    // Two peers that reset and one that closes in order, in each order the host may take
    // the accept's message and the close in.
    for (const bool settingsFirst : {true, false}) {
        for (const bool reset : {true, true, false}) {
            SCOPED_TRACE(std::string(reset ? "reset" : "orderly close") + ", " +
                         (settingsFirst ? "settings" : "close") + " taken first");
            RawPeer rude(port);
            ASSERT_TRUE(rude.Connected());
            ASSERT_TRUE(PollUntil([&] { return host->PeerCount() == 1; }));
            rude.Close(reset);
            ASSERT_TRUE(PollUntil([&] { return host->PeerClosed(); }));
            recorder->shapes.clear();
            if (!settingsFirst)
                app.PollPeerClosed(); // the frame's poll saw the close before the accept's message
            DeliverNetMessages();
            app.PollPeerClosed();
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_FALSE(DisconnectNoticeDrawn()) << "no game was played with it";
            EXPECT_EQ(host->PeerCount(), 0u) << "the gone peer is dropped";
            EXPECT_TRUE(app.waitingForOpponent);
            EXPECT_FALSE(app.peerConnected);
            EXPECT_TRUE(GameViewShown());
            EXPECT_EQ(app.peerLink.HostSocket(), host) << "still listening";
            boxes.clear();
        }
    }

    // An honest joiner gets the host's settings; its name comes back, and the host breaks.
    RawPeer joiner(port);
    ASSERT_TRUE(joiner.Connected());
    ASSERT_TRUE(PollUntil([&] {
        DeliverNetMessages();
        return !app.waitingForOpponent;
    }));
    const std::optional<Record> settings = joiner.Receive(BuildGameSettings(0, "").size());
    ASSERT_TRUE(settings.has_value());
    const RecordReader received(*settings);
    EXPECT_EQ(received.U32(0), MsgGameSettings);
    EXPECT_EQ(received.I32(16), 7);
    EXPECT_EQ(received.Text(24, 32), "ann");
    ASSERT_TRUE(joiner.Send(BuildPeerName("bob")));
    ASSERT_TRUE(PollUntil([&] {
        DeliverNetMessages();
        return app.shotResult.playerTwoName == "bob";
    }));
    EXPECT_TRUE(app.peerConnected);
    EXPECT_TRUE(GameViewShown());
    EXPECT_EQ(app.turn.one, 1);
    EXPECT_EQ(app.control, LocalControl);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}
