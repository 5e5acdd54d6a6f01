// The texts of the top-players page: the title of the chosen list and each row's rank, name and
// score, read from the table and the high-score-list chooser's check marks.
#pragma once

#include <string>

class HighScoreTable;
class MenuBar;

// 1 when "Tarvo Pool (15)" is checked, else 0 (the nine-ball list).
int ShownHighScoreList(const MenuBar& menu);
// " Tarvo Pool ( 9 Balls ) Top Players" or " Tarvo Pool ( 15 Balls ) Top Players".
std::string HighScoreTitle(int list);

struct HighScoreRow {
    std::string rankAndName; // "%2d       %s"
    std::string score;       // "%d"
};
// Row of rank 1..15 of `list`.
HighScoreRow HighScoreRowOf(const HighScoreTable& table, int list, int rank);
