// Exits: what loading leaves locked, unlocking by keys and by all enemies dead, and the
// state machine that takes players' characters, closes and sends them on.
#include "objects/Exit.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

class ExitTest : public PlayerKindsTest {
protected:
    // The exit is placed at cell (8, 5) unless another cell is given; the library is cleared first
    // so the file just written is the one read.
    Exit* PlaceExit(const std::string& xml, const XPoint& cell = {8, 5})
    {
        root_->WriteResource("exit.xml", xml);
        game_->GetLibrary().Clear();
        Exit* exit = Make<Exit>("exit.xml");
        EXPECT_NE(exit, nullptr);
        if (exit != nullptr) {
            EXPECT_TRUE(L().PlaceAtTile(cell, exit));
        }
        return exit;
    }
    // Finishes the dissolve of a character as drawing would.
    static void Dissolve(Creature& creature)
    {
        // Eight draws are as many frames as the dissolve takes, so after them the character is
        // hidden.
        for (int i = 0; i < 8; ++i) {
            creature.Draw({0, 0}, {0, 0});
        }
    }
    // Runs updates (animations stepped before each) until the exit reaches state; false when it
    // never does within 20.
    bool UpdateUntil(Exit& exit, int state)
    {
        // Gives up after 20 rounds, so a state that is never reached cannot hang the test.
        for (int i = 0; i < 20 && exit.GetState() != state; ++i) {
            Advance(1);
            L().Update();
        }
        return exit.GetState() == state;
    }
};

TEST_F(ExitTest, LoadingLocksWhatNeedsAKey)
{
    struct Case {
        const char* name;
        std::string unlockKey;
        std::string extra;
        int state;
        std::vector<std::string> keys; // unlock calls afterwards
        int after;
    };
    // An exit with no key and one needed starts Closed; a key name or more than one needed key
    // starts it Locked, and enough matching unlocks bring it to Closed; "alldead" stays Locked
    // here because no update runs.
    const Case cases[] = {
        {"no key", "", "", ExitState::kClosed, {}, ExitState::kClosed},
        {"no key, two needed",
         "",
         "<numkeys>2</numkeys>",
         ExitState::kLocked,
         {},
         ExitState::kLocked},
        {"keyed", "gold.xml", "", ExitState::kLocked, {"gold.xml"}, ExitState::kClosed},
        {"two keys, one held",
         "gold.xml",
         "<numkeys>2</numkeys>",
         ExitState::kLocked,
         {"gold.xml"},
         ExitState::kLocked},
        {"two keys held",
         "gold.xml",
         "<numkeys>2</numkeys>",
         ExitState::kLocked,
         {"gold.xml", "gold.xml"},
         ExitState::kClosed},
        {"all dead", "alldead", "<unlockonalldead/>", ExitState::kLocked, {}, ExitState::kLocked},
    };
    for (const Case& c : cases) {
        root_->WriteResource("e.xml", ExitXml(c.unlockKey, c.extra));
        game_->GetLibrary().Clear();
        std::unique_ptr<Exit> first(Make<Exit>("e.xml"));
        // A second object made from the same file checks that a copy starts in the same state as
        // the first one.
        std::unique_ptr<Exit> copy(Make<Exit>("e.xml"));
        ASSERT_TRUE(first && copy) << c.name;
        EXPECT_EQ(first->GetState(), c.state) << c.name;
        EXPECT_EQ(copy->GetState(), c.state) << c.name << ": copies keep it";
        EXPECT_EQ(first->IsLocked(), c.state == ExitState::kLocked) << c.name;
        EXPECT_TRUE(first->GetTargetLevel().empty()) << "targetlevelid is never used";
        // 0x1 is the collision bit of the word "player" in the mask table of the object tests.
        EXPECT_EQ(first->GetCollisionMask(), 0x1);
        for (const std::string& key : c.keys) {
            // Unlocks are applied only to the copy; the first object is checked only as loaded.
            copy->Unlock(key);
        }
        EXPECT_EQ(copy->GetState(), c.after) << c.name;
    }
}

