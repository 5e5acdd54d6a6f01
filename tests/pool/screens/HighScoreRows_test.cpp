/*
 * Checks what the high-score screen shows. The checked HighScoreList item chooses list 0 or 1 and
 * its title. Each row pairs a rank-and-name text with a score text taken from the table. Rows past
 * the stored entries still show their rank, an empty name and score "0".
 */
#include "HighScoreRows.h"
#include "HighScoreTable.h"
#include "MenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HighScoreRows, TheCheckedListChoosesTheTitle)
{
    MenuBar menu;
    menu.Check(ChooserGroup::HighScoreList, MenuBar::TarvoPoolNine);
    EXPECT_EQ(ShownHighScoreList(menu), 0);
    menu.Check(ChooserGroup::HighScoreList, MenuBar::TarvoPoolFifteen);
    EXPECT_EQ(ShownHighScoreList(menu), 1);
    EXPECT_EQ(HighScoreTitle(0), " Tarvo Pool ( 9 Balls ) Top Players");
    EXPECT_EQ(HighScoreTitle(1), " Tarvo Pool ( 15 Balls ) Top Players");
}

TEST(HighScoreRows, RowsShowRankNameAndScoreOfTheirList)
{
    HighScoreTable table;
    // Sixty characters, longer than the name field holds, so list 1's first row shows only the
    // first 47.
    const std::string longName(60, 'n');
    ASSERT_TRUE(table.Insert(120, 0, "Ann"));
    ASSERT_TRUE(table.Insert(50, 1, "Bo b"));
    ASSERT_TRUE(table.Insert(300, 1, longName));

    struct Case {
        int list;
        int rank;
        std::string rankAndName;
        std::string score;
    };
    // The rank is printed two wide, then seven blanks, then the name, so rank 15 reads "15" and
    // rank 1 reads " 1".
    const std::vector<Case> cases = {
        {0, 1, " 1       Ann", "120"},
        {0, 2, " 2       ", "0"},
        {1, 1, " 1       " + std::string(47, 'n'), "300"},
        {1, 2, " 2       Bo b", "50"},
        {1, 15, "15       ", "0"},
    };
    for (const Case& c : cases) {
        const HighScoreRow row = HighScoreRowOf(table, c.list, c.rank);
        EXPECT_EQ(row.rankAndName, c.rankAndName) << c.list << " " << c.rank;
        EXPECT_EQ(row.score, c.score) << c.list << " " << c.rank;
    }
}

} // namespace
