// Lobby records: the message types, their fixed sizes and little-endian layouts, and the
// builders of every record the client sends. Records are written field by field into zeroed
// buffers (never by copying a struct), so unset bytes are zero and the layout never depends on
// the compiler's padding or the host's byte order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Message types of the lobby protocol.
enum LobbyMessageType : std::uint32_t {
    MsgServerStats = 3778,
    MsgLoginReply = 3779,
    MsgLogin = 3780,
    MsgPlayerProfile = 3781,
    MsgLobbyNews = 3782,
    MsgTableAction = 3783,
    MsgPlayerEntered = 3784,
    MsgRoomState = 3785,
    MsgMatchStart = 3786,
    MsgLeaveGame = 3787,
    MsgInfoRequest = 3788,
    MsgMatchWon = 3789,
    MsgContestInfo = 3791,
    MsgContestScore = 3792,
    MsgLogout = 3794,
    MsgGameShot = 3795,
    MsgCueBallPlaced = 3796,
    MsgChatMessage = 3797,
    MsgGameSettings = 3799,
    MsgPeerName = 3800,
    MsgCueAim = 3801,
};

// Sub-codes of TableAction: sent 0 enter, 1 leave, 2 sit, 3 stand, 5 accept; received 1 and 6
// left the room, 2 sat down, 3 stood up, 4 invitation.
enum TableActionCode : std::int32_t {
    TableEnterRoom = 0,
    TableLeaveRoom = 1,
    TableSit = 2,
    TableStand = 3,
    TableInvite = 4,
    TableAcceptInvite = 5,
    TableLeftRoom = 6,
};

inline constexpr std::size_t MessageHeaderSize = 16;
inline constexpr std::size_t MaxRoomCount = 32;        // entries of the login reply's arrays
inline constexpr std::size_t MaxRoomPlayers = 200;     // RoomPlayer records of a room state
inline constexpr std::size_t RoomPlayerSize = 28;      // one RoomPlayer record
inline constexpr std::size_t MaxSkippedRecord = 65536; // largest unknown record skipped whole
inline constexpr float ClientVersion = 2.501f;         // bits 0x40201062

// The 16-byte header that begins every record.
struct MessageHeader {
    std::uint32_t type = 0;
    std::uint32_t length = 0; // total bytes, header included
    std::uint32_t userId = 0;
    std::uint32_t session = 0;
};

// The user id and session of the last login reply, carried by records marked (ids).
struct LobbyIds {
    std::uint32_t userId = 0;
    std::uint32_t session = 0;
};

// The match words carried by the game messages and chat of a lobby match.
struct MatchIds {
    std::uint32_t matchId = 0;
    std::uint32_t opponentId = 0;
};

struct Vec3f {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct BallXZ {
    float x = 0.0f;
    float z = 0.0f;
};

// Body bytes the client reads after the header of a record it receives from the lobby server,
// or nothing when the client does not know the type there.
std::optional<std::size_t> LobbyBodySize(std::uint32_t type);
// The same for a record a peer sends in a peer-to-peer game: the game messages, chat, the
// joiner's name and the host's game settings.
std::optional<std::size_t> PeerBodySize(std::uint32_t type);

// Reads little-endian fields of a received record; every read is bounds-checked and a read
// outside the record yields zero, so a short record can never be read past its end.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const;
    float F32(std::size_t offset) const;
    std::uint8_t U8(std::size_t offset) const;
    MessageHeader Header() const;
    // A text field of `size` bytes: up to its first zero, never more than `size` characters.
    std::string_view Text(std::size_t offset, std::size_t size) const;
    // The same field as a text to show: its control characters replaced (ShownText).
    std::string ShownText(std::size_t offset, std::size_t size) const;
    std::size_t Size() const { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
};

// Fills a zeroed record of a fixed size field by field.
class RecordWriter {
public:
    explicit RecordWriter(std::size_t size) : bytes_(size, 0) {}

    void U32(std::size_t offset, std::uint32_t value);
    void I32(std::size_t offset, std::int32_t value);
    void F32(std::size_t offset, float value);
    void U8(std::size_t offset, std::uint8_t value);
    void Header(const MessageHeader& header);
    // Writes at most size - 1 characters and always leaves a terminating zero.
    void Text(std::size_t offset, std::size_t size, std::string_view text);
    void Vec(std::size_t offset, const Vec3f& value);
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

using Record = std::vector<std::uint8_t>;

// A received text made safe to draw: every control character (0-31 and 127) becomes a space,
// so a line break cannot run over a pane or forge a line of its own.
std::string ShownText(std::string_view text);

// Builders of the records the client sends, each exactly as long as its length word.
Record BuildServerStatsRequest();
Record BuildLogin(std::string_view loginId, std::string_view password);
Record BuildTableAction(const LobbyIds& ids, std::int32_t subCode, std::int32_t index);
Record BuildLeaveGame(const LobbyIds& ids, const MatchIds& match, std::int32_t room,
                      std::int32_t table, bool forfeit);
Record BuildInfoRequest(const LobbyIds& ids, std::uint32_t wantedType);
Record BuildMatchWon(const LobbyIds& ids, std::int32_t room, std::int32_t table);
Record BuildContestScore(std::string_view profileTextA, std::string_view profileTextB,
                         std::int32_t score, std::string_view pottedBalls);
Record BuildLogout(const LobbyIds& ids);
Record BuildChatMessage(const LobbyIds& ids, const MatchIds& match, std::string_view text);
Record BuildPeerName(std::string_view playerName);
Record BuildGameSettings(std::int32_t gameType, std::string_view hostName);

// The game shot: cue-ball velocity and spin, cue tip, cue elevation and the positions of the
// balls in play (at most 16; the other pairs stay zero).
struct GameShotData {
    Vec3f velocity;
    Vec3f spin;
    Vec3f tip;
    float elevation = 0.0f;
    std::vector<BallXZ> balls;
};

struct CueAimData {
    float yaw = 0.0f;
    float elevation = 0.0f;
    Vec3f tip;
};

Record BuildGameShot(const LobbyIds& ids, const MatchIds& match, const GameShotData& shot);
Record BuildCueBallPlaced(const LobbyIds& ids, const MatchIds& match, const Vec3f& position);
Record BuildCueAim(const LobbyIds& ids, const MatchIds& match, const CueAimData& aim);

// Readers of the game messages taken from the game-message queue; nothing when the record is
// too short or of another type.
std::optional<GameShotData> ParseGameShot(std::span<const std::uint8_t> record);
std::optional<Vec3f> ParseCueBallPlaced(std::span<const std::uint8_t> record);
std::optional<CueAimData> ParseCueAim(std::span<const std::uint8_t> record);
