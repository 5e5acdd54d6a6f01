// The session on fixture levels: new games entering the hub, the fixed update cadence on the
// game clock, pause and help, the session-end timers, the summary's key states and texts, save
// games written at the hub and read back, and a campaign played from the hub to its end.
#include "session_fixture.h"

#include "GameClock.h"
#include "HighScores.h"
#include "Menu.h"
#include "MenuTextBox.h"
#include "Quellbay.h"
#include "SaveGameFile.h"
#include "SaveGameName.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"
#include "objects/kinds_fixture.h"
#include "test_files.h"

namespace sessiontest {
namespace {

class GameTest : public SessionTest {
protected:
    GameTest()
    {
        UseExitStandIns();
        // A hub with one open exit (table cell 1,3 leads to maps\z1_7.lvl) and that level.
        WriteLevel("hub", 4, 8, 1, {{0, 1, 3, 3}}, "hub=\"\"");
        // A 6 x 4 level with its exit at cell 5,3 back to the hub and a time limit of 1, which the
        // level reads as 1000 ms.
        WriteLevel("z1_7", 6, 4, 1, {{0, 5, 3, 3}}, "",
                   "<exits><exit pos=\"5,3\">maps\\hub.lvl</exit></exits>"
                   "<timelimit>1</timelimit>");
        WriteCampaign("0:maps\\hub.lvl");
    }
    // Runs one frame at the given game time.
    static void FrameAt(Game& game, std::uint32_t time)
    {
        // Sets the clock to exactly that time, keeping its frozen state, so a frame sees the time
        // the test chose rather than real time.
        GameClock::Reset(time, 0, GameClock::IsFrozen());
        game.Frame();
    }
    // Past the first frame's welcome text.
    static void CloseWelcome(Game& game)
    {
        game.Frame();
        // The first frame pops up the welcome; an ASSERT here ends only this helper, not the
        // calling test.
        ASSERT_TRUE(game.IsHelpShown());
        game.HideHelp();
    }
};

TEST_F(GameTest, NewGameEntersTheHubAndShowsTheWelcomeOnce)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetLevel(), nullptr);
    EXPECT_TRUE(game->GetLevel()->IsHub());
    EXPECT_EQ(game->GetLevel()->GetOpenExits(), 1);
    EXPECT_EQ(game->GetCampaignEndState(), 0);
    EXPECT_EQ(host_.songs, std::vector<std::string>{"b.ogg"}) << "rotation starts at the second";
    EXPECT_TRUE(SaveGameExists("Ann.sav")) << "saved at the hub entry";
    // Only the first frame shows the welcome, and it pauses the session until HideHelp.
    game->Frame();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(game->GetHelpText(), "Welcome");
    game->HideHelp();
    EXPECT_FALSE(game->IsPaused());
    game->Frame();
    EXPECT_FALSE(game->IsHelpShown()) << "the welcome comes on the first frame only";
}

TEST_F(GameTest, NewGameRefusals)
{
    struct Case {
        const char* what;
        const char* character;
        int difficulty;
    };
    // Difficulties 0, 3 and 5, and a character file that doesn't exist, must each be refused,
    // leaving no level.
    for (const Case c :
         {Case{"difficulty 0", "hero.xml", 0}, Case{"difficulty 3", "hero.xml", 3},
          Case{"difficulty 5", "hero.xml", 5}, Case{"missing character", "nobody.xml", 2}}) {
        Game game(host_, true, false);
        EXPECT_FALSE(game.NewGame(c.character, "Ann", "h.tga", nullptr, "", "", "", nullptr,
                                  c.difficulty, 0, "campaign.xml"))
            << c.what;
        EXPECT_EQ(game.GetLevel(), nullptr) << c.what;
    }
}

