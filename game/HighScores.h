// The one-player and two-player high-score tables, highest score first, kept in "scores.xml"
// in the player data folder. Tables are unbounded in memory and cut to 100 entries on saving;
// a file that cannot be read is kept aside rather than overwritten by the defaults.
#pragma once

#include "ScoreRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ScoreTable { OnePlayer = 0, TwoPlayer = 1 };

class HighScores {
public:
    static constexpr const char* kFileName = "scores.xml";
    static constexpr std::size_t kSavedEntries = 100; // per table
    static constexpr int kDefaultEntries = 10;        // per table

    // Empty tables, next id 0, then Load(kFileName).
    HighScores();

    // Appends the tables of the player data folder's file in the file's order (nothing is
    // sorted or cut). A missing file gives the default tables; a file that does not parse or
    // lacks an element is moved to the first free one of file + ".bad", ".bad1", ".bad2", ...
    // (never over an earlier one) and the defaults are appended behind what was read.
    // Always true.
    bool Load(const std::string& fileName);
    // Writes the first kSavedEntries of each table through a temporary file; false when the
    // file could not be written (the old one is then left as it was).
    bool Save(const std::string& fileName) const;
    // A new score goes in front of equal ones; the player's own entry (same id, score not
    // higher) is updated in place when it stays where it is, else replaced. Always true.
    bool Record(ScoreTable table, std::uint32_t scoreId, int score, const std::string& name,
                const std::string& zone);
    void Clear();

    const std::vector<ScoreRecord>& GetTable(ScoreTable table) const;
    std::uint32_t GetNextId() const { return nextId_; }
    // The id for a new player's run; the next call gives the following one.
    std::uint32_t TakeNextId() { return nextId_++; }

private:
    std::vector<ScoreRecord>& TableOf(ScoreTable table);
    void AddDefaults();
    // Raises the next id past every stored id, so that no new run reuses one.
    void RaiseNextIdPastStoredIds();

    std::vector<ScoreRecord> onePlayer_;
    std::vector<ScoreRecord> twoPlayer_;
    std::uint32_t nextId_ = 0;
};
