/*
 * Loads an exit and runs its state machine, kept in the animation index as state plus variant_.
 * Each update may unlock an all-dead exit, and a touching player character activates a closed
 * exit. While Open, TakeTouchingPlayers collects characters; when Closing finishes, Travel hands
 * each one to the level. Unlock both counts keys and chooses between Locked and Closed, so loading
 * also uses it to set the starting state.
 */
#include "objects/Exit.h"

#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Creature.h"

// The index is state plus variant: open 0, completedopen 1, closed 2, and so on up to
// completedlocked 9.
const std::array<const char*, 10> ExitAnimationNames = {
    "open",    "completedopen",    "closed", "completedclosed", "opening", "completedopening",
    "closing", "completedclosing", "locked", "completedlocked"};

Exit::Exit()
{
    typeId_ = ObjectType::kExit;
}

Exit::Exit(const Exit& prototype)
    : GameObject(), active_(prototype.active_), variant_(prototype.variant_),
      locked_(prototype.locked_), unlockOnAllDead_(prototype.unlockOnAllDead_),
      completesLevel_(prototype.completesLevel_), keysNeeded_(prototype.keysNeeded_),
      keysCounted_(prototype.keysCounted_), targetLevel_(prototype.targetLevel_),
      unlockKey_(prototype.unlockKey_)
{
    CopyFrom(prototype);
}

bool Exit::LoadFromNode(const XXMLNode& root)
{
    try {
        SetCollisionMask(0x1); // "player"
        if (!LoadSprites(root)) {
            return false;
        }
        root.GetChild("targetlevelid"); // required; where an exit leads is the level's business
        unlockKey_ = root.GetChild("unlockkey")->text;
        unlockOnAllDead_ = root.HasChild("unlockonalldead");
        if (root.HasChild("numkeys")) {
            keysNeeded_ = StringToInt(root.GetChild("numkeys")->text);
        }
        if (root.HasChild("completeslevel")) {
            completesLevel_ = StringToInt(root.GetChild("completeslevel")->text) != 0;
        }
        LoadSounds(root);
        // Every state can be selected, so an exit without one of its looks is refused.
        for (const char* name : ExitAnimationNames) {
            auto animation = std::make_unique<Animation>(root, name);
            if (!animation->IsValid()) {
                XLogManager::Instance()->Log(1, std::string("Failed to load animation: ") + name);
                throw XMLError(XMLError::kNodeMissing, std::string("animation ") + name);
            }
            AddAnimation(std::move(animation));
        }
        SetCurrentAnimationIndex(ExitState::kClosed);
        // Settles the starting state: Closed if this call's count reaches keysNeeded_, otherwise
        // Locked with locked_ set.
        Unlock("");
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load Exit: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Exit::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}

void Exit::SetState(int state)
{
    // Variant 1 with Opening (4) selects index 5, completedopening.
    SetCurrentAnimationIndex(state + variant_);
    if (Animation* animation = GetCurrentAnimation()) {
        animation->Restart();
    }
}

void Exit::SetVariant(int variant)
{
    const int state = GetState();
    variant_ = variant;
    // Keeps the state and swaps only the look, without the Restart that SetState does.
    SetCurrentAnimationIndex(state + variant_);
}

void Exit::Open()
{
    if (GetState() == ExitState::kClosed) {
        SetState(ExitState::kOpening);
    }
}

bool Exit::Unlock(const std::string& keyName)
{
    if (keyName == unlockKey_) {
        ++keysCounted_;
        if (keysCounted_ >= keysNeeded_) {
            locked_ = false;
            PlaySound("unlock");
            SetState(ExitState::kClosed);
            return true;
        }
    }
    // Any call that does not finish unlocking, a wrong name included, sets Locked, even from Open
    // or Opening. With 2 keys needed, the first matching key locks the exit and returns false; the
    // second unlocks it.
    SetState(ExitState::kLocked);
    locked_ = true;
    return false;
}

Creature* Exit::AsPlayerCharacter(GameObject* object)
{
    // The kind is checked before the dynamic_cast, and a creature without a player is refused too.
    if (object == nullptr || !object->IsCreatureOfKind(CreatureKind::kPlayer)) {
        return nullptr;
    }
    auto* creature = dynamic_cast<Creature*>(object);
    return creature != nullptr && creature->GetPlayer() != nullptr ? creature : nullptr;
}

void Exit::Travel(Creature* character)
{
    Level* level = GetLevel();
    if (level == nullptr) {
        return;
    }
    // A set target level sends the character there; otherwise the level routes the character by
    // this exit.
    if (!targetLevel_.empty()) {
        level->PlayerLeaveTo(character, targetLevel_, completesLevel_);
    } else {
        level->PlayerExit(character, this, completesLevel_);
    }
}

void Exit::TakeTouchingPlayers()
{
    // Reached only from Update, after its null-level check.
    Level& level = *GetLevel();
    const int n = level.FindCollisions(GetRect(), *this, Direction::kNone);
    // count ends as the number of touching player characters that are not hidden.
    int count = n;
    for (int i = 0; i < n; ++i) {
        Creature* character = AsPlayerCharacter(level.GetResults()[i]);
        if (character == nullptr || character->GetEffectState() == kEffectHidden) {
            --count;
            continue;
        }
        // Characters already dissolving are not taken again, but they still count, which keeps the
        // exit open while they finish.
        if (character->GetEffectState() == kEffectNormal) {
            character->DeRes();
            character->SetInTransit(true);
            playersTaken_.push_back(character);
        }
    }
    if (count == 0) {
        SetState(ExitState::kClosing);
    }
}

void Exit::Update()
{
    Level* level = GetLevel();
    if (level == nullptr) {
        return;
    }
    // enemiesCounted_ is false on the first update, so the all-dead unlock waits until the level
    // has counted once. The name alldead counts as a key only when it matches the unlock key.
    if (unlockOnAllDead_ && locked_ && enemiesCounted_ && level->GetEnemiesLeft() <= 0) {
        Unlock("alldead");
    }
    enemiesCounted_ = true;
    if (!active_) {
        const int n = level->FindCollisions(GetRect(), *this, Direction::kNone);
        // A locked exit stops the whole update here, so it can neither open nor run its
        // animations.
        if (GetState() == ExitState::kLocked) {
            return;
        }
        for (int i = 0; i < n; ++i) {
            if (AsPlayerCharacter(level->GetResults()[i]) != nullptr) {
                active_ = true;
                // Open acts only from Closed, so several touching characters just set the same
                // flags.
                Open();
            }
        }
    }
    if (!active_) {
        return;
    }
    const Animation* animation = GetCurrentAnimation();
    const bool finished = animation != nullptr && animation->IsFinished();
    switch (GetState()) {
    case ExitState::kOpening:
        if (finished) {
            SetState(ExitState::kOpen);
        }
        break;
    case ExitState::kOpen:
        TakeTouchingPlayers();
        break;
    case ExitState::kClosing:
        if (finished) {
            // Travel may take the characters out of the level; walk a copy of the list.
            const std::vector<Creature*> taken = std::move(playersTaken_);
            // The moved-from vector is valid but unspecified; clear makes it empty for the next
            // round.
            playersTaken_.clear();
            for (Creature* character : taken) {
                // Each character stops dissolving before Travel. The exit then returns to Closed
                // and inactive, ready to be triggered again.
                character->SetEffectState(kEffectNormal);
                Travel(character);
            }
            SetState(ExitState::kClosed);
            active_ = false;
        }
        break;
    default:
        break;
    }
}
