/*
 * Encodes and decodes the fixed-size little-endian records exchanged with the lobby server and
 * with a peer. A builder sizes a zeroed RecordWriter from the record's length, writes the 16-byte
 * header through one of the Begin helpers, fills fields at fixed offsets and hands the buffer out
 * with Take. RecordReader reads fields of a received span and yields zero for any read past its
 * end. The body-size lookups tell a receiver how many bytes follow a header of each known type.
 * The parsers check size and type before reading.
 */
#include "net/LobbyRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>

// A peer may send only the game messages, chat and settings, with the same body sizes as from the
// lobby, plus the name record. For example, a MsgPeerName record built by BuildPeerName is 48
// bytes: a 16-byte header and a 32-byte body.
std::optional<std::size_t> PeerBodySize(std::uint32_t type)
{
    switch (type) {
    case MsgGameShot:
    case MsgCueBallPlaced:
    case MsgCueAim:
    case MsgChatMessage:
    case MsgGameSettings:
        return LobbyBodySize(type);
    case MsgPeerName:
        return 32;
    default:
        return std::nullopt;
    }
}

std::optional<std::size_t> LobbyBodySize(std::uint32_t type)
{
    switch (type) {
    case MsgServerStats:
        return 16;
    case MsgLoginReply:
        return 196;
    case MsgPlayerProfile:
        return 80;
    case MsgLobbyNews:
        return 200;
    case MsgTableAction:
        return 12;
    case MsgPlayerEntered:
        // A single joining player arrives as one bare RoomPlayer record.
        return RoomPlayerSize;
    case MsgRoomState:
        // The body is a 12-byte head followed by a full array of player slots: 12 + 200 * 28 =
        // 5612 bytes.
        return 12 + MaxRoomPlayers * RoomPlayerSize;
    case MsgMatchStart:
        return 12;
    case MsgLeaveGame:
        // As received, this record is a header only, with no body bytes.
        return 0;
    case MsgContestInfo:
        return 80;
    // The game-message bodies are their built lengths minus the header: 192 - 16 = 176 here, and
    // likewise 36, 108, 56 and 44 for the next four.
    case MsgGameShot:
        return 176;
    case MsgCueBallPlaced:
        return 20;
    case MsgChatMessage:
        return 92;
    case MsgGameSettings:
        return 40;
    case MsgCueAim:
        return 28;
    default:
        return std::nullopt;
    }
}

std::uint32_t RecordReader::U32(std::size_t offset) const
{
    // Written as a subtraction so that offset + 4 cannot overflow. For a 10-byte record, offset 8
    // leaves 2 bytes, which is fewer than 4, so the read gives 0.
    if (offset > bytes_.size() || bytes_.size() - offset < 4) {
        return 0;
    }
    // Least significant byte first: the bytes 01 02 00 00 give 0x0201.
    return static_cast<std::uint32_t>(bytes_[offset]) |
           static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
}

std::int32_t RecordReader::I32(std::size_t offset) const
{
    // Keeps the bits unchanged, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(U32(offset));
}

float RecordReader::F32(std::size_t offset) const
{
    // Reinterprets the same 32 bits as a float; an out-of-range read gives bits 0, which is 0.0f.
    return std::bit_cast<float>(U32(offset));
}

std::uint8_t RecordReader::U8(std::size_t offset) const
{
    return offset < bytes_.size() ? bytes_[offset] : 0;
}

MessageHeader RecordReader::Header() const
{
    // On a record shorter than 16 bytes, the missing words come back as 0 rather than failing.
    return {U32(0), U32(4), U32(8), U32(12)};
}

std::string_view RecordReader::Text(std::size_t offset, std::size_t size) const
{
    if (offset >= bytes_.size()) {
        return {};
    }
    // The field is clipped at the record's end. A 16-byte field at offset 16 of a 24-byte record
    // yields at most 8 bytes.
    const std::size_t available = std::min(size, bytes_.size() - offset);
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + offset);
    const auto* zero = static_cast<const char*>(std::memchr(first, 0, available));
    // The view points into the reader's bytes and stays valid only while they live. When no zero
    // byte is found, the whole clipped field is returned.
    return {first, zero != nullptr ? static_cast<std::size_t>(zero - first) : available};
}

std::string RecordReader::ShownText(std::size_t offset, std::size_t size) const
{
    // The leading :: reaches the free function, which this member's own name would otherwise hide.
    return ::ShownText(Text(offset, size));
}

std::string ShownText(std::string_view text)
{
    // Each control byte is replaced one for one, so the length is unchanged: "a\nb" becomes "a b".
    // Bytes 0x80 and above are kept as they are.
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = ' ';
        }
    }
    return shown;
}

