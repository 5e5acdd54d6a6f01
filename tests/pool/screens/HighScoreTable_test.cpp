/*
 * Exercises the high-score table and its file. ExpandLineEnds and CollapseLineEnds convert between
 * the in-memory image and the stored bytes. Save and Load carry the table through the user file
 * named by HighScoreTable::kFileName. Decode fills a table from a raw image, and Encode gives the
 * image back for comparison. Insert places a score, saves it and reports whether the front end
 * opens. TableWith builds tagged tables, so a test can trace how Insert moves entries.
 */
#include "Folders.h"
#include "HighScoreTable.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// All tests here read and write this single file in the user folder.
std::filesystem::path GameFile()
{
    return platform::UserFilePath(HighScoreTable::kFileName);
}

// The file as stored on disk, with line feeds still expanded.
Bytes FileBytes()
{
    const std::string text = testfiles::Read(GameFile());
    return {text.begin(), text.end()};
}

void WriteGameFile(const Bytes& bytes)
{
    ASSERT_TRUE(testfiles::Write(GameFile(), std::string(bytes.begin(), bytes.end())));
}

// "p<score>" (built in steps: g++ 12 warns falsely on "p" + std::to_string).
std::string PlayerName(int score)
{
    std::string name = "p";
    name += std::to_string(score);
    return name;
}

// The scores of every entry in one list, in order, with empty entries included as 0.
std::vector<int> Scores(const HighScoreTable& table, int list)
{
    std::vector<int> scores;
    for (const HighScoreEntry& entry : table.Entries(list))
        scores.push_back(entry.score);
    return scores;
}