TEST_F(GameTest, ARefusedLevelReturnsToTheMainMenu)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    root_.WriteResource("maps/short.lvl", "<level><index /><map width=\"4\" height=\"2\" "
                                          "tilesize=\"32\" floor=\"f.tga\">maps\\short.map</map>"
                                          "<exits /><dropindex /><startpos><pos p1=\"0,0\" "
                                          "p2=\"1,0\" /></startpos></level>");
    root_.WriteResource("maps/short.map", "1234567"); // one byte short of 4 x 2
    // A level with no layers attribute over a 4 x 2 map needs 8 bytes, so entering it fails.
    EXPECT_FALSE(game->EnterLevel("0:maps\\short.lvl", false));
    EXPECT_EQ(game->GetLevel(), nullptr);
    EXPECT_TRUE(game->IsEndPending());
    EXPECT_FALSE(game->IsEndRestart()) << "back to the menus, not a restart of the bad level";
    // The exit delay is 10 ms and passes only strictly after it, so 11 ms later the frame hands
    // control back: one main menu, one delete.
    FrameAt(*game, GameClock::GameTime() + 11);
    EXPECT_EQ(host_.menus, std::vector<std::string>{"mainmenu.mnu"});
    EXPECT_EQ(host_.deletes, 1);
}

TEST_F(GameTest, OneUpdatePerDueFrameAndNoCatchUp)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    const int interval = game->GetUpdateInterval();
    // 1000 / 120 in integer arithmetic is 8 ms.
    ASSERT_EQ(interval, 1000 / 120);
    const std::uint32_t start = GameClock::GameTime();
    const int before = game->GetUpdateCount();
    FrameAt(*game, start + interval); // exactly one interval: not yet due
    EXPECT_EQ(game->GetUpdateCount(), before);
    // An update is due only strictly after the interval: +8 gives none, +9 gives one.
    FrameAt(*game, start + interval + 1);
    EXPECT_EQ(game->GetUpdateCount(), before + 1);
    FrameAt(*game, start + interval + 1 + 1000); // a one-second stall
    EXPECT_EQ(game->GetUpdateCount(), before + 2) << "one update, no catch-up";
    // The next due time counts from the stalled update, not the old schedule: 2 ms later nothing
    // runs, where a catch-up would run many.
    FrameAt(*game, start + interval + 1 + 1000 + 2);
    EXPECT_EQ(game->GetUpdateCount(), before + 2);
    game->TogglePause();
    EXPECT_TRUE(GameClock::IsFrozen()) << "the pause stops the game clock";
    game->TogglePause();
    EXPECT_FALSE(GameClock::IsFrozen());
}

