// The lobby screen's profile lines and room list without drawing: the texts of each row, where
// its cells and its clickable row lie, and which room a click hits. Only the 16 room buttons
// that are set up are listed; rooms beyond them in a login reply are not shown.
#pragma once

#include "net/LobbyInbox.h"

#include <array>
#include <cstdint>
#include <string>

// A screen rectangle in client pixels; right and bottom are the far edges.
struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The widgets' hit test: borders excluded.
    bool Contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutPoint {
    int x = 0;
    int y = 0;
};

// The name of a room's game-type code; a blank for a code without a name, never nothing.
const char* GameTypeName(int code);

// The game-type code of the tournament room: entered by asking for its rack, players not shown.
inline constexpr int ContestRoomCode = 2;

// The profile pane's lines, top to bottom: membership, nick name (fitted), rate, coins, record.
std::array<std::string, 5> ProfileLines(const PlayerProfile& profile);

struct RoomRow {
    std::string number;             // "  %2d" of the room number from 1
    std::string gameType;           // GameTypeName of the room's code
    std::string players;            // the player count, "--" for the tournament room
    std::string status;             // "open" or " full"
    std::uint32_t statusColour = 0; // ARGB
    LayoutRect numberCell, typeCell, playersCell, statusCell;
    LayoutRect icon;   // the room icon inside the number cell
    LayoutRect button; // the clickable row, the same as the cells together
};

// What a click on a room asks of the lobby.
struct RoomClick {
    int room = -1;
    bool requestContest = false; // ask for the tournament rack instead of entering
};

class LobbyRoomList {
public:
    static constexpr int RoomButtonCount = 16;
    static constexpr std::uint32_t OpenColour = 0xFF00FF00;
    static constexpr std::uint32_t FullColour = 0xFFFF3232;

    explicit LobbyRoomList(const LoginReply& reply);

    // Rooms listed: the reply's room count within 0 to the 16 room buttons.
    int Count() const { return count_; }
    // The top-left of the list for the client centre (cx, cy).
    static LayoutPoint Origin(int cx, int cy) { return {cx - 50, cy - 170}; }
    // The top of room r's row below a list at y: 20 rows of 20, and 80 more from the third
    // room on, where "Rooms for Club Members:" sits.
    static int RowTop(int room, int y);
    // Room 0-15; the data of a room beyond the buttons is never read.
    RoomRow Row(int room, int cx, int cy) const;
    // The first listed room whose row contains the point; -1 for none.
    int HitRoom(int x, int y, int cx, int cy) const;
    // The request a click on the room makes; room -1 when the click hits none.
    RoomClick Click(int x, int y, int cx, int cy) const;

private:
    LoginReply reply_;
    int count_ = 0;
};
