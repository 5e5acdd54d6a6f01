// A player's character bumping into the kinds: keys taken, doors and containers opened with
// keys (or the "need a key" sound repeated at most every 500 ms), power-ups taken within the
// per-name limit, info centres visited; and a small level walked from a key to an exit.
#include "level/LevelKinds.h"
#include "objects/Container.h"
#include "objects/Door.h"
#include "objects/Exit.h"
#include "objects/InfoCenter.h"
#include "objects/Key.h"
#include "objects/PowerUp.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

class BumpTest : public PlayerKindsTest {
protected:
    // Writes the file, makes a T from it and places it at the grid cell. A failed Make or
    // placement is only reported as a failed expectation, never an abort, so callers check the
    // result with ASSERT.
    template <class T>
    T* PlaceInGrid(const std::string& file, const std::string& xml, const XPoint& cell)
    {
        root_->WriteResource(file, xml);
        game_->GetLibrary().Clear(); // copies take the level of their prototype
        T* object = Make<T>(file);
        EXPECT_NE(object, nullptr) << file;
        if (object != nullptr) {
            EXPECT_TRUE(L().PlaceAtTile(cell, object)) << file;
        }
        return object;
    }
    Key* NewKey(const std::string& name, const std::string& type)
    {
        // Rewrites the key file under its own name and makes a fresh Key each call. The tests hand
        // the result straight to AddToInventory.
        root_->WriteResource(name, KeyXml(name, type));
        return Make<Key>(name);
    }
};

TEST_F(BumpTest, DoorsTakeARegularKeyAndBlockWithout)
{
    // (4*32+8, 3*32+8) = (136, 104) puts the character 8 pixels into cell (4, 3). The door at cell
    // (5, 3) is then the next cell east.
    Player& player = AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
    Door* door = PlaceInGrid<Door>("d.xml", DoorXml("red.xml", "<numkeys>2</numkeys>"), {5, 3});
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(player.AddToInventory(NewKey("red.xml", "regular")));
    ASSERT_TRUE(player.AddToInventory(NewKey("blue.xml", "regular")));

    // Three steps east reach the door. The two red-door needs two keys, so only the carried red
    // key is spent and the door stays closed with one key counted.
    EXPECT_EQ(Walk(0, Direction::kEast, 3), Creature::kMoveBlocked);
    EXPECT_EQ(player.CountItems("red.xml"), 0) << "the key is spent on a door needing two";
    EXPECT_EQ(player.CountItems("blue.xml"), 1);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(door->GetKeysCounted(), 1);

    // Without a key: the "need a key" sound's timer restarts at most every 500 ms.
    IntervalTimer& timer = Hero(0).NeedKeyTimer();
    Later(10);
    Walk(0, Direction::kEast, 1);
    // Worked timing: first is the restart time. 500 ms later the timer must not restart, and at
    // 501 ms it restarts, so last becomes first + 501.
    const std::uint32_t first = timer.last;
    EXPECT_EQ(timer.interval, 500);
    Later(500);
    Walk(0, Direction::kEast, 1);
    EXPECT_EQ(timer.last, first) << "500 ms are not enough";
    Later(1);
    Walk(0, Direction::kEast, 1);
    EXPECT_EQ(timer.last, first + 501);

    // A second red key brings the count to the two the door needs, and the next bump starts the
    // opening animation.
    ASSERT_TRUE(player.AddToInventory(NewKey("red.xml", "regular")));
    Walk(0, Direction::kEast, 1);
    EXPECT_EQ(door->GetCurrentAnimationIndex(), DoorState::kOpening);
    EXPECT_EQ(Walk(0, Direction::kEast, 1), Creature::kMoveBlocked) << "opening still blocks";
    // Six advances and one level update are enough here for the opening to finish. Only then does
    // the door let the character through.
    Advance(6);
    L().Update();
    ASSERT_TRUE(door->IsOpen());
    EXPECT_EQ(Walk(0, Direction::kEast, 1), Creature::kMoveMoved);
}

TEST_F(BumpTest, OpenImpassableDoorsAndPermanentKeysStillBlock)
{
    Player& player = AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
    Door* door =
        PlaceInGrid<Door>("d.xml", DoorXml("gold.xml", "<impassable>1</impassable>"), {5, 3});
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(player.AddToInventory(NewKey("gold.xml", "permanent")));
    // The permanent gold key is carried but not spent on a bump, so the door stays shut.
    EXPECT_EQ(Walk(0, Direction::kEast, 3), Creature::kMoveBlocked);
    EXPECT_TRUE(door->IsClosed()) << "permanent keys count only when a level loads";
    EXPECT_EQ(player.CountPermanentKeys("gold.xml"), 1);
    // Forcing the open animation shows that an impassable door blocks even when open.
    door->SetCurrentAnimationIndex(DoorState::kOpen);
    EXPECT_EQ(Walk(0, Direction::kEast, 1), Creature::kMoveBlocked);
}