// A table whose list `list` holds `scores` (best first, the rest 0) named "p<score>", each entry's
// reserved bytes tagged with its score so moves can be followed.
HighScoreTable TableWith(int list, const std::vector<int>& scores)
{
    // Starts from all zeros, so unused entries, name ends and the other list stay zero.
    std::array<std::uint8_t, HighScoreTable::kTableBytes> image{};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // An entry starts at list * kListBytes + i * kEntryBytes. For example, list 1, entry 2
        // starts at kListBytes + 2 * kEntryBytes.
        std::uint8_t* entry = image.data() +
                              static_cast<std::size_t>(list) * HighScoreTable::kListBytes +
                              i * HighScoreTable::kEntryBytes;
        const std::string name = PlayerName(scores[i]);
        std::copy(name.begin(), name.end(), entry);
        // Byte 48 is the first reserved byte, tagged with the score's low byte. The Insert test
        // later compares reserved[0] against it to check that entries kept their own bytes.
        entry[48] = static_cast<std::uint8_t>(scores[i]);
        const auto bits = static_cast<std::uint32_t>(scores[i]);
        // The score is stored little-endian at bytes 52 to 55, so 500 is written as F4 01 00 00.
        for (int b = 0; b < 4; ++b)
            entry[52 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    HighScoreTable table;
    table.Decode(image);
    return table;
}

TEST(LineEnds, EachLineFeedTravelsAsCarriageReturnLineFeed)
{
    struct Case {
        Bytes plain;
        Bytes stored;
    };
    // Expanding puts a CR before every LF, even one that already follows a CR, so 0D 0A becomes 0D
    // 0D 0A. A lone CR and all other bytes pass unchanged. Collapsing reverses it exactly.
    const std::vector<Case> cases = {
        {{0x0A}, {0x0D, 0x0A}},
        {{0x0D}, {0x0D}},
        {{0x0D, 0x0A}, {0x0D, 0x0D, 0x0A}},
        {{0x0A, 0x0D}, {0x0D, 0x0A, 0x0D}},
        {{0x0A, 0x0A, 0x1A, 0x00}, {0x0D, 0x0A, 0x0D, 0x0A, 0x1A, 0x00}},
        {{0x41, 0x0D, 0x42}, {0x41, 0x0D, 0x42}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandLineEnds(c.plain), c.stored);
        EXPECT_EQ(CollapseLineEnds(c.stored), c.plain);
    }
}

TEST(HighScoreFile, RoundTripKeepsLineFeedAndCarriageReturnBytesAndReservedBytes)
{
    std::array<std::uint8_t, HighScoreTable::kTableBytes> image{};
    // A varying filler in every byte, so a round trip that dropped, zeroed or moved any reserved
    // or padding byte would show in the comparison.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 7) % 251);
    // Names with the line bytes, scores 10, 13, 0x0D0A and 0x0A0D0A0D, a reserved field of them.
    const std::string name = "Li\nne\r\nEnd\r";
    // end() + 1 also copies the string's terminating zero, so the name field ends right after
    // "End\r".
    std::copy(name.begin(), name.end() + 1, image.begin());
    const std::vector<std::uint8_t> scores[] = {
        {0x0A, 0, 0, 0}, {0x0D, 0, 0, 0}, {0x0A, 0x0D, 0, 0}, {0x0D, 0x0A, 0x0D, 0x0A}};
    // The first four entries of list 0 get their score bytes at offset 52, with entries 56 bytes
    // apart.
    for (std::size_t i = 0; i < 4; ++i)
        std::copy(scores[i].begin(), scores[i].end(), image.begin() + 52 + 56 * i);
    const std::size_t secondList = HighScoreTable::kListBytes;
    // The reserved bytes 48 to 51 of list 1's first entry alternate LF and CR.
    for (std::size_t b = 0; b < 4; ++b)
        image[secondList + 48 + b] = b % 2 == 0 ? 0x0A : 0x0D;

    HighScoreTable written;
    written.Decode(image);
    ASSERT_TRUE(written.Save());
    const Bytes stored = FileBytes();
    const auto lineFeeds = static_cast<std::size_t>(std::count(image.begin(), image.end(), 0x0A));
    // Only LF gains a byte when stored, so the file is exactly one byte longer per LF in the
    // image.
    EXPECT_EQ(stored.size(), image.size() + lineFeeds);
    EXPECT_EQ(stored, ExpandLineEnds(image));

    HighScoreTable read;
    read.Load();
    EXPECT_EQ(read.Encode(), image);
    EXPECT_EQ(read.Entries(0)[0].Name(), name);
    EXPECT_EQ(read.Entries(0)[0].score, 10);
    EXPECT_EQ(read.Entries(0)[2].score, 0x0D0A);
    // Saving what was loaded must reproduce the file byte for byte.
    ASSERT_TRUE(read.Save());
    EXPECT_EQ(FileBytes(), stored); // byte for byte
}

TEST(HighScoreFile, MissingOrOversizedFileEmptiesTheListsAndShortFileKeepsTheRest)
{
    // No file exists yet, so Load zeroes the whole table, including the list TableWith filled.
    HighScoreTable table = TableWith(1, {500, 400});
    table.Load();
    EXPECT_EQ(table.Encode(), (std::array<std::uint8_t, HighScoreTable::kTableBytes>{}));

    // Larger than any translated table: not trusted as one.
    table = TableWith(1, {500, 400});
    // One byte over kMaxFileBytes. Load names game.dat on stderr and leaves list 1 all zero
    // instead of decoding the bytes.
    WriteGameFile(Bytes(HighScoreTable::kMaxFileBytes + 1, 'a'));
    testing::internal::CaptureStderr();
    table.Load();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("game.dat"), std::string::npos);
    EXPECT_EQ(Scores(table, 1), std::vector<int>(15, 0));

    table = TableWith(1, {500, 400});
    // The whole first list, then the second list's first entry cut inside its score.
    Bytes shortFile(HighScoreTable::kListBytes + 53, 0);
    shortFile[0] = 'Z';
    shortFile[52] = 0x0A; // a score of 10, stored as CR LF
    shortFile[HighScoreTable::kListBytes] = 'Q';
    shortFile[HighScoreTable::kListBytes + 52] = 0x07;
    WriteGameFile(ExpandLineEnds(shortFile));
    table.Load();
    EXPECT_EQ(table.Entries(0)[0].Name(), "Z");
    EXPECT_EQ(table.Entries(0)[0].score, 10);
    EXPECT_EQ(table.Entries(1)[0].Name(), "Q");
    // Only the low byte comes from the file: 500 is 0x1F4, which keeps 0x100 and takes 7, giving
    // 263.
    EXPECT_EQ(table.Entries(1)[0].score, 500 - 500 % 256 + 7); // low byte read, the rest kept
    EXPECT_EQ(table.Entries(1)[1].Name(), "p400");
    EXPECT_EQ(table.Entries(1)[1].score, 400);
}

