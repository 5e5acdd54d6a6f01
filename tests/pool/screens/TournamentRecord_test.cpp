/*
 * Exercises the 216-byte contest record and the start-up and after-game rules that manage it on
 * disk. The encoding tests pin each word and text field to its byte offset. The score tests show
 * the two score words being read by different readers. The file tests write contest.dat and
 * pic.dat into the user folder and check which calls rewrite pic.dat and with what. Each table
 * case removes or rewrites both files first, so the cases do not see each other's files.
 */
#include "Folders.h"
#include "TournamentRecord.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both files live in the user folder; the data root is reached only through the environment
// variable in the last test.
std::filesystem::path UserFile(const char* name)
{
    return platform::UserFilePath(name);
}

// A missing id writes nothing, leaving contest.dat absent. An id of 10000 becomes the bytes 10 27
// 00 00, lowest byte first.
void WriteContestFile(std::optional<std::int32_t> id)
{
    if (!id)
        return;
    // The id goes through an unsigned value so the right shifts bring in zeros even for negative
    // ids.
    const auto bits = static_cast<std::uint32_t>(*id);
    const std::string bytes = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                               static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
    ASSERT_TRUE(testfiles::Write(UserFile("contest.dat"), bytes));
}

// The record's own encoding is written unchanged, so later reads can be compared byte for byte
// with AsText.
void WriteRecordFile(const ContestRecord& record)
{
    const auto bytes = record.Encode();
    ASSERT_TRUE(testfiles::Write(UserFile("pic.dat"), std::string(bytes.begin(), bytes.end())));
}

std::string RecordFile()
{
    return testfiles::Read(UserFile("pic.dat"));
}

std::string AsText(const ContestRecord& record)
{
    const auto bytes = record.Encode();
    return {bytes.begin(), bytes.end()};
}

// Assembles a little-endian word. Only the top byte is cast first, so its shift by 24 is done in
// unsigned arithmetic.
std::uint32_t WordAt(const std::array<std::uint8_t, ContestRecord::kBytes>& bytes,
                     std::size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Score s is stored three ways: 2s+88 at 0, 3s+88 at 4 and s-88 at 208. For 100 these give 288,
// 388 and 12. The contest id sits at 212, and the two texts are NUL-terminated at 8 and 108.
TEST(ContestRecord, ScoreWordsSitAtTheirOffsets)
{
    struct Case {
        int score;
        std::uint32_t atZero;
        std::uint32_t atFour;
        std::uint32_t at208;
    };
    // For 2000000000 the word at 4 is 6000000088, which wraps modulo 2^32 to 1705032792.
    const std::vector<Case> cases = {
        {0, 88, 88, 0xffffffa8},
        {100, 288, 388, 12},
        {-10, 68, 58, 0xffffff9e},
        {1000000000, 2000000088, 3000000088u, 999999912},
        {2000000000, 4000000088u, 1705032792u, 1999999912}, // the words wrap
    };
    for (const Case& c : cases) {
        const auto bytes = ContestRecord::Make(c.score, "1 2", "AdeB", 0x01020304).Encode();
        EXPECT_EQ(WordAt(bytes, 0), c.atZero) << c.score;
        EXPECT_EQ(WordAt(bytes, 4), c.atFour) << c.score;
        EXPECT_EQ(WordAt(bytes, 208), c.at208) << c.score;
        EXPECT_EQ(WordAt(bytes, 212), 0x01020304u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), "1 2");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[108])), "AdeB");
    }
}

// An empty record has score 0, a single space in each text and the given id. For -3 the id is
// stored as fd ff ff ff.
TEST(ContestRecord, EmptyRecordAndBoundedTexts)
{
    const auto empty = ContestRecord::Empty(-3).Encode();
    Bytes expected(ContestRecord::kBytes, 0);
    expected[0] = expected[4] = 88;
    expected[8] = expected[108] = ' ';
    expected[208] = 0xa8;
    expected[209] = expected[210] = expected[211] = 0xff;
    expected[212] = 0xfd;
    expected[213] = expected[214] = expected[215] = 0xff;
    EXPECT_EQ(Bytes(empty.begin(), empty.end()), expected);

    // Each text field is 100 bytes, so at most 99 characters survive, leaving room for the NUL.
    const ContestRecord cut =
        ContestRecord::Make(5, std::string(150, 'd'), std::string(100, 'l'), 1);
    EXPECT_EQ(cut.DisplayText(), std::string(99, 'd'));
    EXPECT_EQ(cut.LetterText(), std::string(99, 'l'));

    // A field from a file with no NUL is read up to the end of the field, not beyond.
    auto bytes = ContestRecord::Empty(1).Encode();
    std::fill(bytes.begin() + 8, bytes.begin() + 208, 'x');
    const auto decoded = ContestRecord::Decode(bytes);
    ASSERT_TRUE(decoded);
    // The display text runs for all 100 bytes of its field and stops before the letter field, even
    // though that field holds more 'x'.
    EXPECT_EQ(decoded->DisplayText(), std::string(100, 'x'));
    EXPECT_EQ(decoded->Encode(), bytes);
    // A span one byte short of kBytes does not decode.
    EXPECT_FALSE(ContestRecord::Decode(std::span(bytes).first(215)));
}

