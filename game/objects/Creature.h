// Everything that moves and fights on its own: the character a player steers and every enemy,
// told apart by the creature kind. 64 animation slots (eight actions by eight directions)
// chosen through animation keys; movement slides along walls; three bullet pools filled at
// load so fighting never allocates. The facing is the current animation index modulo 8.
//
// For the builders of other kinds: the bump branches for power-ups, doors, keys, containers
// and info centres, and the active power-up hooks, live in Creature_bumps.cpp (the kinds'
// builder owns that file); the rest of the class is spread over Creature*.cpp by topic.
#pragma once

#include "objects/GameObject.h"
#include "objects/IntervalTimer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Bullet;
class Player;
class XXMLNode;

// What a group of eight animation slots shows.
namespace ActionKind {
constexpr int kIdle = 0;
constexpr int kMove = 1;
constexpr int kMelee = 2;
constexpr int kRangedStanding = 3;
constexpr int kRangedMoving = 4;
constexpr int kSpecialWeapon = 5;
constexpr int kDeath = 6;
constexpr int kSpecialAbility = 7;
} // namespace ActionKind

// Bits of an animation key; bits 0..7 hold 1 << direction.
namespace AnimationKey {
constexpr int kMelee = 0x10000;
constexpr int kRanged = 0x20000;
constexpr int kSpecial = 0x100000;
constexpr int kDeath = 0x200000;
constexpr int kMoving = 0x400000;
constexpr int kAbility = 0x800000;
} // namespace AnimationKey

namespace MeleeType {
constexpr int kPlain = 0;
constexpr int kSpinKick = 1;
constexpr int kBuzzsaw = 2;
} // namespace MeleeType

namespace SpecialWeaponType {
constexpr int kNone = 0;
constexpr int kAllDirections = 1;
constexpr int kRaining = 2;
constexpr int kOneDirection = 3;
constexpr int kCircle = 4;
} // namespace SpecialWeaponType

// The numbers ModifyStat takes (power-up "modifies" entries use them).
namespace CreatureStat {
constexpr int kHealth = 0;
constexpr int kMaxHealth = 1;
constexpr int kMoveSpeed = 2;
constexpr int kMeleeStrength = 3;
constexpr int kMeleeReloadSpeed = 4;
constexpr int kRangedStrength = 5;
constexpr int kRangedReloadSpeed = 6;
constexpr int kSpecialStrength = 7;
constexpr int kSpecialReloadSpeed = 8;
constexpr int kMeleeArmour = 9;
constexpr int kRangedArmour = 10;
constexpr int kSpecialArmour = 11;
constexpr int kSpecialCharges = 12;
constexpr int kMultishot = 13;
} // namespace CreatureStat

// "idle_n" .. "death_ne": the animation name of each of the 64 slots.
const std::array<std::string, 64>& CreatureAnimationNames();
// 0..7 (and negatives) idle, 8..15 move, 16..23 melee, 24..31 ranged while moving, 32..39
// ranged standing, 40..47 special weapon, 48..55 special ability, 56 and above death.
int ActionKindOfAnimation(int index);
// (1 << direction) with the action bit of kinds 1, 2, 5 and 7; movement results 0, 1, 2 are
// passed as kinds (blocked shows idle, moved the move animation, melee the melee one).
int MakeAnimationKey(int actionKind, int direction);
// The animation index of a key; 0 for a key not in the map (e.g. direction 8).
int AnimationIndexOfKey(int key);
// Whether the log writes lines of that level (the busy lines are built only then).
bool LogWants(int level);
// The three directions a move tries in order, per direction 0..8.
extern const int SlideDirectionTable[9][3];

class Creature : public GameObject {
public:
    static constexpr int kSlots = 64;
    static constexpr int kDeathBase = 56;
    static constexpr int kMaxResults = 20; // the creature's own query buffer
    static constexpr int kDefaultActivationRange = 400;
    // Most bullets one pool may hold ("maxrangedbullets", "maxbullets", "numbullets"); a file
    // asking for more is refused. Every placed copy builds its own pools.
    static constexpr int kMaxPoolBullets = 256;
    static constexpr int kDefaultMaxSpecialCharges = 10;
    static constexpr int kMoveBlocked = 0;
    static constexpr int kMoveMoved = 1;
    static constexpr int kMoveMelee = 2;

    // A behaviour steers an enemy once per update while a player is within range.
    using Behaviour = void (*)(Creature&);

    // A new enemy in the session's current level, facing south.
    Creature();
    // The same with the given level (may be null) and kind (a player sets CreatureKind 0).
    Creature(Level* level, int kind);
    // A working copy of a prototype (see CopyFrom).
    explicit Creature(const Creature& prototype);
    // Deletes the active power-ups and idle bullets; bullets in flight are left to the level,
    // set to delete themselves when they end.
    ~Creature() override;

