/*
 * Loads a wall's definition: its sprite, collision rectangle and kept health and destructable
 * values. Present-or-absent switches for draw layer, collision and visibility follow, then the
 * single idle animation at kIdle.
 */
#include "objects/Wall.h"

#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "objects/Animation.h"

Wall::Wall()
{
    typeId_ = ObjectType::kWall;
}

Wall::Wall(const Wall& prototype)
    : GameObject(), health_(prototype.health_), destructable_(prototype.destructable_)
{
    CopyFrom(prototype);
    // Assigned after CopyFrom, so a copy takes the prototype's collide flag whatever CopyFrom does
    // with it.
    wallCollides_ = prototype.wallCollides_;
}

bool Wall::LoadFromNode(const XXMLNode& root)
{
    try {
        if (!LoadSprite(*root.GetChild("sprite"))) {
            return false;
        }
        SetCollisionRect(root.GetChild("collisionrect")->GetRect());
        destructable_ = StringToInt(root.GetChild("destructable")->text) != 0;
        health_ = StringToInt(root.GetChild("health")->text);
        // Only the presence of these switches counts; their text is ignored.
        if (root.HasChild("drawlast")) {
            SetDrawLayer(2);
        }
        if (root.HasChild("nocollide")) {
            wallCollides_ = false;
            // The listing is refreshed straight after the flag changes, before the remaining items
            // are read.
            RefreshListing();
        }
        if (root.HasChild("invisible")) {
            SetVisible(false);
        }
        auto idle = std::make_unique<Animation>(root, "idle");
        if (!idle->IsValid()) {
            XLogManager::Instance()->Log(1, "Failed to load wall: no valid animation idle");
            return false;
        }
        SetAnimation(kIdle, std::move(idle));
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load wall: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Wall::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}