// WriterScore uses the word at 0 as (w-88)/2, and ShownScore uses the word at 4 as (w-88)/3, both
// truncating toward zero. For example, 85 gives -3/2 = -1 and 80 gives -8/3 = -2.
TEST(ContestRecord, WriterAndScreenReadDifferentWordsRoundingTowardZero)
{
    struct Case {
        std::int32_t atZero;
        std::int32_t atFour;
        int writer;
        int shown;
    };
    // For INT32_MIN the subtraction gives -2147483736 without wrapping, and that halves to
    // -1073741868.
    const std::vector<Case> cases = {
        {188, 208, 50, 40}, // the two words disagree: each reader keeps to its own
        {87, 86, 0, 0},     // -1/2 and -2/3 round to 0
        {85, 80, -1, -2},
        {88, 91, 0, 1},
        {INT32_MIN, INT32_MIN, -1073741868, -715827912}, // no overflow on a damaged word
    };
    for (const Case& c : cases) {
        ContestRecord record = ContestRecord::Empty(0);
        record.doubledScore = c.atZero;
        record.tripledScore = c.atFour;
        EXPECT_EQ(record.WriterScore(), c.writer) << c.atZero;
        EXPECT_EQ(record.ShownScore(), c.shown) << c.atFour;
    }
}

// The record is replaced by Empty(contest id) only when its stored id is lower, compared as
// signed, than the current contest. A missing contest.dat counts as contest 0.
TEST(ContestRecord, StartUpReplacesOnlyARecordOfAnOlderContest)
{
    struct Case {
        const char* what;
        std::optional<std::int32_t> storedId; // no pic.dat when empty
        std::optional<std::int32_t> contestFile;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"no record is made", std::nullopt, 5, false},
        {"older contest", 4, 5, true},
        {"same contest", 5, 5, false},
        {"record newer than contest.dat", 6, 5, false},
        {"ids compare signed: -1 is older than 1", -1, 1, true},
        {"ids compare signed: contest 0x80000000 is before 1", 1, INT32_MIN, false},
        {"no contest.dat counts as contest 0", -5, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(UserFile("pic.dat"));
        std::filesystem::remove(UserFile("contest.dat"));
        WriteContestFile(c.contestFile);
        // With no stored id the record is built anyway but never written, so pic.dat must stay
        // absent.
        const ContestRecord stored =
            ContestRecord::Make(30, "1 2 3", "AdefB", c.storedId.value_or(0));
        if (c.storedId)
            WriteRecordFile(stored);
        EXPECT_EQ(CheckContestRecord(), c.replaced);
        if (!c.storedId) {
            EXPECT_FALSE(std::filesystem::exists(UserFile("pic.dat")));
        } else if (c.replaced) {
            EXPECT_EQ(RecordFile(), AsText(ContestRecord::Empty(c.contestFile.value_or(0))));
        } else {
            EXPECT_EQ(RecordFile(), AsText(stored));
        }
    }
}

// A pic.dat too short to decode is reported on stderr by name, and start-up neither reads nor
// rewrites it.
TEST(ContestRecord, ShortRecordFileIsLeftAloneAtStartUp)
{
    WriteContestFile(9);
    const std::string shortFile(100, '\x01');
    ASSERT_TRUE(testfiles::Write(UserFile("pic.dat"), shortFile));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadContestRecord());
    EXPECT_FALSE(CheckContestRecord());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("pic.dat"), std::string::npos);
    EXPECT_EQ(RecordFile(), shortFile);
}

// A new score replaces the record when there is none, when the stored contest is older, or when
// the score beats WriterScore. A record from a newer contest is still replaced by a better score.
TEST(ContestRecord, AfterAGameTheRecordChangesForABetterScoreOrANewerContest)
{
    struct Case {
        const char* what;
        std::optional<std::int32_t> storedId;
        int storedScore;
        std::int32_t contest;
        int score;
        bool replaced;
        std::optional<int> storedShown = std::nullopt; // a word at 4 that disagrees with 0
    };
    const std::vector<Case> cases = {
        {"no record yet", std::nullopt, 0, 3, 0, true},
        {"equal score changes nothing", 3, 50, 3, 50, false},
        {"better score", 3, 50, 3, 51, true},
        {"worse score", 3, 50, 3, 10, false},
        {"newer contest replaces whatever the score", 3, 50, 4, 0, true},
        {"better score of an older contest", 9, 50, 8, 60, true},
        {"negative score below a stored 0", 3, 0, 3, -5, false},
        {"compared with the word at 0", 3, 50, 3, 60, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(UserFile("pic.dat"));
        WriteContestFile(c.contest);
        ContestRecord stored =
            ContestRecord::Make(c.storedScore, "old", "old", c.storedId.value_or(0));
        // Forces the word at 4 to show 90 while the word at 0 still holds 50, so the comparison
        // must use 50.
        if (c.storedShown)
            stored.tripledScore = 3 * *c.storedShown + 88;
        if (c.storedId)
            WriteRecordFile(stored);
        EXPECT_EQ(SaveContestScore(c.score, "4 5 |", "AghBA"), c.replaced);
        const ContestRecord expected =
            c.replaced ? ContestRecord::Make(c.score, "4 5 |", "AghBA", c.contest) : stored;
        EXPECT_EQ(RecordFile(), AsText(expected));
    }
}

// The bytes 10 27 00 00 read little-endian give 10000. A two-byte file holds no whole id and reads
// as 0.
TEST(ContestRecord, ContestIdComesFromTheDataRootWhenTheUserFolderHasNone)
{
    const std::filesystem::path root = testfiles::Scratch() / "root";
    std::filesystem::create_directories(root);
    ASSERT_TRUE(testfiles::Write(root / "contest.dat", std::string("\x10\x27\0\0", 4)));
    const testfiles::ScopedEnv dataDir("CORVANTA_DATA_DIR", root.c_str());
    EXPECT_EQ(ReadContestId(), 10000);
    ASSERT_TRUE(testfiles::Write(root / "contest.dat", "\x10\x27"));
    EXPECT_EQ(ReadContestId(), 0); // too short to hold an id
}

} // namespace
