// The loader's and the drawing's questions to particular kinds.
#include "level/LevelKinds.h"

#include "XRect.h"
#include "objects/Door.h"
#include "objects/Exit.h"
#include "objects/GameObject.h"
#include "objects/InfoCenter.h"
#include "objects/Player.h"
#include "objects/PowerUp.h"

// A crystal is a PowerUp whose modify bits include kTreasure1; any other kind of object gives
// false.
bool IsCrystalPowerUp(const GameObject& object)
{
    const auto* powerUp = dynamic_cast<const PowerUp*>(&object);
    return powerUp != nullptr && (powerUp->GetModifyBits() & PowerUpBit::kTreasure1) != 0;
}

// Objects that are not InfoCenter are left untouched, so callers need not check the kind first.
void SetInfoCentreText(GameObject& infoCentre, const std::string& text)
{
    if (auto* centre = dynamic_cast<InfoCenter*>(&infoCentre)) {
        centre->SetText(text);
    }
}

std::string ExitTargetLevel(const GameObject& exit)
{
    const auto* door = dynamic_cast<const Exit*>(&exit);
    // A non-Exit object gives the same empty result as an exit without a target.
    return door != nullptr ? door->GetTargetLevel() : std::string();
}

// Sets both the locked flag and the locked state. The variant is raised only from 0 to 1, so any
// other variant is kept. Non-Exit objects are ignored.
void LockExit(GameObject& exit, bool showCompleted)
{
    if (auto* door = dynamic_cast<Exit*>(&exit)) {
        door->SetLocked(true);
        door->SetState(ExitState::kLocked);
        if (showCompleted && door->GetVariant() == 0) {
            door->SetVariant(1);
        }
    }
}

bool DrawsOnWearer(const GameObject& powerUp)
{
    const auto* kind = dynamic_cast<const PowerUp*>(&powerUp);
    // A non-PowerUp object gives false.
    return kind != nullptr && kind->IsVisibleWhileActive();
}

void DrawTimeBar(GameObject& powerUp, const XRect& rect, unsigned colour)
{
    // Nothing is drawn for an object that is not a PowerUp.
    if (const auto* kind = dynamic_cast<const PowerUp*>(&powerUp))
        kind->DrawTimeBar(rect, colour);
}

void OpenWithPermanentKeys(GameObject& exitOrDoor, Player& player)
{
    if (auto* exit = dynamic_cast<Exit*>(&exitOrDoor)) {
        // LockExit sets variant 1 on completed exits, and any nonzero variant stops the key
        // opening.
        if (exit->GetVariant() != 0) {
            return; // a completed level's exit stays shut
        }
        const std::string& name = exit->GetUnlockKey();
        // The key count is taken once, and each pass finds a key again and unlocks with its name;
        // with 2 matching keys Unlock is called twice. An empty key name means no passes.
        for (int n = name.empty() ? 0 : player.CountPermanentKeys(name); n > 0; --n) {
            if (const GameObject* key = player.FindPermanentKey(name)) {
                exit->Unlock(key->GetName());
            }
        }
    } else if (auto* door = dynamic_cast<Door*>(&exitOrDoor)) {
        // Open at once: a door the players could always open never plays its opening.
        const std::string& name = door->GetKeyName();
        // Works like the exit case, but a Door is opened through OpenWithKey and has no variant
        // check.
        for (int n = name.empty() ? 0 : player.CountPermanentKeys(name); n > 0; --n) {
            if (const GameObject* key = player.FindPermanentKey(name)) {
                door->OpenWithKey(key->GetName());
            }
        }
    }
}