    using GameObject::CopyFrom;
    // Copies the prototype's values, restarts the timers, rebuilds the pools bullet by bullet
    // (firer = this), starts a random first invisibility delay. Multishot stays 1. True.
    bool CopyFrom(const Creature& prototype);

    // The "creature" file; false (logged) for a missing required element, a failed sprite or
    // a missing animation the creature can select.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    // Once per level update: melee / special / death animation steps, active power-ups, then
    // the player control or (within the activation range) the behaviour.
    void Update() override;
    // Moves the creature and its bullets to a level; a player's creature gains a special
    // charge on a non-hub level; active power-ups are deleted; in transit cleared.
    void SetLevel(Level* level) override;
    // Damage less the armour's percentage; the point value when this hit kills.
    int TakeRangedDamage(int amount) override;
    int TakeMeleeDamage(int amount) override;

    // The controlling player (not owned; null for enemies); also the bullets' credit player.
    void SetPlayer(Player* player);
    Player* GetPlayer() const { return player_; }

    // Movement: 0 blocked, 1 moved, 2 melee started (targets gathered) or melee in progress.
    int Move(int direction);
    int MoveWithSpeed(int direction, const XPoint& speed);
    // One step without sliding, with the move speed or the given per-axis step.
    int TryMove(int direction);
    int TryMoveBy(int direction, const XPoint& speed);
    // Collision responses to the count results of the last query; 0, 1 or 2.
    int HandlePlayerCollisions(int direction, int count);
    int HandleCollisions(int direction, int count);

    // Direction from the centre to a point with a dead zone of a quarter of the size; the
    // facing field when the point is the centre; 8 inside both dead zones.
    int DirectionTo(const XPoint& point);
    // The sector direction to a point (borders at slopes 1/2 and 2; on a border 8).
    int DirectionTowards(const XPoint& point);
    // True when on a row, column or diagonal of target (within tolerance); else one Move
    // towards it and false.
    bool LineUp(const XPoint& target, const XPoint& centre, int tolerance);
    // Centre of the bounding rectangle, halves truncated towards zero.
    XPoint Centre();

    // Animation selection: by key (turns keep the frame) or by action kind and direction.
    void SetAnimationKey(int key);
    int SetAnimationByKind(int actionKind, int direction, bool restart);
    int CurrentActionKind() const;
    bool CurrentAnimationFinished() const;
    // The current animation index modulo 8.
    int Facing() const;

    // Immediate death; the point value, 0 when already dying.
    int Kill();
    bool IsDying() const { return GetCurrentAnimationIndex() >= kDeathBase; }
    // Changes one stat (CreatureStat number) by op 0 add, 1 subtract, 2 multiply, 3 divide.
    // False for the two refusals (health at max, charges at max, for op 0 and 2) and for a
    // stat or op that changes nothing.
    bool ModifyStat(int stat, int op, int value);

    // Weapons.
    // One volley when the ranged timer allows; returns the shots it tried (0 when not ready),
    // never more than the ranged pool holds, whatever the multishot.
    int FireRanged(int direction);
    void FireSpecial(int direction);
    void FireAllDirections();
    void FireRaining(int direction);
    void FireOneDirection(int direction);
    void FireCircle(int direction);
    // Every death bullet that is idle, from the centre in the facing direction.
    void FireDeathWeapon();
    void MeleeStrike();
    void StrikeAround(int direction);
    void StrikeAhead();
    void SpinKickStep();
    void BuzzsawStep();
    // A charge left and the special timer ready (checking it may make it ready).
    bool IsSpecialReady();
    // Every bullet in flight leaves level's lists and becomes idle.
    void RemoveAllObjects(Level& level);

    // The invisibility cycle.
    void GoInvisible(int direction);
    void Reappear(int direction);

    // Melee targets (not owned): gathered by a move, struck by MeleeStrike.
    void AddMeleeTarget(GameObject* target) { meleeTargets_.push_back(target); }
    const std::vector<GameObject*>& GetMeleeTargets() const { return meleeTargets_; }
    void ClearMeleeTargets() { meleeTargets_.clear(); }
    // Drops a bullet that is being deleted from the pools.
    void ForgetBullet(const Bullet* bullet);
    // Drops object from the melee targets (it is about to be deleted).
    void ForgetTarget(const GameObject* object) { std::erase(meleeTargets_, object); }

