/*
 * Loads a door from its object document and drives its opening. A door's state is its animation
 * index. Update turns a finished Opening or Closing into Open or Closed. Every way of opening goes
 * through CountKey, which counts keys only on a closed door. Once this door has left Closed,
 * OpenChain walks the connected closed doors cell by cell, resuming each door's scan through
 * NextConnectedClosedDoor's direction cursor.
 */
#include "objects/Door.h"

#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"

#include <vector>

namespace {

// The names are in DoorState order: closed 0, open 1, closing 2, opening 3. A word's index is the
// direction number that connections_ and DirectionTable use.
constexpr const char* kAnimationNames[4] = {"closed", "open", "closing", "opening"};
constexpr const char* kDirectionWords[8] = {"n", "nw", "w", "sw", "s", "se", "e", "ne"};

} // namespace

Door::Door()
{
    typeId_ = ObjectType::kDoor;
}

Door::Door(const Door& prototype)
    : GameObject(), keysCounted_(prototype.keysCounted_), keysNeeded_(prototype.keysNeeded_),
      openKey_(prototype.openKey_), closeKey_(prototype.closeKey_),
      connections_(prototype.connections_), impassable_(prototype.impassable_)
{
    // keysCounted_ is copied too, so keys counted on the prototype carry over; CopyFrom handles
    // the GameObject part.
    CopyFrom(prototype);
}

bool Door::LoadFromNode(const XXMLNode& root)
{
    try {
        const XXMLNode* sprite = root.GetChild("sprite");
        if (!LoadSprite(*sprite)) {
            XLogManager::Instance()->Log(1, "Couldn't load the sprite: " + sprite->text);
            return false;
        }
        openKey_ = root.GetChild("openkey")->text;
        closeKey_ = root.GetChild("closekey")->text;
        for (const auto& child : root.Children()) {
            if (child->name != "connection") {
                continue;
            }
            // Words that match no direction are ignored; a repeated word sets the same flag again.
            for (int d = 0; d < 8; ++d) {
                if (child->text == kDirectionWords[d]) {
                    connections_[static_cast<std::size_t>(d)] = true;
                }
            }
        }
        if (root.HasChild("numkeys")) {
            // A count of 0 or less still needs one matching key, because the test comes after the
            // increment.
            keysNeeded_ = StringToInt(root.GetChild("numkeys")->text);
        }
        if (root.HasChild("impassable")) {
            impassable_ = StringToInt(root.GetChild("impassable")->text) != 0;
        }
        LoadSounds(root);
        if (root.HasChild("drawlast")) {
            SetDrawLayer(2);
        }
        for (const char* name : kAnimationNames) {
            AddAnimation(RequiredAnimation(root, name));
        }
        SetCurrentAnimationIndex(DoorState::kClosed);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load Door: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Door::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}

void Door::Update()
{
    const int state = GetCurrentAnimationIndex();
    Animation* animation = GetCurrentAnimation();
    // Open and Closed states, and animations still running, are left as they are.
    if (animation == nullptr || !animation->IsFinished()) {
        return;
    }
    if (state == DoorState::kOpening) {
        SetCurrentAnimationIndex(DoorState::kOpen);
    } else if (state == DoorState::kClosing) {
        SetCurrentAnimationIndex(DoorState::kClosed);
    }
}

bool Door::CountKey(const std::string& keyName)
{
    // Only a closed door counts keys, so once opening starts further keys are refused. With 3
    // needed, the third key returns true and a fourth returns false.
    if (keyName != openKey_ || !IsClosed()) {
        return false;
    }
    ++keysCounted_;
    return keysCounted_ >= keysNeeded_;
}

Door* Door::NextConnectedClosedDoor(int& direction) const
{
    Level* level = GetLevel();
    if (level == nullptr) {
        // 8 ends the caller's scan, the same as running out of directions.
        direction = 8;
        return nullptr;
    }
    const int tile = level->GetTileSize();
    // Truncated like the position's own division: the cell the door was placed in.
    const XPoint cell{GetPosition().x / tile, GetPosition().y / tile};
    while (direction < 8) {
        // The cursor moves past d before d is tested, so a caller that resumes with direction
        // carries on after the door it was handed.
        const int d = direction++;
        if (!connections_[static_cast<std::size_t>(d)]) {
            continue;
        }
        GameObject* other =
            level->GridObjectAt(XPoint{cell.x + DirectionTable[d].x, cell.y + DirectionTable[d].y});
        if (other != nullptr && other->GetTypeId() == ObjectType::kDoor) {
            auto* door = static_cast<Door*>(other);
            if (door->IsClosed()) {
                return door;
            }
        }
    }
    return nullptr;
}

void Door::OpenChain(const std::string& keyName, int openState)
{
    // Depth first, in the order a call per connected door would take, but on a work list: a
    // chain as long as the grid is wide never grows the call stack. Every door on the list has
    // just left Closed, so no door is visited twice.
    struct Step {
        Door* door;
        int direction; // the next connection to look at
    };
    std::vector<Step> work{{this, 0}};
    while (!work.empty()) {
        Step& step = work.back();
        Door* next = step.door->NextConnectedClosedDoor(step.direction);
        if (next == nullptr) {
            work.pop_back();
            continue;
        }
        // A connected door that needs more keys counts only this one and stays closed. The cursor
        // has moved past it, so this door never counts on it again.
        if (next->CountKey(keyName)) {
            next->SetCurrentAnimationIndex(openState);
            next->GetCurrentAnimation()->Restart();
            work.push_back({next, 0});
        }
    }
}

bool Door::Unlock(const std::string& keyName, bool playSound)
{
    if (!CountKey(keyName)) {
        return false;
    }
    // Set before OpenChain so that this door is no longer Closed and the chain cannot come back to
    // it.
    SetCurrentAnimationIndex(DoorState::kOpening);
    GetCurrentAnimation()->Restart();
    if (playSound) {
        PlaySound("open");
    }
    OpenChain(keyName, DoorState::kOpening); // the connected doors open silently
    return true;
}

bool Door::OpenWithKey(const std::string& keyName)
{
    if (!CountKey(keyName)) {
        return false;
    }
    SetCurrentAnimationIndex(DoorState::kOpen);
    GetCurrentAnimation()->Restart();
    OpenChain(keyName, DoorState::kOpen);
    return true;
}

bool Door::ForceOpen(bool playSound)
{
    // CountKey adds one more, so the count reaches keysNeeded_ + 1 and passes. A door that is not
    // closed still returns false.
    keysCounted_ = keysNeeded_;
    return Unlock(openKey_, playSound);
}
