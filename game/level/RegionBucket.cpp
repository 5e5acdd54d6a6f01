/*
 * Keeps each region bucket's object slots and their collision entries side by side, at the same
 * index. Append, Prepend and Remove also update the object's back-references (bucket index, slot
 * index and owning bucket), so a later Remove or Refresh reaches the slot directly without a
 * search. Remove only leaves holes; Compact closes them once they reach half the slots, keeping
 * the order. Collision queries read the copied BucketEntry values, so the object must call Refresh
 * whenever the state copied by BucketEntry::Of changes.
 */
#include "level/RegionBucket.h"

#include "objects/GameObject.h"

void RegionBucket::Append(GameObject* object, int bucketIndex)
{
    // On the fifth append the four inline slots are copied into heap_. From then on heap_ holds
    // every slot, and nothing here switches back to inline storage, Compact included.
    if (!onHeap_ && size_ == kInlineSlots) {
        heap_.assign(inline_.begin(), inline_.end());
        onHeap_ = true;
    }
    if (onHeap_) {
        heap_.push_back(object);
    } else {
        inline_[static_cast<std::size_t>(size_)] = object;
    }
    // entries_ grows in step with the slots, so entries_.size() always equals size_ and entry i
    // describes slot i.
    entries_.push_back(BucketEntry::Of(*object));
    object->bucket_ = bucketIndex;
    object->bucketSlot_ = size_++;
    object->listedIn_ = this;
}

// Appends first, so storage grows and switches to the heap exactly as Append does, then shifts
// every slot and entry one place right. This costs O(size); holes shift too, and every live
// object's bucketSlot_ is renumbered.
void RegionBucket::Prepend(GameObject* object, int bucketIndex)
{
    Append(object, bucketIndex);
    GameObject** slots = MutableData();
    for (int i = size_ - 1; i > 0; --i) {
        slots[i] = slots[i - 1];
        entries_[static_cast<std::size_t>(i)] = entries_[static_cast<std::size_t>(i - 1)];
    }
    slots[0] = object;
    // The shift left slot 0 holding a copy of the old first entry, so the new object's entry is
    // built again.
    entries_[0] = BucketEntry::Of(*object);
    for (int i = 0; i < size_; ++i) {
        if (slots[i] != nullptr) {
            slots[i]->bucketSlot_ = i;
        }
    }
}

void RegionBucket::Remove(GameObject* object)
{
    // Leaves a hole; its entry stays stale until Compact. With size 6, the third removal reaches 3
    // * 2 >= 6 and compacts; with size 1, the first removal empties the bucket.
    MutableData()[object->bucketSlot_] = nullptr;
    object->bucket_ = -1;
    object->bucketSlot_ = -1;
    object->listedIn_ = nullptr;
    ++holes_;
    if (holes_ * 2 >= size_) {
        Compact();
    }
}

// A stable squeeze: survivors move forward with their entries and get new slot indices, and the
// tail is cleared, or cut off when on the heap.
void RegionBucket::Compact()
{
    GameObject** slots = MutableData();
    int kept = 0;
    for (int i = 0; i < size_; ++i) {
        if (GameObject* object = slots[i]) {
            object->bucketSlot_ = kept;
            entries_[static_cast<std::size_t>(kept)] = entries_[static_cast<std::size_t>(i)];
            slots[kept++] = object;
        }
    }
    for (int i = kept; i < size_; ++i) {
        slots[i] = nullptr;
    }
    if (onHeap_) {
        heap_.resize(static_cast<std::size_t>(kept));
    }
    entries_.resize(static_cast<std::size_t>(kept));
    size_ = kept;
    holes_ = 0;
}

void RegionBucket::Refresh(const GameObject& object)
{
    entries_[static_cast<std::size_t>(object.bucketSlot_)] = BucketEntry::Of(object);
}

// Mirrors GameObject::MaskCollidesWith case by case.
BucketEntry BucketEntry::Of(const GameObject& object)
{
    // Creatures, generators, doors, tile objects and walls take their bits from their state; any
    // other type id from 1 to 12 takes a fixed bit from the table, and any other id gets 0, which
    // no mask matches.
    constexpr int kPlayer = 0x1, kEnemy = 0x2, kGenerator = 0x4, kWall = 0x8, kDoor = 0x40,
                  kTile = 0x1000;
    constexpr int kGenerating = 1; // a generator's "generate" animation
    constexpr int kOpen = 1;       // a door's "open" animation
    constexpr int kBitOfType[13] = {0,    0x8,  0,     0x400, 0x4,   0x10,  0x20,
                                    0x40, 0x80, 0x100, 0x200, 0x800, 0x1000};
    BucketEntry entry;
    entry.rect =
        XRect(object.position_.x, object.position_.y, object.currentSize_.x, object.currentSize_.y);
    entry.passThrough = object.passThrough_;
    switch (object.typeId_) {
    case ObjectType::kWall:
        entry.bits = object.wallCollides_ ? kWall : 0;
        break;
    case ObjectType::kCreature:
        entry.bits = object.creatureKind_ == CreatureKind::kPlayer  ? kPlayer
                     : object.creatureKind_ == CreatureKind::kEnemy ? kEnemy
                                                                    : 0;
        break;
    case ObjectType::kGenerator:
        entry.bits = kGenerator;
        // While a generator shows its generating animation, any non-zero mask takes it in.
        entry.always = object.currentAnimation_ == kGenerating;
        break;
    case ObjectType::kDoor:
        entry.bits = kDoor;
        entry.openDoor = object.currentAnimation_ == kOpen;
        break;
    case ObjectType::kTileObject:
        entry.bits = kTile;
        // A tile object that blocks is hit by every non-zero mask, whatever its bits.
        entry.always = !object.passThrough_;
        break;
    default:
        entry.bits = object.typeId_ >= 1 && object.typeId_ <= 12
                         ? kBitOfType[static_cast<std::size_t>(object.typeId_)]
                         : 0;
        break;
    }
    return entry;
}

std::vector<GameObject*> RegionBucket::Objects() const
{
    std::vector<GameObject*> objects;
    GameObject* const* slots = Data();
    for (int i = 0; i < size_; ++i) {
        if (slots[i] != nullptr) {
            objects.push_back(slots[i]);
        }
    }
    return objects;
}
