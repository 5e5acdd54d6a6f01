/*
 * Keeps a lobby room's state for the room screen: the listed players, two seats for each table,
 * the local player's table, and the invitation and message lines. Room state from the server
 * arrives through EnterRoom or Reload, which clear the seats and then seat each listed player
 * through SitDown. PollEvents then applies queued events through ApplyEvent, and an event may end
 * in a return to the lobby or a match start. Clicks are hit-tested against layout rectangles
 * computed from a centre point and become RoomRequest values for the caller to send. Seats
 * themselves change only when events confirm them. The free layout functions give the rectangles
 * that the screen also draws with.
 */
#include "RoomScreenModel.h"

#include "HighScoreTable.h"
#include "net/NetLog.h"

#include <algorithm>
#include <cstdio>

namespace {

// NameOf cuts a name to this many characters.
constexpr int NameFieldLimit = 19; // characters of a name handed to a match
// SeatName passes this width to FitText.
constexpr int SeatNameLimit = 14;  // width units of a seat's name box

} // namespace

// -1 marks an empty seat; every table starts with both seats empty.
std::array<std::array<std::int32_t, 2>, RoomScreenModel::SeatTables> RoomScreenModel::EmptySeats()
{
    std::array<std::array<std::int32_t, 2>, SeatTables> seats{};
    for (auto& table : seats) {
        table = {-1, -1};
    }
    return seats;
}

void RoomScreenModel::EnterRoom(std::int32_t room, int code, std::uint32_t localUserId,
                                const RoomState& state)
{
    room_ = room;
    code_ = code;
    localUserId_ = localUserId;
    // Unlike Reload, EnterRoom leaves the inviter and the invitation line as they were.
    seats_ = EmptySeats();
    ownTable_ = -1;
    waiting_ = false;
    LoadRoomState(state);
}

void RoomScreenModel::Reload(const RoomState& state)
{
    seats_ = EmptySeats();
    ownTable_ = -1;
    waiting_ = false;
    // The invitation that led to the match is answered: its line and buttons go with it.
    inviter_ = -1;
    invitation_.assign(1, ' ');
    LoadRoomState(state);
}

void RoomScreenModel::LoadRoomState(const RoomState& state)
{
    // Every load resets the message line.
    message_ = "Please click a table to wait or join.";
    players_.clear();
    // At most MaxRoomPlayers records are kept; any later ones in the state are dropped.
    const std::size_t count = std::min(state.players.size(), MaxRoomPlayers);
    players_.assign(state.players.begin(),
                    state.players.begin() + static_cast<std::ptrdiff_t>(count));
    // Seating in list order; a copy, since SitDown writes the records' tables.
    const std::vector<RoomPlayer> listed = players_;
    for (const RoomPlayer& player : listed) {
        // The unsigned id is cast to the signed form that seats and lookups use, where -1 means
        // empty.
        SitDown(static_cast<std::int32_t>(player.userId), player.table);
    }
}

RoomEventOutcome RoomScreenModel::PollEvents(LobbyInbox& inbox)
{
    // Every queued event, not one a frame: a busy room outruns the frame rate and a full queue
    // closes the connection. The bound keeps a server that refills the queue as fast as it is
    // read from holding the frame.
    std::vector<std::uint8_t> record;
    for (std::size_t taken = 0; taken < LobbyInbox::MaxQueuedRecords; ++taken) {
        if (!inbox.PopRoomEvent(record)) {
            break;
        }
        RoomEventOutcome outcome = ApplyEvent(record);
        // The screen that takes over (the lobby, the game) leaves the rest queued, as it was.
        if (outcome.backToLobby || outcome.match) {
            return outcome;
        }
    }
    // An empty queue, or events with no outcome, give an empty outcome.
    return {};
}

