// Esc from a peer game closes its connection, so the network tab must not offer to continue it:
// a continued host would wait with nothing listening, a continued joiner would wait for ever for
// an opponent who is gone. Both roles, each through its real connection on loopback.
#include "AppTestSupport.h"

#include "WindowMessages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform;

namespace {

// A loopback port that takes connections into its backlog: the host a joiner connects to.
class BacklogListener {
public:
    BacklogListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
            ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~BacklogListener() { ::close(fd_); }
    BacklogListener(const BacklogListener&) = delete;
    BacklogListener& operator=(const BacklogListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct PeerContinueFixture : AppFixture {
    bool GameViewShown() const { return app.modalPage == nullptr && app.playActive; }
    // A left click at a client point, as the window layer hands it on.
    void Click(int x, int y)
    {
        app.MsgProc(WM_LBUTTONDOWN, 0, static_cast<std::intptr_t>(x | (y << 16)));
    }
};

} // namespace

TEST_F(PeerContinueFixture, EscFromAPeerGameLeavesNoContinueOnTheNetworkTab)
{
    const BacklogListener host;
    ASSERT_GT(host.Port(), 0);
    for (const int role : {MenuBar::HostGame, MenuBar::JoinGame}) {
        SCOPED_TRACE(role == MenuBar::HostGame ? "hosting" : "joining");
        StartUp();
        app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
        app.menuBar.Check(ChooserGroup::HostJoin, role);
        app.modalPage = &app.frontEnd;
        app.peerLink.SetPort(role == MenuBar::HostGame ? 0 : host.Port());
        app.StartPeerGame("ann", "127.0.0.1");
        if (role == MenuBar::JoinGame) {
            ASSERT_TRUE(app.peerLink.Joining()) << app.networkNotice;
            app.OnPeerConnected(0);
        }
        ASSERT_TRUE(GameViewShown()) << app.networkNotice;
        ASSERT_EQ(app.prefs.GameMode(), 2);

        app.OnKeyDown(VK_ESCAPE);
        ASSERT_FALSE(GameViewShown());
        EXPECT_FALSE(app.peerLink.Hosting() || app.peerLink.Joining());
        EXPECT_NE(app.SavedGameMode(), 2) << "the connection is gone; nothing to continue";

        // The network tab, as the player opens it: no Continue, and a click where it would be
        // stays on the front end.
        app.frontEnd.current = &app.frontEnd.netPlay;
        app.frontEnd.netPlay.Activate();
        EXPECT_FALSE(app.frontEnd.netPlay.continueAvailable);
        app.Render();
        const int cx = (app.clientRect.right - app.clientRect.left) / 2;
        const int cy = (app.clientRect.bottom - app.clientRect.top) / 2;
        Click(cx, cy + 186);
        EXPECT_FALSE(GameViewShown()) << "a dead peer game was continued";
        app.peerLink.Close();
    }
}
