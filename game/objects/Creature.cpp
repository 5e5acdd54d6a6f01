// Creature: the tables, construction, copying, the bullet pools and the file.
#include "objects/Creature.h"

#include "Game.h"
#include "GameClock.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XRandom.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Bullet.h"
#include "objects/CreatureAI.h"

#include <bit>
#include <memory>

namespace {

// The prefixes are the animation groups in slot order and the suffixes are directions 0..7. Slot
// group*8+d gets the prefix plus the suffix; for example, slot 19 is "fire_m_sw".
constexpr const char* kGroupPrefixes[8] = {"idle_",    "move_",   "fire_m_",   "fire_r_",
                                           "fire_sr_", "fire_s_", "sability_", "death_"};
constexpr const char* kDirectionSuffixes[8] = {"n", "nw", "w", "sw", "s", "se", "e", "ne"};

std::uint32_t Now()
{
    // Every timer in this file starts from this game-clock reading.
    return GameClock::GameTime();
}

int ChildInt(const XXMLNode& node, const char* name)
{
    // The child pointer is dereferenced unchecked, so this is used for required elements or only
    // after HasChild.
    return StringToInt(node.GetChild(name)->text);
}

// A pool size read like any other number, refused (with a log line) outside
// 0..kMaxPoolBullets: a file must not make a creature take any memory it likes.
bool ReadPoolSize(const XXMLNode& node, const char* name, int& size)
{
    const std::string& text = node.GetChild(name)->text;
    size = StringToInt(text);
    // Both a negative count such as "-1" and one above the limit fail. The size is stored before
    // the check, so on false it holds the rejected value.
    if (size < 0 || size > Creature::kMaxPoolBullets) {
        XLogManager::Instance()->Log(1, std::string("Failed to load creature: \"") + name +
                                            "\" is \"" + text + "\", not in 0.." +
                                            IntToString(Creature::kMaxPoolBullets));
        return false;
    }
    return true;
}

} // namespace

const std::array<std::string, 64>& CreatureAnimationNames()
{
    // The names are built once by the lambda on first call. Each name's index is the slot
    // LoadFromNode fills with it.
    static const std::array<std::string, 64> names = [] {
        std::array<std::string, 64> table;
        for (int group = 0; group < 8; ++group) {
            for (int d = 0; d < 8; ++d) {
                table[static_cast<std::size_t>(group * 8 + d)] =
                    std::string(kGroupPrefixes[group]) + kDirectionSuffixes[d];
            }
        }
        return table;
    }();
    return names;
}

int ActionKindOfAnimation(int index)
{
    if (index < 8) {
        return ActionKind::kIdle;
    }
    constexpr int kinds[7] = {ActionKind::kMove,          ActionKind::kMelee,
                              ActionKind::kRangedMoving,  ActionKind::kRangedStanding,
                              ActionKind::kSpecialWeapon, ActionKind::kSpecialAbility,
                              ActionKind::kDeath};
    // Example: slot 27 gives 27/8 − 1 = 2, which is kRangedMoving. Slots below 8, negative ones
    // included, count as idle, and slots 56 and up as death.
    return index >= 56 ? ActionKind::kDeath : kinds[index / 8 - 1];
}

int MakeAnimationKey(int actionKind, int direction)
{
    // The direction sets bit 1<<direction. Move, melee, special weapon and special ability add
    // their flag; every other kind leaves the bare direction bit.
    int key = 1 << direction;
    switch (actionKind) {
    case ActionKind::kMove:
        key |= AnimationKey::kMoving;
        break;
    case ActionKind::kMelee:
        key |= AnimationKey::kMelee;
        break;
    case ActionKind::kSpecialWeapon:
        key |= AnimationKey::kSpecial;
        break;
    case ActionKind::kSpecialAbility:
        key |= AnimationKey::kAbility;
        break;
    default:
        break;
    }
    return key;
}

