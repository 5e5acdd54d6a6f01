/*
 * Tests a room screen model that seats players from a room state, applies raw table, entry and
 * match-start records, turns clicks on table cells and buttons into server requests, and pages
 * through the tables. Records are built with RecordWriter: a 16-byte header, then fields at fixed
 * offsets. Most tests share a fixture that enters room 0, game type 7, as Alice with four players,
 * so Bob and Carol fill table 5 and Dave table 7. Clicks land at the middle of a rectangle from
 * TableCell or a Room*Button function for the window centre (640, 512), away from the borders that
 * the geometry test shows count as misses.
 */
#include "RoomScreenModel.h"

#include <gtest/gtest.h>

namespace {

constexpr int Cx = 640; // client centre of a 1280 x 1024 window
constexpr int Cy = 512;
constexpr std::uint32_t Alice = 1001; // the local player
constexpr std::uint32_t Bob = 1002;
constexpr std::uint32_t Carol = 1003;
constexpr std::uint32_t Dave = 1004;
// Seats and event fields are signed 32-bit while user ids are unsigned, so comparisons go through
// this cast (Bob's 1002 stays 1002).
constexpr std::int32_t Id(std::uint32_t user)
{
    return static_cast<std::int32_t>(user);
}

// Each entry is name, id, rating and table, with -1 for no table; players at the same table take
// seats in list order, so Bob gets seat 1 of table 5 and Carol seat 2.
RoomState FourPlayers()
{
    return {{{"alice", Alice, 1500, -1},
             {"bob", Bob, 1600, 5},
             {"carol", Carol, 1400, 5},
             {"dave", Dave, 1450, 7}}};
}

// A 28-byte table-action record from Alice: the sub-code at offset 16, the acting user at 20 and
// the table at 24.
std::vector<std::uint8_t> TableAction(std::int32_t subCode, std::int32_t user, std::int32_t table)
{
    RecordWriter writer(28);
    writer.Header({MsgTableAction, 28, Alice, 1});
    writer.I32(16, subCode);
    writer.I32(20, user);
    writer.I32(24, table);
    return writer.Take();
}

// The middle of table cell k.
LayoutPoint CellMiddle(int cell)
{
    // Integer midpoint; for cell 0, {362, 342, 536, 382} gives (449, 362), well clear of the
    // excluded edges.
    const LayoutRect rect = TableCell(cell, Cx, Cy);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

LayoutPoint Middle(const LayoutRect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class RoomModelTest : public testing::Test {
protected:
    // Built fresh for each test, so no event or click carries over; room index 0 shows as "# 1" in
    // the title and game type 7 as "9-Ball".
    RoomModelTest() { room.EnterRoom(0, 7, Alice, FourPlayers()); }

    std::vector<RoomRequest> ClickAt(LayoutPoint point)
    {
        // Always the 1280 x 1024 layout; the result lists the requests the click asks of the
        // server, empty when the click only changes local state or misses.
        return room.Click(point.x, point.y, Cx, Cy);
    }

    RoomScreenModel room;
};

// An empty seat reads -1 and SeatName gives back the caller's fallback for it.
TEST_F(RoomModelTest, TheRoomStateSeatsPlayersInListOrder)
{
    EXPECT_EQ(room.Seat(5, 1), Id(Bob));
    EXPECT_EQ(room.Seat(5, 2), Id(Carol));
    EXPECT_EQ(room.Seat(7, 1), Id(Dave));
    EXPECT_EQ(room.Seat(7, 2), -1);
    EXPECT_EQ(room.OwnTable(), -1);
    EXPECT_EQ(room.Title(), "Room: # 1    Game Type: 9-Ball    Players: 4  Tables: 72");
    EXPECT_EQ(room.MessageText(), "Please click a table to wait or join.");
    EXPECT_EQ(room.SeatName(5, 2, " "), "carol");
    EXPECT_EQ(room.SeatName(7, 2, " "), " ");
}

TEST_F(RoomModelTest, SitDownAtATableWithBothSeatsFullChangesNothing)
{
    // Both seats of table 5 are taken, so neither the direct call nor the event seats Alice or
    // changes her own table.
    EXPECT_FALSE(room.SitDown(Id(Alice), 5));
    room.ApplyEvent(TableAction(TableSit, Id(Alice), 5));
    EXPECT_EQ(room.Seat(5, 1), Id(Bob));
    EXPECT_EQ(room.Seat(5, 2), Id(Carol));
    EXPECT_EQ(room.OwnTable(), -1);
    EXPECT_EQ(room.FindPlayer(Id(Alice))->table, -1);

    // Once one stands, the freed seat is taken.
    room.ApplyEvent(TableAction(TableStand, Id(Bob), 5));
    // Bob held seat 1, so that is the seat Alice's later sit fills.
    EXPECT_EQ(room.Seat(5, 1), -1);
    room.ApplyEvent(TableAction(TableSit, Id(Alice), 5));
    EXPECT_EQ(room.Seat(5, 1), Id(Alice));
    EXPECT_EQ(room.OwnTable(), 5);
    EXPECT_EQ(room.FindPlayer(Id(Alice))->table, 5);
}

TEST_F(RoomModelTest, SeatsOutsideTheTablesAndRepeatedSitsAreHarmless)
{
    // Only tables 0 through 299 are accepted; -1, 300 and 100000 are refused without effect.
    const struct {
        std::int32_t table;
        bool taken;
    } cases[] = {{-1, false}, {300, false}, {100000, false}, {0, true}, {299, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(room.SitDown(Id(Dave), c.table), c.taken) << c.table;
    }
    // A sit repeated for a player already at the table keeps one seat.
    EXPECT_TRUE(room.SitDown(Id(Dave), 7));
    EXPECT_TRUE(room.SitDown(Id(Dave), 7));
    EXPECT_EQ(room.Seat(7, 1), Id(Dave));
    EXPECT_EQ(room.Seat(7, 2), -1);
}

TEST_F(RoomModelTest, InvitationStartsWithNobodyAndAnsweringHidesTheButtons)
{
    // A model that never entered a room has no inviter, and a click where Yes would be gives no
    // request.
    RoomScreenModel fresh;
    EXPECT_EQ(fresh.Inviter(), -1);
    EXPECT_FALSE(fresh.InvitationButtonsShown());
    EXPECT_TRUE(
        fresh.Click(Middle(RoomYesButton(Cx, Cy)).x, Middle(RoomYesButton(Cx, Cy)).y, Cx, Cy)
            .empty());

    room.ApplyEvent(TableAction(TableSit, Id(Alice), 7));
    room.ApplyEvent(TableAction(TableInvite, Id(Dave), 7));
    EXPECT_TRUE(room.InvitationButtonsShown());
    EXPECT_EQ(room.InvitationText(),
              "dave ( Rate = 1450 ) is inviting you to a game.\nDo you accept?");

    // Accepting answers for the own table, 7, and turns the line into a wait for the inviter.
    EXPECT_EQ(ClickAt(Middle(RoomYesButton(Cx, Cy))),
              (std::vector<RoomRequest>{{RoomRequest::Kind::AcceptInvite, 7}}));
    EXPECT_TRUE(room.Waiting());
    EXPECT_FALSE(room.InvitationButtonsShown());
    EXPECT_EQ(room.InvitationText(), "Waiting for dave to respond...");
    // Hidden buttons do not answer.
    EXPECT_TRUE(ClickAt(Middle(RoomYesButton(Cx, Cy))).empty());
    EXPECT_TRUE(ClickAt(Middle(RoomNoButton(Cx, Cy))).empty());

    // The next seat change shows them again.
    room.ApplyEvent(TableAction(TableSit, Id(Bob), 20));
    EXPECT_TRUE(room.InvitationButtonsShown());

    // "   NO" stands up from the own table.
    room.ApplyEvent(TableAction(TableSit, Id(Alice), 7));
    EXPECT_EQ(ClickAt(Middle(RoomNoButton(Cx, Cy))),
              (std::vector<RoomRequest>{{RoomRequest::Kind::Stand, 7}}));

    // An invitation from nobody clears the text and hides the buttons.
    room.ApplyEvent(TableAction(TableInvite, -1, 7));
    EXPECT_EQ(room.InvitationText(), " ");
    EXPECT_FALSE(room.InvitationButtonsShown());
}

TEST_F(RoomModelTest, PagesWrapBothWaysAndTheHitTableFollowsThePage)
{
    const struct {
        // Tables run page * 18 + cell over four pages: going back from page 0 wraps to page 3,
        // where cell 0 is table 54; forward from page 3 wraps to 0. Page buttons send nothing.
        int forward; // +1 forward, -1 back
        int page;
        int cell;
        int table;
    } steps[] = {{-1, 3, 0, 54},  {+1, 0, 17, 17}, {+1, 1, 4, 22}, {+1, 2, 0, 36},
                 {+1, 3, 17, 71}, {+1, 0, 0, 0},   {-1, 3, 5, 59}};
    for (const auto& step : steps) {
        const LayoutRect button =
            step.forward > 0 ? RoomPageForwardButton(Cx, Cy) : RoomPageBackButton(Cx, Cy);
        EXPECT_TRUE(ClickAt(Middle(button)).empty());
        EXPECT_EQ(room.Page(), step.page);
        const LayoutPoint middle = CellMiddle(step.cell);
        EXPECT_EQ(room.HitTable(middle.x, middle.y, Cx, Cy), step.table);
    }
}

TEST(RoomGeometryTest, TableCellsLieInThreeColumnsOfSixRows)
{
    // o = (cx - 320, cy - 270) = (320, 242).
    const struct {
        int cell;
        LayoutRect rect;
    } cases[] = {{0, {362, 342, 536, 382}}, {1, {562, 342, 736, 382}},  {2, {762, 342, 936, 382}},
                 {3, {362, 387, 536, 427}}, {10, {562, 477, 736, 517}}, {17, {762, 567, 936, 607}}};
    for (const auto& c : cases) {
        EXPECT_EQ(TableCell(c.cell, Cx, Cy), c.rect) << c.cell;
    }
    RoomScreenModel room;
    const struct {
        const char* where;
        int x;
        int y;
        int table;
    } hits[] = {{"inside the first", 363, 343, 0},
                {"left border", 362, 360, -1},
                {"bottom border", 400, 382, -1},
                {"gap between columns", 540, 360, -1},
                {"gap between rows", 400, 384, -1},
                {"inside the last", 935, 606, 17},
                {"on the leave button", Cx + 200, Cy + 200, -1}};
    for (const auto& hit : hits) {
        EXPECT_EQ(room.HitTable(hit.x, hit.y, Cx, Cy), hit.table) << hit.where;
    }
}

TEST_F(RoomModelTest, ClicksSendStandBeforeSitAndLeaveTheSeatToTheServer)
{
    using Kind = RoomRequest::Kind;
    // The own table is set at once, but the seat stays empty until a confirming event.
    EXPECT_EQ(ClickAt(CellMiddle(7)), (std::vector<RoomRequest>{{Kind::Sit, 7}}));
    EXPECT_EQ(room.OwnTable(), 7);
    EXPECT_EQ(room.Seat(7, 2), -1); // until the server confirms
    // A player already seated stands before sitting elsewhere, in that order.
    EXPECT_EQ(ClickAt(CellMiddle(9)), (std::vector<RoomRequest>{{Kind::Stand, 7}, {Kind::Sit, 9}}));
    EXPECT_EQ(ClickAt(Middle(RoomLeaveButton(Cx, Cy))),
              (std::vector<RoomRequest>{{Kind::Stand, 9}, {Kind::LeaveRoom, 0}}));
    EXPECT_EQ(room.Players().size(), 4u); // still in the room until the server says so

    // A player at no table leaves with a single request carrying the room index.
    RoomScreenModel away;
    away.EnterRoom(2, 5, Alice, FourPlayers());
    EXPECT_EQ(
        away.Click(Middle(RoomLeaveButton(Cx, Cy)).x, Middle(RoomLeaveButton(Cx, Cy)).y, Cx, Cy),
        (std::vector<RoomRequest>{{Kind::LeaveRoom, 2}}));
}

// Back from a match: the room state of both players reloads the room, the answered
// invitation's line and buttons go, and the new seats show the players' names.
TEST_F(RoomModelTest, AReloadAfterAMatchClearsTheInvitationAndSeatsTheRoomsPlayers)
{
    room.ApplyEvent(TableAction(TableSit, Id(Alice), 0));
    room.ApplyEvent(TableAction(TableInvite, Id(Bob), 0));
    ASSERT_FALSE(ClickAt(Middle(RoomYesButton(Cx, Cy))).empty());
    ASSERT_EQ(room.InvitationText(), "Waiting for bob to respond...");

    // The reload replaces the player list and drops every invitation state; seats now come only
    // from the new list, where both players are unseated.
    room.Reload({{{"alice", Alice, 1500, -1}, {"bob", Bob, 1600, -1}}});
    EXPECT_EQ(room.Inviter(), -1);
    EXPECT_FALSE(room.Waiting());
    EXPECT_FALSE(room.InvitationButtonsShown());
    EXPECT_EQ(room.InvitationText(), " ");
    EXPECT_TRUE(ClickAt(Middle(RoomYesButton(Cx, Cy))).empty());
    EXPECT_EQ(room.Players().size(), 2u);
    EXPECT_EQ(room.Seat(0, 1), -1);
    EXPECT_EQ(room.Seat(0, 2), -1);

    LobbyInbox inbox;
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableSit, Id(Alice), 1)));
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableSit, Id(Bob), 2)));
    room.PollEvents(inbox);
    room.PollEvents(inbox);
    EXPECT_EQ(room.SeatName(1, 1, " "), "alice");
    EXPECT_EQ(room.SeatName(2, 1, " "), "bob");
    EXPECT_EQ(room.OwnTable(), 1);
}