// The loader's permanent-key step: both players' keys add up; doors open at once (with the
// doors connected to them), exits unlock; a completed level's exit stays shut.
TEST_F(BumpTest, PermanentKeysOpenDoorsAtOnceAndUnlockExitsAtLoad)
{
    // Two players on separate rows, at cells (2, 2) and (2, 8), so neither stands in the doors'
    // cells.
    Player& first = AddPlayer(0, {2 * 32 + 8, 2 * 32 + 8});
    Player& second = AddPlayer(1, {2 * 32 + 8, 8 * 32 + 8});
    // Gold totals two across both players, one each, and silver one. Keys add up across players in
    // the loop below.
    ASSERT_TRUE(first.AddToInventory(NewKey("gold.xml", "permanent")));
    ASSERT_TRUE(second.AddToInventory(NewKey("gold.xml", "permanent")));
    ASSERT_TRUE(second.AddToInventory(NewKey("silver.xml", "permanent")));

    Door* twoKeys = PlaceInGrid<Door>(
        "d2.xml", DoorXml("gold.xml", "<numkeys>2</numkeys><connection>e</connection>"), {5, 3});
    Door* connected = PlaceInGrid<Door>("dc.xml", DoorXml("gold.xml"), {6, 3});
    Door* threeKeys =
        PlaceInGrid<Door>("d3.xml", DoorXml("gold.xml", "<numkeys>3</numkeys>"), {5, 5});
    Door* otherKey = PlaceInGrid<Door>("dr.xml", DoorXml("red.xml"), {5, 7});
    Exit* exit = PlaceInGrid<Exit>("e.xml", ExitXml("silver.xml"), {9, 3});
    Exit* completed = PlaceInGrid<Exit>("c.xml", ExitXml("silver.xml"), {9, 5});
    ASSERT_TRUE(twoKeys && connected && threeKeys && otherKey && exit && completed);
    // Variant 1 marks this exit as the completed level's, which must stay locked even though
    // silver is carried.
    completed->SetVariant(1);

    // Both players go over every object in turn. Gold 1 + 1 = 2 meets twoKeys' two, leaves
    // threeKeys at 2 of 3, and never touches the red door.
    for (Player* player : {&first, &second}) {
        for (GameObject* object : std::initializer_list<GameObject*>{twoKeys, connected, threeKeys,
                                                                     otherKey, exit, completed}) {
            OpenWithPermanentKeys(*object, *player);
        }
    }
    EXPECT_TRUE(twoKeys->IsOpen()) << "open at once, not opening";
    EXPECT_TRUE(connected->IsOpen());
    EXPECT_TRUE(threeKeys->IsClosed());
    EXPECT_EQ(threeKeys->GetKeysCounted(), 2);
    EXPECT_TRUE(otherKey->IsClosed());
    EXPECT_FALSE(exit->IsLocked());
    // Unlocking does not open the exit; it stays in its closed state.
    EXPECT_EQ(exit->GetState(), ExitState::kClosed);
    EXPECT_TRUE(completed->IsLocked());
    EXPECT_EQ(first.CountPermanentKeys("gold.xml"), 1) << "permanent keys are never used up";
    EXPECT_EQ(second.CountPermanentKeys("gold.xml"), 1);
}

TEST_F(BumpTest, KeysArePickedUpUntilFiveOfANameAndNeverBlock)
{
    // Five red keys fill the per-name limit before any key is placed on the grid.
    Player& player = AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(player.AddToInventory(NewKey("red.xml", "regular")));
    }
    Key* sixth = PlaceInGrid<Key>("red.xml", KeyXml("red.xml", "regular"), {5, 3});
    Key* blue = PlaceInGrid<Key>("blue.xml", KeyXml("blue.xml", "regular"), {6, 3});
    ASSERT_TRUE(sixth && blue);
    // Twelve steps east cross both key cells. Keys never block, so the walk ends moved even where
    // a key is refused.
    EXPECT_EQ(Walk(0, Direction::kEast, 12), Creature::kMoveMoved);
    EXPECT_EQ(L().GridObjectAt({5, 3}), sixth) << "refused: it stays";
    EXPECT_EQ(L().GridObjectAt({6, 3}), nullptr) << "taken";
    EXPECT_EQ(player.CountItems("blue.xml"), 1);
    EXPECT_EQ(player.CountItems("red.xml"), 5);
}