RoomEventOutcome RoomScreenModel::ApplyEvent(std::span<const std::uint8_t> record)
{
    RoomEventOutcome outcome;
    // A record's first 32-bit word is its type; unknown types change nothing.
    switch (RecordReader(record).U32(0)) {
    case MsgTableAction:
        outcome.backToLobby = OnTableAction(ParseTableActionEvent(record));
        break;
    case MsgPlayerEntered:
        OnPlayerEntered(ParsePlayerEntered(record));
        break;
    case MsgMatchStart:
        outcome.match = OnMatchStart(ParseMatchStart(record));
        break;
    default:
        break;
    }
    return outcome;
}

bool RoomScreenModel::OnTableAction(const TableActionEvent& event)
{
    switch (event.subCode) {
    // Both leave codes remove the player. Only a leave by the local player returns true, which
    // sends the screen back to the lobby.
    case TableLeaveRoom:
    case TableLeftRoom:
        RemovePlayer(event.userId);
        // Every handled table action clears the waiting flag that accepting an invitation sets.
        waiting_ = false;
        return event.userId == LocalId();
    case TableSit:
        SitDown(event.userId, event.table);
        waiting_ = false;
        return false;
    case TableStand:
        StandUp(event.userId);
        waiting_ = false;
        return false;
    case TableInvite:
        inviter_ = event.userId;
        // An inviter of -1 withdraws the invitation, leaving a blank line.
        if (inviter_ == -1) {
            invitation_.assign(1, ' '); // a blank line of text
        } else {
            const RoomPlayer* player = FindPlayer(inviter_);
            char text[200];
            // An inviter missing from the list still gets a line, with an empty name and a rate of
            // 0; snprintf cuts the text to fit 200 bytes.
            std::snprintf(text, sizeof text,
                          "%s ( Rate = %d ) is inviting you to a game.\nDo you accept?",
                          player != nullptr ? player->name.c_str() : "",
                          player != nullptr ? player->rate : 0);
            invitation_ = text;
        }
        return false;
    default:
        return false;
    }
}

void RoomScreenModel::OnPlayerEntered(const RoomPlayer& player)
{
    AddPlayer(player);
    // The message line shows only the latest entry.
    message_ = player.name + " entered the room.";
}

std::optional<RoomMatchInfo> RoomScreenModel::OnMatchStart(const MatchStartEvent& start) const
{
    // The opponent is whichever of the record's players is not us, whatever word names it: a
    // start whose other-player word names us would otherwise make us our own opponent.
    std::optional<std::uint32_t> opponent;
    for (const std::uint32_t id : {start.otherId, start.headerUserId, start.breakerId}) {
        if (id != localUserId_) {
            opponent = id;
            break;
        }
    }
    // When all three words name the local player, there is no opponent and no match starts.
    if (!opponent) {
        NetLog("match start names no other player: ignored");
        return std::nullopt;
    }
    RoomMatchInfo info;
    // The match takes the room's game code, as set by EnterRoom.
    info.gameType = code_;
    info.localName = NameOf(LocalId());
    info.opponentName = NameOf(static_cast<std::int32_t>(*opponent));
    // The local player breaks only when the breaker word names them.
    info.localBreaks = start.breakerId == localUserId_;
    info.opponentId = *opponent;
    info.matchId = start.matchId;
    return info;
}

std::string RoomScreenModel::NameOf(std::int32_t userId) const
{
    const RoomPlayer* player = FindPlayer(userId);
    // An unknown user id gives an empty name.
    return player != nullptr ? player->name.substr(0, NameFieldLimit) : std::string();
}

void RoomScreenModel::AddPlayer(const RoomPlayer& player)
{
    players_.push_back(player);
}

void RoomScreenModel::RemovePlayer(std::int32_t userId)
{
    // Standing comes first, because StandUp finds the table through the player's record, and the
    // erase below removes that record.
    StandUp(userId);
    std::erase_if(players_, [&](const RoomPlayer& player) {
        return static_cast<std::int32_t>(player.userId) == userId;
    });
}

