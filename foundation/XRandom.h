// The game's random numbers: one linear congruential generator per program with the classic C
// library constants (x = x * 214013 + 2531011, result (x >> 16) & 0x7fff, seed 1 at start), so a
// seed replays the same game on every machine.
#pragma once

#include <cstdint>

class XRandomGenerator {
public:
    static constexpr int kMax = 0x7fff;

    void Seed(std::uint32_t seed) { state_ = seed; }
    // 0..kMax.
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_ = 1;
};

// The program's one generator.
XRandomGenerator& ProgramRandom();

// a when a == b; for a < b a value from a to b - 1 (a + next % (b - a): only the first 32768
// values of a wider range are reached); for b < a a value from b + 1 to a.
int RandomInRange(int a, int b);
// Logs "Seed Value = <seed>" at level 1, the seed printed by IntToString (so seeds from 2^31 on
// read negative), and restarts the program's generator with seed.
void SeedRandom(std::uint32_t seed);