TEST_F(BumpTest, PermanentKeysAndThumbnailsForTheInventory)
{
    Player& player = AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
    root_->WritePicture("thumb.tga", 8, 8);
    root_->WriteResource("gold.xml",
                         KeyXml("gold.xml", "permanent", "<keythumb>thumb.tga</keythumb>"));
    root_->WriteResource("red.xml", KeyXml("red.xml", "regular", "<keythumb>thumb.tga</keythumb>"));
    Key* gold = Make<Key>("gold.xml");
    Key* red = Make<Key>("red.xml");
    ASSERT_TRUE(gold && red);
    EXPECT_TRUE(Player::IsPermanentKey(*gold));
    EXPECT_FALSE(Player::IsPermanentKey(*red));
    for (int i = 0; i < 6; ++i) {
        // Six permanent gold keys are all accepted beyond the five-per-name limit. They go to the
        // permanent store, so CountItems for gold stays 0.
        ASSERT_TRUE(player.AddToInventory(Make<Key>("gold.xml"))) << "no limit on permanent keys";
    }
    // This gold key was only used for the IsPermanentKey check and never handed to the player, so
    // the test deletes it.
    delete gold;
    EXPECT_EQ(player.CountPermanentKeys("gold.xml"), 6);
    EXPECT_EQ(player.CountItems("gold.xml"), 0);
    // No thumbnail is reported for a key name the player does not carry. Once red is carried, its
    // own thumbnail is returned.
    EXPECT_EQ(player.GetKeyThumbnail("red.xml"), nullptr);
    ASSERT_TRUE(player.AddToInventory(red));
    EXPECT_EQ(player.GetKeyThumbnail("red.xml"), red->GetThumbnail());
    EXPECT_NE(red->GetThumbnail(), nullptr);
}

