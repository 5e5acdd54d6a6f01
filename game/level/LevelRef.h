// Level references: the text "N:file" that exits, the campaign and the session pass around,
// naming a level file under resources\ and the start position N inside it.
#pragma once

#include <string>
#include <string_view>

// The level an empty file part stands for.
inline constexpr const char* kHubLevelFile = "maps\\thehub.lvl";

// file = the text after the first ':' (the whole text, start id 0, when there is none); returns the
// start id, the decimal prefix of the whole text (0 when it does not start with a number). The id
// is returned as written, negative ones included: the level file reader refuses those.
int SplitLevelRef(std::string& file, std::string_view levelRef);
