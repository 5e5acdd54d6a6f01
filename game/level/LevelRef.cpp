/*
 * Splits a level reference at its first colon into the file text and the leading start id.
 */
#include "level/LevelRef.h"

#include "XString.h"

int SplitLevelRef(std::string& file, std::string_view levelRef)
{
    const std::size_t colon = levelRef.find(':');
    if (colon == std::string_view::npos) {
        file = std::string(levelRef);
        return 0;
    }
    file = std::string(levelRef.substr(colon + 1));
    return StringToInt(levelRef);
}