TEST_F(BumpTest, ContainersOpenOnceWithOrWithoutAKey)
{
    struct Case {
        const char* name;
        std::string openKey;
        std::string carried; // empty: nothing
        bool opens;
        int keysLeft;
    };
    // keysLeft follows from the case: an unlocked container leaves the carried key, a matching key
    // is spent, a wrong key is kept, and no key leaves nothing.
    const Case cases[] = {
        {"no key needed", "", "gold.xml", true, 1},
        {"matching key", "gold.xml", "gold.xml", true, 0},
        {"other key", "gold.xml", "red.xml", false, 1},
        {"no key", "gold.xml", "", false, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh level, so a chest opened in one case cannot affect the next.
        MakeLevel(18, 14);
        Player& player = AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
        if (!c.carried.empty()) {
            ASSERT_TRUE(player.AddToInventory(NewKey(c.carried, "regular")));
        }
        root_->WriteResource("c.xml", ContainerXml(c.openKey, "0,40"));
        game_->GetLibrary().Clear();
        auto* chest = PlaceInGrid<Container>("c.xml", ContainerXml(c.openKey, "0,40"), {5, 3});
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(Walk(0, Direction::kEast, 3), Creature::kMoveBlocked) << c.name;
        EXPECT_EQ(chest->IsOpened(), c.opens) << c.name;
        EXPECT_EQ(static_cast<int>(player.GetInventory().size()), c.keysLeft) << c.name;
        // A container blocks after a bump whether or not it opened.
        EXPECT_EQ(Walk(0, Direction::kEast, 1), Creature::kMoveBlocked) << "opened or not";
        // The level's slot is cleared before the player is released, so the level keeps no pointer
        // to a destroyed player when the next case adds player 0 again.
        L().SetPlayer(0, nullptr);
        players_[0].reset();
    }
}

TEST_F(BumpTest, InfoCentresOpenTheHelpAndBlock)
{
    AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
    // The collides list names only player, so only the character triggers the help.
    root_->WriteResource("i.xml", "<infocenter>" + SpriteXml("wall.tga") + AnimXml("idle", 0, 0) +
                                      "<collides><object>player</object></collides></infocenter>");
    auto* info = Make<InfoCenter>("i.xml");
    ASSERT_NE(info, nullptr);
    info->SetText("Hello");
    ASSERT_TRUE(L().PlaceAtTile({5, 3}, info));
    // Four steps east bump the info centre at (5, 3), which blocks and asks the game once for help
    // with its text.
    EXPECT_EQ(Walk(0, Direction::kEast, 4), Creature::kMoveBlocked);
    EXPECT_EQ(game_->GetHelpRequests(), 1);
    EXPECT_EQ(game_->GetHelpText(), "Hello");
    L().Update(); // nothing overlaps it: the visitor is forgotten
    Walk(0, Direction::kEast, 1);
    // The Update in between forgot the visitor, so this second bump counts as a new visit.
    EXPECT_EQ(game_->GetHelpRequests(), 2) << "walking into it again reopens the help";
}

TEST_F(BumpTest, ThreeActivePowerUpsOfANameAtMost)
{
    AddPlayer(0, {4 * 32 + 8, 3 * 32 + 8});
    root_->WriteResource(
        "fast.xml",
        PowerUpXml("fast.xml", "<value name=\"movespeed\" op=\"add\">1</value>", true, 10000));
    for (int i = 0; i < 4; ++i) {
        auto* powerUp = Make<PowerUp>("fast.xml");
        // Each power-up is placed 8 pixels east of the character's spot. The zero-offset move east
        // then bumps into it without moving.
        ASSERT_TRUE(L().PlaceAt({4 * 32 + 8 + 8, 3 * 32 + 8}, powerUp, true));
        Hero(0).TryMoveBy(Direction::kEast, {0, 0});
    }
    // Four are bumped but only three of the name become active. With three adding 1 each, a speed
    // of 7 implies a base of 4 in this fixture.
    EXPECT_EQ(Hero(0).CountActivePowerUps("fast.xml"), 3);
    EXPECT_EQ(Hero(0).GetMoveSpeed(), 7);
    EXPECT_EQ(L().GetActiveCount(), 2) << "the hero and the fourth power-up";
}

TEST_F(BumpTest, SmallLevelFromKeyToExit)
{
    L().SetLevelFile("maps\\small.lvl");
    L().SetExitTarget("13,2", "0:maps\\next.lvl");
    game_->SetDifficulty(1); // multiplier 1
    // On row 3 the character starts in cell 3, then meets the key at 5, the door at 8, the crystal
    // at 11 and the exit at 14.
    Player& player = AddPlayer(0, {3 * 32 + 8, 3 * 32 + 8});
    root_->WriteResource("red.xml", KeyXml("red.xml", "regular"));
    Key* key = PlaceInGrid<Key>("red.xml", KeyXml("red.xml", "regular"), {5, 3});
    Door* door = PlaceInGrid<Door>("d.xml", DoorXml("red.xml"), {8, 3});
    PowerUp* crystal = PlaceInGrid<PowerUp>(
        "crystal.xml",
        PowerUpXml("crystal.xml", "<value name=\"treasure1\" op=\"add\">1</value>", false, 0,
                   "<points>50</points>"),
        {11, 3});
    Exit* exit = PlaceInGrid<Exit>("exit.xml", ExitXml(""), {14, 3});
    ASSERT_TRUE(key && door && crystal && exit);
    L().SetCrystals(1);

    // To the door: the key is taken on the way and spent on the door.
    for (int i = 0; i < 40 && Hero(0).Move(Direction::kEast) != Creature::kMoveBlocked; ++i) {
    }
    EXPECT_EQ(player.CountItems("red.xml"), 0);
    EXPECT_EQ(door->GetCurrentAnimationIndex(), DoorState::kOpening);
    Advance(6);
    L().Update();
    ASSERT_TRUE(door->IsOpen());

    // Through the door, over the crystal, onto the exit.
    EXPECT_EQ(Walk(0, Direction::kEast, 52), Creature::kMoveMoved);
    L().Update(); // the crystal's deletion is carried out
    // With difficulty 1 the multiplier is 1, so the crystal's 50 points score exactly 50.
    EXPECT_EQ(L().GetPlayerStats(&player)->crystalsCollected, 1);
    EXPECT_EQ(player.GetScore(), 50);
    EXPECT_TRUE(Hero(0).GetRect().Intersects(exit->GetRect()));

    L().Update();
    EXPECT_EQ(exit->GetState(), ExitState::kOpening);
    Advance(4);
    L().Update();
    EXPECT_EQ(exit->GetState(), ExitState::kOpen);
    // Once the exit is open, the next update starts the de-res effect and puts the character in
    // transit.
    L().Update();
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectDeRes);
    EXPECT_TRUE(Hero(0).IsInTransit());
    // The effect advances on Draw, not Update; eight draws take it to hidden before the exit will
    // close.
    for (int i = 0; i < 8; ++i) {
        Hero(0).Draw({0, 0}, {0, 0});
    }
    ASSERT_EQ(Hero(0).GetEffectState(), kEffectHidden);
    L().Update();
    EXPECT_EQ(exit->GetState(), ExitState::kClosing);
    Advance(4);
    L().Update(); // the characters travel
    EXPECT_FALSE(L().IsPlayerInLevel(0));
    // Update returns false once no player is left in the level.
    EXPECT_FALSE(L().Update()) << "nobody is left";
    EXPECT_EQ(L().GetNextLevel(), "0:maps\\next.lvl") << "the exits map, not the exit's file";
    EXPECT_TRUE(L().LeftThroughExit());
    EXPECT_EQ(player.GetCompletedLevels(), std::vector<std::string>{"maps\\small.lvl"});
    // After travelling, the character's effect is back to normal and it is no longer listed. The
    // exit has closed again.
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectNormal);
    EXPECT_FALSE(Hero(0).IsListed());
    EXPECT_EQ(exit->GetState(), ExitState::kClosed);
}

} // namespace
} // namespace objtest
