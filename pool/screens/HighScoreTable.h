// HighScoreTable: the two Tarvo Pool top-player lists and "game.dat", where each 0x0A travels as
// 0x0D 0x0A and the reserved bytes of every entry are kept as read. A stored score is saved at
// once, so a later load cannot replace it with the file's older content.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct HighScoreEntry {
    static constexpr std::size_t kNameBytes = 48; // 47 characters and the terminating NUL

    std::array<char, kNameBytes> name{};    // NUL-terminated; bytes after the NUL kept as read
    std::array<std::uint8_t, 4> reserved{}; // never interpreted, written back as read
    std::int32_t score = 0;

    // The name up to its NUL, at most 47 characters even when the field holds no NUL.
    std::string Name() const;
};

class HighScoreTable {
public:
    static constexpr int kLists = 2;    // 0 = Tarvo Pool (9), 1 = Tarvo Pool (15)
    static constexpr int kEntries = 15; // per list, best first
    static constexpr std::size_t kEntryBytes = 56;
    static constexpr std::size_t kListBytes = kEntries * kEntryBytes; // 840
    static constexpr std::size_t kTableBytes = kLists * kListBytes;   // 1680
    // A translated file is at most twice the table; anything larger is not ours.
    static constexpr std::size_t kMaxFileBytes = 2 * kTableBytes;
    static constexpr const char* kFileName = "game.dat";

    using List = std::array<HighScoreEntry, kEntries>;

    // Reads "game.dat" (user folder first, then the data root). Missing, unreadable or larger
    // than kMaxFileBytes: every entry gets an empty name and score 0. A short file fills the lists
    // as far as it reaches and the rest keeps its earlier bytes.
    void Load();
    // Writes both lists to "game.dat" in the user folder through a temporary file. On failure
    // the old file stays, a line goes to standard error and the answer is false.
    bool Save() const;

    // Puts `score` into `list` under `playerName` (the settings document's SHEET1 PlayerOneName;
    // cut to 47 characters). Equal scores keep their place ahead of the new one. True when the
    // score entered above the last place; false for a score that took the last place (stored all
    // the same), one that did not enter, or a list other than 0 and 1. A stored score is saved.
    bool Insert(int score, int list, std::string_view playerName);

    const List& Entries(int list) const { return lists_.at(static_cast<std::size_t>(list)); }

    // Both lists as 1680 bytes, before the line-end translation.
    std::array<std::uint8_t, kTableBytes> Encode() const;
    // Fills entries from the start of `bytes` (untranslated), as far as they reach.
    void Decode(std::span<const std::uint8_t> bytes);

private:
    std::array<List, kLists> lists_{};
};

// The program-wide pair of lists.
HighScoreTable& GetHighScoreTable();

// 0x0A -> 0x0D 0x0A; every other byte as it is.
std::vector<std::uint8_t> ExpandLineEnds(std::span<const std::uint8_t> bytes);
// 0x0D 0x0A -> 0x0A; every other byte (a lone 0x0D too) as it is.
std::vector<std::uint8_t> CollapseLineEnds(std::span<const std::uint8_t> bytes);

// The name fitting of narrow boxes: capitals 'A'-'Z' count 1.50001, any other byte 1.00001. When
// the text fits within `limit` it is returned whole; otherwise the characters before the one that
// overflows, followed by '*'.
std::string FitText(std::string_view text, int limit);
