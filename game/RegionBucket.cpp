/*
 * Keeps one region's objects in slot order, first in an inline array and, once that fills, in a
 * heap vector. Each object records its bucket index and slot, so Remove clears it directly and
 * leaves a hole. Compact closes the holes once they reach half the slots. Prepend costs a shift
 * and a renumbering of every slot.
 */
#include "RegionBucket.h"

#include "GameObject.h"

void RegionBucket::Append(GameObject* object, int bucketIndex)
{
    // Once the inline array is full, the slots move to heap_ for good; onHeap_ is never reset.
    if (!onHeap_ && size_ == kInlineSlots) {
        heap_.assign(inline_.begin(), inline_.end());
        onHeap_ = true;
    }
    if (onHeap_) {
        heap_.push_back(object);
    } else {
        inline_[static_cast<std::size_t>(size_)] = object;
    }
    object->bucket_ = bucketIndex;
    object->bucketSlot_ = size_++;
}

void RegionBucket::Prepend(GameObject* object, int bucketIndex)
{
    Append(object, bucketIndex);
    GameObject** slots = MutableData();
    // Shifts every slot right by one and renumbers them all: [A, hole, B] plus C gives [C, A,
    // hole, B] with slots 0, 1 and 3.
    for (int i = size_ - 1; i > 0; --i) {
        slots[i] = slots[i - 1];
    }
    slots[0] = object;
    for (int i = 0; i < size_; ++i) {
        if (slots[i] != nullptr) {
            slots[i]->bucketSlot_ = i;
        }
    }
}

void RegionBucket::Remove(GameObject* object)
{
    MutableData()[object->bucketSlot_] = nullptr;
    object->bucket_ = -1;
    object->bucketSlot_ = -1;
    ++holes_;
    // Holes are closed once they are half the slots, e.g. at the second hole of four.
    if (holes_ * 2 >= size_) {
        Compact();
    }
}

void RegionBucket::Compact()
{
    GameObject** slots = MutableData();
    int kept = 0;
    for (int i = 0; i < size_; ++i) {
        if (GameObject* object = slots[i]) {
            object->bucketSlot_ = kept;
            slots[kept++] = object;
        }
    }
    for (int i = kept; i < size_; ++i) {
        slots[i] = nullptr;
    }
    // Only the heap vector shrinks; the inline array keeps its length and size_ alone bounds it.
    if (onHeap_) {
        heap_.resize(static_cast<std::size_t>(kept));
    }
    size_ = kept;
    holes_ = 0;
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