TEST_F(GameTest, SecondHelpRequestOnlyReplacesTheText)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    // Two requests with no HideHelp between them: the text is replaced, and one HideHelp undoes
    // both the pause and the frozen clock.
    game->ShowHelp("first");
    game->ShowHelp("second");
    EXPECT_TRUE(game->IsPaused());
    EXPECT_TRUE(game->IsHelpShown());
    auto* box = dynamic_cast<MenuTextBox*>(game->GetHelpMenu()->GetControl("txt_helpbox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "second");
    game->HideHelp();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(GameClock::IsFrozen());
}

TEST_F(GameTest, SessionEndTimers)
{
    struct Step {
        bool allDead;
        std::uint32_t delay;
        bool restart;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Per the expectations, a death sets a 5000 ms timer that restarts the level and an exit a 10
    // ms timer back to the menus; a second death leaves the timer as it was, while an exit after a
    // death takes over.
    const Case cases[] = {{"death", {{true, 5000, true}}},
                          {"exit", {{false, 10, false}}},
                          {"death twice keeps the timer", {{true, 5000, true}, {true, 5000, true}}},
                          {"exit replaces death", {{true, 5000, true}, {false, 10, false}}}};
    for (const Case& c : cases) {
        // A session built from a null sound manager alone is enough to drive the end timers
        // without a level.
        Game game(static_cast<SoundManager*>(nullptr));
        for (const Step& s : c.steps) {
            game.EndSession(s.allDead);
            EXPECT_TRUE(game.IsEndPending()) << c.what;
            EXPECT_EQ(game.GetEndDelay(), s.delay) << c.what;
            EXPECT_EQ(game.IsEndRestart(), s.restart) << c.what;
        }
    }
}

TEST_F(GameTest, DeathTimerRestartsTheLevelAndExitReturnsToTheMenus)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    const Level* hub = game->GetLevel();
    const std::uint32_t start = GameClock::GameTime();
    game->EndSession(true);
    // At exactly 5000 ms nothing happens; 1 ms later the level is entered again as a new Level, so
    // the pointer changes and the host shows no menus.
    FrameAt(*game, start + 5000);
    EXPECT_EQ(game->GetLevel(), hub) << "not before 5000 ms have passed";
    FrameAt(*game, start + 5001);
    EXPECT_NE(game->GetLevel(), hub) << "the level was entered again";
    EXPECT_FALSE(game->IsEndPending());
    EXPECT_TRUE(host_.menus.empty());

    const std::uint32_t exitAt = GameClock::GameTime();
    // Then an exit from the restarted level returns to the main menu after its 10 ms.
    game->EndSession(false);
    FrameAt(*game, exitAt + 11);
    EXPECT_EQ(host_.menus, std::vector<std::string>{"mainmenu.mnu"});
    EXPECT_EQ(host_.deletes, 1);
}

// Level keys open doors of the level they were found in; the hub takes them away, whether or not
// a save is written on the way in (a player with no name gets none).
TEST_F(GameTest, EnteringTheHubDiscardsTheLevelKeys)
{
    // Three key files built alike; per the expectations below the blue and red ones are dropped at
    // the hub while the gold one stays.
    root_.WriteResource("bluekey.xml", objtest::KeyXml("bluekey.xml", "regular"));
    root_.WriteResource("redkey.xml", objtest::KeyXml("redkey.xml", "regular"));
    root_.WriteResource("goldkey.xml", objtest::KeyXml("goldkey.xml", "regular"));
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "saved on the way" : "no save written");
        auto game = NewSession(true);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->EnterLevel("0:maps\\z1_7.lvl", false));
        ASSERT_FALSE(game->GetLevel()->IsHub());
        for (int slot = 0; slot < 2; ++slot) {
            Player* player = game->GetPlayer(slot);
            if (!named) {
                player->SetName("");
            }
            // The red key is added twice, so the hub must remove every copy, not one.
            for (const char* key : {"bluekey.xml", "redkey.xml", "redkey.xml", "goldkey.xml"}) {
                ASSERT_TRUE(player->AddToInventory(game->GetObject(key))) << key;
            }
        }
        // Entering the hub from inside the level is where the keys are taken.
        ASSERT_TRUE(game->EnterLevel("0:maps\\hub.lvl", false));
        ASSERT_TRUE(game->GetLevel()->IsHub());
        for (int slot = 0; slot < 2; ++slot) {
            const Player* player = game->GetPlayer(slot);
            EXPECT_EQ(player->CountItems("bluekey.xml"), 0) << slot;
            EXPECT_EQ(player->CountItems("redkey.xml"), 0) << slot;
            EXPECT_EQ(player->CountItems("goldkey.xml"), 1) << slot << ": not a level key";
        }
    }
}

TEST(SessionSummary, KeyStates)
{
    struct Case {
        int state;
        bool pressed;
        int next;
    };
    // A key held when the summary starts must be released, pressed and released again.
    const Case cases[] = {{-1, true, -1}, {-1, false, 0}, {0, false, 0},
                          {0, true, 1},   {1, true, 1},   {1, false, 2}};
    // Traced: a key held at the start stays at -1 while pressed, becomes 0 on release, 1 on the
    // next press and 2, done, on its release.
    for (const Case& c : cases) {
        EXPECT_EQ(Game::NextSummaryKeyState(c.state, c.pressed), c.next)
            << c.state << (c.pressed ? " pressed" : " released");
    }
}

TEST(SessionSummary, TextsByMode)
{
    PlayerLevelStats stats;
    stats.creaturesKilled = 5;
    stats.creatureBonus = 20;
    stats.generatorsKilled = 1;
    stats.generatorBonus = 20;
    stats.crystalsCollected = 1;
    stats.crystalBonus = 200;
    stats.allCrystalsBonus = 400;
    stats.totalBonus = 640;
    // Mode 0 shows every line with the bonuses, the total here being 20 + 20 + 200 + 400 = 640;
    // the 2 is the crystal count shown after the slash.
    EXPECT_EQ(Game::SummaryText(stats, 2, 1234, 0),
              "Creatures Killed: 5\nCreature Bonus: 20\nGenerators Killed: 1\nGenerator Bonus: "
              "20\nCrystals Collected: 1/2\nCrystal Bonus: 200\nAll Crystals Collected Bonus: "
              "400\nTotal Bonuses: 640\nScore: 1234");
    // Mode 1 leaves out every bonus line.
    EXPECT_EQ(Game::SummaryText(stats, 2, 1234, 1),
              "Creatures Killed: 5\nGenerators Killed: 1\nCrystals Collected: 1/2\nScore: 1234");
}

