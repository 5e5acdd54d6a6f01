/*
 * Checks the lobby record builders and readers at the byte level. Each builder's output is
 * compared with a zeroed buffer that has known bytes patched in at fixed offsets. Game records are
 * then built and parsed back, and RecordReader is probed at and past the end of a short buffer.
 * MessageQueue must hand back pushed records whole and in order, sized by the bytes pushed and not
 * by the header's length word. The room-event reader is checked on a full record and on a cut one.
 */
#include "net/LobbyInbox.h"
#include "net/LobbyRecords.h"
#include "net/MessageQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bytes to lay over a golden record at a given offset; Golden needs offset plus bytes.size() to
// fit inside the record size, since std::copy does no bounds check.
struct Patch {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

// A zeroed record of `size` bytes with the given bytes written over it.
std::vector<std::uint8_t> Golden(std::size_t size, const std::vector<Patch>& patches)
{
    std::vector<std::uint8_t> bytes(size, 0);
    for (const Patch& patch : patches) {
        std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + patch.offset);
    }
    return bytes;
}

std::vector<std::uint8_t> Ascii(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Every byte differs so byte order shows in IdWords: 0x01020304 is stored little-endian as 04 03
// 02 01 at offset 8, and 0xA0B0C0D0 as D0 C0 B0 A0 at offset 12.
const LobbyIds Ids{0x01020304, 0xA0B0C0D0};
const MatchIds Match{7, 1002};
const Patch IdWords{8, {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0}};
// Match {7, 1002} as two little-endian words from offset 16: 7 gives 07 00 00 00, and 1002 is
// 0x3EA, giving EA 03 00 00 at offset 20.
const Patch MatchWords{16, {0x07, 0, 0, 0, 0xEA, 0x03, 0, 0}};

struct GoldenCase {
    std::string name;
    Record built;
    std::vector<std::uint8_t> expected;
};

std::vector<GoldenCase> GoldenCases()
{
    GameShotData shot;
    shot.velocity = {1.0f, 0.0f, -2.5f};
    shot.spin = {0.0f, 0.5f, 0.0f};
    shot.tip = {-1.0f, 1.3f, 0.25f};
    shot.elevation = 0.125f;
    shot.balls = {{1.0f, 2.0f}, {-3.0f, 4.0f}};
    // Each header patch puts the type in bytes 0 to 3 and the record size in byte 4, for example
    // 0x38 = 56 for Login. The cut cases show limits: 20 name characters keep 15 in their 16-byte
    // field, and 100 chat characters keep 79. The score -3 is FD FF FF FF in two's complement.
    // Floats are IEEE little-endian, so 1.0f is 00 00 80 3F and -2.5f is 00 00 20 C0. GameSettings
    // is the one case whose expected bytes leave the size word zero.
    return {
        {"ServerStatsRequest", BuildServerStatsRequest(),
         Golden(32, {{0, {0xC2, 0x0E, 0, 0, 0x20}}})},
        {"Login", BuildLogin("alice", "alpha"),
         Golden(56, {{0, {0xC4, 0x0E, 0, 0, 0x38}},
                     {16, Ascii("alice")},
                     {32, Ascii("alpha")},
                     {48, {0x62, 0x10, 0x20, 0x40}}})},
        {"LoginCutsLongTexts", BuildLogin("abcdefghijklmnopqrst", "0123456789ABCDEFGH"),
         Golden(56, {{0, {0xC4, 0x0E, 0, 0, 0x38}},
                     {16, Ascii("abcdefghijklmno")},
                     {32, Ascii("0123456789ABCDE")},
                     {48, {0x62, 0x10, 0x20, 0x40}}})},
        {"TableAction", BuildTableAction(Ids, TableSit, 17),
         Golden(28, {{0, {0xC7, 0x0E, 0, 0, 0x1C}}, IdWords, {16, {2}}, {24, {17}}})},
        {"LeaveGame", BuildLeaveGame(Ids, Match, 3, 70, true),
         Golden(36, {{0, {0xCB, 0x0E, 0, 0, 0x24}},
                     IdWords,
                     MatchWords,
                     {24, {3}},
                     {28, {70}},
                     {32, {1}}})},
        {"InfoRequest", BuildInfoRequest(Ids, MsgContestInfo),
         Golden(20, {{0, {0xCC, 0x0E, 0, 0, 0x14}}, IdWords, {16, {0xCF, 0x0E}}})},
        {"MatchWon", BuildMatchWon(Ids, 2, 5),
         Golden(24, {{0, {0xCD, 0x0E, 0, 0, 0x18}}, IdWords, {16, {2}}, {20, {5}}})},
        {"ContestScore", BuildContestScore("Harbour", "x@y", -3, "1,2,3"),
         Golden(116, {{0, {0xD0, 0x0E, 0, 0, 0x74}},
                      {16, Ascii("Harbour")},
                      {32, Ascii("x@y")},
                      {48, {0xFD, 0xFF, 0xFF, 0xFF}},
                      {52, Ascii("1,2,3")}})},
        {"Logout", BuildLogout(Ids), Golden(32, {{0, {0xD2, 0x0E, 0, 0, 0x20}}, IdWords})},
        {"ChatMessage", BuildChatMessage(Ids, Match, "hi"),
         Golden(108, {{0, {0xD5, 0x0E, 0, 0, 0x6C}}, IdWords, MatchWords, {24, Ascii("hi")}})},
        {"ChatCutTo79", BuildChatMessage(Ids, Match, std::string(100, 'c')),
         Golden(108, {{0, {0xD5, 0x0E, 0, 0, 0x6C}},
                      IdWords,
                      MatchWords,
                      {24, Ascii(std::string(79, 'c'))}})},
        {"PeerName", BuildPeerName("Ann"),
         Golden(48, {{0, {0xD8, 0x0E, 0, 0, 0x30}}, {16, Ascii("Ann")}})},
        {"GameSettings", BuildGameSettings(4, "Host"),
         Golden(56, {{0, {0xD7, 0x0E}}, {16, {4}}, {20, {1}}, {24, Ascii("Host")}})},
        {"GameShot", BuildGameShot(Ids, Match, shot),
         Golden(192,
                {{0, {0xD3, 0x0E, 0, 0, 0xC0}},
                 IdWords,
                 MatchWords,
                 {24, {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x20, 0xC0}},
                 {36, {0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0, 0}},
                 {48, {0, 0, 0x80, 0xBF, 0x66, 0x66, 0xA6, 0x3F, 0, 0, 0x80, 0x3E}},
                 {60, {0, 0, 0, 0x3E}},
                 {64, {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0xC0, 0, 0, 0x80, 0x40}}})},
        {"CueBallPlaced", BuildCueBallPlaced(Ids, Match, {2.5f, 1.2f, -8.0f}),
         Golden(36, {{0, {0xD4, 0x0E, 0, 0, 0x24}},
                     IdWords,
                     MatchWords,
                     {24, {0, 0, 0x20, 0x40, 0x9A, 0x99, 0x99, 0x3F, 0, 0, 0, 0xC1}}})},
        {"CueAim", BuildCueAim(Ids, Match, {3.0f, 0.1f, {1.0f, 1.3f, -1.0f}}),
         Golden(44, {{0, {0xD9, 0x0E, 0, 0, 0x2C}},
                     IdWords,
                     MatchWords,
                     {24, {0, 0, 0x40, 0x40, 0xCD, 0xCC, 0xCC, 0x3D}},
                     {32, {0, 0, 0x80, 0x3F, 0x66, 0x66, 0xA6, 0x3F, 0, 0, 0x80, 0xBF}}})},
    };
}

TEST(LobbyRecordsTest, EverySentRecordMatchesItsGoldenBytes)
{
    // SCOPED_TRACE tags a failure with the case name, so one loop can cover every builder.
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built, c.expected);
    }
}