const RoomPlayer* RoomScreenModel::FindPlayer(std::int32_t userId) const
{
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const RoomPlayer& player) {
        return static_cast<std::int32_t>(player.userId) == userId;
    });
    return it != players_.end() ? &*it : nullptr;
}

RoomPlayer* RoomScreenModel::FindRecord(std::int32_t userId)
{
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const RoomPlayer& player) {
        return static_cast<std::int32_t>(player.userId) == userId;
    });
    return it != players_.end() ? &*it : nullptr;
}

bool RoomScreenModel::SitDown(std::int32_t userId, std::int32_t table)
{
    // Tables out of range, including -1 for an unseated player, are refused.
    if (table < 0 || table >= SeatTables) {
        return false;
    }
    auto& seats = seats_[static_cast<std::size_t>(table)];
    // A player already at the table keeps the one seat: a repeated sit, such as an old event
    // applied after a reload, must not fill the table with one name.
    if (seats[0] != userId && seats[1] != userId) {
        // Seat 1 fills before seat 2. When two other players already fill the table, the sit is
        // refused and returns false, leaving ownTable_ and the record unchanged.
        if (seats[0] == -1) {
            seats[0] = userId;
        } else if (seats[1] == -1) {
            seats[1] = userId;
        } else {
            return false;
        }
    }
    // Seating the local player also records the table as their own.
    if (userId == LocalId()) {
        ownTable_ = table;
    }
    if (RoomPlayer* found = FindRecord(userId)) {
        // The record's table is what StandUp later reads to find the seat.
        found->table = table;
    }
    return true;
}

void RoomScreenModel::StandUp(std::int32_t userId)
{
    const RoomPlayer* player = FindPlayer(userId);
    // A player with no record, or with no valid table, leaves every seat unchanged; the record's
    // table is not cleared here.
    if (player == nullptr || player->table < 0 || player->table >= SeatTables) {
        return;
    }
    for (std::int32_t& seat : seats_[static_cast<std::size_t>(player->table)]) {
        if (seat == userId) {
            seat = -1;
        }
    }
}

std::int32_t RoomScreenModel::Seat(std::int32_t table, int seat) const
{
    // Seats are numbered 1 and 2 and stored at indexes 0 and 1; any other seat number gives -1,
    // read as empty.
    if (table < 0 || table >= SeatTables || seat < 1 || seat > 2) {
        return -1;
    }
    return seats_[static_cast<std::size_t>(table)][static_cast<std::size_t>(seat - 1)];
}

std::string RoomScreenModel::SeatName(std::int32_t table, int seat, std::string_view fallback) const
{
    const std::int32_t userId = Seat(table, seat);
    const RoomPlayer* player = userId != -1 ? FindPlayer(userId) : nullptr;
    // An empty seat or an unknown player gives the fallback text.
    return player != nullptr ? FitText(player->name, SeatNameLimit) : std::string(fallback);
}

std::string RoomScreenModel::Title() const
{
    char text[200];
    // The room is shown 1-based, so room_ 4 prints "Room: # 5". The table count in the text is a
    // fixed 72.
    std::snprintf(text, sizeof text, "Room: #%2d    Game Type: %s    Players: %d  Tables: 72",
                  room_ + 1, GameTypeName(code_), static_cast<int>(players_.size()));
    return text;
}

RoomButton RoomScreenModel::HitButton(int x, int y, int cx, int cy, int* table) const
{
    // Tables are tested first, then the side buttons; Yes and No count only while the invitation
    // buttons show.
    for (int cell = 0; cell < TablesPerPage; ++cell) {
        if (TableCell(cell, cx, cy).Contains(x, y)) {
            if (table != nullptr) {
                *table = TableOfCell(cell);
            }
            return RoomButton::Table;
        }
    }
    if (RoomLeaveButton(cx, cy).Contains(x, y)) {
        return RoomButton::Leave;
    }
    if (RoomPageForwardButton(cx, cy).Contains(x, y)) {
        return RoomButton::PageForward;
    }
    if (RoomPageBackButton(cx, cy).Contains(x, y)) {
        return RoomButton::PageBack;
    }
    if (InvitationButtonsShown() && RoomYesButton(cx, cy).Contains(x, y)) {
        return RoomButton::Yes;
    }
    if (InvitationButtonsShown() && RoomNoButton(cx, cy).Contains(x, y)) {
        return RoomButton::No;
    }
    return RoomButton::None;
}

