// The room screen without drawing: the room's players and the two seats of each table, kept up
// to date by the room events, all that are queued each frame; the page of 18 tables shown, the
// invitation and its answer, the texts, where each table cell and button lies and what a click asks
// of the lobby.
#pragma once

#include "LobbyRoomList.h"
#include "net/LobbyInbox.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a lobby match needs from the room when its start arrives.
struct RoomMatchInfo {
    int gameType = 0;         // the room's game-type code
    bool localBreaks = false; // the local player is the breaker
    std::string localName;    // at most 19 characters; empty for a player not in the room
    std::string opponentName;
    std::uint32_t matchId = 0;
    std::uint32_t opponentId = 0; // whichever of the start's players is not the local one
};

// What applying one room event asks of the screen.
struct RoomEventOutcome {
    bool backToLobby = false; // the local player left: show the lobby and ask for the rooms
    std::optional<RoomMatchInfo> match; // start this match
};

// A record the lobby is to send for a click, in order.
struct RoomRequest {
    enum class Kind { Stand, Sit, LeaveRoom, AcceptInvite };
    Kind kind = Kind::Stand;
    std::int32_t index = -1; // the table, or the room for LeaveRoom
    bool operator==(const RoomRequest&) const = default;
};

enum class RoomButton { None, Table, Leave, PageForward, PageBack, Yes, No };

class RoomScreenModel {
public:
    static constexpr int TableCount = 72;
    static constexpr int TablesPerPage = 18;
    static constexpr int PageCount = 4;
    static constexpr int SeatTables = 300; // table numbers the server may name; others ignored

    // Entering from the lobby: a fresh room, no seat taken, nothing awaited; the page, the
    // inviter and the invitation text stay as they were.
    void EnterRoom(std::int32_t room, int code, std::uint32_t localUserId, const RoomState& state);
    // Activation after a match: the same, keeping the room, its code and the local user; the
    // answered invitation is cleared.
    void Reload(const RoomState& state);

    // Applies the queued room events in order (at most the queue's capacity), stopping after
    // one that leaves the room screen: the local player's leave or a match start.
    RoomEventOutcome PollEvents(LobbyInbox& inbox);
    RoomEventOutcome ApplyEvent(std::span<const std::uint8_t> record);
    bool OnTableAction(const TableActionEvent& event); // true: the local player left the room
    void OnPlayerEntered(const RoomPlayer& player);
    // Nothing when the record names no player but the local one.
    std::optional<RoomMatchInfo> OnMatchStart(const MatchStartEvent& start) const;

    // The player list and the seats.
    void AddPlayer(const RoomPlayer& player);
    void RemovePlayer(std::int32_t userId);
    const RoomPlayer* FindPlayer(std::int32_t userId) const;
    const std::vector<RoomPlayer>& Players() const { return players_; }
    // Takes the first free seat of the table; false for a full table or a number outside 0-299.
    bool SitDown(std::int32_t userId, std::int32_t table);
    // Frees the seats the player holds at the table its record names.
    void StandUp(std::int32_t userId);
    // The user id in seat 1 or 2 of the table; -1 for empty or outside the tables.
    std::int32_t Seat(std::int32_t table, int seat) const;
    // The seated player's name fitted to its box, or `fallback` for an empty or unknown seat.
    std::string SeatName(std::int32_t table, int seat, std::string_view fallback) const;

    // Pages of 18 tables; forward from the last shows the first and back from the first the last.
    void PageForward() { page_ = (page_ + 1) % PageCount; }
    void PageBack() { page_ = (page_ + PageCount - 1) % PageCount; }
    int Page() const { return page_; }
    // The table shown in cell k (0-17, row-major in rows of 3) of the current page.
    int TableOfCell(int cell) const { return TablesPerPage * page_ + cell; }

    // Which button is at the point for the client centre (cx, cy); for a table, its number.
    RoomButton HitButton(int x, int y, int cx, int cy, int* table = nullptr) const;
    // The current page's table under the point, or -1.
    int HitTable(int x, int y, int cx, int cy) const;
    // A left click: changes what the click changes here and returns what to send.
    std::vector<RoomRequest> Click(int x, int y, int cx, int cy);

    // "  YES" and "   NO" are shown and answer only while someone invites and nothing is awaited.
    bool InvitationButtonsShown() const { return inviter_ != -1 && !waiting_; }
    std::int32_t Inviter() const { return inviter_; }
    bool Waiting() const { return waiting_; }
    std::int32_t OwnTable() const { return ownTable_; }
    std::int32_t RoomIndex() const { return room_; }
    int Code() const { return code_; }
    std::string Title() const;
    const std::string& MessageText() const { return message_; }
    const std::string& InvitationText() const { return invitation_; }

private:
    void LoadRoomState(const RoomState& state);
    std::int32_t LocalId() const { return static_cast<std::int32_t>(localUserId_); }
    std::string NameOf(std::int32_t userId) const;
    RoomPlayer* FindRecord(std::int32_t userId);

    std::vector<RoomPlayer> players_; // at most MaxRoomPlayers from a room state, then entries
    std::array<std::array<std::int32_t, 2>, SeatTables> seats_ = EmptySeats();
    std::int32_t ownTable_ = -1;
    std::int32_t room_ = -1;
    int code_ = 0;
    std::uint32_t localUserId_ = 0;
    int page_ = 0;
    bool waiting_ = false;
    std::int32_t inviter_ = -1;
    std::string invitation_;
    std::string message_;

    static std::array<std::array<std::int32_t, 2>, SeatTables> EmptySeats();
};

// Geometry of the room screen for the client centre (cx, cy).
// Table cell k (0-17): column k % 3, row k / 3, 174 x 40 from (o.x + 42 + 200c, o.y + 100 + 45r)
// with o = (cx - 320, cy - 270); the table picture is its left 50 x 40.
LayoutRect TableCell(int cell, int cx, int cy);
LayoutRect RoomLeaveButton(int cx, int cy);
LayoutRect RoomPageForwardButton(int cx, int cy);
LayoutRect RoomPageBackButton(int cx, int cy);
LayoutRect RoomYesButton(int cx, int cy);
LayoutRect RoomNoButton(int cx, int cy);
// A table's number as shown: two digits from 1, "01" to "72".
std::string TableNumberText(int table);