int AnimationIndexOfKey(int key)
{
    // The 80 keys of the map: one direction bit and one of ten action combinations.
    const auto bits = static_cast<unsigned>(key & 0xFF);
    // A low byte without exactly one bit set gives slot 0, and so does an unlisted flag
    // combination.
    if (!std::has_single_bit(bits)) {
        return 0;
    }
    const int d = std::countr_zero(bits);
    using namespace AnimationKey;
    // Example: kMelee with bit 16 (direction 4) gives 16 + 4 = 20, "fire_m_s". Special and ability
    // fall in the same group with or without the moving flag.
    switch (key & ~0xFF) {
    case 0:
        return d;
    case kMoving:
        return 8 + d;
    case kMelee:
        return 16 + d;
    case kMoving | kRanged:
        return 24 + d;
    case kRanged:
        return 32 + d;
    case kSpecial:
    case kMoving | kSpecial:
        return 40 + d;
    case kAbility:
    case kMoving | kAbility:
        return 48 + d;
    case kDeath:
        return 56 + d;
    default:
        return 0;
    }
}

bool LogWants(int level)
{
    // Both sides are compared as unsigned, so a negative level counts as above any non-negative
    // log level and is not logged.
    return static_cast<unsigned>(level) <=
           static_cast<unsigned>(XLogManager::Instance()->GetLevel());
}

// Each row starts with the direction itself, followed by its two neighbours on the eight-way ring,
// where 7 and 0 are adjacent. Row 8 holds 8 three times.
const int SlideDirectionTable[9][3] = {{0, 1, 7}, {1, 2, 0}, {2, 3, 1}, {3, 4, 2}, {4, 5, 3},
                                       {5, 4, 6}, {6, 7, 5}, {7, 0, 6}, {8, 8, 8}};

Creature::Creature()
{
    typeId_ = ObjectType::kCreature;
    SetCreatureKind(CreatureKind::kEnemy);
    facing_ = Direction::kSouth;
    const std::uint32_t now = Now();
    // Every timer starts with a zero duration, so each one is ready at once.
    meleeTimer_.Start(0, now);
    rangedTimer_.Start(0, now);
    specialTimer_.Start(0, now);
    invisTimer_.Start(0, now);
    needKeyTimer_.Start(0, now);
    needHealthTimer_.Start(0, now);
}

// The delegated constructor sets every default first; the level and the kind then override them.
Creature::Creature(Level* level, int kind) : Creature()
{
    level_ = level;
    SetCreatureKind(kind);
}

// A default creature is built first, so CopyFrom works on started timers and empty pools.
Creature::Creature(const Creature& prototype) : Creature()
{
    CopyFrom(prototype);
}

Creature::~Creature()
{
    // The pools are released rather than deleted outright, so bullets still flying pass to the
    // level, which deletes them when they end.
    DeleteActivePowerUps();
    ReleasePool(rangedPool_);
    ReleasePool(specialPool_);
    ReleasePool(deathPool_);
    meleeTargets_.clear();
}

void Creature::ReleasePool(std::vector<Bullet*>& pool)
{
    for (Bullet* bullet : pool) {
        bullet->AssignFirer(nullptr); // it no longer reports back to this pool
        // The firer is cleared before delete, so the Bullet destructor skips ForgetBullet, which
        // would otherwise erase from the vector this loop walks.
        if (bullet->IsIdle()) {
            delete bullet;
        } else {
            bullet->SetDeleteWhenDone(); // the level deletes it when it ends
        }
    }
    pool.clear();
}

void Creature::ForgetBullet(const Bullet* bullet)
{
    // A level that goes while the bullet flies deletes it with its other objects.
    for (auto* pool : {&rangedPool_, &specialPool_, &deathPool_}) {
        // Each pool is searched because the bullet does not say which one holds it. Pools without
        // it are left unchanged.
        std::erase(*pool, bullet);
    }
}