// A frame takes every queued event, in order: a busy room must never fill the queue (a full
// queue closes the connection). Once the local player leaves the room or a match starts, the
// rest waits for the screen that takes over.
TEST_F(RoomModelTest, APollAppliesEveryQueuedEventInOrder)
{
    LobbyInbox inbox;
    // A 44-byte entry record: a 16-byte name field at 16, the user id at 32, the rating at 36 and
    // a table at 40, which the model ignores.
    RecordWriter entered(44);
    entered.Header({MsgPlayerEntered, 44, Alice, 1});
    entered.Text(16, 16, "erin");
    entered.U32(32, 1005);
    entered.I32(36, 1300);
    entered.I32(40, 9);
    ASSERT_TRUE(inbox.PushRoomEvent(entered.Take()));
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableLeaveRoom, Id(Bob), -1)));
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableLeaveRoom, Id(Alice), -1)));
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableSit, Id(Dave), 30)));

    EXPECT_TRUE(room.PollEvents(inbox).backToLobby);
    EXPECT_EQ(room.MessageText(), "erin entered the room.");
    EXPECT_EQ(room.Seat(9, 1), -1); // an entering player is not seated
    EXPECT_EQ(room.FindPlayer(Id(Bob)), nullptr);
    EXPECT_EQ(room.FindPlayer(Id(Alice)), nullptr);
    // Bob's leave frees his seat while Carol keeps hers.
    EXPECT_EQ(room.Seat(5, 1), -1);
    EXPECT_EQ(room.Seat(5, 2), Id(Carol));
    // Alice's own leave sets backToLobby and ends the poll, so Dave's sit stays queued.
    EXPECT_EQ(room.Seat(30, 1), -1); // behind the leave: still queued

    EXPECT_FALSE(room.PollEvents(inbox).backToLobby);
    EXPECT_EQ(room.Seat(30, 1), Id(Dave));
    EXPECT_FALSE(room.PollEvents(inbox).backToLobby); // empty queue: nothing
}

