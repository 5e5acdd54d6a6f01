/*
 * Computes the lobby's room rows from a copy of the login reply: texts from the game-type code,
 * player count and open flag, and cells from the client centre through Origin and RowTop. HitRoom
 * tests the listed rows in order, and Click adds whether the hit room is the tournament room.
 */
#include "LobbyRoomList.h"

#include "HighScoreTable.h"

#include <algorithm>
#include <cstdio>

const char* GameTypeName(int code)
{
    switch (code) {
    case 2:
        return "TP Contest";
    case 4:
        return "Straight";
    case 5:
        return "8-Ball";
    case 6:
        return "15-Ball";
    case 7:
        return "9-Ball";
    case 8:
        return "Rotation";
    case 9:
        return "10-Ball";
    case 10:
        return "Blackjack";
    default:
        return " ";
    }
}

std::array<std::string, 5> ProfileLines(const PlayerProfile& profile)
{
    return {profile.clubMember ? "Club Member" : "Generic Member",
            "Nick Name: " + FitText(profile.nickName, 20), "Rate: " + std::to_string(profile.rate),
            "Coins: " + std::to_string(profile.coins),
            "Wins: " + std::to_string(profile.wins) +
                "   Losses: " + std::to_string(profile.losses)};
}

// The count is clamped, so a reply of 20 rooms lists 16 and a negative count lists none.
LobbyRoomList::LobbyRoomList(const LoginReply& reply)
    : reply_(reply), count_(std::clamp(reply.roomCount, 0, RoomButtonCount))
{
}

// Room 0 starts at y + 20, room 1 at y + 40 and room 2 at y + 140, after the 80-pixel gap.
int LobbyRoomList::RowTop(int room, int y)
{
    return y + 20 + 20 * room + (room >= 2 ? 80 : 0);
}

RoomRow LobbyRoomList::Row(int room, int cx, int cy) const
{
    // The clamped index guards the reply's arrays; the row position still follows the room as
    // given.
    const auto index = static_cast<std::size_t>(std::clamp(room, 0, RoomButtonCount - 1));
    const int code = reply_.roomGameType[index];
    const LayoutPoint origin = Origin(cx, cy);
    const int x = origin.x;
    const int top = RowTop(room, origin.y);

    RoomRow row;
    char number[16];
    std::snprintf(number, sizeof number, "  %2d", room + 1);
    row.number = number;
    row.gameType = GameTypeName(code);
    row.players = code == ContestRoomCode ? "--" : std::to_string(reply_.roomPlayers[index]);
    // Only an open value of exactly 1 counts as open; any other value reads as full.
    const bool open = reply_.roomOpen[index] == 1;
    row.status = open ? "open" : " full";
    row.statusColour = open ? OpenColour : FullColour;
    row.numberCell = {x, top, x + 60, top + 20};
    row.typeCell = {x + 60, top, x + 200, top + 20};
    row.playersCell = {x + 200, top, x + 280, top + 20};
    row.statusCell = {x + 280, top, x + 360, top + 20};
    row.icon = {x + 2, top + 1, x + 20, top + 19};
    row.button = {x, top, x + 360, top + 20};
    return row;
}

// Rows touch without overlapping and borders are excluded, so a point on the line between two rows
// hits neither.
int LobbyRoomList::HitRoom(int x, int y, int cx, int cy) const
{
    for (int room = 0; room < count_; ++room) {
        if (Row(room, cx, cy).button.Contains(x, y)) {
            return room;
        }
    }
    return -1;
}

RoomClick LobbyRoomList::Click(int x, int y, int cx, int cy) const
{
    const int room = HitRoom(x, y, cx, cy);
    if (room < 0) {
        return {};
    }
    return {room, reply_.roomGameType[static_cast<std::size_t>(room)] == ContestRoomCode};
}
