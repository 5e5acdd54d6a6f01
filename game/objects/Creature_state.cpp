// Creature: damage and death, stat changes, moving to a level, the controlling player, the
// worn power-ups and the creature block of a save game.
#include "Game.h"
#include "GameClock.h"
#include "XLogManager.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Bullet.h"
#include "objects/Creature.h"

#include <algorithm>
#include <limits>

namespace {

std::uint32_t Now()
{
    return GameClock::GameTime();
}

// Reads a child's text as an int.
int ChildInt(const XXMLNode& node, const char* name)
{
    return StringToInt(node.GetChild(name)->text);
}

// A character file is named as it lies in the resources folder, never by a path out of it.
bool IsBareFileName(const std::string& name)
{
    // Rejects empty names, "." and "..", and any name containing a forward slash or a backslash;
    // "hero.xml" passes.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

// Ranged and melee damage each use their own armour; specialArmour_ is not used here.
int Creature::TakeRangedDamage(int amount)
{
    return TakeDamage(amount, rangedArmour_);
}

int Creature::TakeMeleeDamage(int amount)
{
    return TakeDamage(amount, meleeArmour_);
}

// Armour is a percentage taken off the damage, truncated toward zero: 40 damage against armour 25
// costs 40 - 10 = 30 health. An invincible creature, or a player in a special-weapon animation,
// takes nothing.
int Creature::TakeDamage(int amount, int armour)
{
    if ((GetCreatureKind() == CreatureKind::kPlayer &&
         CurrentActionKind() == ActionKind::kSpecialWeapon) ||
        invincible_) {
        return 0;
    }
    const float share = static_cast<float>(armour) * 0.01f;
    const auto loss =
        static_cast<int>(static_cast<float>(amount) - static_cast<float>(amount) * share);
    health_ -= loss;
    // Below a quarter of max health (for example 24 of 100), the warning plays at most once every
    // 10 s.
    if (health_ > 0 && maxHealth_ != 0 &&
        static_cast<float>(health_) / static_cast<float>(maxHealth_) < 0.25f &&
        needHealthTimer_.Check(Now())) {
        PlaySound("needhealth");
        needHealthTimer_.Start(10000, Now());
    }
    // Die runs only on the hit that takes health to zero or below while the creature is not yet
    // dying, so the point value is returned once and later hits return 0.
    if (health_ > 0 || IsDying()) {
        return 0;
    }
    return Die();
}

// Starts the death animation for the current facing from its first frame, fires the death weapon,
// and lets shots pass through unless CollidesWhileDying. It returns pointValue_ for the caller to
// score.
int Creature::Die()
{
    if (!CollidesWhileDying()) {
        SetPassThrough(true);
    }
    SetCurrentAnimationIndex(kDeathBase + Facing());
    FireDeathWeapon();
    PlaySound("death");
    if (Animation* animation = GetCurrentAnimation()) {
        animation->Restart();
    }
    return pointValue_;
}

// Skips armour and invincibility, and still gives the point value only once.
int Creature::Kill()
{
    health_ = 0;
    return IsDying() ? 0 : Die();
}

// op 0 adds, 1 subtracts, 2 multiplies and 3 divides; any other op leaves the stat unchanged and
// returns false. The return value says whether the op was applied.
bool Creature::ModifyStat(int stat, int op, int value)
{
    // Worked out in 64 bits and held to int's range: a power-up file may give any value, and a
    // stat must saturate rather than overflow.
    const auto applyBy = [op](int& field, long long by) {
        long long result = field;
        switch (op) {
        case 0:
            result += by;
            break;
        case 1:
            result -= by;
            break;
        case 2:
            result *= by;
            break;
        case 3:
            if (by != 0) { // a zero divisor leaves the stat as it was
                result /= by;
            }
            break;
        default:
            return false;
        }
        field = static_cast<int>(std::clamp<long long>(result, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
        return true;
    };
    const auto apply = [&applyBy, value](int& field) { return applyBy(field, value); };
    // Changes the strength of every pooled bullet by the same op, in unsigned arithmetic rather
    // than the clamped 64-bit path; an unknown op leaves strengths as they are.
    const auto applyToPool = [op, value](const std::vector<Bullet*>& pool) {
        for (Bullet* bullet : pool) {
            auto strength = static_cast<unsigned>(bullet->GetStrength());
            const auto by = static_cast<unsigned>(value);
            switch (op) {
            case 0:
                strength += by;
                break;
            case 1:
                strength -= by;
                break;
            case 2:
                strength *= by;
                break;
            case 3:
                if (by != 0) {
                    strength /= by;
                }
                break;
            default:
                break;
            }
            bullet->SetStrength(static_cast<int>(strength));
        }
    };
    const std::uint32_t now = Now();
    switch (stat) {
    case CreatureStat::kHealth: {
        // Adding or multiplying health is refused at full health. Positive amounts are doubled at
        // difficulty 1 and halved at difficulty 6 (20 becomes 10). The result is then held to
        // 0..maxHealth_.
        if (health_ >= maxHealth_ && (op == 0 || op == 2)) {
            return false;
        }
        long long scaled = value;
        const Game* game = Game::Current();
        if (game != nullptr && scaled > 0) {
            if (game->GetDifficulty() == 1) {
                scaled *= 2;
            } else if (game->GetDifficulty() == 6) {
                scaled /= 2;
            }
        }
        const bool changed = applyBy(health_, scaled);
        health_ = health_ < 0 ? 0 : (health_ > maxHealth_ ? maxHealth_ : health_);
        return changed;
    }
    case CreatureStat::kMaxHealth: {
        // A lowered maximum pulls health down to it.
        const bool changed = apply(maxHealth_);
        if (health_ > maxHealth_) {
            health_ = maxHealth_;
        }
        return changed;
    }
    case CreatureStat::kMoveSpeed:
        return apply(moveSpeed_);
    case CreatureStat::kMeleeStrength:
        return apply(meleeStrength_);
    case CreatureStat::kMeleeReloadSpeed: {
        const bool changed = apply(meleeReloadSpeed_);
        // The reload timer restarts with the new speed, so the change takes effect at once.
        meleeTimer_.Start(meleeReloadSpeed_, now);
        return changed;
    }
    case CreatureStat::kRangedStrength: {
        const bool changed = apply(rangedStrength_);
        applyToPool(rangedPool_);
        return changed;
    }
    case CreatureStat::kRangedReloadSpeed: {
        const bool changed = apply(rangedReloadSpeed_);
        rangedTimer_.Start(rangedReloadSpeed_, now);
        return changed;
    }
    case CreatureStat::kSpecialStrength: {
        const bool changed = apply(specialStrength_);
        applyToPool(specialPool_);
        return changed;
    }
    case CreatureStat::kSpecialReloadSpeed:
        return apply(specialReloadSpeed_);
    case CreatureStat::kMeleeArmour:
        return apply(meleeArmour_);
    case CreatureStat::kRangedArmour:
        return apply(rangedArmour_);
    case CreatureStat::kSpecialArmour:
        return apply(specialArmour_);
    case CreatureStat::kSpecialCharges:
        // Adding or multiplying charges is refused once they reach the maximum.
        if (specialCharges_ >= maxSpecialCharges_ && (op == 0 || op == 2)) {
            return false;
        }
        return apply(specialCharges_);
    case CreatureStat::kMultishot:
        return apply(multishot_);
    default:
        return false;
    }
}

// Moves the bullet pools to the new level. Entering a level that is not the hub gives a player one
// special charge, up to the maximum. Worn power-ups are deleted and their effects undone, and
// inTransit_ is cleared.
void Creature::SetLevel(Level* level)
{
    level_ = level;
    for (auto* pool : {&rangedPool_, &specialPool_, &deathPool_}) {
        for (Bullet* bullet : *pool) {
            bullet->SetLevel(level);
        }
    }
    if (level != nullptr && !level->IsHub() && GetCreatureKind() == CreatureKind::kPlayer &&
        specialCharges_ < maxSpecialCharges_) {
        ++specialCharges_;
    }
    DeleteActivePowerUps();
    inTransit_ = false;
}

// Only ranged and special bullets credit the player; the death pool is left as it is.
void Creature::SetPlayer(Player* player)
{
    player_ = player;
    for (Bullet* bullet : rangedPool_) {
        bullet->SetCreditPlayer(player);
    }
    for (Bullet* bullet : specialPool_) {
        bullet->SetCreditPlayer(player);
    }
}

int Creature::CountActivePowerUps(const std::string& name) const
{
    int count = 0;
    for (const GameObject* powerUp : activePowerUps_) {
        if (powerUp->GetName() == name) {
            ++count;
        }
    }
    return count;
}

void Creature::DeleteActivePowerUps()
{
    // A power-up's destructor undoes its effect on this creature and may read the list.
    while (!activePowerUps_.empty()) {
        // The entry is popped before deletion, so a destructor that reads the list no longer finds
        // itself in it.
        GameObject* powerUp = activePowerUps_.back();
        activePowerUps_.pop_back();
        delete powerUp;
    }
}

void Creature::UpdateActivePowerUps()
{
    // The index advances only when nothing is erased, so the entry shifted into slot i is not
    // skipped.
    for (std::size_t i = 0; i < activePowerUps_.size();) {
        GameObject* powerUp = activePowerUps_[i];
        if (UpdateActivePowerUp(*powerUp)) {
            activePowerUps_.erase(activePowerUps_.begin() + static_cast<std::ptrdiff_t>(i));
            delete powerUp;
        } else {
            ++i;
        }
    }
}

void Creature::DrawActivePowerUps(const XPoint& viewOrigin, const XPoint& screenOrigin)
{
    for (GameObject* powerUp : activePowerUps_) {
        if (ShowsWhileActive(*powerUp)) {
            // Each visible power-up is drawn at the creature's position, one pixel lower.
            powerUp->SetPosition({position_.x, position_.y + 1});
            powerUp->Draw(viewOrigin, screenOrigin);
        }
    }
}

void Creature::WriteState(XXMLNode& node)
{
    // Worn power-ups are removed first, so their effects are undone and the saved values are the
    // base stats. The child names match the ones ReadState reads.
    DeleteActivePowerUps();
    node.AddChild("name", GetName());
    node.AddChild("maxhealth", IntToString(maxHealth_));
    node.AddChild("health", IntToString(health_));
    node.AddChild("movespeed", IntToString(moveSpeed_));
    node.AddChild("meleearmorst", IntToString(meleeArmour_));
    node.AddChild("rangedarmorst", IntToString(rangedArmour_));
    node.AddChild("specialarmorst", IntToString(specialArmour_));
    node.AddChild("meleest", IntToString(meleeStrength_));
    node.AddChild("rangedst", IntToString(rangedStrength_));
    node.AddChild("specialst", IntToString(specialStrength_));
    node.AddChild("maxspecialcharges", IntToString(maxSpecialCharges_));
    node.AddChild("specialcharges", IntToString(specialCharges_));
}

// Returns an empty string when the saved block is acceptable, or else the reason it is refused.
std::string Creature::SavedStateRefusal(const XXMLNode& node)
{
    if (!IsBareFileName(node.GetChild("name")->text)) {
        return "its character file is named by a path";
    }
    // A character saved dead would enter the hub dead, and the restart after its death would
    // load it dead again, for ever.
    if (ChildInt(node, "health") <= 0 || ChildInt(node, "maxhealth") <= 0) {
        return "its character is dead";
    }
    return {};
}

bool Creature::ReadState(const XXMLNode& node)
{
    const std::string refusal = SavedStateRefusal(node);
    if (!refusal.empty()) {
        XLogManager::Instance()->Log(1, "Saved character refused: " + refusal + " (\"" +
                                            node.GetChild("name")->text + "\", health " +
                                            node.GetChild("health")->text + " of " +
                                            node.GetChild("maxhealth")->text + ")");
        return false;
    }
    // The saved stats are assigned after the character file loads, so they are the values left in
    // place; a failed load returns false before any stat is set.
    if (!LoadFromFile("resources\\" + node.GetChild("name")->text)) {
        return false;
    }
    maxHealth_ = ChildInt(node, "maxhealth");
    health_ = ChildInt(node, "health");
    moveSpeed_ = ChildInt(node, "movespeed");
    meleeArmour_ = ChildInt(node, "meleearmorst");
    rangedArmour_ = ChildInt(node, "rangedarmorst");
    specialArmour_ = ChildInt(node, "specialarmorst");
    meleeStrength_ = ChildInt(node, "meleest");
    rangedStrength_ = ChildInt(node, "rangedst");
    specialStrength_ = ChildInt(node, "specialst");
    maxSpecialCharges_ = ChildInt(node, "maxspecialcharges");
    specialCharges_ = ChildInt(node, "specialcharges");
    return true;
}
