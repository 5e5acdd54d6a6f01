/*
 * These handlers carry out the lobby's side of each client request: checking a login against the
 * in-memory accounts, entering and leaving rooms, sitting at tables, starting a match, relaying
 * records between the two players of a match, and booking a win. Every reply is built with
 * ServerRecord and handed to Send, and the damage options change what these replies contain: Shown
 * for extreme numbers, oversized counts, unterminated texts, a NaN rack, a burst behind a match
 * start and closes after relayed records. Room membership is not stored separately. RoomMembers
 * scans clients_ for live clients with a matching room, so any change to a client's room or table
 * is seen by the next broadcast or room state. A match links two clients through a shared matchId
 * and each other's descriptor in opponent, and EndMatchOf undoes that link.
 */
#include "LobbyServer.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// Bytes of one player entry, used in a room state and in the 3784 record: a 16-byte login, then
// user id, rate and table, four bytes each.
constexpr std::size_t RoomPlayerSize = 28;
// Number of slots in every room state; the body always has room for this many entries, however few
// players are in the room.
constexpr std::size_t MaxRoomPlayers = 200;
// Nine-ball, eight-ball, the tournament room and ten-ball.
constexpr std::uint8_t RoomGameTypes[LobbyServer::RoomCount] = {7, 5, 2, 9};
// Body size of each aim record in a burst; only its first 16 bytes are written here.
constexpr std::size_t CueAimBody = 28;

// Reads at most `size` bytes, stopping at the first zero byte or at the record's end, so a short
// or unterminated field still gives a string. For example, a 16-byte field holding "ann" then
// zeros gives "ann", and a record that ends 5 bytes into the field gives at most those 5 bytes.
std::string ReadText(const std::vector<std::uint8_t>& record, std::size_t offset, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size && offset + i < record.size() && record[offset + i] != 0;
         ++i) {
        text.push_back(static_cast<char>(record[offset + i]));
    }
    return text;
}

} // namespace

std::string LobbyServer::PlayerName(const Client& client) const
{
    // Empty before login, while account is still -1.
    return client.account >= 0 ? accounts_[static_cast<std::size_t>(client.account)].login
                               : std::string();
}

void LobbyServer::Trace(const std::string& line) const
{
    if (options_.trace) {
        options_.trace(line);
    }
}

std::vector<LobbyServer::Client*> LobbyServer::RoomMembers(int room)
{
    std::vector<Client*> members;
    for (auto& [fd, client] : clients_) {
        // Dead clients are left out, and a room of -1 yields no one, so a caller may pass the room
        // of a client that is in no room.
        if (!client.dead && client.room == room && room >= 0) {
            members.push_back(&client);
        }
    }
    return members;
}

std::uint32_t LobbyServer::Shown(std::uint32_t value) const
{
    // 0x80000000 read as a signed 32-bit number is -2147483648; every value passed through here is
    // replaced by it.
    return options_.extremeNumbers ? 0x80000000u : value;
}

void LobbyServer::SendStats(Client& client)
{
    // Counts logged-in, live clients, the receiver included; connections that have not logged in
    // are not counted.
    std::uint32_t online = 0;
    for (const auto& [fd, other] : clients_) {
        online += other.account >= 0 && !other.dead ? 1 : 0;
    }
    // Four words: 1, the room count, 1 and the online count, each passed through Shown.
    Send(client, ServerRecord(3778, 16)
                     .U32(0, Shown(1))
                     .U32(4, Shown(RoomCount))
                     .U32(8, Shown(1))
                     .U32(12, Shown(online))
                     .Take());
}

void LobbyServer::OnLogin(Client& client, const std::vector<std::uint8_t>& record)
{
    // The login and the password are 16-byte fields that follow the record's first 16 bytes.
    const std::string login = ReadText(record, 16, 16);
    const std::string password = ReadText(record, 32, 16);
    // The first account matching both texts is taken. User ids follow the account's position, so
    // the first account gets 1001, and every login takes a new session number, even a repeated
    // login.
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        if (accounts_[i].login == login && accounts_[i].password == password) {
            client.account = static_cast<int>(i);
            client.userId = 1001 + static_cast<std::uint32_t>(i);
            client.session = nextSession_++;
            Trace("login " + login);
            SendLoginReply(client);
            SendProfile(client);
            SendNews(client);
            // Reading stops only after the three replies are queued, so they still go out.
            if (options_.stopReading) {
                client.reading = false;
            }
            return;
        }
    }
    // What the client typed, so a test that cannot log in can tell a mistyped text from a
    // login that never arrived.
    Trace("refused " + login + " " + password);
    // An unknown login or a wrong password ends the connection without a reply.
    Drop(client);
}