TEST(HighScoreTable, InsertPlacesScoresAndAnswersWhetherTheFrontEndOpens)
{
    const std::vector<int> full = {150, 140, 130, 120, 110, 100, 90, 80,
                                   70,  60,  50,  40,  30,  20,  10};
    struct Case {
        const char* what;
        int list;
        std::vector<int> before;
        int score;
        bool expected;
        int storedAt; // -1: nothing stored
    };
    // Insert answers whether the front end opens. Place 15 returns false even when the score is
    // stored, as with 11 replacing 10. An equal score goes below the existing ones. A score that
    // is zero, negative, not above a full list's last, or aimed at a list outside 0 and 1 changes
    // nothing.
    const std::vector<Case> cases = {
        {"empty list, positive score", 0, {}, 5, true, 0},
        {"empty list, zero", 0, {}, 0, false, -1},
        {"empty list, negative", 1, {}, -3, false, -1},
        {"equal score goes below", 0, {100, 50, 50}, 50, true, 3},
        {"between two scores", 1, {100, 50, 20}, 60, true, 1},
        {"best score", 1, full, 151, true, 0},
        {"beats only the last", 0, full, 11, false, 14},
        {"equals the last", 0, full, 10, false, -1},
        {"list 2", 2, {}, 50, false, -1},
        {"list -1", -1, {}, 50, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An out-of-range list number still builds the table on list 0, so the unchanged check
        // still has data to compare.
        const int list = c.list == 0 || c.list == 1 ? c.list : 0;
        HighScoreTable table = TableWith(list, c.before);
        const auto before = table.Encode();
        EXPECT_EQ(table.Insert(c.score, c.list, "Newcomer"), c.expected);
        if (c.storedAt < 0) {
            EXPECT_EQ(table.Encode(), before);
            continue;
        }
        // Pads the old list to 15 with zeros, inserts the new score at its place, then cuts back
        // to 15, so the old last entry drops off.
        std::vector<int> expected = c.before;
        expected.resize(15, 0);
        expected.insert(expected.begin() + c.storedAt, c.score);
        expected.resize(15);
        EXPECT_EQ(Scores(table, list), expected);
        const auto& entries = table.Entries(list);
        EXPECT_EQ(entries[static_cast<std::size_t>(c.storedAt)].Name(), "Newcomer");
        // Entries below moved with their names and reserved bytes.
        for (std::size_t i = static_cast<std::size_t>(c.storedAt) + 1; i < 15; ++i) {
            if (entries[i].score == 0)
                continue;
            EXPECT_EQ(entries[i].Name(), PlayerName(entries[i].score));
            EXPECT_EQ(entries[i].reserved[0], static_cast<std::uint8_t>(entries[i].score));
        }
        // Inserting into one list never touches the other.
        EXPECT_EQ(Scores(table, 1 - list), std::vector<int>(15, 0));
    }
}

TEST(HighScoreTable, LongNameIsCutTo47Characters)
{
    HighScoreTable table;
    const std::string longName(60, 'x');
    ASSERT_TRUE(table.Insert(7, 1, longName));
    const HighScoreEntry& entry = table.Entries(1)[0];
    EXPECT_EQ(entry.Name(), std::string(47, 'x'));
    // The name field keeps byte 47 for the terminating zero, so at most 47 characters are kept.
    EXPECT_EQ(entry.name[47], '\0');
}

TEST(HighScoreTable, StoredScoreSurvivesTheNextLoad)
{
    HighScoreTable table;
    table.Load();
    ASSERT_TRUE(table.Insert(42, 0, "Ann"));
    // A zero score neither stores nor saves, so the reload below still finds Ann.
    EXPECT_FALSE(TableWith(0, {}).Insert(0, 0, "Nobody")); // nothing stored, nothing saved
    table.Load();                                          // as after a display-mode change
    EXPECT_EQ(table.Entries(0)[0].Name(), "Ann");
    EXPECT_EQ(table.Entries(0)[0].score, 42);

    HighScoreTable full =
        TableWith(1, {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    // Returns false because it takes last place, yet the score is stored and saved, so a fresh
    // Load finds it.
    EXPECT_FALSE(full.Insert(15, 1, "Last")); // last place is stored and saved too
    HighScoreTable reread;
    reread.Load();
    EXPECT_EQ(reread.Entries(1)[14].Name(), "Last");
    EXPECT_EQ(reread.Entries(1)[14].score, 15);
}

TEST(HighScoreTable, SaveThatCannotWriteSaysSoAndKeepsNothingHalfWritten)
{
    // A directory at the file's path makes the write fail. Save returns false, names game.dat on
    // stderr, and the directory is left in place.
    std::filesystem::create_directories(GameFile()); // a folder where the file should go
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TableWith(0, {9}).Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("game.dat"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(GameFile()));
}

TEST(FitText, CutsWhereTheWeightedWidthPassesTheLimit)
{
    struct Case {
        std::string text;
        int limit;
        std::string expected;
    };
    // Capitals weigh 1.5 and every other byte weighs 1, including digits, blanks and bytes above
    // 127. Text whose total weight stays below the limit is returned unchanged. Otherwise the
    // result keeps the longest prefix whose weight stays below the limit and adds '*'. For
    // example, "AAAAbbbbbbbb" weighs 14, so 11 characters (13) are kept.
    const std::vector<Case> cases = {
        {"", 14, ""},
        {"abcdefghijklm", 14, "abcdefghijklm"},                 // 13 characters fit
        {"abcdefghijklmn", 14, "abcdefghijklm*"},               // exactly 14 exceed 14
        {"ABCDEFGHI", 14, "ABCDEFGHI"},                         // 13.5
        {"ABCDEFGHIJ", 14, "ABCDEFGHI*"},                       // 15
        {"AAAAbbbbbbbb", 14, "AAAAbbbbbbb*"},                   // 6 + 8 = 14 exceeds
        {"AAAAbbbbbbb", 14, "AAAAbbbbbbb"},                     // 13
        {"12 34 56 78 90 12 34 5", 20, "12 34 56 78 90 12 3*"}, // digits and blanks count 1
        {"\xC9\xC9\xC9", 3, "\xC9\xC9*"},                       // bytes above 127 are not capitals
        {"\xC9\xC9\xC9", 4, "\xC9\xC9\xC9"},
        {"Z", 1, "*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitText(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
}

} // namespace
