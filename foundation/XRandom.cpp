/*
 * Keeps the program's one generator as a function-local static, made on first use with seed 1, and
 * draws ranges and reseeds through it.
 */
#include "XRandom.h"

#include "XLogManager.h"
#include "XString.h"

XRandomGenerator& ProgramRandom()
{
    static XRandomGenerator generator;
    return generator;
}

int RandomInRange(int a, int b)
{
    if (a == b) {
        return a;
    }
    // Spans are taken in 64 bits: b - a can exceed the int range.
    const long long next = ProgramRandom().Next();
    if (a < b) {
        const long long span = static_cast<long long>(b) - a;
        // a = 5, b = 8: span 3, next % 3 is 0..2, result 5..7; with a = 8, b = 5 the result is 8 -
        // (0..2), so 6..8.
        return static_cast<int>(a + next % span);
    }
    const long long span = static_cast<long long>(a) - b;
    return static_cast<int>(a - next % span);
}

void SeedRandom(std::uint32_t seed)
{
    // Logged before reseeding; Instance makes the log manager if none exists yet.
    XLogManager::Instance()->Log(1, "Seed Value = " + IntToString(static_cast<int>(seed)));
    ProgramRandom().Seed(seed);
}