void LobbyServer::SendLoginReply(Client& client)
{
    ServerRecord reply(3779, 196, client.userId, client.session);
    // Word 0 holds the room count, or 1000000000 with oversized counts, far beyond the four
    // entries that follow.
    reply.U32(0, options_.oversizedCounts ? 1000000000u : static_cast<std::uint32_t>(RoomCount));
    // For each room: a member count from offset 4, a game-type byte from 132 and a 1 from 164;
    // room 2, for example, uses offsets 12, 134 and 166.
    for (int room = 0; room < RoomCount; ++room) {
        const auto index = static_cast<std::size_t>(room);
        reply.U32(4 + 4 * index, Shown(static_cast<std::uint32_t>(RoomMembers(room).size())));
        reply.U8(132 + index, RoomGameTypes[room]);
        reply.U8(164 + index, 1);
    }
    Send(client, reply.Take());
}

void LobbyServer::SendProfile(Client& client)
{
    // account indexes accounts_ directly, so the client must be logged in.
    const Account& account = accounts_[static_cast<std::size_t>(client.account)];
    const bool cut = options_.unterminatedTexts;
    // Numbers at offsets 4 to 16 pass through Shown, and three 16-byte texts start at offset 28.
    // Byte 76 is 1 only for the first configured account. With unterminated texts, each text field
    // is filled to its last byte.
    Send(client, ServerRecord(3781, 80, client.userId, client.session)
                     .U32(4, Shown(static_cast<std::uint32_t>(account.rate)))
                     .U32(8, Shown(static_cast<std::uint32_t>(account.wins)))
                     .U32(12, Shown(static_cast<std::uint32_t>(account.losses)))
                     .U32(16, Shown(static_cast<std::uint32_t>(account.coins)))
                     .Text(28, 16, account.login, cut)
                     .Text(44, 16, "Harbour", cut)
                     .Text(60, 16, account.login + "@lobby", cut)
                     .U8(76, client.account == 0 ? 1 : 0)
                     .Take());
}

void LobbyServer::SendNews(Client& client)
{
    Send(client, ServerRecord(3782, 200, client.userId, client.session)
                     .Text(0, 200, "Welcome to the test lobby.", options_.unterminatedTexts)
                     .Take());
}

std::vector<std::uint8_t> LobbyServer::RoomPlayerBytes(const Client& client) const
{
    // Indexes accounts_ directly, so the client must be logged in.
    const Account& account = accounts_[static_cast<std::size_t>(client.account)];
    std::vector<std::uint8_t> bytes = ServerRecord(0, RoomPlayerSize)
                                          .Text(0, 16, account.login, options_.unterminatedTexts)
                                          .U32(16, client.userId)
                                          .U32(20, Shown(static_cast<std::uint32_t>(account.rate)))
                                          .U32(24, static_cast<std::uint32_t>(client.table))
                                          .Take();
    // Keeps only what follows the first 16 bytes, leaving the 28 body bytes ready to be placed
    // inside another record.
    return {bytes.begin() + 16, bytes.end()};
}

void LobbyServer::SendRoomState(Client& client)
{
    // The body has a fixed size, 12 + 200 * 28 = 5612 bytes, whatever the count; entries start at
    // offset 12.
    ServerRecord state(3785, 12 + MaxRoomPlayers * RoomPlayerSize, client.userId, client.session);
    std::size_t count = 0;
    // The receiver is a member of its own room, so its own entry is in the list.
    for (const Client* member : RoomMembers(client.room)) {
        if (count == MaxRoomPlayers) {
            break;
        }
        state.Bytes(12 + count * RoomPlayerSize, RoomPlayerBytes(*member));
        ++count;
    }
    // The count is written after the loop; with oversized counts it claims 1000000 against at most
    // 200 entries.
    state.U32(4, options_.oversizedCounts ? 1000000u : static_cast<std::uint32_t>(count));
    Send(client, state.Take());
}

void LobbyServer::SendContestInfo(Client& client)
{
    ServerRecord rack(3791, 80, client.userId, client.session);
    // Ten balls of eight bytes each fill the 80-byte body. x runs from -14.5 in steps of 2, so
    // ball 9 is at 3.5, and y cycles through -1, 0 and 1 by ball % 3.
    for (std::size_t ball = 0; ball < 10; ++ball) {
        const float x = options_.nanFloats ? std::numeric_limits<float>::quiet_NaN()
                                           : -14.5f + static_cast<float>(ball) * 2.0f;
        rack.F32(8 * ball, x).F32(8 * ball + 4, static_cast<float>(ball % 3) - 1.0f);
    }
    Send(client, rack.Take());
}

