// The objects of one region of a level in insertion order, kept contiguous for the queries.
// The first few slots live inside the bucket itself, so the level's array of buckets holds most
// lists in place (a query reads nine neighbouring buckets). Removal leaves a hole (O(1), order
// kept) that is closed once holes make up half the slots; each object remembers its slot, so
// it may be in one bucket once only.
#pragma once

#include "XRect.h"

#include <array>
#include <vector>

class GameObject;

// What a collision query reads of a listed object, copied beside its slot: crowded buckets
// are searched without touching the objects, which lie scattered over the heap. The object
// refreshes its copy whenever its position, collision size or collision state changes.
struct BucketEntry {
    XRect rect;               // the object's GetRect
    int bits = 0;             // collision-mask bits that take the object in
    bool always = false;      // taken in by any non-zero mask
    bool openDoor = false;    // not by bullets
    bool passThrough = false; // skipped by the queries

    // GameObject::MaskCollidesWith(mask, selfType, object) for the object copied here.
    bool Collides(int mask, bool selfIsBullet) const
    {
        return mask != 0 && (always || (mask & bits) != 0) && !(openDoor && selfIsBullet);
    }
    static BucketEntry Of(const GameObject& object);
};

class RegionBucket {
public:
    static constexpr int kInlineSlots = 4;

    void Append(GameObject* object, int bucketIndex);
    void Prepend(GameObject* object, int bucketIndex);
    // The object must be in this bucket.
    void Remove(GameObject* object);
    // Copies the object's entry again; the object must be in this bucket.
    void Refresh(const GameObject& object);

    // Slots in order; null entries are holes to skip.
    GameObject* const* Data() const { return onHeap_ ? heap_.data() : inline_.data(); }
    // The entries beside the slots (a hole's entry is stale).
    const BucketEntry* Entries() const { return entries_.data(); }
    int Size() const { return size_; }
    int Count() const { return size_ - holes_; }
    // The objects in order, without holes.
    std::vector<GameObject*> Objects() const;

private:
    GameObject** MutableData() { return onHeap_ ? heap_.data() : inline_.data(); }
    void Compact();

    std::array<GameObject*, kInlineSlots> inline_{};
    int size_ = 0;
    int holes_ = 0;
    bool onHeap_ = false;
    std::vector<GameObject*> heap_;    // all slots once more than kInlineSlots were needed
    std::vector<BucketEntry> entries_; // one per slot
};
