// Level: players leaving through exits, the exit bonus, crystals and the exits map.
#include "Game.h"
#include "GameClock.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "level/LevelPlayer.h"
#include "objects/GameObject.h"
#include "objects/ObjectLibrary.h"

// Counts one crystal for the player only when it sits in one of the two slots and already has
// level stats; any other pointer, null included, is ignored. ExitBonus later turns these counts
// into the crystal bonuses.
void Level::AddCrystal(LevelPlayer* player)
{
    if (player == nullptr || (player != players_[0] && player != players_[1])) {
        return;
    }
    if (PlayerLevelStats* stats = GetPlayerStats(player)) {
        ++stats->crystalsCollected;
    }
}

// Keys are cells in the string form that PlayerExit and Load build with ToString(","). A repeated
// cell overwrites the earlier target.
void Level::SetExitTarget(const std::string& cell, const std::string& levelRef)
{
    exits_[cell] = levelRef;
}

// An unknown cell yields an empty reference. PlayerLeaveTo copies it into nextLevel_ only while
// that is still empty.
std::string Level::GetExitTarget(const std::string& cell) const
{
    const auto found = exits_.find(cell);
    return found == exits_.end() ? std::string() : found->second;
}

// The slot indexes players_ directly, so it must be 0 or 1. The bonus is computed only for a
// player with level stats.
void Level::ExitBonus(int slot)
{
    LevelPlayer* player = players_[static_cast<std::size_t>(slot)];
    PlayerLevelStats* stats = GetPlayerStats(player);
    if (stats == nullptr) {
        return;
    }
    int crystalsTaken = 0; // players who left earlier count too
    for (LevelPlayer* other : players_) {
        if (const PlayerLevelStats* record = other ? GetPlayerStats(other) : nullptr) {
            crystalsTaken += record->crystalsCollected;
        }
    }
    // Once the timeout has been handled, no bonus is computed and the stats keep their earlier
    // values.
    if (timeoutHandled_) {
        return;
    }
    // Integer division truncates to whole seconds, so 1999 gives 1.
    const int secondsLeft = TimeLeft() / 1000;
    XLogManager::Instance()->Log(1, "Player " + std::to_string(slot) + " End Time: " +
                                        std::to_string(GameClock::GameTime() / 1000));
    XLogManager::Instance()->Log(1, "Exit time left: " + std::to_string(secondsLeft));
    const int difficulty = game_ ? game_->GetDifficulty() : Game::kDefaultDifficulty;
    // b is the multiplier of every bonus. For example, 30 seconds left at difficulty 2 gives b =
    // 60. With no time left b is 0, and every bonus below becomes zero.
    const int b = secondsLeft > 0 ? secondsLeft * difficulty : 0;

    stats->generatorBonus *= b;
    // Paid at once, whether the level is cleared or not. For example, 5 kills with b = 60 give
    // 300.
    stats->creatureBonus = stats->creaturesKilled * b;
    player->AddScore(stats->creatureBonus);

    // The level counts as cleared only when no generator and no enemy creature is left in active_.
    bool cleared = true;
    for (const GameObject* object : active_) {
        if (object != nullptr && (object->GetTypeId() == ObjectType::kGenerator ||
                                  object->IsCreatureOfKind(CreatureKind::kEnemy))) {
            cleared = false;
            break;
        }
    }
    if (cleared) {
        // The creature bonus is credited again on top of the first credit: a cleared level
        // pays the kills three times over, as players have always been paid.
        stats->creatureBonus += stats->creaturesKilled * b;
        // Each generator pays ten times b. For example, 3 generators with b = 60 add 1800.
        stats->generatorBonus += stats->generatorsKilled * b * 10;
        player->AddScore(stats->generatorBonus + stats->creatureBonus);
    }
    if (crystals_ > 0) {
        // For example, 2 crystals with b = 60 give 12000. The crystal bonuses go into totalBonus
        // only; no AddScore call here credits them.
        stats->crystalBonus = stats->crystalsCollected * b * 100;
    }
    // Sums both slots, so crystals taken by a player who left earlier still count. With crystals_
    // at 0 the bonus computes to 0.
    if (crystalsTaken == crystals_) {
        stats->allCrystalsBonus = crystals_ * b * 100;
    }
    stats->totalBonus = stats->allCrystalsBonus + stats->crystalBonus + stats->generatorBonus +
                        stats->creatureBonus;
}

namespace {

// The slot whose player steers creature; -1 for none.
int SlotOf(const std::array<LevelPlayer*, 2>& players, const GameObject* creature, int from)
{
    // Starts at from so that a caller can resume the scan after a match. Only slots 0 and 1 are
    // checked.
    for (int slot = from; slot < 2; ++slot) {
        LevelPlayer* player = players[static_cast<std::size_t>(slot)];
        if (player != nullptr && creature != nullptr && player->GetCreature() == creature) {
            return slot;
        }
    }
    return -1;
}

} // namespace

void Level::PlayerLeaveTo(GameObject* creature, const std::string& levelRef, bool completes)
{
    // Visits every slot whose player steers creature, so two slots that share the creature are
    // each handled in turn.
    for (int slot = SlotOf(players_, creature, 0); slot >= 0;
         slot = SlotOf(players_, creature, slot + 1)) {
        LevelPlayer* player = players_[static_cast<std::size_t>(slot)];
        if (completes) {
            ExitBonus(slot);
        }
        if (completionKey_) {
            // Each leaver gets its own clone of the completion key. If the inventory refuses it,
            // the unique_ptr deletes the clone.
            std::unique_ptr<GameObject> key(ObjectLibrary::Clone(completionKey_.get()));
            if (key && player->AddToInventory(key.get())) {
                key.release(); // the player owns it now
            }
        }
        // Hub levels are never recorded as completed.
        if (!hub_ && completes) {
            player->AddCompletedLevel(fileName_);
        }
        RemoveObject(creature);
        // Clearing inLevel_ takes the slot out of NearestPlayerCreature and FarthestPlayerCentre.
        inLevel_[static_cast<std::size_t>(slot)] = false;
        if (nextLevel_.empty()) {
            nextLevel_ = levelRef;
        }
    }
}

void Level::PlayerExit(GameObject* creature, GameObject* exit, bool completes)
{
    // Does nothing for a null exit or for a creature that no player steers.
    if (exit == nullptr || SlotOf(players_, creature, 0) < 0) {
        return;
    }
    if (!hub_ && completes) {
        leftThroughExit_ = true;
    }
    const XPoint position = exit->GetPosition();
    // Pixel position to map cell, one less to skip the border ring. For example, with 32-pixel
    // tiles, (96, 64) becomes cell (2, 1), the same key that SetUpExit builds.
    const XPoint cell{position.x / tileSize_ - 1, position.y / tileSize_ - 1};
    // The first leaver decides; a later one finds the next level set and keeps it.
    PlayerLeaveTo(creature, GetExitTarget(cell.ToString(",")), completes);
}
