// A tile object: one tile of floor or ground in the tile grid. A walkable tile is pass-through
// (no query ever finds it); one that is not blocks every object that collides with anything.
// It does nothing on update and takes no damage; health and damage values are only kept.
#pragma once

#include "objects/GameObject.h"

class TileObject : public GameObject {
public:
    static constexpr int kIdle = 0; // its one animation

    TileObject();
    explicit TileObject(const TileObject& prototype);

    // "sprite", "destructable", "health", "damage", "walkable" and the animation "idle", all
    // required.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override {}

    bool IsWalkable() const { return IsPassThrough(); }
    bool IsDestructable() const { return destructable_; }
    bool IsDamaging() const { return damaging_; }
    int GetHealth() const { return health_; }
    int GetDamage() const { return damage_; }

private:
    int health_ = 0;
    bool destructable_ = false;
    bool damaging_ = false;
    int damage_ = 0;
};