TEST_F(RoomModelTest, AFullQueueIsTakenInOnePoll)
{
    LobbyInbox inbox;
    std::size_t queued = 0;
    int lastTable = -1;
    while (queued + 2 <= LobbyInbox::MaxQueuedRecords) {
        // Stand/sit pairs cycle through the tables until the queue holds MaxQueuedRecords; the
        // last sit decides where Dave ends.
        lastTable = static_cast<int>(queued / 2) % RoomScreenModel::TableCount;
        ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableStand, Id(Dave), -1)));
        ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableSit, Id(Dave), lastTable)));
        queued += 2;
    }
    ASSERT_FALSE(inbox.PushRoomEvent(TableAction(TableStand, Id(Dave), -1))); // full

    room.PollEvents(inbox);
    std::vector<std::uint8_t> left;
    EXPECT_FALSE(inbox.PopRoomEvent(left));
    EXPECT_EQ(room.Seat(lastTable, 1), Id(Dave));
    EXPECT_EQ(room.FindPlayer(Id(Dave))->table, lastTable);
    // Dave's first seat at 7 was vacated by the queued stands unless the last sit went back to 7.
    EXPECT_EQ(room.Seat(7, 1), lastTable == 7 ? Id(Dave) : -1);
}

TEST_F(RoomModelTest, EventsBehindAMatchStartWaitForTheNextPoll)
{
    LobbyInbox inbox;
    // A match start: the header's user, then the breaker at 16, the other player at 20 and the
    // match id at 24.
    RecordWriter start(28);
    start.Header({MsgMatchStart, 28, Alice, 1});
    start.U32(16, Alice);
    start.U32(20, Bob);
    start.U32(24, 9);
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableSit, Id(Alice), 3)));
    ASSERT_TRUE(inbox.PushRoomEvent(start.Take()));
    ASSERT_TRUE(inbox.PushRoomEvent(TableAction(TableSit, Id(Dave), 4)));

    const RoomEventOutcome outcome = room.PollEvents(inbox);
    ASSERT_TRUE(outcome.match.has_value());
    EXPECT_EQ(outcome.match->opponentId, Bob);
    EXPECT_EQ(room.Seat(3, 1), Id(Alice));
    // Dave's sit behind the match start stays queued until the next poll.
    EXPECT_EQ(room.Seat(4, 1), -1);
    EXPECT_FALSE(room.PollEvents(inbox).match.has_value());
    EXPECT_EQ(room.Seat(4, 1), Id(Dave));
}

