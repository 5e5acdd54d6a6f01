// Game: save games. Written at every hub entry through the temporary-file writer, read back
// whole before anything of the session changes, and slot by slot when players are restored.
#include "Game.h"

#include "Campaign.h"
#include "HighScores.h"
#include "KSystem.h"
#include "SaveGameFile.h"
#include "SaveGameName.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

// A player read from a save element; null (with a log line) when the block does not resolve.
std::unique_ptr<Player> ReadPlayer(Game* game, XInputMgr* input, const XXMLNode& element,
                                   const std::string& fileName)
{
    auto player = std::make_unique<Player>(input);
    try {
        if (player->Load(game, element) && player->GetCharacter() != nullptr) {
            return player;
        }
    } catch (const XMLError& error) {
        Log(1, "Save game '" + fileName + "': " + error.GetErrorText());
        return nullptr;
    }
    Log(1, "Save game '" + fileName + "': a player's character could not be read");
    return nullptr;
}

} // namespace

std::string Game::SaveFileName() const
{
    const Player* p1 = players_[0].get();
    const Player* p2 = players_[1].get();
    return SaveGameFileName(p1 != nullptr ? p1->GetName() : "", p1 != nullptr,
                            p2 != nullptr ? p2->GetName() : "", p2 != nullptr);
}

bool Game::SaveGame()
{
    const std::string fileName = SaveFileName();
    if (fileName.empty()) {
        Log(1, "No save game written: no player with a name");
        return false;
    }
    SaveGameFile document(difficulty_, mode_, campaignFile_);
    HighScores* scores = host_ != nullptr ? host_->GetHighScores() : nullptr;
    const bool both = players_[0] != nullptr && players_[1] != nullptr;
    for (int slot = 0; slot < SaveGameFile::kSlots; ++slot) {
        Player* player = players_[static_cast<std::size_t>(slot)].get();
        if (player == nullptr) {
            continue;
        }
        if (scores != nullptr && player->GetScoreRecord() != nullptr) {
            const ScoreRecord& record = *player->GetScoreRecord();
            scores->Record(both ? ScoreTable::TwoPlayer : ScoreTable::OnePlayer, record.scoreId,
                           record.score, record.name, record.zone);
        }
        player->Save(*document.AddPlayer(slot));
    }
    if (scores != nullptr) {
        scores->Save(HighScores::kFileName);
    }
    return document.Save(fileName);
}

bool Game::LoadGame(const std::string& fileName)
{
    SaveGameFile document;
    if (!document.Load(fileName)) {
        return false; // the session stays empty
    }
    // Every part is read before the session changes, so a save that does not resolve leaves
    // it as it was, like one that does not parse.
    std::array<std::unique_ptr<Player>, 2> loaded;
    for (int slot = 0; slot < SaveGameFile::kSlots; ++slot) {
        if (const XXMLNode* element = document.GetPlayer(slot)) {
            loaded[static_cast<std::size_t>(slot)] = ReadPlayer(this, input_, *element, fileName);
            if (loaded[static_cast<std::size_t>(slot)] == nullptr) {
                return false;
            }
        }
    }
    Campaign campaign;
    if (!ReadCampaign(Campaign::kFileName, campaign)) {
        return false;
    }
    difficulty_ = document.GetDifficulty();
    mode_ = document.GetMode();
    campaignFile_ = document.GetCampaign();
    players_ = std::move(loaded);
    campaign_ = std::move(campaign);
    return EnterLevel(campaign_.hub, false);
}

bool Game::LoadPlayerSlot(const std::string& fileName, int slot, XInputDevice* device)
{
    SaveGameFile document;
    if (!document.Load(fileName)) {
        return false;
    }
    const XXMLNode* element = document.GetPlayer(slot);
    if (element == nullptr) {
        return false;
    }
    std::unique_ptr<Player> player = ReadPlayer(this, input_, *element, fileName);
    if (player == nullptr) {
        return false; // the present player stays
    }
    auto& current = players_[static_cast<std::size_t>(slot)];
    // Neither level may keep the player about to be deleted.
    for (Level* level : {level_.get(), previousLevel_.get()}) {
        if (level != nullptr && current != nullptr && level->GetPlayer(slot) == current.get()) {
            current->LeaveLevel(*level);
            level->SetPlayer(slot, nullptr);
        }
    }
    player->SetInputDevice(device);
    current = std::move(player);
    return true;
}

void Game::RestorePlayers(bool onlyDead)
{
    const std::string fileName = SaveFileName();
    XInputDevice* devices[2] = {players_[0] != nullptr ? players_[0]->GetInputDevice() : nullptr,
                                players_[1] != nullptr ? players_[1]->GetInputDevice() : nullptr};
    for (int slot = 0; slot < 2; ++slot) {
        Player* player = players_[static_cast<std::size_t>(slot)].get();
        if (player != nullptr && (!onlyDead || player->GetCreatureHealth() <= 0)) {
            LoadPlayerSlot(fileName, slot, devices[slot]);
        }
    }
}
