/*
 * Turns the received byte stream into inbox contents and window messages. Feed adds the bytes to a
 * pending buffer and cuts records with the size table of its source. It then passes each record to
 * Apply (lobby server) or ApplyPeer (peer) and drops the bytes it used. Those readers store
 * values, queue game records or post a notice through the NetPost callback. A record that cannot
 * be framed or queued marks the stream corrupt, and everything is then ignored until Reset.
 */
#include "net/LobbyReceiver.h"

#include "net/NetLog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

bool FloatsFinite(const RecordReader& reader, std::size_t first, std::size_t end)
{
    // Checks each 4-byte float from `first` to `end`; a tail shorter than 4 bytes is not checked.
    for (std::size_t offset = first; offset + 4 <= end; offset += 4) {
        if (!std::isfinite(reader.F32(offset))) {
            return false;
        }
    }
    return true;
}

LoginReply ReadLoginReply(const RecordReader& reader)
{
    LoginReply reply;
    reply.header = reader.Header();
    const std::int32_t count = reader.I32(16);
    // A count outside the range is clamped and logged; e.g. -3 becomes 0, so no room is shown.
    reply.roomCount = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(MaxRoomCount));
    if (reply.roomCount != count) {
        NetLog("login reply: room count " + std::to_string(count) + " clamped to " +
               std::to_string(reply.roomCount));
    }
    // All slots are read whatever the count, at fixed offsets: players at 20+4i, game type at
    // 148+i and open flag at 180+i.
    for (std::size_t i = 0; i < MaxRoomCount; ++i) {
        reply.roomPlayers[i] = reader.I32(20 + 4 * i);
        reply.roomGameType[i] = reader.U8(148 + i);
        reply.roomOpen[i] = reader.U8(180 + i);
    }
    return reply;
}

PlayerProfile ReadProfile(const RecordReader& reader)
{
    PlayerProfile profile;
    profile.rate = reader.I32(20);
    profile.wins = reader.I32(24);
    profile.losses = reader.I32(28);
    profile.coins = reader.I32(32);
    profile.nickName = reader.ShownText(44, 16);
    profile.profileTextA = reader.Text(60, 16);
    profile.profileTextB = reader.Text(76, 16);
    // Only a byte of exactly 1 counts as membership; any other value is false.
    profile.clubMember = reader.U8(92) == 1;
    return profile;
}

RoomState ReadRoomState(std::span<const std::uint8_t> record)
{
    const RecordReader reader(record);
    // The count sits at offset 20 and the player entries start at header plus 12, RoomPlayerSize
    // bytes apart; only the clamped number of entries is read.
    const std::int32_t count = reader.I32(20);
    const std::int32_t kept =
        std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(MaxRoomPlayers));
    if (kept != count) {
        NetLog("room state: player count " + std::to_string(count) + " clamped to " +
               std::to_string(kept));
    }
    RoomState state;
    state.players.reserve(static_cast<std::size_t>(kept));
    constexpr std::size_t first = MessageHeaderSize + 12;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kept); ++i) {
        state.players.push_back(ParseRoomPlayer(record.subspan(first + i * RoomPlayerSize)));
    }
    return state;
}

ChatMessage ReadChat(const RecordReader& reader)
{
    // The match id and opponent id are at 16 and 20, an 80-byte text at 24, and the last word at
    // 104.
    return {reader.U32(16), reader.U32(20), reader.ShownText(24, 80), reader.U32(104)};
}

} // namespace

LobbyReceiver::LobbyReceiver(LobbyInbox& inbox, NetPost post, RecordSource source)
    : inbox_(inbox), post_(std::move(post)), source_(source)
{
}

bool LobbyReceiver::Feed(std::span<const std::uint8_t> bytes)
{
    // Once the stream is corrupt, later bytes are dropped unread until Reset.
    if (corrupt_) {
        return false;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    // The framed records are views into pending_, so they are cleared before pending_ can grow or
    // shrink and leave them pointing at freed bytes.
    framed_.clear();
    const bool peer = source_ != RecordSource::LobbyServer;
    const FrameResult result = CutRecords(pending_, framed_, peer ? PeerBodySize : LobbyBodySize);
    for (const FramedRecord& record : framed_) {
        // One refused record gives up the whole stream, including the records after it in this
        // read.
        if (!(peer ? ApplyPeer(record) : Apply(record))) {
            framed_.clear();
            corrupt_ = true;
            pending_.clear();
            return false;
        }
    }
    framed_.clear();
    // Only whole records are erased, so a partial record moves to the front and waits for its
    // remaining bytes.
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(result.consumed));
    if (result.corrupt) {
        // After the erase, the unframeable header is at the front, so its type and length word are
        // read at offsets 0 and 4.
        const RecordReader reader(pending_);
        NetLog("unknown record type " + std::to_string(reader.U32(0)) + " with length " +
               std::to_string(reader.U32(4)) + "; closing the " + (peer ? "peer" : "lobby") +
               " connection");
        corrupt_ = true;
        pending_.clear();
        return false;
    }
    return true;
}

void LobbyReceiver::Reset()
{
    pending_.clear();
    framed_.clear();
    corrupt_ = false;
}