TEST_F(RoomModelTest, AMatchStartGivesTheSameNamesForEitherHeaderConvention)
{
    // Whichever id the header or the other-player word carries, Alice is local and Bob the
    // opponent; the local player breaks exactly when the breaker id is Alice, and gameType is the
    // room's 7.
    const struct {
        const char* convention;
        MatchStartEvent start;
        bool localBreaks;
        std::uint32_t opponentId;
    } cases[] = {
        {"header names us, we break", {Alice, Alice, Bob, 9}, true, Bob},
        {"header names us, they break", {Alice, Bob, Bob, 9}, false, Bob},
        {"header names them, they break", {Bob, Bob, Alice, 9}, false, Bob},
        {"header names them, we break", {Bob, Alice, Alice, 9}, true, Bob},
        // The other-player word names us: the opponent is the other id of the record.
        {"header and other name us, they break", {Alice, Bob, Alice, 9}, false, Bob},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> record = [&] {
            RecordWriter writer(28);
            writer.Header({MsgMatchStart, 28, c.start.headerUserId, 1});
            writer.U32(16, c.start.breakerId);
            writer.U32(20, c.start.otherId);
            writer.U32(24, c.start.matchId);
            return writer.Take();
        }();
        const RoomEventOutcome outcome = room.ApplyEvent(record);
        ASSERT_TRUE(outcome.match.has_value()) << c.convention;
        EXPECT_EQ(outcome.match->localName, "alice") << c.convention;
        EXPECT_EQ(outcome.match->opponentName, "bob") << c.convention;
        EXPECT_EQ(outcome.match->localBreaks, c.localBreaks) << c.convention;
        EXPECT_EQ(outcome.match->opponentId, c.opponentId) << c.convention;
        EXPECT_EQ(outcome.match->matchId, 9u);
        EXPECT_EQ(outcome.match->gameType, 7);
    }
}