bool Creature::CopyFrom(const Creature& p)
{
    GameObject::CopyFrom(p);
    hasMelee_ = p.hasMelee_;
    hasRanged_ = p.hasRanged_;
    hasSpecial_ = p.hasSpecial_;
    SetCreatureKind(p.GetCreatureKind());
    pointValue_ = p.pointValue_;
    moveSpeed_ = p.moveSpeed_;
    meleeArmour_ = p.meleeArmour_;
    rangedArmour_ = p.rangedArmour_;
    specialArmour_ = p.specialArmour_;
    meleeStrength_ = p.meleeStrength_;
    meleeReloadSpeed_ = p.meleeReloadSpeed_;
    meleeType_ = p.meleeType_;
    invincible_ = p.invincible_;
    canAct_ = p.canAct_;
    player_ = p.player_;
    health_ = p.health_;
    maxHealth_ = p.maxHealth_;
    behaviour_ = p.behaviour_;
    activationRange_ = p.activationRange_;
    rangedStrength_ = p.rangedStrength_;
    rangedReloadSpeed_ = p.rangedReloadSpeed_;
    maxRangedBullets_ = p.maxRangedBullets_;
    maxRangedRange_ = p.maxRangedRange_;
    minRangedRange_ = p.minRangedRange_;
    specialType_ = p.specialType_;
    specialStrength_ = p.specialStrength_;
    specialReloadSpeed_ = p.specialReloadSpeed_;
    maxSpecialBullets_ = p.maxSpecialBullets_;
    maxSpecialCharges_ = p.maxSpecialCharges_;
    specialCharges_ = p.specialCharges_;
    maxAttackRange_ = p.maxAttackRange_;
    minAttackRange_ = p.minAttackRange_;
    deathBullets_ = p.deathBullets_;
    invisTimer1_ = p.invisTimer1_;
    invisTimer2_ = p.invisTimer2_;

    // The reload timers restart now with the copied reload times, so a fresh copy waits a full
    // reload before each first attack.
    const std::uint32_t now = Now();
    meleeTimer_.Start(meleeReloadSpeed_, now);
    rangedTimer_.Start(rangedReloadSpeed_, now);
    specialTimer_.Start(specialReloadSpeed_, now);

    // The pools are rebuilt as new bullets that this creature owns, so the prototype's bullets are
    // never shared.
    CopyPool(rangedPool_, p.rangedPool_);
    CopyPool(specialPool_, p.specialPool_);
    CopyPool(deathPool_, p.deathPool_);

    if (invisTimer1_ > 0) {
        // A random first delay between 0 and invisTimer1_ makes copies made at the same moment
        // start their invisibility at different times.
        const int delay = RandomInRange(0, invisTimer1_);
        XLogManager::Instance()->Log(1, "Initial Delay Time: " + IntToString(delay));
        invisTimer_.Start(delay, now);
    }
    // Copying has no failing case; it always reports true.
    return true;
}

void Creature::CopyPool(std::vector<Bullet*>& pool, const std::vector<Bullet*>& from)
{
    // Releasing first means a second CopyFrom does not leak the old bullets. Each copy starts
    // unfired through Bullet's copy constructor and names this creature as its firer.
    ReleasePool(pool);
    pool.reserve(from.size());
    for (const Bullet* source : from) {
        auto* bullet = new Bullet(*source);
        bullet->AssignFirer(this);
        pool.push_back(bullet);
    }
}

void Creature::BuildPool(std::vector<Bullet*>& pool, const std::string& file, int n,
                         const char* what)
{
    // An empty file name or a count of zero or less leaves the pool empty without logging.
    if (file.empty() || n <= 0) {
        return;
    }
    Game* game = Game::Current();
    GameObject* first = game ? game->GetObject(file) : nullptr;
    if (first == nullptr) {
        XLogManager::Instance()->Log(1, "Failed to load bullet: " + file);
        return;
    }
    // An object that is not a bullet is logged and deleted, and the pool stays empty.
    if (first->GetTypeId() != ObjectType::kBullet) {
        XLogManager::Instance()->Log(1, std::string(what) + " Bullet '" + file +
                                            "' is not of type bullet");
        delete first;
        return;
    }
    auto* bullet = static_cast<Bullet*>(first);
    bullet->AssignFirer(this);
    pool.reserve(static_cast<std::size_t>(n));
    pool.push_back(bullet);
    // Example: n = 3 gives the loaded bullet plus two copies, and all three name this creature as
    // firer.
    for (int i = 1; i < n; ++i) {
        auto* copy = new Bullet(*bullet);
        copy->AssignFirer(this);
        pool.push_back(copy);
    }
}

bool Creature::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    if (!LoadObjectDocument(path, document)) {
        return false;
    }
    return LoadFromNode(document);
}