TEST_F(GameTest, SaveLoadAndRestoreDeadPlayers)
{
    // A two-player session at difficulty 4; entering the hub has already written the two-player
    // save.
    auto game = NewSession(true, 4);
    ASSERT_NE(game, nullptr);
    const std::string file = SaveGameFileName("Ann", true, "Bob", true);
    ASSERT_TRUE(SaveGameExists(file));
    Player* bob = game->GetPlayer(1);
    // Ann dies; restoring reloads her from that save, while Bob, still alive, stays the same
    // Player object.
    game->GetPlayer(0)->GetCharacter()->SetHealth(0);
    game->RestorePlayers(true);
    EXPECT_GT(game->GetPlayer(0)->GetCreatureHealth(), 0) << "the dead player as last saved";
    EXPECT_EQ(game->GetPlayer(1), bob) << "the living one untouched";

    // The first session is destroyed before a second one loads the same file through the host.
    game.reset();
    Game loaded(host_);
    ASSERT_TRUE(loaded.LoadGame(file));
    EXPECT_EQ(loaded.GetDifficulty(), 4);
    ASSERT_NE(loaded.GetPlayer(0), nullptr);
    ASSERT_NE(loaded.GetPlayer(1), nullptr);
    EXPECT_EQ(loaded.GetPlayer(1)->GetName(), "Bob");
    ASSERT_NE(loaded.GetLevel(), nullptr);
    EXPECT_TRUE(loaded.GetLevel()->IsHub());
}

TEST_F(GameTest, CorruptOrUnknownSavesLeaveTheSessionEmpty)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // Broken XML, a difficulty the game refuses, and a save whose only player holds nothing but a
    // name; each must leave the new session without players or level.
    const Case cases[] = {
        {"not XML", "<savegame><difficulty>"},
        {"difficulty 3",
         "<savegame><difficulty>3</difficulty><campaign>c</campaign><players><player slot=\"0\">"
         "<name>A</name></player></players></savegame>"},
        {"a player that does not resolve",
         "<savegame><difficulty>2</difficulty><campaign>c</campaign><players><player slot=\"0\">"
         "<name>A</name></player></players></savegame>"}};
    for (const Case& c : cases) {
        // X.sav is rewritten before each case, so each load sees only its own text.
        testfiles::Write(Quellbay::PlayerDataFolder() + "X.sav", c.text);
        Game game(host_);
        EXPECT_FALSE(game.LoadGame("X.sav")) << c.what;
        EXPECT_EQ(game.GetPlayer(0), nullptr) << c.what;
        EXPECT_EQ(game.GetLevel(), nullptr) << c.what;
    }
}

