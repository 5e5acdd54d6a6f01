// A save game document apart from the session: the session's difficulty, mode and campaign
// name and one "player" element per present player, which the player's own save fills and its
// load reads. Written through a temporary file renamed over the old save; read back only when
// every value the session needs is there and valid.
#pragma once

#include "XXMLNode.h"

#include <string>

// The difficulties a session knows: 1, 2, 4 and 6 (points are multiplied and divided by them).
bool IsKnownDifficulty(int difficulty);

class SaveGameFile {
public:
    static constexpr int kSlots = 2; // slot 0 = player 1, slot 1 = player 2

    // An empty document, for Load.
    SaveGameFile() = default;
    // A document to write: root "savegame" with "difficulty", "mode", "campaign" and an empty
    // "players".
    SaveGameFile(int difficulty, int mode, const std::string& campaign);

    // Appends the "player" element of slot 0 or 1 for the player to fill; it lives as long as
    // this document.
    XXMLNode* AddPlayer(int slot);
    // Writes the document to the player data folder under fileName (a bare name as
    // SaveGameFileName makes it). False, with a level-1 log line, when it was not written; the
    // old file then stays as it was.
    bool Save(const std::string& fileName) const;

    // Reads fileName from the player data folder. False, with a level-1 log line, when the name
    // is not a bare file name, the file does not parse, "difficulty", "campaign" or "players"
    // is missing, the difficulty is not a known one, or no player element has slot 0 or 1.
    // A missing "mode" reads as 0.
    bool Load(const std::string& fileName);

    int GetDifficulty() const { return difficulty_; }
    int GetMode() const { return mode_; }
    const std::string& GetCampaign() const { return campaign_; }
    // The first "player" element with that slot; null when the save holds none.
    const XXMLNode* GetPlayer(int slot) const;

private:
    bool ReadValues(const std::string& fileName);

    XXMLNode document_;
    int difficulty_ = 2;
    int mode_ = 0;
    std::string campaign_;
};
