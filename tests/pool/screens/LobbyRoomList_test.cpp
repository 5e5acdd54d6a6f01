/*
 * Checks the lobby's room list. It covers where each room row and its cells lie around the client
 * centre, which row a point falls in, how the room count is clamped, the texts and colour each row
 * shows, what a click asks the server for, and the profile lines with their letter-weighted nick
 * name. All positions are measured from the centre passed to each call.
 */
#include "LobbyRoomList.h"

#include <gtest/gtest.h>

namespace {

// The list's left edge sits 50 pixels left of the centre.
constexpr int Cx = 640; // client centre of a 1280 x 1024 window
constexpr int Cy = 512;
constexpr int ListX = Cx - 50;

// The count may differ from the number of codes given. Room i gets its code, 10 + i players and
// the open flag.
LoginReply Reply(int count, std::initializer_list<int> codes)
{
    LoginReply reply;
    reply.roomCount = count;
    std::size_t i = 0;
    for (const int code : codes) {
        reply.roomGameType[i] = static_cast<std::uint8_t>(code);
        reply.roomPlayers[i] = static_cast<std::int32_t>(10 + i);
        reply.roomOpen[i] = 1;
        ++i;
    }
    return reply;
}

// The first row's top is Cy - 150 and rows are 20 apart, but the third row skips 80 more: Cy - 130
// + 20 + 80 = Cy - 30. Each 360-wide row splits into cells of 60, 140, 80 and 80 pixels. The icon
// sits 2 pixels in from the left and 1 pixel in from the top and bottom.
TEST(LobbyRoomListTest, RowsLieTwentyApartWithEightyMoreFromTheThirdRoom)
{
    const LobbyRoomList list(Reply(5, {7, 5, 2, 9, 4}));
    const struct {
        int room;
        int top;
    } cases[] = {{0, Cy - 150}, {1, Cy - 130}, {2, Cy - 30}, {3, Cy - 10}, {4, Cy + 10}};
    for (const auto& c : cases) {
        const RoomRow row = list.Row(c.room, Cx, Cy);
        EXPECT_EQ(row.button, (LayoutRect{ListX, c.top, ListX + 360, c.top + 20})) << c.room;
        EXPECT_EQ(row.numberCell, (LayoutRect{ListX, c.top, ListX + 60, c.top + 20})) << c.room;
        EXPECT_EQ(row.typeCell, (LayoutRect{ListX + 60, c.top, ListX + 200, c.top + 20}));
        EXPECT_EQ(row.playersCell, (LayoutRect{ListX + 200, c.top, ListX + 280, c.top + 20}));
        EXPECT_EQ(row.statusCell, (LayoutRect{ListX + 280, c.top, ListX + 360, c.top + 20}));
        EXPECT_EQ(row.icon, (LayoutRect{ListX + 2, c.top + 1, ListX + 20, c.top + 19}));
    }
}

TEST(LobbyRoomListTest, HitRoomFindsTheRowUnderThePoint)
{
    const LobbyRoomList list(Reply(3, {7, 5, 9, 4}));
    // The top edge, the left edge and x = ListX + 360 all miss. So do the 80-pixel gap before the
    // third row, the header line at Cy - 160 and any row past the room count.
    const struct {
        const char* where;
        int x;
        int y;
        int room;
    } cases[] = {
        {"first row", ListX + 100, Cy - 140, 0},
        {"second row", ListX + 1, Cy - 129, 1},
        {"third row, 80 lower", ListX + 359, Cy - 21, 2},
        {"top edge of the first row", ListX + 100, Cy - 150, -1},
        {"left edge", ListX, Cy - 140, -1},
        {"right edge", ListX + 360, Cy - 140, -1},
        {"gap before the third row", ListX + 100, Cy - 70, -1},
        {"fourth row of a three-room list", ListX + 100, Cy, -1},
        {"header row", ListX + 100, Cy - 160, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.HitRoom(c.x, c.y, Cx, Cy), c.room) << c.where;
    }
}

TEST(LobbyRoomListTest, TheRoomCountIsClampedToTheSixteenRoomButtons)
{
    const struct {
        int count;
        int listed;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {16, 16}, {17, 16}, {32, 16}, {1000000000, 16}};
    for (const auto& c : cases) {
        LoginReply reply = Reply(0, {});
        reply.roomCount = c.count;
        const LobbyRoomList list(reply);
        EXPECT_EQ(list.Count(), c.listed) << c.count;
        // Only listed rows answer a click.
        const int lastTop = LobbyRoomList::RowTop(15, Cy - 170);
        EXPECT_EQ(list.HitRoom(ListX + 10, lastTop + 10, Cx, Cy), c.listed == 16 ? 15 : -1);
        EXPECT_EQ(list.HitRoom(ListX + 10, Cy - 140, Cx, Cy), c.listed > 0 ? 0 : -1);
    }
}

TEST(LobbyRoomListTest, RowTextsAndWhatAClickAsks)
{
    LoginReply reply = Reply(4, {7, 2, 3, 9});
    // A closed room shows " full" in FullColour.
    reply.roomOpen[3] = 0;
    const LobbyRoomList list(reply);
    const struct {
        int room;
        const char* number;
        const char* type;
        const char* players;
        const char* status;
        std::uint32_t colour;
        bool contest;
    } cases[] = {
        {0, "   1", "9-Ball", "10", "open", LobbyRoomList::OpenColour, false},
        {1, "   2", "TP Contest", "--", "open", LobbyRoomList::OpenColour, true},
        {2, "   3", " ", "12", "open", LobbyRoomList::OpenColour, false},
        {3, "   4", "10-Ball", "13", " full", LobbyRoomList::FullColour, false},
    };
    for (const auto& c : cases) {
        const RoomRow row = list.Row(c.room, Cx, Cy);
        EXPECT_EQ(row.number, c.number);
        EXPECT_EQ(row.gameType, c.type);
        EXPECT_EQ(row.players, c.players);
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.statusColour, c.colour);
        // A full room can still be clicked; the server decides.
        const RoomClick click = list.Click(row.button.left + 5, row.button.top + 5, Cx, Cy);
        EXPECT_EQ(click.room, c.room);
        EXPECT_EQ(click.requestContest, c.contest) << c.room;
    }
    // Room index 9 shows "  10": the shown number is the index plus one.
    EXPECT_EQ(LobbyRoomList(Reply(12, {})).Row(9, Cx, Cy).number, "  10");
    // A point on no row clicks room -1.
    EXPECT_EQ(list.Click(0, 0, Cx, Cy).room, -1);
}