TEST_F(ExitTest, RefusesFilesWithoutTargetOrAnAnimation)
{
    // Overwriting the first five characters with "<zzzz" removes, in turn, the target level
    // element, the completedclosing animation name and the unlockkey element; each removal must
    // make the file fail to load.
    for (const char* part : {"<targetlevelid>", "name=\"completedclosing\"", "<unlockkey>"}) {
        // ExitXml("") still writes an unlockkey element, with an empty key, so every part searched
        // for is present.
        std::string xml = ExitXml("");
        xml.replace(xml.find(part), 5, "<zzzz");
        root_->WriteResource("bad.xml", xml);
        game_->GetLibrary().Clear();
        EXPECT_EQ(game_->GetObject("bad.xml"), nullptr) << part;
    }
}

TEST_F(ExitTest, CompletedVariantShowsTheTwinAnimation)
{
    Exit* exit = PlaceExit(ExitXml(""));
    ASSERT_NE(exit, nullptr);
    // Variant 1 shows the animation one index past the one for the state, while GetState still
    // reports the state itself.
    exit->SetVariant(1);
    EXPECT_EQ(exit->GetCurrentAnimationIndex(), ExitState::kClosed + 1);
    exit->SetLocked(true);
    exit->SetState(ExitState::kLocked);
    // Locked with variant 1 shows animation 9, yet GetState still returns kLocked.
    EXPECT_EQ(exit->GetCurrentAnimationIndex(), 9);
    EXPECT_EQ(exit->GetState(), ExitState::kLocked);
}

TEST_F(ExitTest, AllDeadUnlocksTheUpdateAfterTheLastEnemyWentUncounted)
{
    Exit* exit = PlaceExit(ExitXml("alldead", "<unlockonalldead/>"));
    ASSERT_NE(exit, nullptr);
    Creature* enemy = PlaceEnemy({400, 300});
    ASSERT_NE(enemy, nullptr);
    L().Update(); // counts one enemy
    L().Update();
    EXPECT_TRUE(exit->IsLocked());
    // The enemy is taken out of the level and destroyed, so it no longer appears in the count.
    L().RemoveObject(enemy);
    delete enemy;
    L().Update(); // reads the count of the last update (1); counts 0
    EXPECT_TRUE(exit->IsLocked());
    L().Update();
    // Only the second update after the removal reads a count of 0 and unlocks the exit to Closed.
    EXPECT_EQ(exit->GetState(), ExitState::kClosed);
    EXPECT_FALSE(exit->IsLocked());

    // Any other unlock key never unlocks, however dead the level is.
    Exit* other = PlaceExit(ExitXml("gold.xml", "<unlockonalldead/>"), {10, 5});
    ASSERT_NE(other, nullptr);
    L().Update();
    L().Update();
    EXPECT_EQ(other->GetState(), ExitState::kLocked);
}

TEST_F(ExitTest, AllDeadIsNotFooledByTheFirstUpdate)
{
    // Before any update the level has counted nothing: an exit must not read that as "none".
    Exit* exit = PlaceExit(ExitXml("alldead", "<unlockonalldead/>"));
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(PlaceEnemy({400, 300}), nullptr);
    L().Update();
    EXPECT_TRUE(exit->IsLocked());
    L().Update();
    EXPECT_TRUE(exit->IsLocked());
}

TEST_F(ExitTest, LockedExitsIgnorePlayers)
{
    Exit* exit = PlaceExit(ExitXml("gold.xml"));
    ASSERT_NE(exit, nullptr);
    // With 32-pixel cells this point lies inside the exit's cell (8, 5).
    AddPlayer(0, {8 * 32 + 4, 5 * 32 + 4});
    for (int i = 0; i < 5; ++i) {
        Advance(1);
        L().Update();
    }
    // Five updates pass with the player inside the exit, yet a locked exit neither activates nor
    // starts the player's dissolve.
    EXPECT_FALSE(exit->IsActive());
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectNormal);
}

