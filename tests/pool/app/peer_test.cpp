// The application's side of a peer-to-peer game without a second program: the host's settings
// taken by a joiner (who breaks, the game, the host's name, the joiner's name sent back), the
// settings sent by a host, hosting and waiting in the game view, and the in-window messages of a
// join that cannot start or a connection that cannot be made.
#include "AppTestSupport.h"

#include "net/LobbyInbox.h"
#include "net/LobbySocket.h"

#include "WindowMessages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using namespace platform;

namespace {

// Keeps a copy of each record the application sends and returns 0 from every send, so a test can
// read the records back without any connection.
class SentRecords final : public LobbySocket {
public:
    SentRecords() : LobbySocket(inbox_) {}
    int Send(const std::uint8_t* bytes, std::size_t length) override
    {
        // The bytes are copied into a record of their own, so they can still be read after the
        // caller's buffer is gone.
        sent.emplace_back(bytes, bytes + length);
        return 0;
    }
    std::vector<Record> sent;

private:
    LobbyInbox inbox_;
};

struct PeerFixture : AppFixture {
    // Calls StartUp each time, so a test can call it again for each case and start from a fresh
    // application; "ann" is the name the tests later expect in the records sent to the other side.
    void Choose(int hostJoin)
    {
        StartUp();
        app.menuBar.Check(ChooserGroup::NetworkMode, MenuBar::PeerToPeer);
        app.menuBar.Check(ChooserGroup::HostJoin, hostJoin);
        app.SetPlayerOneName("ann");
    }
    // The front end counts as shown only when it is the modal page and no play is active, so a
    // front end left over from a game that is still running does not pass.
    bool FrontEndShown() const { return app.modalPage == &app.frontEnd && !app.playActive; }
    // Whether the last frame drew the notice's box over the front end.
    bool NoticeDrawn()
    {
        // Only the shapes of the frame drawn here are checked, so a box from an earlier frame
        // cannot make the result true.
        recorder->shapes.clear();
        app.Render();
        return std::any_of(recorder->shapes.begin(), recorder->shapes.end(), [](const Shape2D& s) {
            // The notice's box is told apart by this colour in any of a shape's colours.
            return std::find(s.colours.begin(), s.colours.end(), 0xe0503232u) != s.colours.end();
        });
    }
};

} // namespace

TEST_F(PeerFixture, AJoinerTakesTheHostsGameNameAndBreakAndAnswersWithItsName)
{
    // Traced per case: a host that breaks (1) gives turn one 0, turn two 1 and control 2; a host
    // that does not (0) gives turn one 1, turn two 0 and control 0.
    const struct {
        std::int32_t hostBreaks;
        int one, two, control;
    } cases[] = {{1, 0, 1, 2}, {0, 1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostBreaks);
        Choose(MenuBar::JoinGame);
        app.prefs.SetGameType(5);
        app.EnterGameView();
        // Game type 7 from the host replaces the joiner's 5 and gives the ten-ball count checked
        // below.
        GetLobbyInbox().SetPeerSettings({7, c.hostBreaks, "hoster"});
        SentRecords socket;
        app.lobbySocket = &socket;
        app.OnPeerSettings();
        EXPECT_TRUE(app.peerConnected);
        EXPECT_EQ(app.prefs.GameType(), 7);
        EXPECT_EQ(app.ballCount, 10) << "a nine-ball rack";
        EXPECT_EQ(app.shotResult.playerTwoName, "hoster");
        EXPECT_EQ(app.turn.one, c.one);
        EXPECT_EQ(app.turn.two, c.two);
        EXPECT_EQ(app.control, c.control);
        // Exactly one record goes back: the joiner's name, whose text starts at byte 16 and spans
        // 32 bytes.
        ASSERT_EQ(socket.sent.size(), 1u);
        EXPECT_EQ(RecordReader(socket.sent[0]).U32(0), MsgPeerName);
        EXPECT_EQ(RecordReader(socket.sent[0]).Text(16, 32), "ann");
        // A second set of settings from the same host changes nothing.
        GetLobbyInbox().SetPeerSettings({9, 1 - c.hostBreaks, "other"});
        // Both the game type and the break are flipped, so a second call that took any of them
        // would fail at least one of the checks.
        app.OnPeerSettings();
        EXPECT_EQ(app.prefs.GameType(), 7);
        EXPECT_EQ(app.shotResult.playerTwoName, "hoster");
        EXPECT_EQ(socket.sent.size(), 1u);
        // The socket is a local of the loop body, so the application must not keep pointing at it
        // into the next case.
        app.lobbySocket = nullptr;
        app.peerLink.Close();
    }
}

TEST_F(PeerFixture, AJoinerLeavesAHostWhoseGameItCannotPlay)
{
    // A negative type, a huge one and the types in between are each refused, and the joiner's own
    // type 5 stays.
    for (const std::int32_t type : {-1, 2, 11, 1 << 30}) {
        SCOPED_TRACE(type);
        Choose(MenuBar::JoinGame);
        app.prefs.SetGameType(5);
        app.EnterGameView();
        GetLobbyInbox().SetPeerSettings({type, 1, "hoster"});
        app.OnPeerSettings();
        EXPECT_TRUE(FrontEndShown());
        EXPECT_EQ(app.prefs.GameType(), 5);
        EXPECT_NE(app.networkNotice.find("cannot play"), std::string::npos);
        app.peerLink.Close();
    }
}

