// A set of grid cells as one bit per cell, walked in cell order: the level's update and
// animation step visit the occupied cells of a large, mostly empty tile grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CellSet {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Empties the set and makes room for cells 0 .. cells - 1.
    void Reset(std::size_t cells) { words_.assign((cells + 63) / 64, 0); }

    void Set(std::size_t cell, bool member)
    {
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        if (member) {
            words_[cell / 64] |= bit;
        } else {
            words_[cell / 64] &= ~bit;
        }
    }

    // The first member at or after cell, or kNone.
    std::size_t NextFrom(std::size_t cell) const
    {
        std::size_t word = cell / 64;
        if (word >= words_.size()) {
            return kNone;
        }
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (cell % 64));
        while (bits == 0) {
            if (++word == words_.size()) {
                return kNone;
            }
            bits = words_[word];
        }
        return word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
    }

private:
    std::vector<std::uint64_t> words_;
};
