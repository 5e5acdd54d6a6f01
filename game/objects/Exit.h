// The way out of a level. Locked until enough matching permanent keys were counted at level
// load, or (all-dead exits) until no enemy is left; a player's character touching a closed exit
// makes it open, it takes every player's character that touches it while open (they dissolve),
// closes, and then hands them to the level, which sends them on. Each state has a normal and a
// "completed" look: the animation index is the state plus the completed variant.
#pragma once

#include "objects/GameObject.h"

#include <array>
#include <string>
#include <vector>

class Creature;

namespace ExitState {
constexpr int kOpen = 0;
constexpr int kClosed = 2;
constexpr int kOpening = 4;
constexpr int kClosing = 6;
constexpr int kLocked = 8;
} // namespace ExitState

// The ten animation names by animation index (state + completed variant).
extern const std::array<const char*, 10> ExitAnimationNames;

class Exit : public GameObject {
public:
    Exit();
    // Every exit field (keys counted and flags included) and the state; no players taken.
    explicit Exit(const Exit& prototype);

    // "targetlevelid" (read, never used: levels route their exits), "unlockkey" and all ten
    // animations are required; "unlockonalldead", "numkeys", "completeslevel" and "sounds" are
    // not. Ends Closed when no key is needed, else Locked.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override;

    // The state's animation in the current variant, restarted.
    void SetState(int state);
    // Closed -> Opening; nothing in any other state.
    void Open();
    // Counts a key of the unlock key's name; with enough the exit unlocks (Closed, "unlock"
    // sound) and true. Any other call locks it (again) and returns false.
    bool Unlock(const std::string& keyName);
    // Hands a character it took to the level.
    void Travel(Creature* character);

    // The state without the completed variant.
    int GetState() const { return GetCurrentAnimationIndex() - variant_; }
    int GetVariant() const { return variant_; }
    // The level loader: 1 shows the "completed" looks.
    void SetVariant(int variant);
    bool IsActive() const { return active_; }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    bool UnlocksWhenAllDead() const { return unlockOnAllDead_; }
    bool CompletesLevel() const { return completesLevel_; }
    int GetKeysNeeded() const { return keysNeeded_; }
    int GetKeysCounted() const { return keysCounted_; }
    const std::string& GetUnlockKey() const { return unlockKey_; }
    const std::string& GetTargetLevel() const { return targetLevel_; }
    const std::vector<Creature*>& GetPlayersTaken() const { return playersTaken_; }

    // A creature of the player kind steered by a player.
    static Creature* AsPlayerCharacter(GameObject* object);

private:
    void TakeTouchingPlayers();

    bool active_ = false;
    int variant_ = 0;
    bool locked_ = false;
    bool unlockOnAllDead_ = false;
    bool completesLevel_ = true;
    int keysNeeded_ = 1;
    int keysCounted_ = 0;
    std::string targetLevel_; // always empty from a file
    std::string unlockKey_;
    std::vector<Creature*> playersTaken_; // not owned
    // The level's enemy count is only meaningful once one update has counted it.
    bool enemiesCounted_ = false;
};