TEST(LobbyRecordsTest, GameMessagesReadBackWhatWasBuilt)
{
    GameShotData shot;
    shot.velocity = {0.25f, 0.0f, -1.5f};
    shot.spin = {0.1f, -0.2f, 0.3f};
    shot.tip = {4.0f, 1.3f, 5.0f};
    shot.elevation = 0.2f;
    shot.balls = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}};
    const auto read = ParseGameShot(BuildGameShot(Ids, Match, shot));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->velocity.z, -1.5f);
    EXPECT_EQ(read->spin.y, -0.2f);
    EXPECT_EQ(read->tip.x, 4.0f);
    EXPECT_EQ(read->elevation, 0.2f);
    // The reader always yields 16 ball slots whatever was built, which matches the 192-byte
    // record: 64 + 16 × 8. Slots past the built ones read as zero, so balls[3].x is 0.
    ASSERT_EQ(read->balls.size(), 16u);
    EXPECT_EQ(read->balls[2].z, 6.0f);
    EXPECT_EQ(read->balls[3].x, 0.0f);

    const auto aim = ParseCueAim(BuildCueAim(Ids, Match, {1.5f, 0.3f, {1, 2, 3}}));
    ASSERT_TRUE(aim.has_value());
    EXPECT_EQ(aim->yaw, 1.5f);
    EXPECT_EQ(aim->tip.z, 3.0f);

    const Record placed = BuildCueBallPlaced(Ids, Match, {7, 1.2f, -9});
    EXPECT_EQ(ParseCueBallPlaced(placed)->z, -9.0f);
    // The placed record is 36 bytes, so its first 30 are too short to parse. The full record is
    // also refused by the cue-aim reader.
    EXPECT_FALSE(ParseCueBallPlaced(std::span(placed).first(30)).has_value());
    EXPECT_FALSE(ParseCueAim(placed).has_value());
}