// A real save with one value of its character changed: a dead character, one with no health to
// heal to, and a character file named by a path, are refused like a save that does not parse;
// the present player of a restore stays.
TEST_F(GameTest, SavesOfADeadOrMisplacedCharacterAreRefused)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool loads;
    };
    // Health of 1 is the only edit expected to load.
    const Case cases[] = {
        {"health 1 still loads", "<health>", "<health>1", true},
        {"health 0", "<health>", "<health>0", false},
        {"health below 0", "<health>", "<health>-5", false},
        {"max health 0", "<maxhealth>", "<maxhealth>0", false},
        {"max health below 0", "<maxhealth>", "<maxhealth>-1", false},
        {"a path back into the resources", "<name>hero.xml", "<name>..\\resources\\hero.xml",
         false},
        {"a path with slashes", "<name>hero.xml", "<name>../resources/hero.xml", false},
        {"no name", "<name>hero.xml", "<name>", false},
    };
    // Each difficulty starts its own session, whose hub entry wrote Ann.sav; every case edits that
    // saved text.
    for (const int difficulty : {2, 4}) {
        auto game = NewSession(false, difficulty);
        ASSERT_NE(game, nullptr);
        const std::string file = SaveGameFileName("Ann", true, "", false);
        const std::string path = Quellbay::PlayerDataFolder() + file;
        const std::string saved = testfiles::Read(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", difficulty " + std::to_string(difficulty));
            std::string text = saved;
            // The search texts include the tag and its start, so '<name>hero.xml' finds the
            // character's file name rather than any other <name> element.
            const std::size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << saved;
            // The old value (digits, or the rest of the name) is replaced up to the closing tag.
            const std::size_t end = text.find('<', at + 1);
            // E.g. '<health>37</health>' searched for '<health>' puts at on '<health>' and end on
            // '</health>', and replacing with '<health>0' gives '<health>0</health>'.
            text.replace(at, end - at, c.to);
            ASSERT_TRUE(testfiles::Write(path, text));

            Game loaded(host_);
            EXPECT_EQ(loaded.LoadGame(file), c.loads);
            EXPECT_EQ(loaded.GetPlayer(0) != nullptr, c.loads);
            EXPECT_EQ(loaded.GetLevel() != nullptr, c.loads);

            // The restore reads the same edited file: a refused save leaves the dead present
            // player in place, a loadable one brings back a living character.
            Player* present = game->GetPlayer(0);
            present->GetCharacter()->SetHealth(0);
            game->RestorePlayers(true);
            if (!c.loads) {
                EXPECT_EQ(game->GetPlayer(0), present) << "the present player stays";
            } else {
                EXPECT_GT(game->GetPlayer(0)->GetCreatureHealth(), 0);
            }
            // Health back to 10 so the next case starts from a living character.
            game->GetPlayer(0)->GetCharacter()->SetHealth(10);
        }
    }
}

TEST_F(GameTest, ExitThenTimeOutSavesALivingCharacter)
{
    auto game = NewSession(false, 4);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    ASSERT_TRUE(game->EnterLevel("0:maps\\z1_7.lvl", false));
    Level* level = game->GetLevel();
    ASSERT_EQ(level->GetLevelTimeLimit(), 1000);
    GameObject* creature = game->GetPlayer(0)->GetCharacter();
    // Leaving with the level completed, then letting the 1000 ms limit pass before the next
    // update: the session must still reach the hub with Ann alive.
    level->PlayerLeaveTo(creature, "0:maps\\hub.lvl", true);
    // The time runs out in the very next update.
    FrameAt(*game, GameClock::GameTime() + 2000);
    ASSERT_NE(game->GetLevel(), nullptr);
    EXPECT_TRUE(game->GetLevel()->IsHub());
    EXPECT_GT(game->GetPlayer(0)->GetCreatureHealth(), 0);
    // The hub's save is read into a separate Player, so the stored character is checked and not
    // only the live one.
    SaveGameFile save;
    ASSERT_TRUE(save.Load("Ann.sav"));
    Player stored;
    ASSERT_TRUE(stored.Load(game.get(), *save.GetPlayer(0)));
    EXPECT_GT(stored.GetCreatureHealth(), 0) << "the hub save holds a living character";
}

TEST_F(GameTest, TimeOutKillsEveryPlayerInASlotOnTheHardDifficulties)
{
    struct Case {
        int difficulty;
        bool killed;
    };
    // On difficulties 4 and 6 the timeout kills both, even Ann, who left without completing; on 2
    // neither dies.
    for (const Case c : {Case{4, true}, Case{6, true}, Case{2, false}}) {
        auto game = NewSession(true, c.difficulty);
        ASSERT_NE(game, nullptr);
        CloseWelcome(*game);
        ASSERT_TRUE(game->EnterLevel("0:maps\\z1_7.lvl", false));
        // Ann has left; Bob is still in the level when the time runs out.
        game->GetLevel()->PlayerLeaveTo(game->GetPlayer(0)->GetCharacter(), "0:maps\\hub.lvl",
                                        false);
        // 5000 ms is well past the 1000 ms limit.
        FrameAt(*game, GameClock::GameTime() + 5000);
        EXPECT_EQ(game->GetPlayer(0)->GetCreatureHealth() <= 0, c.killed) << c.difficulty;
        EXPECT_EQ(game->GetPlayer(1)->GetCreatureHealth() <= 0, c.killed) << c.difficulty;
    }
}

