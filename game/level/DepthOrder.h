// A drawing list in depth order, gathered in any order and sorted once. Its order is that of
// inserting each arrival into a sorted list (a key not above the first goes to the front, one
// not below the last to the back, else before the first greater key) without the list's
// linear search and shift: each arrival gets a sequence number that places it among equal
// keys where that insertion would, and one sort orders the lot.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

class GameObject;

class DepthOrder {
public:
    struct Entry {
        int key = 0;
        long sequence = 0; // among equal keys: front arrivals below 0, the others above
        GameObject* object = nullptr;
    };

    // One arrival before Sort.
    void Add(int key, GameObject* object)
    {
        ++arrivals_;
        const bool toFront = !entries_.empty() && key <= lowest_;
        entries_.push_back({key, toFront ? -arrivals_ : arrivals_, object});
        lowest_ = entries_.size() == 1 ? key : std::min(lowest_, key);
    }
    // Puts the arrivals in drawing order; later calls of Append add to the back.
    void Sort()
    {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
        });
    }
    // After Sort: to the back, whatever the key.
    void Append(int key, GameObject* object) { entries_.push_back({key, 0, object}); }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
    long arrivals_ = 0;
    int lowest_ = 0; // the first key of the list so far
};