TEST_F(PeerFixture, AHostSendsItsSettingsWhenAnOpponentIsAcceptedAndStartsTheGame)
{
    Choose(MenuBar::HostGame);
    app.prefs.SetGameType(9);
    app.EnterGameView();
    app.waitingForOpponent = true;
    // No connection to send through: the box says so and the game still starts.
    app.hostSocket = nullptr;
    app.OnPeerSettings();
    EXPECT_TRUE(app.peerConnected);
    EXPECT_FALSE(app.waitingForOpponent);
    EXPECT_EQ(app.turn.one, 1);
    EXPECT_EQ(app.control, 0);
    EXPECT_EQ(app.ballCount, 11) << "a ten-ball rack";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], ": Network error!");
}

TEST_F(PeerFixture, HostingWaitsForAnOpponentInTheGameViewAndEscEndsIt)
{
    Choose(MenuBar::HostGame);
    app.prefs.SetGameType(7);
    // Port 0 lets the system choose a free port, and ListeningPort then reports the one it chose.
    app.peerLink.SetPort(0);
    app.StartPeerGame("ann", "");
    ASSERT_TRUE(app.peerLink.Hosting()) << app.networkNotice;
    EXPECT_GT(app.peerLink.ListeningPort(), 0);
    EXPECT_EQ(app.hostSocket, app.peerLink.HostSocket());
    EXPECT_EQ(app.modalPage, nullptr);
    EXPECT_TRUE(app.playActive);
    EXPECT_TRUE(app.waitingForOpponent);
    EXPECT_EQ(app.prefs.GameMode(), 2);
    EXPECT_EQ(app.shotResult.playerOneName, "ann");
    // Ctrl must not enter stroke mode while the host is still waiting for an opponent.
    app.OnKeyDown(VK_CONTROL);
    EXPECT_FALSE(app.strokeMode) << "no stroke while nobody has joined";
    app.OnKeyDown(VK_ESCAPE);
    EXPECT_TRUE(FrontEndShown());
    EXPECT_FALSE(app.peerLink.Hosting()) << "the listening socket is closed with the view";
    EXPECT_EQ(app.hostSocket, nullptr);
}

TEST_F(PeerFixture, APortInUseShowsWhyAndLeavesTheFrontEnd)
{
    // Port 0 on any address is bound and then read back through getsockname, so the test holds a
    // real port and tells the application to host on that same port.
    const int taken = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<const sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size), 0);
    Choose(MenuBar::HostGame);
    app.modalPage = &app.frontEnd;
    app.peerLink.SetPort(ntohs(address.sin_port));
    app.StartPeerGame("ann", "");
    ::close(taken);
    EXPECT_FALSE(app.peerLink.Hosting());
    EXPECT_TRUE(FrontEndShown());
    EXPECT_NE(app.networkNotice.find("in use"), std::string::npos) << app.networkNotice;
    EXPECT_TRUE(NoticeDrawn());
    // The next click reads it away.
    app.MsgProc(WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(app.networkNotice.empty());
    EXPECT_FALSE(NoticeDrawn());
}

TEST_F(PeerFixture, AJoinWithoutAUsableAddressShowsAMessageAndConnectsNowhere)
{
    // Each input is refused before any connection is tried: empty, blank, the any-address, a name,
    // too few parts, or a part out of range.
    for (const char* typed : {"", "   ", "0.0.0.0", "host.example", "1.2.3", "300.1.1.1"}) {
        SCOPED_TRACE(typed);
        Choose(MenuBar::JoinGame);
        app.modalPage = &app.frontEnd;
        app.StartPeerGame("ann", typed);
        EXPECT_FALSE(app.peerLink.Joining());
        EXPECT_TRUE(FrontEndShown());
        EXPECT_NE(app.networkNotice.find("IP address"), std::string::npos);
        EXPECT_TRUE(NoticeDrawn());
    }
}

TEST_F(PeerFixture, AConnectionThatCannotBeMadeIsShownAndTheScreenStaysUsable)
{
    Choose(MenuBar::JoinGame);
    app.modalPage = &app.frontEnd;
    // Joining is true straight after StartPeerGame, so the connect is still pending; the test then
    // hands in the refused result itself through OnPeerConnected.
    app.peerLink.SetPort(1);
    app.StartPeerGame("ann", "127.0.0.1");
    ASSERT_TRUE(app.peerLink.Joining());
    EXPECT_NE(app.networkNotice.find("Connecting"), std::string::npos);
    app.OnPeerConnected(ECONNREFUSED);
    EXPECT_TRUE(FrontEndShown());
    EXPECT_NE(app.networkNotice.find("refused"), std::string::npos) << app.networkNotice;
    EXPECT_TRUE(NoticeDrawn());
}

TEST(PeerAddressTest, OnlyDottedAddressesOfAHostAreTaken)
{
    EXPECT_EQ(ParseHostAddress("192.168.1.20"), "192.168.1.20");
    // Spaces around the address are trimmed, and the text is returned unchanged apart from that.
    EXPECT_EQ(ParseHostAddress(" 127.0.0.1 "), "127.0.0.1");
    for (const char* bad : {"", "0.0.0.0", "localhost", "1.2.3.4.5", "::1", "1.2.3.256"})
        EXPECT_FALSE(ParseHostAddress(bad).has_value()) << bad;
}