bool Creature::LoadFromNode(const XXMLNode& root)
{
    XLogManager& log = *XLogManager::Instance();
    std::string aiName;
    try {
        // A creature must have a name attribute; a missing one is reported as XMLError through the
        // handler below.
        SetName(root.GetAttribute("name")->value);
        log.Log(1, "Loading Creature: " + GetName());
        if (!LoadSprites(root)) {
            return false;
        }
        LoadSounds(root);
        if (root.HasChild("zval")) {
            elevation_ = ChildInt(root, "zval");
        }
        moveSpeed_ = ChildInt(root, "movespeed");
        health_ = ChildInt(root, "health");
        maxHealth_ = ChildInt(root, "maxhealth");
        pointValue_ = ChildInt(root, "pointvalue");
        if (root.HasChild("collidewhiledying")) {
            SetCollideWhileDying(ChildInt(root, "collidewhiledying") != 0);
        }
        if (root.HasChild("thumbnail")) {
            thumbnail_ = root.GetChild("thumbnail")->text;
        }
        aiName = root.GetChild("ai")->text;
        // The AI table is filled on the first creature load, before FindAIBehaviour reads it.
        if (AIBehaviourTable().empty()) {
            FillAIBehaviourTable();
        }
        behaviour_ = FindAIBehaviour(aiName);
        if (root.HasChild("activationrange")) {
            activationRange_ = ChildInt(root, "activationrange");
        }
        LoadCollisionMask(*root.GetChild("collides"));
        LoadFriendsMask(*root.GetChild("friends"));
        // One clock reading starts every weapon timer, so they all count from the same moment.
        const std::uint32_t now = Now();
        if (root.HasChild("melee")) {
            const XXMLNode& melee = *root.GetChild("melee");
            hasMelee_ = true;
            meleeStrength_ = ChildInt(melee, "meleestrength");
            meleeReloadSpeed_ = ChildInt(melee, "meleereloadspeed");
            meleeTimer_.Start(meleeReloadSpeed_, now);
            if (melee.HasChild("meleetype")) {
                const std::string& type = melee.GetChild("meleetype")->text;
                // Any melee type name other than the two known ones falls back to plain.
                meleeType_ = type == "spinkick"  ? MeleeType::kSpinKick
                             : type == "buzzsaw" ? MeleeType::kBuzzsaw
                                                 : MeleeType::kPlain;
            }
        }
        if (root.HasChild("ranged")) {
            const XXMLNode& ranged = *root.GetChild("ranged");
            hasRanged_ = true;
            const std::string bullet = ranged.GetChild("rangedbullet")->text;
            rangedStrength_ = ChildInt(ranged, "rangedstrength");
            rangedReloadSpeed_ = ChildInt(ranged, "rangedreloadspeed");
            // The size is checked before BuildPool, so a refused size builds nothing for that pool
            // and fails the whole load.
            if (!ReadPoolSize(ranged, "maxrangedbullets", maxRangedBullets_)) {
                return false;
            }
            rangedTimer_.Start(rangedReloadSpeed_, now);
            BuildPool(rangedPool_, bullet, maxRangedBullets_, "Ranged");
            if (ranged.HasChild("minrangedattackrange")) {
                minRangedRange_ = ChildInt(ranged, "minrangedattackrange");
            }
            if (ranged.HasChild("maxrangedattackrange")) {
                maxRangedRange_ = ChildInt(ranged, "maxrangedattackrange");
            }
        }
        if (root.HasChild("specialweapon")) {
            const XXMLNode& special = *root.GetChild("specialweapon");
            hasSpecial_ = true;
            const std::string& type = special.GetChild("type")->text;
            // An unknown type name gives kNone; the pool is still built.
            specialType_ = type == "rangedalldirections" ? SpecialWeaponType::kAllDirections
                           : type == "rainingbullets"    ? SpecialWeaponType::kRaining
                           : type == "onedirection"      ? SpecialWeaponType::kOneDirection
                           : type == "circleoffire"      ? SpecialWeaponType::kCircle
                                                         : SpecialWeaponType::kNone;
            if (special.HasChild("minattackrange")) {
                minAttackRange_ = ChildInt(special, "minattackrange");
            }
            if (special.HasChild("maxattackrange")) {
                maxAttackRange_ = ChildInt(special, "maxattackrange");
            }
            specialReloadSpeed_ = ChildInt(special, "reloadspeed");
            specialTimer_.Start(specialReloadSpeed_, now);
            const std::string bullet = special.GetChild("bullet")->text;
            if (!ReadPoolSize(special, "maxbullets", maxSpecialBullets_)) {
                return false;
            }
            BuildPool(specialPool_, bullet, maxSpecialBullets_, "SpecialWeapon");
        }
        if (root.HasChild("specialability")) {
            const XXMLNode& ability = *root.GetChild("specialability");
            if (ability.HasAttribute("type") && ability.GetAttribute("type")->value == "inviso") {
                invisTimer1_ = ChildInt(ability, "timer1");
                invisTimer2_ = ChildInt(ability, "timer2");
            }
        }
        if (invisTimer1_ > 0) {
            // Each creature loaded directly gets its own random first delay, in the same way as
            // CopyFrom.
            invisTimer_.Start(RandomInRange(0, invisTimer1_), now);
        }
        if (root.HasChild("deathweapon")) {
            const XXMLNode& death = *root.GetChild("deathweapon");
            if (!ReadPoolSize(death, "numbullets", deathBullets_)) {
                return false;
            }
            const std::string bullet = death.GetChild("bullet")->text;
            BuildPool(deathPool_, bullet, deathBullets_, "Death");
        }
        // Both armour values are required. specialArmour_ is not read, so it keeps the value it
        // already had.
        rangedArmour_ = ChildInt(root, "rangedarmorstrength");
        meleeArmour_ = ChildInt(root, "meleearmorstrength");
    } catch (const XMLError& error) {
        log.Log(1, "Failed to load creature: " + error.GetErrorText());
        return false;
    }
    // The animations are read after the try block. Any slot the file lacks is set to null, and
    // CheckLoadedAnimations decides which gaps fail the load.
    const auto& names = CreatureAnimationNames();
    for (int i = 0; i < kSlots; ++i) {
        auto animation = std::make_unique<Animation>(root, names[static_cast<std::size_t>(i)]);
        SetAnimation(i, animation->IsValid() ? std::move(animation) : nullptr);
    }
    SetCurrentAnimationIndex(0);
    if (!CheckLoadedAnimations(aiName)) {
        return false;
    }
    // The key and health reminder timers run for 1 ms from here.
    needKeyTimer_.Start(1, Now());
    needHealthTimer_.Start(1, Now());
    // Scaling happens on the loaded prototype. CopyFrom copies the already scaled values, so
    // copies are not scaled again.
    ScaleForSession();
    return true;
}

