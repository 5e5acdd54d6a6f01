/*
 * Loads a chest from its document and then runs a one-way open cycle. LoadFromNode reads the
 * sprite, collision rectangle, key names, drop offset and four animations, and sets the closed
 * state. Open moves a closed container to the opening animation, but only when the given key name
 * equals the open key. Update then releases the content at the opening animation's action frame,
 * or at its end if the drop is still held, and settles on the open animation. The closing
 * animation only leads back to closed, and nothing in these methods starts it.
 */
#include "objects/Container.h"

#include "XLogManager.h"
#include "XMLError.h"
#include "XXMLNode.h"
#include "objects/Animation.h"

namespace {

// AddAnimation appends these names in this order, so a name's position here is its animation
// index. Open and Update select animations by DoorState constants, so this order must agree with
// them.
constexpr const char* kAnimationNames[4] = {"closed", "open", "closing", "opening"};

} // namespace

Container::Container()
{
    typeId_ = ObjectType::kContainer;
}

// Only the three fields this class adds are copied here; CopyFrom brings over the GameObject part,
// including the animations and the current state.
Container::Container(const Container& prototype)
    : GameObject(), openKey_(prototype.openKey_), closeKey_(prototype.closeKey_),
      dropOffset_(prototype.dropOffset_)
{
    CopyFrom(prototype);
}

bool Container::LoadFromNode(const XXMLNode& root)
{
    try {
        const XXMLNode* sprite = root.GetChild("sprite");
        // The sprite element is dereferenced before the check, so a missing sprite element reaches
        // the XMLError handler and is not logged as a failed sprite.
        if (!LoadSprite(*sprite)) {
            XLogManager::Instance()->Log(1, "Couldn't load the sprite: " + sprite->text);
            return false;
        }
        SetCollisionRect(root.GetChild("collisionrect")->GetRect());
        openKey_ = root.GetChild("openkey")->text;
        closeKey_ = root.GetChild("closekey")->text;
        dropOffset_ = root.GetChild("dropoffset")->GetPoint();
        LoadSounds(root);
        for (const char* name : kAnimationNames) {
            AddAnimation(RequiredAnimation(root, name));
        }
        // A freshly loaded container always starts closed, whatever animation AddAnimation left
        // current.
        SetCurrentAnimationIndex(DoorState::kClosed);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load Container: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Container::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    if (!LoadObjectDocument(path, document)) {
        return false;
    }
    return LoadFromNode(document);
}

bool Container::Open(const std::string& keyName, bool playSound)
{
    // The key name must match openKey_ exactly. A container already opening, open or closing
    // refuses, so a second bump neither restarts the animation nor plays the sound again.
    if (keyName != openKey_ || IsOpened()) {
        return false;
    }
    // The opening animation has never played: no restart needed.
    SetCurrentAnimationIndex(DoorState::kOpening);
    if (playSound) {
        PlaySound("open");
    }
    return true;
}

// Example: a rectangle at (100, 200) of size 32×48 with offset (0, 10) gives (116, 234). Odd
// widths and heights lose their half pixel to integer division.
XPoint Container::DropPoint()
{
    const XRect rect = GetRect();
    return XPoint{rect.x + rect.w / 2 + dropOffset_.x, rect.y + rect.h / 2 + dropOffset_.y};
}

void Container::Update()
{
    Animation* animation = GetCurrentAnimation();
    if (animation == nullptr) {
        return;
    }
    switch (GetCurrentAnimationIndex()) {
    case DoorState::kOpening:
        // The drop is released only while GetDrop still returns something, so the end-of-animation
        // branch below acts only on content the action frame did not release.
        if (animation->ReachedActionFrame() && GetDrop() != nullptr) {
            DropAtCentre(DropPoint());
        }
        // On finishing, any content still held is logged as a missing action frame and dropped, so
        // the content is never lost. The container then rests in the open state for good.
        if (animation->IsFinished()) {
            if (GetDrop() != nullptr) {
                XLogManager::Instance()->Log(1, "No action frame set for Container: " + GetName());
                DropAtCentre(DropPoint());
            }
            SetCurrentAnimationIndex(DoorState::kOpen);
        }
        break;
    case DoorState::kClosing:
        if (animation->IsFinished()) {
            SetCurrentAnimationIndex(DoorState::kClosed);
        }
        break;
    default:
        break;
    }
}
