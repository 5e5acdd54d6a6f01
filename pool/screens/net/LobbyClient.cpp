/*
 * Keeps the client side of the lobby connection and opens a LobbySocket only when a login or a
 * server-statistics request needs one. Connect is asynchronous: Lobin and Stats record what they
 * want, and OnConnect sends it once WM_NET_CONNECTED arrives. Network events reach Handle through
 * TakeEvent or TakeMessage, and TakeEvent passes on only the events this connection's socket
 * claims. The flags loginWanted_, statsWanted_, mayLogin_, awaitingLoginReply_ and
 * statsConnection_ carry state between these calls. OnClosed resets them when the server closes,
 * PollClosed finds a close, or PollLoginTimeout gives up. Every request goes through SendRecord,
 * which returns SocketNoHandle when no socket is open.
 */
#include "net/LobbyClient.h"

#include "net/NetLog.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <utility>

namespace {

constexpr int StreamSocket = 1;

// At most `size` characters; a shorter text is kept whole.
std::string Cut(std::string_view text, std::size_t size)
{
    return std::string(text.substr(0, std::min(text.size(), size)));
}

} // namespace

// clock_ gives seconds from the steady clock as a double, so the login timeout is not moved by
// changes to the wall clock.
LobbyClient::LobbyClient(LobbyClientServices& services, LobbyServerAddress address,
                         LobbyInbox& inbox)
    : services_(services), address_(std::move(address)), inbox_(inbox), clock_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{
}

LobbyClient::~LobbyClient() = default;

bool LobbyClient::OpenSocket(int& result)
{
    // Called only while socket_ is empty; the new socket is made but not connected.
    socket_ = std::make_unique<LobbySocket>(inbox_);
    result = socket_->Create(address_.host, address_.port, StreamSocket);
    if (result != SocketOk) {
        // A socket that could not be made is no connection: keeping it would turn every later
        // press into a Logout through nothing.
        socket_.reset();
        return false;
    }
    return true;
}

void LobbyClient::FreeSocket()
{
    // Clears only what belongs to the socket; loginWanted_, statsWanted_ and mayLogin_ survive,
    // and OnClosed resets those.
    awaitingLoginReply_ = false;
    socket_.reset();
    statsConnection_ = false;
}

int LobbyClient::Lobin(std::string_view loginId, std::string_view password)
{
    // With a connection open, the press logs out instead and returns the send's result.
    if (socket_) {
        return SendLogout();
    }
    int result = SocketOk;
    if (!OpenSocket(result)) {
        services_.LobbyMessageBox("Create socket error in lobby_lobin()", "Pool");
        return result;
    }
    loginId_ = Cut(loginId, MaxLoginText);
    password_ = Cut(password, MaxLoginText);
    if (loginWanted_) {
        return result;
    }
    // Success here only means the connect started; the outcome arrives later as WM_NET_CONNECTED
    // and is handled in OnConnect.
    result = socket_->Connect();
    if (result == SocketOk) {
        loginWanted_ = true;
    } else {
        FreeSocket();
    }
    return result;
}

int LobbyClient::Stats()
{
    // As in Lobin, a press while connected sends a logout, but reports 0 whatever the send
    // returned.
    if (socket_) {
        SendLogout();
        return 0;
    }
    int result = SocketOk;
    if (!OpenSocket(result)) {
        return result;
    }
    // Marks this connection so that WM_NET_STATS closes it.
    statsConnection_ = true;
    result = socket_->Connect();
    if (result == SocketOk) {
        statsWanted_ = true;
    } else {
        FreeSocket();
    }
    return result;
}

void LobbyClient::OnConnect(int error)
{
    if (!socket_) {
        return;
    }
    // Both wishes are dropped, so a later connection does not send a request left over from this
    // failed one.
    if (error != 0) {
        NetLog("lobby connection failed (error " + std::to_string(error) + ")");
        services_.ShowNetworkNotice(std::string("Could not connect to the lobby server (") +
                                    std::strerror(error) + ")");
        loginWanted_ = false;
        statsWanted_ = false;
        FreeSocket();
        return;
    }
    // When both are wanted, the statistics request goes out before the login.
    if (statsWanted_) {
        SendRecord(BuildServerStatsRequest());
        statsWanted_ = false;
    }
    // mayLogin_ allows one login per connection until OnClosed sets it again. The reply timer
    // starts only if the send succeeded; the wait and the clearing of loginWanted_ happen either
    // way.
    if (mayLogin_ && loginWanted_) {
        if (SendRecord(BuildLogin(loginId_, password_)) == SocketOk) {
            mayLogin_ = false;
            awaitingLoginReply_ = true;
            loginSentAt_ = clock_();
        }
        services_.LobbyWait(LoginSentWaitMs);
        loginWanted_ = false;
    }
}

int LobbyClient::Close()
{
    FreeSocket();
    return 0;
}

void LobbyClient::OnClosed()
{
    // Only a close that arrives while a login reply is outstanding is reported to the user.
    if (awaitingLoginReply_) {
        services_.ShowNetworkNotice("The lobby server closed the connection without a login");
    }
    FreeSocket();
    mayLogin_ = true;
    loginWanted_ = false;
    statsWanted_ = false;
}

int LobbyClient::SendLogout()
{
    return SendRecord(BuildLogout(ids_));
}