bool Creature::CheckLoadedAnimations(const std::string& aiName)
{
    const bool player = GetCreatureKind() == CreatureKind::kPlayer;
    // Each base is a group of eight slots, one per direction, and all eight must be present. Idle
    // (0) and death (56) are always required.
    std::vector<int> groups = {0, 56};
    if (player || AIBehaviourMoves(aiName)) {
        groups.push_back(8);
    }
    // Example: a player with melee needs 0, 56, 8, 24, 32, 40 and 16. An enemy whose AI neither
    // moves nor selects a weapon or ability needs only 0 and 56.
    if (player) {
        groups.insert(groups.end(), {24, 32, 40});
    }
    if (hasMelee_) {
        groups.push_back(16);
    }
    if (!player && hasRanged_ && AIBehaviourSelectsRanged(aiName)) {
        groups.push_back(32);
    }
    if (!player && hasSpecial_ && aiName == "meleespecial") {
        groups.push_back(40);
    }
    if (!player && AIBehaviourSelectsAbility(aiName)) {
        groups.push_back(48);
    }
    for (const int base : groups) {
        for (int d = 0; d < 8; ++d) {
            if (GetAnimation(base + d) == nullptr) {
                XLogManager::Instance()->Log(
                    1, "Failed to load creature: " + GetName() + " lacks the animation " +
                           CreatureAnimationNames()[static_cast<std::size_t>(base + d)]);
                return false;
            }
        }
    }
    return true;
}

void Creature::ScaleForSession()
{
    const Game* game = Game::Current();
    // Only enemies are changed, and only when a current game exists.
    if (game == nullptr || GetCreatureKind() != CreatureKind::kEnemy) {
        return;
    }
    // Difficulty 6 scales the reload times by 0.8 and truncates; for example, 1000 becomes 800 and
    // 7 becomes 5.
    if (game->GetDifficulty() == 6) {
        const auto scale = [](int& value) {
            value = static_cast<int>(static_cast<double>(value) * 0.8);
        };
        scale(rangedReloadSpeed_);
        scale(specialReloadSpeed_);
        scale(meleeReloadSpeed_);
    }
    // Mode 1 doubles both the health and the maximum health.
    if (game->GetMode() == 1) {
        health_ *= 2;
        maxHealth_ *= 2;
    }
}