    // Timed power-ups working on this creature (owned, out of the level).
    void ReceivePowerUp(GameObject* powerUp);
    void AddActivePowerUp(GameObject* powerUp) { activePowerUps_.push_back(powerUp); }
    const std::vector<GameObject*>& GetActivePowerUps() const { return activePowerUps_; }
    int CountActivePowerUps(const std::string& name) const;
    // Deletes every active power-up (its effect is undone by its destructor).
    void DeleteActivePowerUps();
    void DrawActivePowerUps(const XPoint& viewOrigin, const XPoint& screenOrigin);

    // The creature block of a save game.
    void WriteState(XXMLNode& node);
    // Loads "resources\" + the saved name, then the saved values; false (with a log line) when
    // the name is not a bare file name, the file does not load, or the health or max health
    // read is 0 or less. A missing value child throws XMLError to the caller.
    bool ReadState(const XXMLNode& node);
    // Why a saved character (its "playerobject" element) cannot be played, or "" when nothing in
    // the element stops it: a character file named by a path out of the resources folder, or a
    // character saved dead. ReadState refuses these, and a character file it cannot load. A
    // missing name or health child throws XMLError.
    static std::string SavedStateRefusal(const XXMLNode& node);

    // Bump branches for the other kinds (Creature_bumps.cpp): each returns the response's
    // result so far after the object (0 blocks, 1 passes); result is the value before.
    int BumpPowerUp(GameObject& powerUp, int result);
    int BumpDoor(GameObject& door, int result);
    int BumpKey(GameObject& key, int result);
    int BumpContainer(GameObject& container, int result);
    int BumpInfoCenter(GameObject& infoCenter, int result);
    // Whether a friendly door lets an enemy through (open and not impassable).
    bool FriendlyDoorPasses(GameObject& door);
    // One update of an active power-up; true when it is used up (then deleted).
    bool UpdateActivePowerUp(GameObject& powerUp);
    // Whether an active power-up is drawn on its wearer.
    bool ShowsWhileActive(const GameObject& powerUp) const;

    // Fields.
    int GetKind() const { return GetCreatureKind(); }
    bool IsInTransit() const { return inTransit_; }
    void SetInTransit(bool inTransit) { inTransit_ = inTransit; }
    const std::string& GetThumbnail() const { return thumbnail_; }
    int GetPointValue() const { return pointValue_; }
    void SetPointValue(int value) { pointValue_ = value; }
    int GetMoveSpeed() const { return moveSpeed_; }
    void SetMoveSpeed(int speed) { moveSpeed_ = speed; }
    int GetHealth() const { return health_; }
    void SetHealth(int health) { health_ = health; }
    int GetMaxHealth() const { return maxHealth_; }
    void SetMaxHealth(int maxHealth) { maxHealth_ = maxHealth; }
    int GetMeleeArmour() const { return meleeArmour_; }
    int GetRangedArmour() const { return rangedArmour_; }
    int GetSpecialArmour() const { return specialArmour_; }
    bool HasMelee() const { return hasMelee_; }
    bool HasRanged() const { return hasRanged_; }
    bool HasSpecialWeapon() const { return hasSpecial_; }
    int GetMeleeStrength() const { return meleeStrength_; }
    int GetMeleeReloadSpeed() const { return meleeReloadSpeed_; }
    int GetMeleeType() const { return meleeType_; }
    int GetRangedStrength() const { return rangedStrength_; }
    int GetRangedReloadSpeed() const { return rangedReloadSpeed_; }
    int GetMaxRangedAttackRange() const { return maxRangedRange_; }
    int GetMinRangedAttackRange() const { return minRangedRange_; }
    int GetMaxRangedBullets() const { return maxRangedBullets_; }
    int GetMultishot() const { return multishot_; }
    void SetMultishot(int multishot) { multishot_ = multishot; }
    int GetSpecialStrength() const { return specialStrength_; }
    int GetSpecialReloadSpeed() const { return specialReloadSpeed_; }
    int GetMaxSpecialBullets() const { return maxSpecialBullets_; }
    int GetMaxSpecialCharges() const { return maxSpecialCharges_; }
    void SetMaxSpecialCharges(int charges) { maxSpecialCharges_ = charges; }
    int GetSpecialCharges() const { return specialCharges_; }
    void SetSpecialCharges(int charges) { specialCharges_ = charges; }
    int GetSpecialWeaponType() const { return specialType_; }
    int GetMaxAttackRange() const { return maxAttackRange_; }
    int GetMinAttackRange() const { return minAttackRange_; }
    int GetDeathBullets() const { return deathBullets_; }
    int GetActivationRange() const { return activationRange_; }
    Behaviour GetBehaviour() const { return behaviour_; }
    void SetBehaviour(Behaviour behaviour) { behaviour_ = behaviour; }
    int GetFireDirection() const { return fireDirection_; }
    void SetFireDirection(int direction) { fireDirection_ = direction; }
    bool IsInvincible() const { return invincible_; }
    void SetInvincible(bool invincible) { invincible_ = invincible; }
    int GetInvisibilityTimer1() const { return invisTimer1_; }
    int GetInvisibilityTimer2() const { return invisTimer2_; }
    int GetSpinDirection() const { return spinDirection_; }

