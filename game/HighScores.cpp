/*
 * Keeps two ranked high-score tables, one-player and two-player, each ordered from the highest
 * score down, and stores them as XML in the player data folder. The constructor loads at once. A
 * missing folder, a missing file or an unreadable file falls back to kDefaultEntries default
 * records per table, and an unreadable file is moved aside first. Every record carries an id from
 * the nextId_ counter, which Record uses to keep a player's entry single as it climbs. Save writes
 * the counter and at most kSavedEntries records per table.
 */
#include "HighScores.h"

#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"
#include "XXMLNode.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, HighScores::kDefaultEntries> kDefaultNames = {
    "Mara", "Tobin", "Quill", "Sable", "Wren", "Otto", "Ines", "Bram", "Lark", "Fenn"};
// Entry i scores 200000 minus i times 10000, so the tenth default scores 110000.
constexpr int kTopDefaultScore = 200000;
constexpr int kDefaultScoreStep = 10000;

const char* TableElement(ScoreTable table)
{
    return table == ScoreTable::OnePlayer ? "1p" : "2p";
}

void Log(const std::string& text)
{
    XLogManager::Instance()->Log(1, text);
}

// Throws XMLError for a missing attribute, which the caller turns into the defaults.
void ReadTable(const XXMLNode& element, std::vector<ScoreRecord>& table)
{
    // Children other than score are skipped; ids are hex text, scores the decimal element text.
    for (const auto& child : element.Children()) {
        if (child->name != "score") {
            continue;
        }
        ScoreRecord record;
        record.scoreId = HexStringToInt(child->GetAttribute("id")->value);
        record.score = StringToInt(child->text);
        record.name = child->GetAttribute("name")->value;
        record.zone = child->GetAttribute("zone")->value;
        table.push_back(std::move(record));
    }
}

// The unreadable file is moved to a name of its own so that the next save cannot destroy it.
void KeepAside(const fs::path& path)
{
    std::string error;
    const fs::path aside = KeepFileAside(path, error);
    if (aside.empty()) {
        Log("HighScores::Load - could not keep the unreadable file " + path.string() +
            " aside: " + error);
    } else {
        Log("HighScores::Load - kept the unreadable file as " + aside.string());
    }
}

} // namespace

HighScores::HighScores()
{
    Load(kFileName);
}

bool HighScores::Load(const std::string& fileName)
{
    // Without a player data folder no file is tried.
    const fs::path folder = PlayerDataFolder();
    if (folder.empty()) {
        AddDefaults();
        return true;
    }
    const fs::path path = folder / ToNativePath(fileName);
    XXMLNode root;
    // A missing file is reported by the file layer; only a file that is there gets kept aside.
    if (!root.Load(path.string())) {
        std::error_code error;
        if (fs::exists(path, error)) {
            KeepAside(path);
        }
        AddDefaults();
        return true;
    }
    // RaiseNextIdPastStoredIds runs on both paths, so new ids never repeat one already read.
    try {
        nextId_ = HexStringToInt(root.GetAttribute("nextid")->value);
        ReadTable(*root.GetChild("1p"), onePlayer_);
        ReadTable(*root.GetChild("2p"), twoPlayer_);
        RaiseNextIdPastStoredIds();
    } catch (const XMLError& xmlError) {
        Log("Improperly formatted scores file: " + xmlError.GetErrorText());
        KeepAside(path);
        RaiseNextIdPastStoredIds();
        AddDefaults();
    }
    return true;
}

bool HighScores::Save(const std::string& fileName) const
{
    XXMLNode root("scores", "");
    root.AddAttribute("nextid", IntToHexString(static_cast<int>(nextId_)));
    for (const ScoreTable table : {ScoreTable::OnePlayer, ScoreTable::TwoPlayer}) {
        XXMLNode* element = root.AddChild(TableElement(table), "");
        const std::vector<ScoreRecord>& records = GetTable(table);
        const std::size_t count = std::min(records.size(), kSavedEntries);
        for (std::size_t i = 0; i < count; ++i) {
            XXMLNode* entry = element->AddChild("score", IntToString(records[i].score));
            entry->AddAttribute("id", IntToHexString(static_cast<int>(records[i].scoreId)));
            entry->AddAttribute("name", records[i].name);
            entry->AddAttribute("zone", records[i].zone);
        }
    }
    const fs::path folder = PlayerDataFolder();
    if (folder.empty()) {
        Log("HighScores::Save - no player data folder for " + fileName);
        return false;
    }
    return root.Save((folder / ToNativePath(fileName)).string());
}

// Inserts above the first entry the score equals or beats, so a tie ranks the newer score higher.
// A same-id entry not above the new score is updated in place at the insertion point, else erased.
// Example: 500, 300, 100 with id 7 at 100; recording 400 for id 7 gives insertAt 1, erases the 100
// and yields 500, 400, 300. Tables are not trimmed here; Save writes only the top kSavedEntries.
bool HighScores::Record(ScoreTable table, std::uint32_t scoreId, int score, const std::string& name,
                        const std::string& zone)
{
    std::vector<ScoreRecord>& records = TableOf(table);
    std::size_t insertAt = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (insertAt == records.size() && records[i].score <= score) {
            insertAt = i;
        }
        if (records[i].scoreId == scoreId && records[i].score <= score) {
            if (i == insertAt) {
                records[i].score = score;
                records[i].zone = zone;
                return true;
            }
            // The entry lies below the insertion point, which therefore stays valid.
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   ScoreRecord{score, scoreId, name, zone});
    return true;
}

void HighScores::Clear()
{
    onePlayer_.clear();
    twoPlayer_.clear();
}

const std::vector<ScoreRecord>& HighScores::GetTable(ScoreTable table) const
{
    return table == ScoreTable::OnePlayer ? onePlayer_ : twoPlayer_;
}

std::vector<ScoreRecord>& HighScores::TableOf(ScoreTable table)
{
    return table == ScoreTable::OnePlayer ? onePlayer_ : twoPlayer_;
}

// Each default takes a fresh id; the two-player table uses the names in reverse order.
void HighScores::AddDefaults()
{
    for (int i = 0; i < kDefaultEntries; ++i) {
        onePlayer_.push_back(
            {kTopDefaultScore - i * kDefaultScoreStep, nextId_++, kDefaultNames[i], ""});
    }
    for (int i = 0; i < kDefaultEntries; ++i) {
        twoPlayer_.push_back({kTopDefaultScore - i * kDefaultScoreStep, nextId_++,
                              kDefaultNames[kDefaultEntries - 1 - i], ""});
    }
}

// Sets nextId_ one past the largest stored id, skipping the maximum value, whose successor would
// wrap to 0.
void HighScores::RaiseNextIdPastStoredIds()
{
    for (const std::vector<ScoreRecord>* records : {&onePlayer_, &twoPlayer_}) {
        for (const ScoreRecord& record : *records) {
            if (record.scoreId >= nextId_ &&
                record.scoreId != std::numeric_limits<std::uint32_t>::max()) {
                nextId_ = record.scoreId + 1;
            }
        }
    }
}
