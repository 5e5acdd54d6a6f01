/*
 * Loads a tile object's definition: its sprite, its destructable flag, its health and damage
 * values, and its walkability, which becomes the base pass-through flag. It then stores the single
 * idle animation at kIdle. The copy constructor copies the kept values and leaves everything else
 * to CopyFrom.
 */
#include "objects/TileObject.h"

#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "objects/Animation.h"

TileObject::TileObject()
{
    typeId_ = ObjectType::kTileObject;
}

TileObject::TileObject(const TileObject& prototype)
    : GameObject(), health_(prototype.health_), destructable_(prototype.destructable_),
      damaging_(prototype.damaging_), damage_(prototype.damage_)
{
    CopyFrom(prototype);
}

bool TileObject::LoadFromNode(const XXMLNode& root)
{
    try {
        if (!LoadSprite(*root.GetChild("sprite"))) {
            return false;
        }
        destructable_ = StringToInt(root.GetChild("destructable")->text) != 0;
        health_ = StringToInt(root.GetChild("health")->text);
        damage_ = StringToInt(root.GetChild("damage")->text);
        // Damaging is derived rather than read: any non-zero damage, negative included, makes the
        // tile damaging.
        damaging_ = damage_ != 0;
        SetPassThrough(StringToInt(root.GetChild("walkable")->text) != 0);
        auto idle = std::make_unique<Animation>(root, "idle");
        // An idle animation that fails validation rejects the whole object and is logged with its
        // own message, as no XMLError carries it.
        if (!idle->IsValid()) {
            XLogManager::Instance()->Log(1, "Failed to load tile object: no valid animation idle");
            return false;
        }
        SetAnimation(kIdle, std::move(idle));
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load tile object: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool TileObject::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}
