#include "HighScoreRows.h"

#include "HighScoreTable.h"
#include "MenuBar.h"

#include <cstdio>

int ShownHighScoreList(const MenuBar& menu)
{
    return menu.IsChecked(MenuBar::TarvoPoolFifteen) ? 1 : 0;
}

std::string HighScoreTitle(int list)
{
    return list == 1 ? " Tarvo Pool ( 15 Balls ) Top Players"
                     : " Tarvo Pool ( 9 Balls ) Top Players";
}

HighScoreRow HighScoreRowOf(const HighScoreTable& table, int list, int rank)
{
    const HighScoreEntry& entry = table.Entries(list).at(static_cast<std::size_t>(rank - 1));
    // The rank is 1..15 and the name at most 47 characters, so 64 bytes always hold the row.
    char text[64];
    std::snprintf(text, sizeof text, "%2d       %s", rank, entry.Name().c_str());
    return {text, std::to_string(entry.score)};
}