// A start that names nobody but the local player has no opponent to play: no match starts.
TEST_F(RoomModelTest, AMatchStartWithoutAnotherPlayerStartsNoMatch)
{
    // Breaker and other player are both Alice, so no id names an opponent.
    RecordWriter writer(28);
    writer.Header({MsgMatchStart, 28, Alice, 1});
    writer.U32(16, Alice);
    writer.U32(20, Alice);
    writer.U32(24, 9);
    EXPECT_FALSE(room.ApplyEvent(writer.Take()).match.has_value());
}

TEST(RoomTextTest, TableNumbersAndSeatNames)
{
    const struct {
        int table;
        const char* text;
    } numbers[] = {{0, "01"}, {8, "09"}, {9, "10"}, {71, "72"}};
    for (const auto& c : numbers) {
        EXPECT_EQ(TableNumberText(c.table), c.text);
    }
    RoomScreenModel room;
    // Room index 1 shows as "# 2", and game type 3 leaves the title's game type blank.
    room.EnterRoom(1, 3, Alice, {{{"ABCDEFGHIJKLMNOP", Bob, 1500, 4}}});
    EXPECT_EQ(room.SeatName(4, 1, " "), "ABCDEFGHI*"); // capitals count 1.5 in 14
    // Dave is not in the entered list, so the seat is filled but SeatName falls back to the given
    // text.
    room.SitDown(Id(Dave), 4);                         // a player not in the list
    EXPECT_EQ(room.Seat(4, 2), Id(Dave));
    EXPECT_EQ(room.SeatName(4, 2, " "), " ");
    EXPECT_EQ(room.Title(), "Room: # 2    Game Type:      Players: 1  Tables: 72");
}

} // namespace