TEST(LobbyRoomListTest, GameTypeNameAlwaysGivesAText)
{
    // Codes 2 and 4 to 10 have names. Every other code, including negative ones and 255, gives " "
    // and never null.
    const struct {
        int code;
        const char* name;
    } cases[] = {{2, "TP Contest"}, {4, "Straight"}, {5, "8-Ball"},  {6, "15-Ball"},
                 {7, "9-Ball"},     {8, "Rotation"}, {9, "10-Ball"}, {10, "Blackjack"},
                 {0, " "},          {1, " "},        {3, " "},       {11, " "},
                 {-1, " "},         {255, " "}};
    for (const auto& c : cases) {
        const char* name = GameTypeName(c.code);
        ASSERT_NE(name, nullptr) << c.code;
        EXPECT_STREQ(name, c.name) << c.code;
    }
}

TEST(LobbyRoomListTest, ProfileLinesFitTheNickNameByLetterWidth)
{
    PlayerProfile profile;
    profile.rate = 1502;
    profile.wins = 3;
    profile.losses = 4;
    profile.coins = 105;
    // Sixteen capitals weigh 24 against a limit of 20, so 13 are kept (19.5) plus '*'. Sixteen
    // lower-case letters weigh 16 and stay whole.
    profile.nickName = "ABCDEFGHIJKLMNOP"; // capitals count 1.5: 13 fit in 20
    const auto lines = ProfileLines(profile);
    EXPECT_EQ(lines[0], "Generic Member");
    EXPECT_EQ(lines[1], "Nick Name: ABCDEFGHIJKLM*");
    EXPECT_EQ(lines[2], "Rate: 1502");
    EXPECT_EQ(lines[3], "Coins: 105");
    EXPECT_EQ(lines[4], "Wins: 3   Losses: 4");
    profile.nickName = "abcdefghijklmnop";
    profile.clubMember = true;
    EXPECT_EQ(ProfileLines(profile)[0], "Club Member");
    EXPECT_EQ(ProfileLines(profile)[1], "Nick Name: abcdefghijklmnop");
}

} // namespace
