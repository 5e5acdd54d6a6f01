// The level loader on small generated levels: counts, start positions, time scaling, the
// loading bar and its redraws, exits set up against the players passed in, refused files;
// and the side bar's timer and score texts.
#include "session_fixture.h"

#include "GameClock.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuProgressBar.h"
#include "MenuTextBox.h"
#include "XGraphics.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

namespace sessiontest {
namespace {

class LoaderTest : public SessionTest {
protected:
    LoaderTest() : game_(host_)
    {
        auto player = std::make_unique<Player>();
        EXPECT_TRUE(player->CreateCharacter("resources\\hero.xml", "Ann"));
        game_.SetPlayer(0, std::move(player));
    }
    // A fresh level of the session loaded from the reference.
    bool Load(const std::string& reference, const std::string& previous = "", int mode = 0)
    {
        game_.SetLevel(std::make_unique<Level>(&game_));
        return game_.GetLevel()->Load(reference, game_.GetPlayer(0), nullptr, previous, mode);
    }
    Level& L() { return *game_.GetLevel(); }
    MenuProgressBar* LoadingBar() { return game_.GetLoadingProgressBar(); }

    Game game_;
};

TEST_F(LoaderTest, CountsPlacesAndAdvancesTheBar)
{
    struct Case {
        const char* what;
        int layers;
        int redraws; // 8 step redraws, plus one at each multiple of 200 visited cells
    };
    // 10 x 8: grid 12 x 10 = 120 cells per layer; the counter starts at 4.
    for (const Case c : {Case{"one layer never reaches 200", 1, 8},
                         Case{"a second layer passes 200 once", 2, 9}}) {
        std::vector<MapCell> cells = {{0, 3, 3, 1}, {0, 5, 5, 2}};
        if (c.layers == 2) {
            cells.push_back({1, 3, 3, 2}); // an enemy on a wall: refused, still counted
        }
        WriteLevel("a", 10, 8, c.layers, cells);
        const int before = game_.GetLoadingRedraws();
        ASSERT_TRUE(Load("0:maps\\a.lvl")) << c.what;
        EXPECT_EQ(game_.GetLoadingRedraws() - before, c.redraws) << c.what;
        ASSERT_NE(LoadingBar(), nullptr);
        EXPECT_EQ(LoadingBar()->maximum, 12 * 10 + 10) << "layers are left out of the maximum";
        EXPECT_EQ(LoadingBar()->value, 130);
        EXPECT_EQ(L().GetEnemiesLeft(), c.layers == 2 ? 2 : 1) << c.what;
        EXPECT_EQ(L().GetWidth(), 12);
        EXPECT_EQ(L().GetFriendlyName(), "a");
        EXPECT_TRUE(L().IsPlayerInLevel(0));
        EXPECT_EQ(game_.GetPlayer(0)->GetCharacter()->GetPosition(), (XPoint{32, 32}))
            << "start position 0,0 is grid cell 1,1";
    }
}

TEST_F(LoaderTest, BarFillsDuringTheSecondLayer)
{
    // 20 x 20: grid 22 x 22 = 484 cells a layer, bar maximum 494; the counter passes 494
    // while it visits the second layer, so the bar stands full from there.
    WriteLevel("big", 20, 20, 3, {});
    std::vector<int> seen;
    ASSERT_TRUE(Load("maps\\big.lvl"));
    EXPECT_EQ(LoadingBar()->maximum, 494);
    // 4 + 3 x 484 = 1456 visits: redraws at 200, 400, ..., 1400 (7) plus the 8 step redraws.
    EXPECT_EQ(game_.GetLoadingRedraws(), 15);
}

// A session whose loading-screen frames only record the bar and the clock.
class FrameRecordingGame : public Game {
public:
    FrameRecordingGame(GameHost& host, const std::uint32_t& clock) : Game(host), clock_(clock) {}
    void Frame() override
    {
        bars.push_back(GetLoadingProgressBar()->value);
        times.push_back(clock_);
    }
    std::vector<int> bars;            // the bar's value at each frame shown
    std::vector<std::uint32_t> times; // the clock then

private:
    const std::uint32_t& clock_;
};

TEST_F(SessionTest, LoadingScreenShownOncePerFramePeriod)
{
    // The 20 x 20 level of three layers asks for 15 redraws (above). Each shown frame waits
    // out the frame cap, so a redraw within a period of the last one shown is left out; the
    // first (bar at 1) and the last (bar full) are always shown.
    WriteLevel("big", 20, 20, 3, {});
    XGraphics graphics;
    graphics.InitHeadless(640, 480);
    graphics.GetDisplay().SetFrameRateCap(40); // 25 ms
    host_.graphics = &graphics;
    struct Case {
        const char* what;
        std::uint32_t step;    // ms the clock moves at each reading
        std::vector<int> bars; // empty: some but not all
    };
    const Case cases[] = {
        {"the clock stands still", 0, {1, 494}},
        {"a period passes within a few redraws", 9, {}},
        {"every redraw comes a period later",
         30,
         {1, 2, 3, 4, 200, 400, 494, 494, 494, 494, 494, 494, 494, 494, 494}},
    };
    for (const Case& c : cases) {
        std::uint32_t now = 5000;
        const KClockHook saved = KSystem::SetClockHook([&] { return now += c.step; });
        FrameRecordingGame game(host_, now);
        auto player = std::make_unique<Player>();
        ASSERT_TRUE(player->CreateCharacter("resources\\hero.xml", "Ann"));
        game.SetPlayer(0, std::move(player));
        game.SetLevel(std::make_unique<Level>(&game));
        ASSERT_TRUE(game.GetLevel()->Load("maps\\big.lvl", game.GetPlayer(0), nullptr, "", 0));
        KSystem::SetClockHook(saved);
        EXPECT_EQ(game.GetLoadingRedraws(), 15) << c.what;
        EXPECT_EQ(game.GetLoadingFramesShown(), static_cast<int>(game.bars.size())) << c.what;
        if (!c.bars.empty()) {
            EXPECT_EQ(game.bars, c.bars) << c.what;
            continue;
        }
        ASSERT_GT(game.bars.size(), 2u) << c.what;
        EXPECT_LT(game.bars.size(), 15u) << c.what;
        EXPECT_EQ(game.bars.front(), 1);
        EXPECT_EQ(game.bars.back(), 494);
        for (std::size_t i = 1; i + 1 < game.times.size(); ++i) {
            EXPECT_GE(game.times[i] - game.times[i - 1], 25u) << c.what << ", frame " << i;
        }
    }
    host_.graphics = nullptr;
}

TEST_F(LoaderTest, TimeLimitScaledByDifficultyInWholeMilliseconds)
{
    WriteLevel("timed", 6, 4, 1, {}, "", "<timelimit>100</timelimit>");
    struct Case {
        int difficulty;
        int mode;
        int limit;
    };
    for (const Case c : {Case{1, 0, 130000}, Case{2, 0, 115000}, Case{4, 0, 100000},
                         Case{6, 0, 90000}, Case{2, 1, 0}}) {
        game_.SetDifficulty(c.difficulty);
        ASSERT_TRUE(Load("maps\\timed.lvl", "", c.mode));
        EXPECT_EQ(L().GetLevelTimeLimit(), c.limit) << c.difficulty << " mode " << c.mode;
        ASSERT_NE(L().GetSideBar(), nullptr);
        EXPECT_EQ(L().GetSideBar()->GetControl("timer")->IsVisible(), c.limit > 0);
    }
    EXPECT_EQ(Level::ScaleTimeLimit(7, 2), 8) << "7 x 1.15 truncated";
    EXPECT_EQ(Level::ScaleTimeLimit(1999, 6), 1799);
}

TEST_F(LoaderTest, HudTimerAndCountdown)
{
    WriteLevel("timed", 6, 4, 1, {}, "", "<timelimit>20</timelimit>");
    game_.SetDifficulty(4);
    ASSERT_TRUE(Load("maps\\timed.lvl"));
    GameClock::Reset(1000000, 0, false);
    L().StartTimeLimit();
    auto* timer = dynamic_cast<MenuTextBox*>(L().GetSideBar()->GetControl("timer"));
    ASSERT_NE(timer, nullptr);
    struct Step {
        std::uint32_t elapsed; // ms of the 20 s limit
        std::string text;
        int countdown;
    };
    const Step steps[] = {{1000, " 0:19", 15},
                          {4500, " 0:15", 14}, // 15 s left: the first sound
                          {4900, " 0:15", 14}, // the same second: no second sound
                          {5100, " 0:14", 13},
                          {8000, " 0:12", 13}}; // a jump past a second ends the countdown
    for (const Step& s : steps) {
        GameClock::Reset(1000000 + s.elapsed, 0, false);
        L().UpdateHud(false);
        EXPECT_EQ(timer->GetText(), s.text) << s.elapsed;
        EXPECT_EQ(L().GetCountdown(), s.countdown) << s.elapsed;
    }
}

TEST_F(LoaderTest, StartIdPastTheListFallsBackToTheFirst)
{
    WriteLevel("starts", 6, 4, 1, {}, "", "",
               "<pos p1=\"2,1\" p2=\"3,1\" /><pos p1=\"4,2\" p2=\"5,2\" />");
    struct Case {
        const char* reference;
        XPoint position;
    };
    for (const Case c :
         {Case{"1:maps\\starts.lvl", {160, 96}}, Case{"3:maps\\starts.lvl", {96, 64}}}) {
        ASSERT_TRUE(Load(c.reference));
        EXPECT_EQ(game_.GetPlayer(0)->GetCharacter()->GetPosition(), c.position) << c.reference;
    }
}

TEST_F(LoaderTest, HubExitsAreSetUpWithThePlayersPassedIn)
{
    UseExitStandIns();
    // Map cells 1,3 and 1,6 are the hub table's (z1_7, z1_3); 2,2 has no entry.
    WriteLevel("hub", 4, 8, 1, {{0, 1, 3, 3}, {0, 1, 6, 3}, {0, 2, 2, 3}}, "hub=\"\"");
    struct Case {
        std::vector<std::string> completed;
        int open;
    };
    for (const Case& c : {Case{{}, 2}, Case{{"maps\\z1_7.lvl"}, 1},
                          Case{{"maps\\z1_7.lvl", "maps\\z1_3.lvl"}, 0}}) {
        for (const std::string& level : c.completed) {
            game_.GetPlayer(0)->AddCompletedLevel(level);
        }
        ASSERT_TRUE(Load("maps\\hub.lvl"));
        EXPECT_EQ(L().GetOpenExits(), c.open) << c.completed.size();
    }
}

TEST_F(LoaderTest, HubStartBesideTheExitOfThePreviousLevel)
{
    UseExitStandIns();
    WriteLevel("hub", 4, 8, 1, {{0, 1, 6, 3}}, "hub=\"\"");
    ASSERT_TRUE(Load("maps\\hub.lvl", "maps\\z1_3.lvl"));
    // Table cell 1,6 is grid cell 2,7; the first free neighbour tried is grid cell 1,6.
    const XRect rect = game_.GetPlayer(0)->GetCharacter()->GetRect();
    EXPECT_EQ((XPoint{rect.x + rect.w / 2, rect.y + rect.h / 2}), (XPoint{48, 208}));
    ASSERT_TRUE(Load("maps\\hub.lvl", "maps\\nowhere.lvl"));
    EXPECT_EQ(game_.GetPlayer(0)->GetCharacter()->GetPosition(), (XPoint{32, 32}))
        << "a level missing from the table: the start position";

    // Walls on every cell around the exit: placed at the start position instead of nowhere.
    std::vector<MapCell> walled = {{0, 1, 6, 3}};
    for (int x = 0; x <= 2; ++x) {
        for (int y = 5; y <= 7; ++y) {
            if (x != 1 || y != 6) {
                walled.push_back({0, x, y, 1});
            }
        }
    }
    WriteLevel("walled", 4, 8, 1, walled, "hub=\"\"");
    ASSERT_TRUE(Load("maps\\walled.lvl", "maps\\z1_3.lvl"));
    EXPECT_EQ(game_.GetPlayer(0)->GetCharacter()->GetPosition(), (XPoint{32, 32}));
    EXPECT_TRUE(L().IsPlayerInLevel(0));
    EXPECT_TRUE(game_.GetPlayer(0)->GetCharacter()->IsListed()) << "listed in the level";
}

TEST_F(LoaderTest, MalformedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::string level;
        std::string map;
    };
    const std::string head = "<level><index><object id=\"1\" file=\"wall.xml\" /></index>"
                             "<map width=\"4\" height=\"2\" tilesize=\"";
    const std::string tail = "\" floor=\"f.tga\">maps\\bad.map</map><exits /><dropindex />"
                             "<startpos><pos p1=\"0,0\" p2=\"1,0\" /></startpos></level>";
    const Case cases[] = {{"short map", head + "32" + tail, std::string(7, '\0')},
                          {"tile size 0", head + "0" + tail, std::string(8, '\0')}};
    for (const Case& c : cases) {
        root_.WriteResource("maps/bad.lvl", c.level);
        root_.WriteResource("maps/bad.map", c.map);
        EXPECT_FALSE(Load("maps\\bad.lvl")) << c.what;
    }
}

TEST(LevelDrawing, TimerAndScoreTexts)
{
    for (const auto& [ms, text] : std::vector<std::pair<int, std::string>>{
             {65000, " 1:05"}, {600000, "10:00"}, {0, " 0:00"}, {307000, " 5:07"}}) {
        EXPECT_EQ(Level::TimerText(ms), text) << ms;
    }
    for (const auto& [score, text] :
         std::vector<std::pair<int, std::string>>{{1234, "     1234"},
                                                  {0, "        0"},
                                                  {123456789, "123456789"},
                                                  {1234567890, "1234567890"}}) {
        EXPECT_EQ(Level::ScoreText(score), text) << score;
    }
}

} // namespace
} // namespace sessiontest
