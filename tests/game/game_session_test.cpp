// The part of the session that levels and objects call: the end-of-session request, the
// current session and its level, and objects made through it.
#include "Game.h"
#include "GameClock.h"
#include "level/Level.h"
#include "objects/object_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GameSession, EndSessionTimerTable)
{
    struct Case {
        bool running; // a timer runs before the request
        bool allDead; // the request
        std::uint32_t delay;
        bool restart;
    };
    const Case cases[] = {
        {false, true, 5000, true},
        {false, false, 10, false},
        {true, true, 5000, true}, // the running restart timer stays
        {true, false, 10, false}, // leaving for the menus replaces it
    };
    for (const Case& c : cases) {
        Game game(nullptr);
        if (c.running) {
            game.EndSession(true);
        }
        game.EndSession(c.allDead);
        EXPECT_TRUE(game.IsEndPending());
        EXPECT_EQ(game.GetEndDelay(), c.delay) << c.running << c.allDead;
        EXPECT_EQ(game.IsEndRestart(), c.restart) << c.running << c.allDead;
    }
}

TEST(GameSession, CurrentSessionAndObjectsMadeInIt)
{
    EXPECT_EQ(Game::Current(), nullptr);
    objtest::DataRoot root;
    root.WritePicture("wall.tga", 32, 32);
    root.WriteResource("w.xml", objtest::WallXml());
    {
        Game game(nullptr);
        EXPECT_EQ(Game::Current(), &game);
        EXPECT_EQ(game.GetDifficulty(), 2);
        game.SetLevel(std::make_unique<Level>(&game));
        std::unique_ptr<GameObject> wall(game.GetObject("w.xml"));
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->GetLevel(), game.GetLevel());
        const std::unique_ptr<GameObject> another(game.GetLevel()->GetObject("w.xml"));
        EXPECT_NE(another, nullptr);
        EXPECT_EQ(game.GetObject("missing.xml"), nullptr);
    }
    EXPECT_EQ(Game::Current(), nullptr);
}

} // namespace