int RoomScreenModel::HitTable(int x, int y, int cx, int cy) const
{
    int table = -1;
    // Any hit other than a table gives -1.
    return HitButton(x, y, cx, cy, &table) == RoomButton::Table ? table : -1;
}

std::vector<RoomRequest> RoomScreenModel::Click(int x, int y, int cx, int cy)
{
    using Kind = RoomRequest::Kind;
    std::vector<RoomRequest> requests;
    // Queues a stand from the table the model takes as the local player's own, if there is one.
    const auto standUp = [&] {
        if (ownTable_ != -1) {
            requests.push_back({Kind::Stand, ownTable_});
        }
    };
    int table = -1;
    switch (HitButton(x, y, cx, cy, &table)) {
    case RoomButton::Table:
        // The seat itself changes when the server confirms it.
        standUp();
        requests.push_back({Kind::Sit, table});
        // ownTable_ is set before the server confirms, so a later click's stand names this table.
        ownTable_ = table;
        break;
    case RoomButton::Leave:
        // The screen stays until the server says the local player left.
        standUp();
        requests.push_back({Kind::LeaveRoom, room_});
        break;
    case RoomButton::PageForward:
        PageForward();
        break;
    case RoomButton::PageBack:
        PageBack();
        break;
    case RoomButton::Yes:
        // Accepting sends the own table index and sets waiting; the invitation line turns into a
        // waiting line.
        requests.push_back({Kind::AcceptInvite, ownTable_});
        waiting_ = true;
        invitation_ = "Waiting for " + NameOf(inviter_) + " to respond...";
        break;
    case RoomButton::No:
        // Declining only stands up from the own table; the invitation line stays as it is.
        standUp();
        break;
    case RoomButton::None:
        break;
    }
    return requests;
}

LayoutRect TableCell(int cell, int cx, int cy)
{
    // Three columns 200 pixels apart and rows 45 pixels apart. Cell 4 with cx 400 and cy 300: left
    // = 400 − 320 + 42 + 200 = 322, top = 300 − 270 + 100 + 45 = 175, a box 174 by 40.
    const int left = cx - 320 + 42 + 200 * (cell % 3);
    const int top = cy - 270 + 100 + 45 * (cell / 3);
    return {left, top, left + 174, top + 40};
}

LayoutRect RoomLeaveButton(int cx, int cy)
{
    // Leave is last in the right-hand column: forward at +110, back at +150, leave at +190, each
    // 32 pixels tall.
    return {cx + 180, cy + 190, cx + 300, cy + 222};
}

LayoutRect RoomPageForwardButton(int cx, int cy)
{
    return {cx + 180, cy + 110, cx + 300, cy + 142};
}

LayoutRect RoomPageBackButton(int cx, int cy)
{
    return {cx + 180, cy + 150, cx + 300, cy + 182};
}

LayoutRect RoomYesButton(int cx, int cy)
{
    // Yes and No sit side by side, each 80 pixels wide with a 5-pixel gap between them.
    return {cx, cy + 195, cx + 80, cy + 215};
}

LayoutRect RoomNoButton(int cx, int cy)
{
    return {cx + 85, cy + 195, cx + 165, cy + 215};
}

std::string TableNumberText(int table)
{
    char text[16];
    // One-digit numbers get a leading zero: table 0 gives "01" and table 11 gives "12"; table -1
    // gives "00".
    if (table + 1 >= 0 && table + 1 < 10) {
        std::snprintf(text, sizeof text, "0%d", table + 1);
    } else {
        std::snprintf(text, sizeof text, "%d", table + 1);
    }
    return text;
}
