#include "RegionBucket.h"

#include "GameObject.h"

void RegionBucket::Append(GameObject* object, int bucketIndex)
{
    object->bucket_ = bucketIndex;
    object->bucketSlot_ = static_cast<int>(slots_.size());
    slots_.push_back(object);
}

void RegionBucket::Prepend(GameObject* object, int bucketIndex)
{
    slots_.insert(slots_.begin(), object);
    object->bucket_ = bucketIndex;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] != nullptr) {
            slots_[i]->bucketSlot_ = static_cast<int>(i);
        }
    }
}

void RegionBucket::Remove(GameObject* object)
{
    slots_[static_cast<std::size_t>(object->bucketSlot_)] = nullptr;
    object->bucket_ = -1;
    object->bucketSlot_ = -1;
    ++holes_;
    if (holes_ * 2 >= static_cast<int>(slots_.size())) {
        Compact();
    }
}

void RegionBucket::Compact()
{
    std::size_t kept = 0;
    for (GameObject* object : slots_) {
        if (object != nullptr) {
            object->bucketSlot_ = static_cast<int>(kept);
            slots_[kept++] = object;
        }
    }
    slots_.resize(kept);
    holes_ = 0;
}