void LobbyReceiver::Post(std::uint32_t message) const
{
    // A receiver built without a poster still stores and queues, but announces nothing.
    if (post_) {
        post_(message, 0);
    }
}

bool LobbyReceiver::Apply(const FramedRecord& record)
{
    const RecordReader reader(record.bytes);
    const std::size_t size = record.bytes.size();
    // An unknown record is switched on as 0, so a record that was only skipped by its length word
    // is never handed to a type's reader.
    switch (record.known ? record.type : 0) {
    case MsgServerStats:
        inbox_.SetServerStats({reader.I32(16), reader.I32(20), reader.I32(24), reader.I32(28)});
        Post(WM_NET_STATS);
        break;
    case MsgLoginReply:
        inbox_.SetLoginReply(ReadLoginReply(reader));
        Post(WM_NET_LOGIN_REPLY);
        break;
    // The profile and the news are only stored, not announced; a screen reads them when it needs
    // them.
    case MsgPlayerProfile:
        inbox_.SetProfile(ReadProfile(reader));
        break;
    case MsgLobbyNews:
        inbox_.SetNews(reader.ShownText(16, 200));
        break;
    case MsgMatchStart:
        // Game messages of the new match may follow in the same read, before the main thread
        // takes the start: only what came before it is of an earlier match.
        inbox_.ClearGameMessages();
        // The match start is also queued as a room event, after the game messages were cleared.
        [[fallthrough]];
    case MsgTableAction:
    case MsgPlayerEntered:
        // A full room-event queue refuses the record, and Feed then closes the stream.
        if (!inbox_.PushRoomEvent(record.bytes)) {
            NetLog("room-event queue full (" + std::to_string(LobbyInbox::MaxQueuedRecords) +
                   " records); closing the lobby connection");
            return false;
        }
        break;
    case MsgRoomState:
        inbox_.SetRoomState(ReadRoomState(record.bytes));
        Post(WM_NET_ROOM_STATE);
        break;
    case MsgLeaveGame:
        // A leave-game record stores nothing; it is only announced.
        Post(WM_NET_LEFT_GAME);
        break;
    case MsgContestInfo:
        // The check runs before anything is stored, so a rack with a bad value keeps the previous
        // rack and posts no notice.
        if (!FloatsFinite(reader, 16, size)) {
            NetLog("contest rack with a position that is not a number; ignored");
            break;
        }
        {
            ContestRack rack{};
            for (std::size_t i = 0; i < rack.size(); ++i) {
                // Ball i has x at 16+8i and z at 20+8i; e.g. the last entry, i = 9, is read at 88
                // and 92.
                rack[i] = {reader.F32(16 + 8 * i), reader.F32(20 + 8 * i)};
            }
            inbox_.SetContestRack(rack);
        }
        Post(WM_NET_CONTEST_RACK);
        break;
    case MsgGameShot:
    case MsgCueBallPlaced:
    case MsgCueAim:
        return QueueGameMessage(record);
    case MsgChatMessage:
        inbox_.SetChat(ReadChat(reader));
        Post(WM_NET_CHAT);
        break;
    case MsgGameSettings:
        // Peer-to-peer play is not connected, so nobody may change the game through it.
        NetLog("game settings from the lobby server ignored");
        break;
    default:
        break;
    }
    return true;
}

bool LobbyReceiver::QueueGameMessage(const FramedRecord& record)
{
    // Queued as they come, values that are not numbers included: dropping a shot would leave
    // the turn waiting for ever, so the turn replaces such values where it applies them.
    if (!inbox_.PushGameMessage(record.bytes)) {
        NetLog("game-message queue full (" + std::to_string(LobbyInbox::MaxQueuedRecords) +
               " records); closing the connection");
        return false;
    }
    return true;
}

bool LobbyReceiver::ApplyPeer(const FramedRecord& record)
{
    const RecordReader reader(record.bytes);
    // Known and unknown types are split as in Apply, but with the peer's sizes; server-only types
    // fall to the default case and are skipped.
    switch (record.known ? record.type : 0) {
    case MsgGameShot:
    case MsgCueBallPlaced:
    case MsgCueAim:
        return QueueGameMessage(record);
    case MsgChatMessage:
        inbox_.SetChat(ReadChat(reader));
        Post(WM_NET_CHAT);
        break;
    case MsgPeerName:
        // A name is taken only from a joiner; a host that sends one is ignored.
        if (source_ == RecordSource::PeerJoiner) {
            inbox_.SetPeerName(reader.ShownText(16, 32));
            Post(WM_NET_PEER_NAME);
        }
        break;
    case MsgGameSettings:
        // Settings are taken only from a host, so a joiner cannot change the host's game.
        if (source_ == RecordSource::PeerHost) {
            // The host's game starts with these: what it sent before them is of no game here,
            // and nothing it sends after them may be lost however late the main thread reads.
            inbox_.ClearGameMessages();
            inbox_.SetPeerSettings({reader.I32(16), reader.I32(20), reader.ShownText(24, 32)});
            Post(WM_NET_SETTINGS);
        }
        break;
    default:
        break;
    }
    return true;
}
