// LobbyInbox: what the network thread has received for the main thread: the stores of the last
// statistics, login reply, profile, news, chat, tournament rack and room state, and the
// room-event and game-message queues. Every store and queue has its lock and is handed out as a
// copy, so the main thread never reads bytes the network thread is still writing.
#pragma once

#include "net/LobbyRecords.h"
#include "net/MessageQueue.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct ServerStats {
    std::int32_t gameServers = 0;
    std::int32_t gameRooms = 0;
    std::int32_t runningContests = 0;
    std::int32_t playersOnline = 0;
};

struct LoginReply {
    MessageHeader header;
    std::int32_t roomCount = 0; // clamped to 0..MaxRoomCount
    std::array<std::int32_t, MaxRoomCount> roomPlayers{};
    std::array<std::uint8_t, MaxRoomCount> roomGameType{};
    std::array<std::uint8_t, MaxRoomCount> roomOpen{}; // 1 = open
};

struct PlayerProfile {
    std::int32_t rate = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t coins = 0;
    std::string nickName;     // at most 16 characters
    std::string profileTextA; // at most 16 characters
    std::string profileTextB; // at most 16 characters
    bool clubMember = false;
};

struct RoomPlayer {
    std::string name; // at most 16 characters
    std::uint32_t userId = 0;
    std::int32_t rate = 0;
    std::int32_t table = -1; // -1 = at no table
};

struct RoomState {
    std::vector<RoomPlayer> players; // at most MaxRoomPlayers
};

struct ChatMessage {
    std::uint32_t matchId = 0;
    std::uint32_t opponentId = 0;
    std::string text; // at most 80 characters
    std::uint32_t lastWord = 0;
};

// The game settings a hosting peer sends to the one who joins.
struct PeerSettings {
    std::int32_t gameType = 0;
    std::int32_t hostBreaks = 0; // 1: the host breaks
    std::string hostName;        // at most 32 characters, shown
};

// The start positions (x, z) of the cue ball and the nine balls of the tournament rack.
using ContestRack = std::array<BallXZ, 10>;

// The room events as the room screen reads them from the room-event queue.
struct TableActionEvent {
    std::int32_t subCode = 0;
    std::int32_t userId = 0; // -1 in an invitation = nobody
    std::int32_t table = -1;
};

struct MatchStartEvent {
    std::uint32_t headerUserId = 0;
    std::uint32_t breakerId = 0;
    std::uint32_t otherId = 0;
    std::uint32_t matchId = 0;
};

// Readers of the records; each field read with its bound, each text terminated.
RoomPlayer ParseRoomPlayer(std::span<const std::uint8_t> bytes);
TableActionEvent ParseTableActionEvent(std::span<const std::uint8_t> record);
RoomPlayer ParsePlayerEntered(std::span<const std::uint8_t> record);
MatchStartEvent ParseMatchStart(std::span<const std::uint8_t> record);

class LobbyInbox {
public:
    // Records either queue holds at most: far more than a screen takes in a few seconds, and
    // a bound on what a hostile server can make the program keep.
    static constexpr std::size_t MaxQueuedRecords = 1024;

    void SetServerStats(const ServerStats& stats);
    ServerStats GetServerStats() const;
    void SetLoginReply(const LoginReply& reply);
    LoginReply GetLoginReply() const;
    void SetProfile(const PlayerProfile& profile);
    PlayerProfile GetProfile() const;
    void SetNews(const std::string& news);
    std::string GetNews() const;
    void SetChat(const ChatMessage& chat);
    ChatMessage GetChat() const;
    // A new game clears the received chat text.
    void ClearChatText();
    void SetContestRack(const ContestRack& rack);
    ContestRack GetContestRack() const;
    void SetRoomState(RoomState state);
    RoomState GetRoomState() const;
    // Peer to peer: the joiner's name (host side) and the host's settings (joining side).
    void SetPeerName(const std::string& name);
    std::string GetPeerName() const;
    void SetPeerSettings(const PeerSettings& settings);
    PeerSettings GetPeerSettings() const;

    // Each push returns false, queueing nothing, when its queue is full.
    bool PushRoomEvent(std::span<const std::uint8_t> record);
    bool PopRoomEvent(std::vector<std::uint8_t>& record);
    bool PushGameMessage(std::span<const std::uint8_t> record);
    bool PopGameMessage(std::vector<std::uint8_t>& record);
    // Network thread, when a match start arrives: no message of an earlier match survives,
    // and none of the new match is lost however late the main thread takes the start.
    void ClearGameMessages();

private:
    mutable std::mutex storeLock_; // statistics, login reply, profile, news, chat, rack
    ServerStats stats_;
    LoginReply loginReply_;
    PlayerProfile profile_;
    std::string news_;
    ChatMessage chat_;
    ContestRack rack_{};
    std::string peerName_;
    PeerSettings peerSettings_;

    mutable std::mutex roomStateLock_;
    RoomState roomState_;

    std::mutex roomEventLock_;
    MessageQueue roomEvents_;
    std::mutex gameMessageLock_;
    MessageQueue gameMessages_;
};

// The program's one inbox, filled by the lobby connection.
LobbyInbox& GetLobbyInbox();
