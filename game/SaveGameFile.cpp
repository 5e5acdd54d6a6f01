/*
 * Builds, writes and reads back a save game XML document in the player data folder. The
 * constructor sets the session values, AddPlayer appends one player element per slot, and Save
 * writes the tree. Load resets the values to their defaults, parses the file and takes difficulty,
 * mode and campaign through ReadValues, clearing the document again on any failure. A file name is
 * accepted only when it names a file directly in that folder.
 */
#include "SaveGameFile.h"

#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"

namespace {

void Log(const std::string& text)
{
    XLogManager::Instance()->Log(1, text);
}

bool IsBareFileName(const std::string& name)
{
    // Refuses empty, ".", ".." and any name with a slash or backslash, so the path cannot leave
    // the player data folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

bool IsKnownDifficulty(int difficulty)
{
    return difficulty == 1 || difficulty == 2 || difficulty == 4 || difficulty == 6;
}

SaveGameFile::SaveGameFile(int difficulty, int mode, const std::string& campaign)
    : document_("savegame", ""), difficulty_(difficulty), mode_(mode), campaign_(campaign)
{
    document_.AddChild("difficulty", IntToString(difficulty));
    document_.AddChild("mode", IntToString(mode));
    document_.AddChild("campaign", campaign);
    document_.AddChild("players", "");
}

XXMLNode* SaveGameFile::AddPlayer(int slot)
{
    // Relies on the players element the constructor adds; giving a slot twice adds two elements,
    // and GetPlayer finds the first.
    XXMLNode* player = document_.GetChild("players")->AddChild("player", "");
    player->AddAttribute("slot", IntToString(slot));
    return player;
}

bool SaveGameFile::Save(const std::string& fileName) const
{
    const std::filesystem::path folder = PlayerDataFolder();
    // The name is checked before anything is written; an empty folder path refuses too.
    if (!IsBareFileName(fileName) || folder.empty()) {
        Log("Save game '" + fileName + "' not written: no player data folder or no file name");
        return false;
    }
    if (!document_.Save((folder / fileName).string())) {
        Log("Save game '" + fileName + "' could not be written; the old one is kept");
        return false;
    }
    return true;
}

bool SaveGameFile::Load(const std::string& fileName)
{
    document_.Clear();
    // Defaults are restored before reading, so a failed load reports difficulty 2, mode 0 and no
    // campaign.
    difficulty_ = 2;
    mode_ = 0;
    campaign_.clear();
    if (!IsBareFileName(fileName)) {
        Log("Save game '" + fileName + "' refused: not a file name of the player data folder");
        return false;
    }
    const std::filesystem::path folder = PlayerDataFolder();
    if (folder.empty() || !document_.Load((folder / fileName).string())) {
        Log("Save game '" + fileName + "' could not be read or parsed");
        document_.Clear();
        return false;
    }
    // An XMLError thrown while reading values is logged as a refusal; both ways out of this block
    // clear the document.
    try {
        if (ReadValues(fileName)) {
            return true;
        }
    } catch (const XMLError& error) {
        Log("Save game '" + fileName + "' refused: " + error.GetErrorText());
    }
    document_.Clear();
    return false;
}

bool SaveGameFile::ReadValues(const std::string& fileName)
{
    const std::string& difficultyText = document_.GetChild("difficulty")->text;
    difficulty_ = StringToInt(difficultyText);
    // Checked before anything else is read, e.g. "3" refuses the save.
    if (!IsKnownDifficulty(difficulty_)) {
        Log("Save game '" + fileName + "' refused: difficulty \"" + difficultyText +
            "\" is not 1, 2, 4 or 6");
        return false;
    }
    if (document_.HasChild("mode")) {
        // A missing mode keeps the 0 set by Load.
        mode_ = StringToInt(document_.GetChild("mode")->text);
    }
    campaign_ = document_.GetChild("campaign")->text;
    document_.GetChild("players");
    // Either slot is enough, so a save holding only slot 1 loads.
    if (GetPlayer(0) == nullptr && GetPlayer(1) == nullptr) {
        Log("Save game '" + fileName + "' refused: it holds no player of slot 0 or 1");
        return false;
    }
    return true;
}

const XXMLNode* SaveGameFile::GetPlayer(int slot) const
{
    // Checked first so a document without players gives null.
    if (!document_.HasChild("players")) {
        return nullptr;
    }
    const XXMLNode& players = *document_.GetChild("players");
    const std::string slotText = IntToString(slot);
    return players.HasChildWithAttribute("player", "slot", slotText)
               ? players.FindChildByAttribute("player", "slot", slotText)
               : nullptr;
}