TEST_F(GameTest, CompletedLevelShowsItsSummaryUntilAKeyIsPressedAndReleased)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    ASSERT_TRUE(game->EnterLevel("0:maps\\z1_7.lvl", false));
    Level* level = game->GetLevel();
    GameObject* exit = level->GridObjectAt({6, 4});
    ASSERT_NE(exit, nullptr);
    ASSERT_EQ(exit->GetTypeId(), ObjectType::kExit);
    level->PlayerExit(game->GetPlayer(0)->GetCharacter(), exit, true);
    FrameAt(*game, GameClock::GameTime() + 100);
    ASSERT_TRUE(game->IsSummaryShown()) << "a level left through an exit shows its summary";
    EXPECT_EQ(level->GetNextLevel(), "0:maps\\hub.lvl");
    auto* text = dynamic_cast<MenuTextBox*>(game->GetLoadingMenu()->GetControl("txt_summary1"));
    ASSERT_NE(text, nullptr);
    // rfind from position 0 can only match at the start, so this checks the summary begins with
    // the kills line.
    EXPECT_EQ(text->GetText().rfind("Creatures Killed: 0\n", 0), 0u);
    EXPECT_TRUE(text->IsVisible());
    // With no input device, 30 frames bring no key: the summary stays, its key state waits at 0
    // for a press, and the level is not left.
    for (int i = 0; i < 30; ++i) {
        game->Frame();
    }
    EXPECT_TRUE(game->IsSummaryShown()) << "no key, no end";
    EXPECT_EQ(game->GetSummaryKeyState(), 0);
    EXPECT_EQ(game->GetLevel(), level);
}

// A two-player game's save puts both players' scores in the two-player table, none in the
// one-player table, and writes the scores file anew at every save.
TEST_F(GameTest, TwoPlayerSavesRecordBothScoresAndRewriteTheScoresFile)
{
    // The scores are local and the game is declared after them, so the session is destroyed first
    // and host_.scores stays valid while it lives.
    HighScores scores;
    scores.Clear();
    host_.scores = &scores;
    auto game = NewSession(true);
    ASSERT_NE(game, nullptr);
    // The first entry of that name in the table, or nullptr.
    const auto entryOf = [&](ScoreTable table, const std::string& name) -> const ScoreRecord* {
        for (const ScoreRecord& entry : scores.GetTable(table)) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    };
    const std::string file = Quellbay::PlayerDataFolder() + HighScores::kFileName;
    struct Step {
        int ann;
        int bob;
    };
    // The 0, 0 step checks what the new game's hub entry saved; each later step changes the scores
    // and saves, and both entries must follow, in memory and on disk.
    for (const Step step : {Step{0, 0}, Step{1234, 0}, Step{1234, 5678}}) {
        game->GetPlayer(0)->GetScoreRecord()->score = step.ann;
        game->GetPlayer(1)->GetScoreRecord()->score = step.bob;
        if (step.ann != 0 || step.bob != 0) {
            ASSERT_TRUE(game->SaveGame());
        } // else the new game's hub entry saved
        SCOPED_TRACE(std::to_string(step.ann) + " " + std::to_string(step.bob));
        for (const auto& [name, score] : {std::pair<std::string, int>{"Ann", step.ann},
                                          std::pair<std::string, int>{"Bob", step.bob}}) {
            const ScoreRecord* entry = entryOf(ScoreTable::TwoPlayer, name);
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->score, score) << name;
            EXPECT_EQ(entryOf(ScoreTable::OnePlayer, name), nullptr) << name;
        }
        // Saving again updates the two entries in place instead of adding new ones.
        EXPECT_EQ(scores.GetTable(ScoreTable::TwoPlayer).size(), 2u) << "one entry per player";
        // A fresh HighScores, expected to hold what the scores file holds, so stale file content
        // would fail here.
        HighScores onDisk;
        const ScoreRecord* ann = nullptr;
        const ScoreRecord* bob = nullptr;
        for (const ScoreRecord& entry : onDisk.GetTable(ScoreTable::TwoPlayer)) {
            // Keeps the last entry of each name.
            ann = entry.name == "Ann" ? &entry : ann;
            bob = entry.name == "Bob" ? &entry : bob;
        }
        ASSERT_NE(ann, nullptr) << testfiles::Read(file);
        ASSERT_NE(bob, nullptr) << testfiles::Read(file);
        EXPECT_EQ(ann->score, step.ann) << "the file is written at this save";
        EXPECT_EQ(bob->score, step.bob) << "the file is written at this save";
    }
}

