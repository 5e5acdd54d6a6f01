// A wall: passive scenery that blocks objects whose collision mask has "wall" (unless its file
// says "nocollide"), drawn normally, last ("drawlast") or not at all ("invisible"). It does
// nothing on update and takes no damage; its health and destructable values are only kept.
#pragma once

#include "objects/GameObject.h"

class Wall : public GameObject {
public:
    static constexpr int kIdle = 0; // its one animation

    Wall();
    explicit Wall(const Wall& prototype);

    // "sprite", "collisionrect", "destructable", "health" (required), "drawlast", "nocollide",
    // "invisible" (present or not) and the animation "idle" (required).
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override {}

    bool Collides() const { return wallCollides_; }
    bool IsDestructable() const { return destructable_; }
    int GetHealth() const { return health_; }

private:
    int health_ = 0;
    bool destructable_ = false;
    // The collide flag lives in the base (wallCollides_), beside what collision tests read.
};
