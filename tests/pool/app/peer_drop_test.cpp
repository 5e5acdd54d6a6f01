// A host in a game whose opponent's connection drops: the frame's close poll may see the drop
// before the close message arrives, and the host must then show the disconnection and wait again
// for the next opponent, not stay in a game with nobody. The opponent's close message that comes
// late changes nothing more. Real connections on loopback; the messages are handed over as the
// frame loop hands them.
#include "PeerHostSupport.h"

#include <string>

using namespace platform;

namespace {

struct PeerDropFixture : PeerHostFixture {
    // Hosts and plays with an opponent until the opponent's name has arrived.
    void PlayWith(RawPeer& opponent, const std::string& name)
    {
        ASSERT_TRUE(opponent.Connected());
        ASSERT_TRUE(PollUntil([&] {
            DeliverNetMessages();
            return !app.waitingForOpponent;
        }));
        ASSERT_TRUE(opponent.Receive(BuildGameSettings(0, "").size()).has_value());
        ASSERT_TRUE(opponent.Send(BuildPeerName(name)));
        ASSERT_TRUE(PollUntil([&] {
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
        RawPeer opponent(port);
        ASSERT_NO_FATAL_FAILURE(PlayWith(opponent, "bob"));
        EXPECT_TRUE(app.NetworkGameLive());

        opponent.Close(reset);
        ASSERT_TRUE(PollUntil([&] { return host->PeerClosed(); }));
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
