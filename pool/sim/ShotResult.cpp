/*
 * Fills the list and result records: a capped ball range, a bounded re-spot list and a truncated
 * printf-style message.
 */
#include "ShotResult.h"

#include "Ball.h"

#include <cstdarg>
#include <cstdio>

namespace corvanta {

BallList BallList::Range(int first, int last)
{
    BallList list;
    // Stops at 20 entries: Range(1, 25) holds 1..20, and Range(5, 3) is empty.
    for (int id = first; id <= last && list.count < kCapacity; ++id) {
        list.ids[static_cast<std::size_t>(list.count)] = static_cast<std::int8_t>(id);
        list.onTable[static_cast<std::size_t>(list.count)] = 1;
        ++list.count;
    }
    return list;
}

bool ShotResult::AddRespot(int id)
{
    if (respotCount < 0 || respotCount >= kRespotCapacity || id < 0 || id >= kBallRecords)
        return false;
    respot[static_cast<std::size_t>(respotCount++)] = id;
    return true;
}

void ShotResult::SetMessage(const char* format, ...)
{
    char buffer[kMessageCapacity];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a longer message to 99 bytes plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    message = buffer;
}

} // namespace corvanta