int LobbyClient::Logout()
{
    // Without a socket nothing is sent.
    return socket_ ? SendLogout() : SocketNoHandle;
}

std::optional<LobbyNetMessage> LobbyClient::TakeEvent(const SDL_Event& event)
{
    // The socket decides whether the event is its own; event.user.code holds the message and data2
    // holds the error.
    if (!socket_ || !socket_->TakeNetEvent(event)) {
        return std::nullopt;
    }
    return LobbyNetMessage{static_cast<std::uint32_t>(event.user.code),
                           static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data2))};
}

std::optional<LobbyNetMessage> LobbyClient::TakeMessage(std::uint32_t message,
                                                        std::uintptr_t wParam, std::intptr_t lParam)
{
    // Packs a window message into the layout TakeEvent reads: lParam goes into data1 and wParam
    // into data2, so wParam ends up as the message's error.
    SDL_Event event{};
    event.user.type = NetEventType();
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(lParam));
    event.user.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(wParam));
    return TakeEvent(event);
}

void LobbyClient::Handle(const LobbyNetMessage& message)
{
    switch (message.message) {
    case WM_NET_CONNECTED:
        OnConnect(message.error);
        break;
    case WM_NET_STATS:
        // Only the connection opened for the statistics ends with them.
        if (statsConnection_) {
            Close();
        }
        break;
    case WM_NET_LOGIN_REPLY:
        awaitingLoginReply_ = false;
        break;
    case WM_NET_CLOSED:
        OnClosed();
        break;
    default:
        break;
    }
}

bool LobbyClient::PollClosed()
{
    if (!socket_ || !socket_->Closed()) {
        return false;
    }
    OnClosed();
    return true;
}

bool LobbyClient::PollLoginTimeout()
{
    // For example, with a login sent at 100.0 s, this returns false until the clock reaches 100.0
    // + LoginReplyTimeoutSeconds. The flag is cleared before OnClosed so that its "closed without
    // a login" notice is not shown as well.
    if (!awaitingLoginReply_ || clock_() - loginSentAt_ < LoginReplyTimeoutSeconds) {
        return false;
    }
    NetLog("the lobby server did not answer the login; connection given up");
    awaitingLoginReply_ = false;
    OnClosed();
    services_.ShowNetworkNotice("The lobby server did not answer the login; please try again");
    return true;
}

int LobbyClient::SendRecord(const Record& record)
{
    if (!socket_) {
        return SocketNoHandle;
    }
    return socket_->Send(record.data(), record.size());
}

int LobbyClient::EnterRoom(std::int32_t room)
{
    return SendRecord(BuildTableAction(ids_, TableEnterRoom, room));
}

int LobbyClient::LeaveRoom(std::int32_t room)
{
    return SendRecord(BuildTableAction(ids_, TableLeaveRoom, room));
}

int LobbyClient::Sit(std::int32_t table)
{
    return SendRecord(BuildTableAction(ids_, TableSit, table));
}

int LobbyClient::Stand(std::int32_t table)
{
    // A table of -1 sends nothing and returns -1.
    if (table == -1) {
        return -1;
    }
    return SendRecord(BuildTableAction(ids_, TableStand, table));
}

int LobbyClient::AcceptInvite(std::int32_t table)
{
    return SendRecord(BuildTableAction(ids_, TableAcceptInvite, table));
}

int LobbyClient::RequestRooms()
{
    return SendRecord(BuildInfoRequest(ids_, MsgLoginReply));
}

int LobbyClient::RequestContest()
{
    return SendRecord(BuildInfoRequest(ids_, MsgContestInfo));
}

int LobbyClient::ReportWin()
{
    return SendRecord(BuildMatchWon(ids_, room_, table_));
}

int LobbyClient::SubmitContestScore(std::int32_t score, std::string_view pottedBalls)
{
    if (!socket_) {
        return SocketNoHandle;
    }
    // The score record is built from the inbox's profile texts, not from ids_.
    const PlayerProfile profile = inbox_.GetProfile();
    return SendRecord(
        BuildContestScore(profile.profileTextA, profile.profileTextB, score, pottedBalls));
}

int LobbyClient::LeaveGame(bool forfeit)
{
    if (!socket_) {
        return SocketNoHandle;
    }
    // Set before the send and kept even if it fails, so OnWindowClose never forfeits this match a
    // second time.
    leftGame_ = true;
    const int result = SendRecord(BuildLeaveGame(ids_, match_, room_, table_, forfeit));
    if (forfeit) {
        services_.LobbyNotice("Quitting the game... (Ranking -2, Coins -5)", ForfeitNoticeMs);
    }
    return result;
}

int LobbyClient::SendChat(std::string_view text)
{
    return SendRecord(BuildChatMessage(ids_, match_, text));
}

void LobbyClient::OnWindowClose(bool lobbyMode, bool gameViewShown)
{
    // A match already left (Esc after its end, or a forfeit) is not forfeited again.
    if (lobbyMode && gameViewShown && socket_ && !leftGame_) {
        // The wait comes before FreeSocket, so the socket stays open for that time after the
        // forfeit is sent; it is freed in every case.
        LeaveGame(true);
        services_.LobbyWait(CloseForfeitWaitMs);
    }
    FreeSocket();
}
