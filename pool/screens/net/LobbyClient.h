// LobbyClient: the lobby operations and their state: the one lobby connection and what its next
// connect event is for (statistics or a login), the ids of the login, room, table and match, and
// a sender for every record. The application owns it and hands it every network event first, so
// a reply is handled by the operation that asked for it whatever screen is current; a failed or
// closed connection is freed at once, so the player can always try again.
#pragma once

#include "net/LobbyInbox.h"
#include "net/LobbyRecords.h"
#include "net/LobbySocket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

union SDL_Event;

// What the lobby operations need of the application.
class LobbyClientServices {
public:
    virtual ~LobbyClientServices() = default;
    // A modal message box; returns when the player closed it (at once when non-interactive).
    virtual void LobbyMessageBox(const std::string& text, const std::string& caption) = 0;
    // Waits `ms` milliseconds keeping the window alive; nothing is dispatched meanwhile.
    virtual void LobbyWait(int ms) = 0;
    // Renders one frame of the game view with `text` as its notice line, presents it and
    // waits `ms` milliseconds as LobbyWait does.
    virtual void LobbyNotice(const std::string& text, int ms) = 0;
    // A connection or login that failed: the message shows in the window (over the front end)
    // until the player's next click.
    virtual void ShowNetworkNotice(const std::string& /*text*/) {}
};

// A network message of the lobby connection, taken from its SDL event.
struct LobbyNetMessage {
    std::uint32_t message = 0; // WM_NET_*
    int error = 0;
};

class LobbyClient {
public:
    // Texts are cut to their 16-byte fields: 15 characters and the terminating zero.
    static constexpr std::size_t MaxLoginText = 15;
    // The "Quitting the game..." notice and the wait after a forfeit on window close.
    static constexpr int ForfeitNoticeMs = 2000;
    static constexpr int CloseForfeitWaitMs = 300;
    static constexpr int LoginSentWaitMs = 100;
    // Seconds a sent login waits for its reply before the connection is given up.
    static constexpr double LoginReplyTimeoutSeconds = 15.0;

    LobbyClient(LobbyClientServices& services, LobbyServerAddress address,
                LobbyInbox& inbox = GetLobbyInbox());
    ~LobbyClient();
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // Connection. Each returns the socket operation's result code.
    // The login button: with a connection, only a Logout; otherwise a new connection whose
    // connect event sends the Login with these texts.
    int Lobin(std::string_view loginId, std::string_view password);
    // The statistics on the network-play screen: a short connection that asks for them.
    int Stats();
    // The connect event: sends what the connection was opened for. A failed attempt frees the
    // socket and forgets the wish, so the next press tries again.
    void OnConnect(int error);
    // The statistics arrived: the short connection is closed.
    int Close();
    // The connection closed (event or state): the socket is freed and a login allowed again.
    void OnClosed();
    int SendLogout();
    int Logout();

    // Main thread, for every SDL event before anything reads what it announces: the message
    // when the event is the current connection's. Events of an earlier socket give nothing and
    // are to be dropped, never handed to a screen.
    std::optional<LobbyNetMessage> TakeEvent(const SDL_Event& event);
    // The same for a network message as the window procedure gets it: (message, error,
    // generation).
    std::optional<LobbyNetMessage> TakeMessage(std::uint32_t message, std::uintptr_t wParam,
                                               std::intptr_t lParam);
    // Handles what is the connection's own business: the connect event, the statistics reply
    // and the close. Every message is then still the screens' and the application's.
    void Handle(const LobbyNetMessage& message);
    // Once per frame: true once when the connection has closed, whose event may be late; the
    // close has then been handled (OnClosed).
    bool PollClosed();
    // Once per frame: true once when a sent login went unanswered past its time-out; the
    // connection is then freed (the next press logs in) and the window says so.
    bool PollLoginTimeout();
    // Seconds on a steady clock; the time-out is measured with it (tests move it by hand).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    bool AwaitingLoginReply() const { return awaitingLoginReply_; }

    // Requests; each sends one record and returns Send's result, -1 without a connection.
    int EnterRoom(std::int32_t room);
    int LeaveRoom(std::int32_t room);
    int Sit(std::int32_t table);
    int Stand(std::int32_t table); // -1: nothing is sent
    int AcceptInvite(std::int32_t table);
    int RequestRooms();
    int RequestContest();
    int ReportWin();
    int SubmitContestScore(std::int32_t score, std::string_view pottedBalls);
    // Leaves the running or finished match; a forfeit shows the ranking notice first.
    int LeaveGame(bool forfeit);
    // A chat line of the match; with no lobby connection nothing goes out.
    int SendChat(std::string_view text);
    // The window closes: a forfeit of a lobby match shown in the game view, then the
    // connection ends.
    void OnWindowClose(bool lobbyMode, bool gameViewShown);

    // The program-wide lobby values.
    void SetIds(const LobbyIds& ids) { ids_ = ids; }
    const LobbyIds& Ids() const { return ids_; }
    void SetRoomIndex(std::int32_t room) { room_ = room; }
    std::int32_t RoomIndex() const { return room_; }
    void SetTableIndex(std::int32_t table) { table_ = table; }
    std::int32_t TableIndex() const { return table_; }
    void SetMatch(const MatchIds& match) { match_ = match; }
    const MatchIds& Match() const { return match_; }
    // Set when the local player leaves a match; every new game clears it.
    bool LeftGame() const { return leftGame_; }
    void ClearLeftGame() { leftGame_ = false; }

    bool Connected() const { return socket_ != nullptr; }
    // The connection the match's game messages go through; null without one.
    LobbySocket* Socket() { return socket_.get(); }
    bool MayLogin() const { return mayLogin_; }
    bool LoginWanted() const { return loginWanted_; }
    bool StatsWanted() const { return statsWanted_; }
    LobbyInbox& Inbox() { return inbox_; }
    // Sends a record of the match (a game message) through the lobby; -1 without a connection.
    int SendRecord(const Record& record);

private:
    // Makes the socket for the server address; false (socket freed) when Create failed.
    bool OpenSocket(int& result);
    void FreeSocket();

    LobbyClientServices& services_;
    LobbyServerAddress address_;
    LobbyInbox& inbox_;
    std::unique_ptr<LobbySocket> socket_;
    bool mayLogin_ = true;
    bool loginWanted_ = false;
    bool statsWanted_ = false;
    bool statsConnection_ = false; // the socket was opened for the statistics
    std::string loginId_;
    std::string password_;
    LobbyIds ids_;
    std::int32_t room_ = -1;
    std::int32_t table_ = -1;
    MatchIds match_;
    bool leftGame_ = false;
    std::function<double()> clock_;
    bool awaitingLoginReply_ = false; // a Login went out on this connection, no reply yet
    double loginSentAt_ = 0.0;
};