TEST_F(ExitTest, TwoPlayersEndToEnd)
{
    L().SetLevelFile("maps\\a.lvl");
    // Taking this exit should lead to maps\b.lvl, as checked at the end.
    L().SetExitTarget("7,4", "maps\\b.lvl");
    Exit* exit = PlaceExit(ExitXml(""));
    ASSERT_NE(exit, nullptr);
    AddPlayer(0, {8 * 32 + 2, 5 * 32 + 2});
    // Player 1 starts two cells below the exit, out of its reach.
    AddPlayer(1, {8 * 32 + 2, 7 * 32});
    L().Update();
    EXPECT_TRUE(exit->IsActive());
    EXPECT_EQ(exit->GetState(), ExitState::kOpening);

    // The second player arrives while the exit opens: not taken until it is open.
    XPoint position = Hero(1).GetPosition();
    // Moving player 1 in the region grid first and only then setting its position keeps the grid's
    // buckets in step with where it stands.
    L().MoveInRegionGrid(position, {8 * 32 + 6, 5 * 32 + 6}, Hero(1));
    Hero(1).SetPosition(position);
    L().Update();
    EXPECT_EQ(Hero(1).GetEffectState(), kEffectNormal);
    ASSERT_TRUE(UpdateUntil(*exit, ExitState::kOpen));
    L().Update();
    // Both players are taken on the first update after the exit is open, player 0 first.
    ASSERT_EQ(exit->GetPlayersTaken().size(), 2u);
    EXPECT_EQ(exit->GetPlayersTaken()[0], &Hero(0));
    EXPECT_TRUE(Hero(0).IsInTransit() && Hero(1).IsInTransit());

    // One dissolved, one still dissolving: the exit stays open and takes nobody twice.
    Dissolve(Hero(0));
    // While one taken player is still dissolving the exit stays open, and the list of taken
    // players does not grow.
    L().Update();
    EXPECT_EQ(exit->GetState(), ExitState::kOpen);
    EXPECT_EQ(exit->GetPlayersTaken().size(), 2u);
    Dissolve(Hero(1));
    L().Update();
    EXPECT_EQ(exit->GetState(), ExitState::kClosing);
    ASSERT_TRUE(UpdateUntil(*exit, ExitState::kClosed));
    EXPECT_FALSE(exit->IsActive());
    EXPECT_FALSE(L().IsPlayerInLevel(0));
    EXPECT_FALSE(L().IsPlayerInLevel(1));
    EXPECT_EQ(L().GetNextLevel(), "maps\\b.lvl");
    // Player 1's effect state is back to normal after the trip.
    EXPECT_EQ(Hero(1).GetEffectState(), kEffectNormal);
}

TEST_F(ExitTest, HiddenPlayersAreNotTaken)
{
    Exit* exit = PlaceExit(ExitXml(""));
    ASSERT_NE(exit, nullptr);
    AddPlayer(0, {8 * 32 + 2, 5 * 32 + 2});
    L().Update();
    ASSERT_TRUE(UpdateUntil(*exit, ExitState::kOpen));
    // A hidden player standing in the exit is skipped, so the exit closes having taken nobody.
    Hero(0).SetEffectState(kEffectHidden); // gone into a teleporter meanwhile
    L().Update();
    EXPECT_TRUE(exit->GetPlayersTaken().empty());
    EXPECT_EQ(exit->GetState(), ExitState::kClosing);
    ASSERT_TRUE(UpdateUntil(*exit, ExitState::kClosed));
    EXPECT_TRUE(L().IsPlayerInLevel(0)) << "nobody travelled";
    // No next level is set, because nobody left through the exit.
    EXPECT_TRUE(L().GetNextLevel().empty());
}

} // namespace
} // namespace objtest
