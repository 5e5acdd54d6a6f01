// Creature: what a move does to power-ups, doors, keys, containers and info centres, and the
// power-ups a creature wears (taken from the level or handed over by a bullet).
#include "GameClock.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "objects/Container.h"
#include "objects/Creature.h"
#include "objects/Door.h"
#include "objects/InfoCenter.h"
#include "objects/Player.h"
#include "objects/PowerUp.h"

#include <memory>

namespace {

// A power-up is taken only while fewer than three of its name are active on this creature; at
// three, the creature walks over it and it stays in the level.
constexpr int kMaxActiveOfOneName = 3;
// needKeyTimer_ is shared by doors and containers, so at most one "need a key" sound plays per 500
// ms across both.
constexpr int kNeedKeyRepeat = 500; // ms between two "need a key" sounds

} // namespace

// Called from HandlePlayerCollisions for each power-up the move overlaps; it always hands back the
// result it was given, so a power-up never changes the move's outcome.
int Creature::BumpPowerUp(GameObject& object, int result)
{
    auto* powerUp = dynamic_cast<PowerUp*>(&object);
    if (powerUp == nullptr || CountActivePowerUps(powerUp->GetName()) >= kMaxActiveOfOneName) {
        return result; // walked over
    }
    // When Apply succeeds the power-up leaves the level: a timed one goes into the creature's
    // active list, which then owns it, and any other kind is deleted. When Apply fails and the
    // power-up is not used up, it stays in the level untouched.
    if (powerUp->Apply(*this)) {
        if (level_ != nullptr) {
            level_->DetachObject(powerUp);
        }
        if (powerUp->GetPowerUpType() == PowerUp::kTimed) {
            AddActivePowerUp(powerUp);
        } else if (level_ != nullptr) {
            level_->QueueDelete(powerUp); // out of the lists; deleted after the pass
        } else {
            delete powerUp;
        }
    } else if (powerUp->IsUsedUp()) {
        // Merged into an active one of its name; it has left the level already.
        if (level_ != nullptr) {
            level_->QueueDelete(powerUp);
        } else {
            delete powerUp;
        }
    }
    return result; // never blocks
}

// A closed door is handled below; a door that is neither closed nor open blocks the move.
int Creature::BumpDoor(GameObject& object, int result)
{
    auto* door = dynamic_cast<Door*>(&object);
    if (door == nullptr) {
        return FriendlyDoorPasses(object) ? result : kMoveBlocked;
    }
    if (!door->IsClosed()) {
        return door->IsOpen() && !door->IsImpassable() ? result : kMoveBlocked;
    }
    // RemoveKey hands the key over, and the unique_ptr deletes it when this function returns. With
    // no controlling player there is no key.
    std::unique_ptr<GameObject> key(player_ ? player_->RemoveKey(door->GetKeyName()) : nullptr);
    if (key) {
        door->Unlock(key->GetName(), true); // the key is spent whether or not the door opens
    } else if (needKeyTimer_.Check(GameClock::GameTime())) {
        PlaySound("needkeydoor");
        needKeyTimer_.Start(kNeedKeyRepeat, GameClock::GameTime());
    }
    // The door blocks this move even when the key unlocks it; the creature gets through on a later
    // move, once the door reads open and passable.
    return kMoveBlocked;
}

// The key moves from the level into the player's inventory. If there is no player, or
// AddToInventory refuses it, the key stays in the level and is walked over.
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

// A container always blocks, whether it opens or not, so the result passed in is ignored.
int Creature::BumpContainer(GameObject& object, int /*result*/)
{
    auto* container = dynamic_cast<Container*>(&object);
    if (container == nullptr || container->IsOpened()) {
        return kMoveBlocked;
    }
    // A container with an empty key name opens on the first bump without a key.
    if (container->GetKeyName().empty()) {
        container->Open("", true);
        return kMoveBlocked;
    }
    std::unique_ptr<GameObject> key(player_ ? player_->RemoveKey(container->GetKeyName())
                                            : nullptr);
    if (key) {
        container->Open(key->GetName(), true);
    } else if (needKeyTimer_.Check(GameClock::GameTime())) {
        PlaySound("needkeycab");
        needKeyTimer_.Start(kNeedKeyRepeat, GameClock::GameTime());
    }
    return kMoveBlocked;
}

// The info centre is activated on every bump, and it always blocks.
int Creature::BumpInfoCenter(GameObject& object, int /*result*/)
{
    if (auto* info = dynamic_cast<InfoCenter*>(&object)) {
        info->Activate(this);
    }
    return kMoveBlocked;
}

// Used by BumpDoor for a door object that is not a Door, and by HandleCollisions when a friendly
// creature meets a door.
bool Creature::FriendlyDoorPasses(GameObject& object)
{
    const auto* door = dynamic_cast<const Door*>(&object);
    if (door == nullptr) {
        return object.GetCurrentAnimationIndex() == DoorState::kOpen; // a door of no class
    }
    return door->IsOpen() && !door->IsImpassable();
}

// The creature takes ownership of the object. The unique_ptr deletes it at every return unless it
// is released into the active list.
void Creature::ReceivePowerUp(GameObject* object)
{
    std::unique_ptr<GameObject> owned(object);
    auto* powerUp = dynamic_cast<PowerUp*>(object);
    if (powerUp == nullptr) {
        return;
    }
    const int bits = powerUp->GetModifyBits();
    // A power-up with the movement bit is refused while one of its name is already active.
    if ((bits & PowerUpBit::kMovement) != 0 && CountActivePowerUps(powerUp->GetName()) > 0) {
        return; // not frozen twice
    }
    // A second invincibility power-up of the same name extends the active one instead of stacking,
    // and the new one is deleted on return.
    if ((bits & PowerUpBit::kInvincible) != 0) {
        for (GameObject* active : activePowerUps_) {
            if (active->GetName() == powerUp->GetName()) {
                static_cast<PowerUp*>(active)->Extend();
                return;
            }
        }
    }
    powerUp->Apply(*this);
    // Only a timed power-up that is still active and not used up after Apply is kept; all others
    // are deleted on return.
    if (powerUp->GetPowerUpType() == PowerUp::kTimed && !powerUp->IsUsedUp() &&
        powerUp->IsActive()) {
        AddActivePowerUp(owned.release());
    }
}

// Returns true once the power-up is used up, and UpdateActivePowerUps then erases and deletes it.
// An object that is not a PowerUp never reports used up, so it stays in the list.
bool Creature::UpdateActivePowerUp(GameObject& object)
{
    object.Update();
    const auto* powerUp = dynamic_cast<const PowerUp*>(&object);
    return powerUp != nullptr && powerUp->IsUsedUp();
}

// DrawActivePowerUps draws only the active power-ups for which this returns true.
bool Creature::ShowsWhileActive(const GameObject& object) const
{
    const auto* powerUp = dynamic_cast<const PowerUp*>(&object);
    return powerUp != nullptr && powerUp->IsVisibleWhileActive();
}