void RecordWriter::U32(std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        // at() throws std::out_of_range when the field would pass the buffer's end; the low byte
        // goes first.
        bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void RecordWriter::I32(std::size_t offset, std::int32_t value)
{
    U32(offset, static_cast<std::uint32_t>(value));
}

void RecordWriter::F32(std::size_t offset, float value)
{
    U32(offset, std::bit_cast<std::uint32_t>(value));
}

void RecordWriter::U8(std::size_t offset, std::uint8_t value)
{
    bytes_.at(offset) = value;
}

void RecordWriter::Header(const MessageHeader& header)
{
    U32(0, header.type);
    U32(4, header.length);
    U32(8, header.userId);
    U32(12, header.session);
}

void RecordWriter::Text(std::size_t offset, std::size_t size, std::string_view text)
{
    // One byte is kept back for the terminator. A 20-character text in a 16-byte field stores 15
    // characters, with the zero at offset + 15.
    const std::size_t count = std::min(text.size(), size - 1);
    for (std::size_t i = 0; i < count; ++i) {
        bytes_.at(offset + i) = static_cast<std::uint8_t>(text[i]);
    }
    bytes_.at(offset + count) = 0;
}

void RecordWriter::Vec(std::size_t offset, const Vec3f& value)
{
    F32(offset, value.x);
    F32(offset + 4, value.y);
    F32(offset + 8, value.z);
}

namespace {

// One value both sizes the buffer and fills the length word, so the two always agree.
RecordWriter BeginWithIds(std::uint32_t type, std::uint32_t length, const LobbyIds& ids)
{
    RecordWriter writer(length);
    writer.Header({type, length, ids.userId, ids.session});
    return writer;
}

// A record that carries no ids: both header words are zero.
RecordWriter Begin(std::uint32_t type, std::uint32_t length)
{
    return BeginWithIds(type, length, LobbyIds{});
}

RecordWriter BeginGameMessage(std::uint32_t type, std::uint32_t length, const LobbyIds& ids,
                              const MatchIds& match)
{
    RecordWriter writer = BeginWithIds(type, length, ids);
    // In every game message, the match id sits at 16 and the opponent at 20, so the body fields
    // start at 24.
    writer.U32(16, match.matchId);
    writer.U32(20, match.opponentId);
    return writer;
}

// Sixteen x/z pairs of 8 bytes starting at offset 64 end exactly at 64 + 128 = 192, the shot
// record's length.
constexpr std::size_t MaxShotBalls = 16;

} // namespace

Record BuildServerStatsRequest()
{
    // Only the header is set; bytes 16 through 31 stay zero.
    return Begin(MsgServerStats, 32).Take();
}

Record BuildLogin(std::string_view loginId, std::string_view password)
{
    // The layout is id at 16..31, password at 32..47 and version float at 48..51; bytes 52..55
    // stay zero. Each text holds at most 15 characters.
    RecordWriter writer = Begin(MsgLogin, 56);
    writer.Text(16, 16, loginId);
    writer.Text(32, 16, password);
    writer.F32(48, ClientVersion);
    return writer.Take();
}

Record BuildTableAction(const LobbyIds& ids, std::int32_t subCode, std::int32_t index)
{
    // Bytes 20..23 stay zero between the sub-code and the index.
    RecordWriter writer = BeginWithIds(MsgTableAction, 28, ids);
    writer.I32(16, subCode);
    writer.I32(24, index);
    return writer.Take();
}

Record BuildLeaveGame(const LobbyIds& ids, const MatchIds& match, std::int32_t room,
                      std::int32_t table, bool forfeit)
{
    RecordWriter writer = BeginGameMessage(MsgLeaveGame, 36, ids, match);
    writer.I32(24, room);
    writer.I32(28, table);
    // The forfeit flag is a single byte at 32; bytes 33..35 stay zero.
    writer.U8(32, forfeit ? 1 : 0);
    return writer.Take();
}

Record BuildInfoRequest(const LobbyIds& ids, std::uint32_t wantedType)
{
    RecordWriter writer = BeginWithIds(MsgInfoRequest, 20, ids);
    writer.U32(16, wantedType);
    return writer.Take();
}

Record BuildMatchWon(const LobbyIds& ids, std::int32_t room, std::int32_t table)
{
    RecordWriter writer = BeginWithIds(MsgMatchWon, 24, ids);
    writer.I32(16, room);
    writer.I32(20, table);
    return writer.Take();
}

Record BuildContestScore(std::string_view profileTextA, std::string_view profileTextB,
                         std::int32_t score, std::string_view pottedBalls)
{
    RecordWriter writer = Begin(MsgContestScore, 116);
    writer.Text(16, 16, profileTextA);
    writer.Text(32, 16, profileTextB);
    writer.I32(48, score);
    // The potted-balls text fills the rest of the record: 52 + 64 = 116.
    writer.Text(52, 64, pottedBalls);
    return writer.Take();
}

Record BuildLogout(const LobbyIds& ids)
{
    return BeginWithIds(MsgLogout, 32, ids).Take();
}

Record BuildChatMessage(const LobbyIds& ids, const MatchIds& match, std::string_view text)
{
    RecordWriter writer = BeginGameMessage(MsgChatMessage, 108, ids, match);
    // The chat text occupies 24..103, at most 79 characters plus its zero.
    writer.Text(24, 80, text);
    writer.U32(104, 0);
    return writer.Take();
}

Record BuildPeerName(std::string_view playerName)
{
    RecordWriter writer = Begin(MsgPeerName, 48);
    // Holds a name of up to 31 characters.
    writer.Text(16, 32, playerName);
    return writer.Take();
}

Record BuildGameSettings(std::int32_t gameType, std::string_view hostName)
{
    // The hosting side's settings record goes out with a zero length word, as peers expect.
    RecordWriter writer(56);
    writer.Header({MsgGameSettings, 0, 0, 0});
    writer.I32(16, gameType);
    writer.I32(20, 1);
    writer.Text(24, 32, hostName);
    return writer.Take();
}

Record BuildGameShot(const LobbyIds& ids, const MatchIds& match, const GameShotData& shot)
{
    RecordWriter writer = BeginGameMessage(MsgGameShot, 192, ids, match);
    writer.Vec(24, shot.velocity);
    writer.Vec(36, shot.spin);
    writer.Vec(48, shot.tip);
    writer.F32(60, shot.elevation);
    // Balls past the sixteenth are dropped; slots beyond the given count keep zero pairs.
    const std::size_t count = std::min(shot.balls.size(), MaxShotBalls);
    for (std::size_t i = 0; i < count; ++i) {
        // Only x and z of each ball are sent; there is no y.
        writer.F32(64 + 8 * i, shot.balls[i].x);
        writer.F32(68 + 8 * i, shot.balls[i].z);
    }
    return writer.Take();
}

Record BuildCueBallPlaced(const LobbyIds& ids, const MatchIds& match, const Vec3f& position)
{
    RecordWriter writer = BeginGameMessage(MsgCueBallPlaced, 36, ids, match);
    writer.Vec(24, position);
    return writer.Take();
}

Record BuildCueAim(const LobbyIds& ids, const MatchIds& match, const CueAimData& aim)
{
    RecordWriter writer = BeginGameMessage(MsgCueAim, 44, ids, match);
    writer.F32(24, aim.yaw);
    writer.F32(28, aim.elevation);
    writer.Vec(32, aim.tip);
    return writer.Take();
}

namespace {

Vec3f ReadVec(const RecordReader& reader, std::size_t offset)
{
    return {reader.F32(offset), reader.F32(offset + 4), reader.F32(offset + 8)};
}

bool IsWhole(const RecordReader& reader, std::uint32_t type, std::size_t size)
{
    // A longer record is accepted and its extra bytes are ignored; the length word is not
    // compared.
    return reader.Size() >= size && reader.U32(0) == type;
}

} // namespace

std::optional<GameShotData> ParseGameShot(std::span<const std::uint8_t> record)
{
    const RecordReader reader(record);
    if (!IsWhole(reader, MsgGameShot, 192)) {
        return std::nullopt;
    }
    GameShotData shot;
    shot.velocity = ReadVec(reader, 24);
    shot.spin = ReadVec(reader, 36);
    shot.tip = ReadVec(reader, 48);
    shot.elevation = reader.F32(60);
    // Always yields sixteen entries; pairs the sender left zero read back as (0, 0).
    shot.balls.resize(MaxShotBalls);
    for (std::size_t i = 0; i < MaxShotBalls; ++i) {
        shot.balls[i] = {reader.F32(64 + 8 * i), reader.F32(68 + 8 * i)};
    }
    return shot;
}

std::optional<Vec3f> ParseCueBallPlaced(std::span<const std::uint8_t> record)
{
    const RecordReader reader(record);
    if (!IsWhole(reader, MsgCueBallPlaced, 36)) {
        return std::nullopt;
    }
    return ReadVec(reader, 24);
}

std::optional<CueAimData> ParseCueAim(std::span<const std::uint8_t> record)
{
    const RecordReader reader(record);
    if (!IsWhole(reader, MsgCueAim, 44)) {
        return std::nullopt;
    }
    // The field order yaw, elevation, tip matches BuildCueAim's offsets 24, 28 and 32.
    return CueAimData{reader.F32(24), reader.F32(28), ReadVec(reader, 32)};
}
