// The objects of one region of a level in insertion order, kept contiguous for the queries.
// Removal leaves a hole (O(1), order kept) and the bucket closes its holes once they make up
// half of it; each object remembers its slot, so it may be in one bucket once only.
#pragma once

#include <vector>

class GameObject;

class RegionBucket {
public:
    void Append(GameObject* object, int bucketIndex);
    void Prepend(GameObject* object, int bucketIndex);
    // The object must be in this bucket.
    void Remove(GameObject* object);

    // Slots in order; null entries are holes to skip.
    const std::vector<GameObject*>& Slots() const { return slots_; }
    int Count() const { return static_cast<int>(slots_.size()) - holes_; }

private:
    void Compact();

    std::vector<GameObject*> slots_;
    int holes_ = 0;
};
