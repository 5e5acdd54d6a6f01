/*
 * Parses room records into plain values and implements the inbox's locked stores and queues. The
 * statistics, login reply, profile, news, chat, rack and peer values share one lock, the room
 * state has its own, and each queue has its own. The network thread calls the setters and pushes,
 * and the main thread calls the getters and pops. Every getter returns a copy taken under its
 * lock.
 */
#include "net/LobbyInbox.h"

#include <utility>

RoomPlayer ParseRoomPlayer(std::span<const std::uint8_t> bytes)
{
    const RecordReader reader(bytes);
    // The offsets are relative to the player entry, not the record: a 16-byte name at 0, then the
    // user id, rate and table at 16, 20 and 24.
    return {reader.ShownText(0, 16), reader.U32(16), reader.I32(20), reader.I32(24)};
}

TableActionEvent ParseTableActionEvent(std::span<const std::uint8_t> record)
{
    const RecordReader reader(record);
    // Unlike ParseRoomPlayer, these offsets are from the start of the whole record, header
    // included.
    return {reader.I32(16), reader.I32(20), reader.I32(24)};
}

RoomPlayer ParsePlayerEntered(std::span<const std::uint8_t> record)
{
    // A record with no body yields a default player whose table is -1; otherwise the entry starts
    // right after the header.
    return record.size() > MessageHeaderSize ? ParseRoomPlayer(record.subspan(MessageHeaderSize))
                                             : RoomPlayer{};
}

MatchStartEvent ParseMatchStart(std::span<const std::uint8_t> record)
{
    const RecordReader reader(record);
    // The first id is read at offset 8, inside the header; the breaker, the other player and the
    // match follow at 16, 20 and 24.
    return {reader.U32(8), reader.U32(16), reader.U32(20), reader.U32(24)};
}

void LobbyInbox::SetPeerName(const std::string& name)
{
    const std::lock_guard lock(storeLock_);
    peerName_ = name;
}

std::string LobbyInbox::GetPeerName() const
{
    const std::lock_guard lock(storeLock_);
    return peerName_;
}

void LobbyInbox::SetPeerSettings(const PeerSettings& settings)
{
    const std::lock_guard lock(storeLock_);
    peerSettings_ = settings;
}

PeerSettings LobbyInbox::GetPeerSettings() const
{
    const std::lock_guard lock(storeLock_);
    return peerSettings_;
}

void LobbyInbox::SetServerStats(const ServerStats& stats)
{
    const std::lock_guard lock(storeLock_);
    stats_ = stats;
}

ServerStats LobbyInbox::GetServerStats() const
{
    const std::lock_guard lock(storeLock_);
    return stats_;
}

void LobbyInbox::SetLoginReply(const LoginReply& reply)
{
    const std::lock_guard lock(storeLock_);
    loginReply_ = reply;
}

LoginReply LobbyInbox::GetLoginReply() const
{
    const std::lock_guard lock(storeLock_);
    return loginReply_;
}

void LobbyInbox::SetProfile(const PlayerProfile& profile)
{
    const std::lock_guard lock(storeLock_);
    profile_ = profile;
}

PlayerProfile LobbyInbox::GetProfile() const
{
    const std::lock_guard lock(storeLock_);
    return profile_;
}

void LobbyInbox::SetNews(const std::string& news)
{
    const std::lock_guard lock(storeLock_);
    news_ = news;
}

std::string LobbyInbox::GetNews() const
{
    const std::lock_guard lock(storeLock_);
    return news_;
}

void LobbyInbox::SetChat(const ChatMessage& chat)
{
    const std::lock_guard lock(storeLock_);
    chat_ = chat;
}

ChatMessage LobbyInbox::GetChat() const
{
    const std::lock_guard lock(storeLock_);
    return chat_;
}

void LobbyInbox::ClearChatText()
{
    const std::lock_guard lock(storeLock_);
    chat_.text.clear();
}

void LobbyInbox::SetContestRack(const ContestRack& rack)
{
    const std::lock_guard lock(storeLock_);
    rack_ = rack;
}

ContestRack LobbyInbox::GetContestRack() const
{
    const std::lock_guard lock(storeLock_);
    return rack_;
}

void LobbyInbox::SetRoomState(RoomState state)
{
    const std::lock_guard lock(roomStateLock_);
    // The room state has a lock of its own, so copying a long player list never holds up the other
    // stores.
    roomState_ = std::move(state);
}

RoomState LobbyInbox::GetRoomState() const
{
    const std::lock_guard lock(roomStateLock_);
    return roomState_;
}

bool LobbyInbox::PushRoomEvent(std::span<const std::uint8_t> record)
{
    const std::lock_guard lock(roomEventLock_);
    // The count is checked before pushing, so a full queue keeps its 1024 records and the caller
    // learns of the refusal.
    if (roomEvents_.Count() >= MaxQueuedRecords) {
        return false;
    }
    roomEvents_.Push(record);
    return true;
}

bool LobbyInbox::PopRoomEvent(std::vector<std::uint8_t>& record)
{
    const std::lock_guard lock(roomEventLock_);
    return roomEvents_.Pop(record);
}

bool LobbyInbox::PushGameMessage(std::span<const std::uint8_t> record)
{
    const std::lock_guard lock(gameMessageLock_);
    if (gameMessages_.Count() >= MaxQueuedRecords) {
        return false;
    }
    gameMessages_.Push(record);
    return true;
}

bool LobbyInbox::PopGameMessage(std::vector<std::uint8_t>& record)
{
    const std::lock_guard lock(gameMessageLock_);
    return gameMessages_.Pop(record);
}

void LobbyInbox::ClearGameMessages()
{
    const std::lock_guard lock(gameMessageLock_);
    // This takes only the game-message lock, so room events queued before a match start are kept.
    gameMessages_.Clear();
}

LobbyInbox& GetLobbyInbox()
{
    // A function-local static is built on the first call; since C++11 that build happens once even
    // when threads race to call it.
    static LobbyInbox inbox;
    return inbox;
}
