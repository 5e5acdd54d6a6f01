// Level: kill credit to the players' records and scores, and keeping melee targets from
// outliving the objects the level deletes.
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

void Level::CreditKill(Player* player, int points, int victimTypeId)
{
    if (player == nullptr || points == 0) {
        return;
    }
    PlayerLevelStats* stats = GetPlayerStats(player);
    if (stats == nullptr) {
        stats = CreatePlayerStats(player); // players of the level have one; never lose a kill
    }
    if (victimTypeId == ObjectType::kCreature) {
        ++stats->creaturesKilled;
    } else if (victimTypeId == ObjectType::kGenerator) {
        ++stats->generatorsKilled;
    }
    stats->killPoints += points;
    player->AddScore(points);
}

void Level::ForgetDeleted(const std::vector<GameObject*>& deleted)
{
    // An enemy keeps its targets from the bump until its action frame; none may outlive this.
    for (GameObject* object : active_) {
        if (object == nullptr || object->GetTypeId() != ObjectType::kCreature) {
            continue;
        }
        auto* creature = dynamic_cast<Creature*>(object);
        if (creature == nullptr || creature->GetMeleeTargets().empty()) {
            continue;
        }
        for (const GameObject* gone : deleted) {
            creature->ForgetTarget(gone);
        }
    }
}
