// The projectile of a creature's weapons. A bullet lives in its creature's pool and is in the
// level's lists only while it flies or explodes; its current animation index is its state
// (0..7 flying, 8 exploding, 9 idle). It hits the first object its mask and hit rules accept,
// hands the points to the level's kill credit and, at its end, is queued for removal (pooled)
// or deletion (its creature is gone).
#pragma once

#include "objects/GameObject.h"

#include <array>
#include <cstdint>
#include <string>

class Creature;
class Player;
class XXMLNode;

// "fly_n" .. "fly_ne", "exploding", "idle".
const std::array<std::string, 10>& BulletAnimationNames();

class Bullet : public GameObject {
public:
    static constexpr int kExploding = 8;
    static constexpr int kIdle = 9;
    static constexpr int kTypePlain = 1;   // type bit: straight flight
    static constexpr int kTypeSpecial = 2; // type bit: lobbed flight
    static constexpr int kTypeArea = 4;    // type bit: blast damage while exploding
    static constexpr int kLobRandom = 1;   // special kind of "tc_specialweapon"
    static constexpr int kLobOffset = 2;   // special kind of "jd_specialweapon"

    // An empty prototype: idle, direction 8, collision mask enemy, generator and wall.
    Bullet();
    // A copy of a prototype: velocity, launch point and landing offset 0; timer restarted.
    explicit Bullet(const Bullet& prototype);
    // Leaves its firer's pool, so whichever of the two goes first, neither is freed twice.
    ~Bullet() override;

    // The "bullet" file; false (logged) for a missing required element, a missing animation
    // (after the "fly" fallback), or a flight kind that would never move or end.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    // Once per level update while listed: flight, hits, range, explosion and blast.
    void Update() override;
    // Idle, and the level pointer.
    void SetLevel(Level* level) override;

    void AssignFirer(Creature* firer) { firer_ = firer; }
    Creature* GetFirer() const { return firer_; }
    void SetCreditPlayer(Player* player) { creditPlayer_ = player; }
    Player* GetCreditPlayer() const { return creditPlayer_; }
    void SetDeleteWhenDone() { deleteWhenDone_ = true; }
    bool IsDeleteWhenDone() const { return deleteWhenDone_; }
    bool IsIdle() const { return GetCurrentAnimationIndex() == kIdle; }
    // Idle and out of the level's lists: a bullet that ended during this update stays listed
    // until the level flushes its removals, and firing it then would be refused.
    bool IsInPool() const { return IsIdle() && !IsListed(); }

    // Collision width and height of the animation of a direction (8: the idle one).
    XPoint ShotFrameSize(int direction) const;
    // Launch from the current position in direction 0..7, turned by angle (radians).
    void Fire(int direction, float angle);
    // One move; the object hit, or null.
    GameObject* Step(int direction);
    // The candidate when the bullet may hit it, else null.
    GameObject* AcceptHit(GameObject* candidate) const;

    int GetDirection() const { return direction_; }
    const XPoint& GetVelocity() const { return velocity_; }
    int GetMoveSpeed() const { return moveSpeed_; }
    int GetStrength() const { return strength_; }
    void SetStrength(int strength) { strength_ = strength; }
    int GetTypeBits() const { return typeBits_; }
    int GetRange() const { return range_; }
    int GetExplosionTime() const { return explosionTime_; }
    const XPoint& GetLaunchPoint() const { return launchPoint_; }
    int GetSpecialKind() const { return specialKind_; }
    int GetVerticalSpeed() const { return verticalSpeed_; }
    const XPoint& GetLandingOffset() const { return landingOffset_; }
    void SetLandingOffset(const XPoint& offset) { landingOffset_ = offset; }
    bool IsLaunchedClean() const { return launchedClean_; }
    bool DropsOnCreatureOnly() const { return dropOnCreatureOnly_; }
    bool ExplodesAtRange() const { return rangeExplode_; }
    const XRect& GetAreaRect() const { return areaRect_; }

private:
    // Exploding: animation 8 restarted, explosion timer started.
    void Explode();
    // Queued for removal (or deletion) and idle.
    void End();
    bool ExplosionOver();
    bool PastRange() const;
    // Damage to target and kill credit.
    void Hit(GameObject& target);
    void AreaDamage();
    void UpdatePlain();
    void UpdateLob();
    XPoint DropPoint() const;
    void DropCopy(GameObject* copy);

    Player* creditPlayer_ = nullptr; // not owned
    Creature* firer_ = nullptr;      // not owned; compared by identity only
    int direction_ = Direction::kNone;
    XPoint velocity_;   // pixels per update
    int moveSpeed_ = 0; // pixels per update
    int strength_ = 0;
    int typeBits_ = 0;
    int range_ = 0; // pixels from the launch point; 0 = unlimited
    bool deleteWhenDone_ = false;
    int explosionTime_ = 0;            // ms
    std::uint32_t explosionStart_ = 0; // game-clock ms
    bool explosionReady_ = false;
    XPoint launchPoint_;
    int specialKind_ = 0;
    int zSpeed_ = 0;
    int maxZ_ = 0;
    int minZ_ = 0;          // read and copied only
    int verticalSpeed_ = 0; // pixels per update; 0 = not chosen yet
    XPoint landingOffset_;
    bool launchedClean_ = false;
    bool dropOnCreatureOnly_ = false;
    bool rangeExplode_ = true;
    XRect areaRect_; // only w and h are used
};