void LobbyServer::SendTableEvent(Client& to, std::int32_t subCode, std::int32_t userId,
                                 std::int32_t table)
{
    // The header carries the receiver's ids; the body names the acting user and the table, with -1
    // for none.
    Send(to, ServerRecord(3783, 12, to.userId, to.session)
                 .U32(0, static_cast<std::uint32_t>(subCode))
                 .U32(4, static_cast<std::uint32_t>(userId))
                 .U32(8, static_cast<std::uint32_t>(table))
                 .Take());
}

void LobbyServer::BroadcastToRoom(int room, std::int32_t subCode, std::int32_t userId,
                                  std::int32_t table)
{
    for (Client* member : RoomMembers(room)) {
        SendTableEvent(*member, subCode, userId, table);
    }
}

void LobbyServer::LeaveRoom(Client& client, bool tellSelf)
{
    // Room and table are cleared before the broadcast, so RoomMembers no longer finds the leaver
    // and only the others are told; tellSelf adds the leaver's own copy.
    const int room = client.room;
    client.room = -1;
    client.table = -1;
    BroadcastToRoom(room, 1, static_cast<std::int32_t>(client.userId), -1);
    if (tellSelf) {
        SendTableEvent(client, 1, static_cast<std::int32_t>(client.userId), -1);
    }
}

void LobbyServer::OnTableAction(Client& client, std::int32_t subCode, std::int32_t index)
{
    const auto userId = static_cast<std::int32_t>(client.userId);
    // Sub-codes 0, 1, 2, 3 and 5 are handled; any other code, 4 included, is ignored.
    switch (subCode) {
    case 0:
        if (index < 0 || index >= RoomCount) {
            return;
        }
        // Entering while already in a room, even the same one, first leaves it and tells only the
        // others.
        if (client.room >= 0) {
            LeaveRoom(client, false);
        }
        client.room = index;
        client.table = -1;
        Trace("enter " + PlayerName(client) + " " + std::to_string(index));
        // The newcomer gets the whole room, itself included; the others get just its entry in a
        // 3784 record.
        SendRoomState(client);
        for (Client* member : RoomMembers(index)) {
            if (member != &client) {
                Send(*member, ServerRecord(3784, RoomPlayerSize, member->userId, member->session)
                                  .Bytes(0, RoomPlayerBytes(client))
                                  .Take());
            }
        }
        return;
    case 1:
        if (client.room >= 0) {
            LeaveRoom(client, true);
        }
        return;
    case 2: {
        if (client.room < 0 || index < 0 || index >= TableCount) {
            return;
        }
        Client* waiting = nullptr;
        // Counts the other players at the chosen table. With two already there, the seat is
        // refused without a reply. With one, that player is `waiting` and also gets sub-code 4.
        int seated = 0;
        for (Client* member : RoomMembers(client.room)) {
            if (member != &client && member->table == index) {
                waiting = member;
                ++seated;
            }
        }
        if (seated >= 2) {
            return;
        }
        client.table = index;
        Trace("sit " + PlayerName(client) + " " + std::to_string(index));
        // The broadcast reaches the seated client too, since its room and table are already set.
        BroadcastToRoom(client.room, 2, userId, index);
        if (waiting != nullptr) {
            SendTableEvent(*waiting, 4, userId, index);
        }
        return;
    }
    case 3:
        if (client.room >= 0 && client.table >= 0) {
            const int table = client.table;
            client.table = -1;
            // Sent to the whole room, the client included, with the table it has just left.
            BroadcastToRoom(client.room, 3, userId, table);
        }
        return;
    case 5:
        // The client must already sit at the named table. The first other member there who is not
        // in a match becomes the opponent, and the client breaks.
        if (client.room < 0 || client.table != index) {
            return;
        }
        for (Client* member : RoomMembers(client.room)) {
            if (member != &client && member->table == index && member->matchId == 0) {
                StartMatch(client, *member);
                return;
            }
        }
        return;
    default:
        return;
    }
}

void LobbyServer::StartMatch(Client& breaker, Client& other)
{
    Trace("match " + PlayerName(breaker) + " " + PlayerName(other));
    // Ids start at 1 and only grow, so 0 stays free to mean no match.
    const std::uint32_t matchId = nextMatchId_++;
    breaker.matchId = other.matchId = matchId;
    breaker.opponent = other.fd;
    other.opponent = breaker.fd;
    breaker.relayed = other.relayed = 0;
    // Each player's copy names that player in the header and the opponent in the second word.
    Send(breaker, ServerRecord(3786, 12, breaker.userId, breaker.session)
                      .U32(0, breaker.userId)
                      .U32(4, other.userId)
                      .U32(8, matchId)
                      .Take());
    // The other player's copy has the breaker's id in both words and goes out with the burst
    // appended, in a single Send.
    std::vector<std::uint8_t> start = ServerRecord(3786, 12, other.userId, other.session)
                                          .U32(0, breaker.userId)
                                          .U32(4, breaker.userId)
                                          .U32(8, matchId)
                                          .Take();
    const std::vector<std::uint8_t> burst = BurstBehindMatchStart(breaker, other, matchId);
    start.insert(start.end(), burst.begin(), burst.end());
    Send(other, std::move(start));
}