    IntervalTimer& MeleeTimer() { return meleeTimer_; }
    IntervalTimer& RangedTimer() { return rangedTimer_; }
    IntervalTimer& SpecialTimer() { return specialTimer_; }
    IntervalTimer& InvisibilityTimer() { return invisTimer_; }
    IntervalTimer& NeedKeyTimer() { return needKeyTimer_; }
    IntervalTimer& NeedHealthTimer() { return needHealthTimer_; }

    const std::vector<Bullet*>& GetRangedPool() const { return rangedPool_; }
    const std::vector<Bullet*>& GetSpecialPool() const { return specialPool_; }
    const std::vector<Bullet*>& GetDeathPool() const { return deathPool_; }
    GameObject* const* CollisionResults() const { return results_.data(); }

private:
    int TakeDamage(int amount, int armour);
    int Die();
    void UpdateActivePowerUps();
    // Builds a pool of n bullets from a bullet file; what names it in the failure line.
    void BuildPool(std::vector<Bullet*>& pool, const std::string& file, int n, const char* what);
    void CopyPool(std::vector<Bullet*>& pool, const std::vector<Bullet*>& from);
    void ReleasePool(std::vector<Bullet*>& pool);
    // Sets a bullet at the launch point (centred by size) with the animation's elevation and
    // fires it.
    void Launch(Bullet& bullet, const XPoint& from, const XPoint& size, int direction, float angle);
    XPoint LaunchPoint() const;
    Bullet* FirstIdle(const std::vector<Bullet*>& pool) const;
    void CreditMelee(GameObject& victim, int points);
    // Refuses a file without an animation the creature can select.
    bool CheckLoadedAnimations(const std::string& aiName);
    void ScaleForSession();

    Player* player_ = nullptr; // not owned
    bool inTransit_ = false;
    std::string thumbnail_;
    int pointValue_ = 0;
    int moveSpeed_ = 0;   // pixels per step
    int meleeArmour_ = 0; // percent absorbed
    int rangedArmour_ = 0;
    int specialArmour_ = 0; // kept and saved only
    bool hasMelee_ = false;
    bool hasRanged_ = false;
    bool hasSpecial_ = false;
    int meleeStrength_ = 0;
    int meleeReloadSpeed_ = 0; // ms; stored, the timer is consulted by nothing
    IntervalTimer meleeTimer_;
    int meleeType_ = MeleeType::kPlain;
    int spinDirection_ = Direction::kNone;
    int spinFrame_ = 0;
    int health_ = 0;
    int maxHealth_ = 0;
    int rangedStrength_ = 0;
    int rangedReloadSpeed_ = 0; // ms
    int maxRangedRange_ = 0;    // pixels
    int minRangedRange_ = 0;
    int maxRangedBullets_ = 0;
    int multishot_ = 1;
    IntervalTimer rangedTimer_;
    std::vector<Bullet*> rangedPool_; // owned
    int specialStrength_ = 0;
    int specialReloadSpeed_ = 0; // ms
    IntervalTimer specialTimer_;
    int maxSpecialBullets_ = 0;
    std::vector<Bullet*> specialPool_; // owned
    int maxSpecialCharges_ = kDefaultMaxSpecialCharges;
    int specialCharges_ = 0;
    int specialType_ = SpecialWeaponType::kNone;
    int maxAttackRange_ = 0; // pixels
    int minAttackRange_ = 0;
    int deathBullets_ = 0;
    std::vector<Bullet*> deathPool_;          // owned
    std::vector<GameObject*> activePowerUps_; // owned
    std::array<GameObject*, kMaxResults> results_{};
    std::vector<GameObject*> meleeTargets_;         // not owned
    int activationRange_ = kDefaultActivationRange; // pixels
    Behaviour behaviour_ = nullptr;                 // null stands still
    int fireDirection_ = Direction::kNorth;
    IntervalTimer invisTimer_;
    int invisTimer1_ = 0; // ms visible (after the random first delay)
    int invisTimer2_ = 0; // ms from vanishing to reappearing
    bool invincible_ = false;
    IntervalTimer needKeyTimer_;
    IntervalTimer needHealthTimer_;
};
