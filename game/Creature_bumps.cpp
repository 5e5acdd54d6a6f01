// Creature: what a move does to power-ups, doors, keys, containers and info centres, and the
// hooks of the power-ups a creature wears. These branches belong with those kinds; until they
// exist here a door passes only when open, a power-up is walked over, containers and info
// centres block, and a worn power-up just updates.
#include "Creature.h"
#include "Level.h"
#include "Player.h"
#include "XLogManager.h"

namespace {

constexpr int kDoorOpen = 1; // a door's "open" animation

} // namespace

int Creature::BumpPowerUp(GameObject& /*powerUp*/, int result)
{
    return result; // never blocks
}

int Creature::BumpDoor(GameObject& door, int result)
{
    return door.GetCurrentAnimationIndex() == kDoorOpen ? result : kMoveBlocked;
}

int Creature::BumpKey(GameObject& key, int result)
{
    XLogManager::Instance()->Log(1, "Collided with key");
    if (player_ != nullptr && player_->AddToInventory(&key)) {
        key.PlayPickupSound();
        if (level_ != nullptr) {
            level_->DetachObject(&key);
        }
    }
    return result; // never blocks
}

int Creature::BumpContainer(GameObject& /*container*/, int /*result*/)
{
    return kMoveBlocked;
}

int Creature::BumpInfoCenter(GameObject& /*infoCenter*/, int /*result*/)
{
    return kMoveBlocked;
}

bool Creature::FriendlyDoorPasses(GameObject& door)
{
    return door.GetCurrentAnimationIndex() == kDoorOpen;
}

void Creature::ReceivePowerUp(GameObject* powerUp)
{
    delete powerUp;
}

bool Creature::UpdateActivePowerUp(GameObject& powerUp)
{
    powerUp.Update();
    return false;
}

bool Creature::ShowsWhileActive(const GameObject& /*powerUp*/) const
{
    return false;
}