std::vector<std::uint8_t> LobbyServer::BurstBehindMatchStart(const Client& breaker,
                                                             const Client& other,
                                                             std::uint32_t matchId) const
{
    // The breaker's aim as it would come through the relay, yaw 0.25 per record, in the same
    // write as the match start, so both reach the client in one read.
    std::vector<std::uint8_t> burst;
    // Yaw grows by 0.25 per record, so three records read 0.25, 0.5 and 0.75. The header carries
    // the breaker's ids, as a relayed record would.
    for (int i = 0; i < options_.burstRecords; ++i) {
        const std::vector<std::uint8_t> aim =
            ServerRecord(3801, CueAimBody, breaker.userId, breaker.session)
                .U32(0, matchId)
                .U32(4, other.userId)
                .F32(8, 0.25f * static_cast<float>(i + 1))
                .F32(12, 0.1f)
                .Take();
        burst.insert(burst.end(), aim.begin(), aim.end());
    }
    return burst;
}

void LobbyServer::EndMatchOf(Client& player)
{
    // Also clears the table, so after a match both players are standing in their room.
    player.matchId = 0;
    player.opponent = -1;
    player.table = -1;
    player.relayed = 0;
}

void LobbyServer::Relay(Client& client, const std::vector<std::uint8_t>& record)
{
    // A record from a client outside a match, or whose opponent is gone or dead, is dropped.
    if (client.matchId == 0) {
        return;
    }
    Client* opponent = FindClient(client.opponent);
    if (opponent == nullptr || opponent->dead) {
        return;
    }
    // Forwarded unchanged, the sender's header included.
    Send(*opponent, record);
    // The first word is the record type; types 3795 and 3797 only add trace lines.
    if (ReadU32(record, 0) == 3795) {
        Trace("shot " + PlayerName(client));
    }
    if (ReadU32(record, 0) == 3797) {
        Trace("chat " + PlayerName(client) + " " + ReadText(record, 24, 80));
    }
    // Records of type 3797 never count towards closeAfterRecords, and nothing is counted when that
    // option is 0.
    if (ReadU32(record, 0) == 3797 || options_.closeAfterRecords <= 0) {
        return;
    }
    // One count serves the whole match in both directions. With closeAfterRecords 3, relays by A,
    // then B, then A give 1, 2 and 3, and both players are closed after the third.
    client.relayed += 1;
    opponent->relayed = client.relayed;
    if (client.relayed >= options_.closeAfterRecords) {
        // The opponent first: its close waits for the record just relayed.
        CloseWhenSent(*opponent);
        CloseWhenSent(client);
    }
}

void LobbyServer::OnLeaveGame(Client& client)
{
    // This reply goes out even when the client is in no match.
    Send(client, ServerRecord(3787, 0, client.userId, client.session).Take());
    Client* opponent = client.matchId != 0 ? FindClient(client.opponent) : nullptr;
    // Both ends are cleared before any room state is sent, so each state already shows both
    // players with table -1.
    for (Client* player : {&client, opponent}) {
        if (player != nullptr && !player->dead) {
            EndMatchOf(*player);
        }
    }
    for (Client* player : {&client, opponent}) {
        if (player != nullptr && !player->dead && player->room >= 0) {
            SendRoomState(*player);
        }
    }
}

void LobbyServer::OnInfoRequest(Client& client, std::uint32_t wanted)
{
    // Any other requested type gets no reply.
    if (wanted == 3779) {
        // The profile follows, so a match's result shows when the player is back in the lobby.
        SendLoginReply(client);
        SendProfile(client);
    } else if (wanted == 3791) {
        SendContestInfo(client);
    }
}

void LobbyServer::OnMatchWon(Client& client)
{
    // Requires a logged-in client. The winner gains a win, 2 rate and 5 coins. The loser, found
    // only while the match lasts, gets a loss and loses 2 rate. The match itself is not ended
    // here.
    Account& account = accounts_[static_cast<std::size_t>(client.account)];
    Trace("won " + PlayerName(client));
    account.wins += 1;
    account.rate += 2;
    account.coins += 5;
    if (Client* loser = client.matchId != 0 ? FindClient(client.opponent) : nullptr;
        loser != nullptr && loser->account >= 0) {
        Account& lost = accounts_[static_cast<std::size_t>(loser->account)];
        lost.losses += 1;
        lost.rate -= 2;
    }
}