// Back in the hub from a level with her wounds: on difficulties 1 and 2 she enters it, and its
// save holds her, at full health; on 4 and 6 she keeps her wounds.
TEST_F(GameTest, EasyDifficultiesEnterAndSaveTheHubAtFullHealth)
{
    struct Case {
        int difficulty;
        bool healed;
    };
    // Per the cases, difficulties 1 and 2 heal and 4 and 6 don't.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{4, false}, Case{6, false}}) {
        SCOPED_TRACE(c.difficulty);
        auto game = NewSession(false, c.difficulty);
        ASSERT_NE(game, nullptr);
        CloseWelcome(*game);
        ASSERT_TRUE(game->EnterLevel("0:maps\\z1_7.lvl", false));
        Creature* ann = game->GetPlayer(0)->GetCharacter();
        const int full = ann->GetMaxHealth();
        // A quarter in integer division, e.g. 30 gives 7, so the wounded and healed values differ.
        ann->SetHealth(full / 4);
        game->GetLevel()->PlayerLeaveTo(ann, "0:maps\\hub.lvl", true);
        // 100 ms is enough for the next update to carry out the leave.
        FrameAt(*game, GameClock::GameTime() + 100);
        ASSERT_NE(game->GetLevel(), nullptr);
        ASSERT_TRUE(game->GetLevel()->IsHub());
        const int expected = c.healed ? full : full / 4;
        EXPECT_EQ(game->GetPlayer(0)->GetCreatureHealth(), expected);
        SaveGameFile save;
        ASSERT_TRUE(save.Load("Ann.sav"));
        Player stored;
        // The save is checked through a separate Player, so the stored health is compared, not the
        // live one.
        ASSERT_TRUE(stored.Load(game.get(), *save.GetPlayer(0)));
        EXPECT_EQ(stored.GetCreatureHealth(), expected) << "the hub's save";
    }
}

TEST_F(GameTest, CampaignPlayedThroughToItsEnd)
{
    auto game = NewSession(false);
    ASSERT_NE(game, nullptr);
    CloseWelcome(*game);
    // Out of the hub into its one level.
    game->GetLevel()->PlayerLeaveTo(game->GetPlayer(0)->GetCharacter(), "0:maps\\z1_7.lvl", false);
    FrameAt(*game, GameClock::GameTime() + 100);
    ASSERT_NE(game->GetLevel(), nullptr);
    // The level file is reported without the '0:' prefix the session was given.
    ASSERT_EQ(game->GetLevel()->GetLevelFile(), "maps\\z1_7.lvl");
    // Back to the hub with the level completed: its exit locks, none is left open.
    game->GetLevel()->PlayerLeaveTo(game->GetPlayer(0)->GetCharacter(), "0:maps\\hub.lvl", true);
    FrameAt(*game, GameClock::GameTime() + 100);
    ASSERT_TRUE(game->GetLevel()->IsHub());
    EXPECT_EQ(game->GetLevel()->GetOpenExits(), 0);
    // With no open exit left the campaign end state is 1, and the next frame shows string 100 and
    // pauses.
    EXPECT_EQ(game->GetCampaignEndState(), 1);
    game->Frame();
    EXPECT_EQ(game->GetHelpText(), "All done");
    EXPECT_TRUE(game->IsPaused());
    game->HideHelp();
    game->Frame(); // the pop-up closed: the return to the menus is armed
    EXPECT_TRUE(game->IsEndPending());
    // After the 10 ms exit delay, strictly passed, the host returns to the main menu and deletes
    // the game once.
    FrameAt(*game, GameClock::GameTime() + 11);
    EXPECT_EQ(host_.menus, std::vector<std::string>{"mainmenu.mnu"});
    EXPECT_EQ(host_.deletes, 1);
}

} // namespace
} // namespace sessiontest
