// Peers that reach a waiting host's port and reset at once, before its settings reach them: the
// host drops each and goes on waiting, with no message box and no disconnection notice, whichever
// of the accept's settings message and the close it takes first; an honest joiner then gets the
// settings and plays. Real connections on loopback, the messages handed over as the frame loop
// hands them.
#include "PeerHostSupport.h"

#include <string>

using namespace platform;

using PeerResetFixture = PeerHostFixture;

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