// U32(0) joins 01 02 03 'a' little-endian into 0x61030201. U32(2) needs bytes 2 to 5 where only
// three remain, so it gives 0. An offset of size_t(-2) would wrap when 4 is added, and still gives
// 0. U8(5) is one past the end. Text stops at the buffer end or returns empty when it starts
// beyond it.
TEST(LobbyRecordsTest, ReaderNeverReadsPastTheRecord)
{
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 'a', 'b'};
    const RecordReader reader(bytes);
    EXPECT_EQ(reader.U32(0), 0x61030201u);
    EXPECT_EQ(reader.U32(2), 0u);
    EXPECT_EQ(reader.U32(std::size_t(-2)), 0u);
    EXPECT_EQ(reader.U8(5), 0);
    EXPECT_EQ(reader.Text(3, 16), "ab");
    EXPECT_EQ(reader.Text(9, 16), "");
}

// Writes type and length word little-endian into the first eight bytes and fills the rest. The
// length word may disagree with size, which the queue tests rely on; size must be at least 8.
std::vector<std::uint8_t> RecordOfLength(std::uint32_t type, std::uint32_t lengthWord,
                                         std::size_t size, std::uint8_t fill)
{
    std::vector<std::uint8_t> bytes(size, fill);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(type >> (8 * i));
        bytes[4 + i] = static_cast<std::uint8_t>(lengthWord >> (8 * i));
    }
    return bytes;
}

TEST(MessageQueueTest, RecordsComeOutWholeAndInOrder)
{
    MessageQueue queue;
    std::vector<std::vector<std::uint8_t>> pushed;
    for (std::uint8_t i = 0; i < 50; ++i) {
        // Types cycle over three values, and sizes run from 16 to 65 with fill i, so any
        // reordering or merging of records would change what pops out.
        pushed.push_back(RecordOfLength(3783 + i % 3, 16 + i, 16 + i, i));
        queue.Push(pushed.back());
    }
    std::vector<std::uint8_t> record;
    for (const auto& expected : pushed) {
        ASSERT_FALSE(queue.IsEmpty());
        ASSERT_TRUE(queue.Pop(record));
        EXPECT_EQ(record, expected);
    }
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.Pop(record));
}

// Whatever the length word claims, whether a million, zero or 0xFFFFFFFF, the queue returns
// exactly the bytes of one Push. The following 36-byte record must still pop out whole and not be
// swallowed or split.
TEST(MessageQueueTest, LengthIsTheBytesHandedOverNotTheLengthWord)
{
    const struct {
        const char* name;
        std::uint32_t lengthWord;
        std::size_t size;
    } cases[] = {{"header only", 16, 16},
                 {"word larger than record", 1000000, 28},
                 {"word zero", 0, 40},
                 {"word negative", 0xFFFFFFFFu, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageQueue queue;
        const auto pushed = RecordOfLength(3795, c.lengthWord, c.size, 0x5A);
        queue.Push(pushed);
        queue.Push(RecordOfLength(3796, 36, 36, 0x11));
        std::vector<std::uint8_t> record;
        ASSERT_TRUE(queue.Pop(record));
        EXPECT_EQ(record, pushed);
        ASSERT_TRUE(queue.Pop(record));
        EXPECT_EQ(record.size(), 36u);
    }
}

// Clearing an empty queue leaves it empty. After two records are cleared, the next push is the
// first one popped, and byte 16 holds its fill value 3.
TEST(MessageQueueTest, ClearEmptiesTheQueue)
{
    MessageQueue queue;
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(RecordOfLength(3795, 192, 192, 1));
    queue.Push(RecordOfLength(3801, 44, 44, 2));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(RecordOfLength(3796, 36, 36, 3));
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(queue.Pop(record));
    EXPECT_EQ(record[16], 3);
}

// The 44-byte record has a 16-byte name at offset 16 with no terminator, so all 16 'N' come back.
// E9 03 at offset 32 is user id 1001, and bytes 36 to 43 all FF read as -1 for rate and table. Cut
// to 20 bytes, only name bytes 16 to 19 remain, giving "NNNN".
TEST(RoomEventReadersTest, ReadFieldsWithTheirBounds)
{
    std::vector<std::uint8_t> entered = RecordOfLength(3784, 44, 44, 'N');
    entered[32] = 0xE9; // user id 1001
    entered[33] = 0x03;
    entered[34] = entered[35] = 0;
    for (int i = 36; i < 44; ++i) {
        entered[i] = 0xFF; // rate -1, table -1
    }
    const RoomPlayer player = ParsePlayerEntered(entered);
    EXPECT_EQ(player.name, std::string(16, 'N'));
    EXPECT_EQ(player.userId, 1001u);
    EXPECT_EQ(player.table, -1);
    EXPECT_EQ(ParsePlayerEntered(std::span(entered).first(20)).name, "NNNN");
}

} // namespace
