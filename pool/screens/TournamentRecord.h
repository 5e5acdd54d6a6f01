// The best tournament result ("pic.dat", 216 bytes) and the current contest ("contest.dat"). The
// score is stored in three words; the record writer reads the first, the quick-play screen and
// the submission dialog the second. A file too short to hold a record counts as no record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ContestRecord {
    static constexpr std::size_t kBytes = 216;
    static constexpr std::size_t kTextBytes = 100; // each text, NUL included
    static constexpr std::int32_t kOffset = 88;    // added to or taken from the score words
    static constexpr const char* kFileName = "pic.dat";

    std::int32_t doubledScore = kOffset;        // 2s + 88, at 0
    std::int32_t tripledScore = kOffset;        // 3s + 88, at 4
    std::array<char, kTextBytes> displayText{}; // pot sequence as the HUD shows it, at 8
    std::array<char, kTextBytes> letterText{};  // pot sequence as letters, at 108
    std::int32_t lessenedScore = -kOffset;      // s - 88, at 208
    std::int32_t contestId = 0;                 // at 212

    // The record of `score`; texts are cut to 99 characters and the rest of each field is zero.
    // The words wrap as 32-bit two's-complement values.
    static ContestRecord Make(int score, std::string_view display, std::string_view letters,
                              std::int32_t contestId);
    // Score 0 with both texts " ".
    static ContestRecord Empty(std::int32_t contestId);

    // (word at 0 - 88) / 2, rounded toward zero: the record writer's reading.
    int WriterScore() const;
    // (word at 4 - 88) / 3, rounded toward zero: the quick-play screen's and the dialog's reading.
    int ShownScore() const;
    std::string DisplayText() const; // up to the NUL or the end of the field
    std::string LetterText() const;

    std::array<std::uint8_t, kBytes> Encode() const;
    // The first 216 bytes; nullopt when there are fewer.
    static std::optional<ContestRecord> Decode(std::span<const std::uint8_t> bytes);
};

// The id in "contest.dat" (user folder first, then the data root); 0 when the file is missing
// or shorter than 4 bytes.
std::int32_t ReadContestId();
// "pic.dat"; nullopt when it is missing, unreadable or too short.
std::optional<ContestRecord> ReadContestRecord();
// Replaces "pic.dat" in the user folder through a temporary file; false (the old file kept and
// a line on standard error) when that fails.
bool WriteContestRecord(const ContestRecord& record);

// Start-up: a stored record of an older contest (ids compare signed) gives way to the empty
// record of `currentContest`.
bool ContestRecordIsStale(const ContestRecord& stored, std::int32_t currentContest);
// After a tournament game: a new score replaces the stored record when there is none, the
// contest is newer or the score is better than the writer's reading of the stored one.
bool ContestScoreReplaces(const std::optional<ContestRecord>& stored, int score,
                          std::int32_t currentContest);

// The start-up check: when "pic.dat" exists and "contest.dat" names a newer contest, rewrites it
// as the empty record of that contest. No record is made when there is none. True when written.
bool CheckContestRecord();
// The end of a tournament game: writes the record of `score` with the two sequence texts and
// the current contest when ContestScoreReplaces says so. True when written.
bool SaveContestScore(int score, std::string_view display, std::string_view letters);
