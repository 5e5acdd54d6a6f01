// The level update: the object pass (appended objects updated in the same pass, front-placed
// ones not, detaching during the pass), dead players and the session end, enemies, the time
// limit, the camera and the animation step.
#include "level/level_fixture.h"

#include "GameClock.h"

namespace {

using objtest::FakePlayer;
using objtest::LevelTest;
using objtest::StandIn;

// The spawner is updated first and, on its first update only, adds one object with PlaceAt and one
// with PlaceAtFront. The pass still reaches the appended object after `last`, so it is updated in
// this Update. The front object sits behind the point the pass has already reached, so it waits
// for the next Update.
TEST_F(LevelTest, ObjectsAppendedDuringThePassAreUpdatedInIt)
{
    StandIn* spawner = PlaceStandIn(ObjectType::kGenerator, {10, 10}, 8, 8);
    StandIn* last = PlaceStandIn(ObjectType::kPowerUp, {300, 300}, 8, 8);
    StandIn* appended = nullptr;
    StandIn* front = nullptr;
    // The null check makes the spawn happen only once, so the second Update places nothing new and
    // the counts can be checked as 1 then 2.
    spawner->onUpdate = [&](StandIn&) {
        if (appended == nullptr) {
            appended = new StandIn(ObjectType::kPowerUp, 8, 8);
            // An ASSERT inside the lambda returns only from the lambda, but gtest still records
            // the failure for the test.
            ASSERT_TRUE(L().PlaceAt({100, 10}, appended, true));
            front = new StandIn(ObjectType::kPowerUp, 8, 8);
            ASSERT_TRUE(L().PlaceAtFront({200, 10}, front, true));
        }
    };
    L().Update();
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(spawner->updates, 1) << "the front placement must not make the pass repeat it";
    EXPECT_EQ(last->updates, 1);
    EXPECT_EQ(appended->updates, 1);
    EXPECT_EQ(front->updates, 0);
    // The expected order shows where each placement lands: PlaceAtFront puts its object before the
    // spawner, and PlaceAt puts its object after the last one placed by the fixture.
    EXPECT_EQ(L().ActiveObjects(), (std::vector<GameObject*>{front, spawner, last, appended}));
    L().Update();
    EXPECT_EQ(front->updates, 1);
    EXPECT_EQ(spawner->updates, 2);
}

// The picker runs before the key and detaches and deletes it during the pass. The pass must then
// step on to `after` without reading the freed key, so `after` is still updated once and only
// picker and after stay listed.
TEST_F(LevelTest, AnUpdateMayDetachAndDeleteALaterObject)
{
    StandIn* picker = PlaceStandIn(ObjectType::kCreature, {10, 10}, 8, 8, CreatureKind::kEnemy);
    StandIn* key = PlaceStandIn(ObjectType::kKey, {20, 10}, 8, 8);
    StandIn* after = PlaceStandIn(ObjectType::kPowerUp, {30, 10}, 8, 8);
    picker->onUpdate = [&](StandIn&) {
        // The key is cleared after deletion, so the lambda, which holds it by reference, never
        // touches the freed pointer again.
        if (key != nullptr) {
            L().DetachObject(key);
            delete key; // a used-up power-up is deleted by its taker at once
            key = nullptr;
        }
    };
    L().Update();
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(L().ActiveObjects(), (std::vector<GameObject*>{picker, after}));
}

// QueueDelete only marks the object. It stays listed for the rest of the pass, where the watcher
// sees it, and leaves the active list by the end of that Update. The enemy count drops only on the
// following Update.
TEST_F(LevelTest, QueuedObjectsStayUntilThePassEnds)
{
    StandIn* dying = PlaceStandIn(ObjectType::kCreature, {10, 10}, 8, 8, CreatureKind::kEnemy);
    StandIn* watcher = PlaceStandIn(ObjectType::kPowerUp, {30, 10}, 8, 8);
    bool listedDuringPass = false;
    dying->onUpdate = [&](StandIn& self) { L().QueueDelete(&self); };
    watcher->onUpdate = [&](StandIn& self) {
        if (self.updates == 1) { // dying is deleted after the first pass
            listedDuringPass = dying->IsListed();
        }
    };
    L().Update();
    EXPECT_TRUE(listedDuringPass);
    EXPECT_EQ(L().GetEnemiesLeft(), 1) << "counted until deleted";
    EXPECT_EQ(L().ActiveObjects(), (std::vector<GameObject*>{watcher}));
    L().Update();
    EXPECT_EQ(L().GetEnemiesLeft(), 0);
}

// Each row sets both healths, then checks Update's result and the running total of end requests.
// Rows 1 to 3 keep at least one player alive, so Update returns true with no request. Rows 4 and 5
// have both players at 0 health, so Update returns false, and the total goes to 1 and then 2: each
// such Update adds one request.
TEST_F(LevelTest, PlayersAndTheSessionEnd)
{
    StandIn* c1 = PlaceStandIn(2, {100, 100}, 16, 16, CreatureKind::kPlayer);
    StandIn* c2 = PlaceStandIn(2, {200, 100}, 16, 16, CreatureKind::kPlayer);
    StandIn* other = PlaceStandIn(ObjectType::kPowerUp, {300, 100}, 8, 8);
    FakePlayer one(c1);
    FakePlayer two(c2);
    L().SetPlayer(0, &one);
    L().SetPlayer(1, &two);
    struct Step {
        int health1, health2;
        bool inLevel1Before;
        bool result;
        int endRequests;
    };
    const Step steps[] = {
        {10, 10, true, true, 0}, {0, 10, true, true, 0},  // player 1 dies: out of the level
        {0, 10, false, true, 0}, {0, 0, false, false, 1}, // both dead: the session restarts
        {0, 0, false, false, 2},
    };
    int updates = 0;
    for (const Step& s : steps) {
        one.health = s.health1;
        two.health = s.health2;
        // The row's expected result is compared with what this Update returns.
        EXPECT_EQ(L().Update(), s.result);
        EXPECT_EQ(game_->GetEndRequests(), s.endRequests);
        EXPECT_EQ(other->updates, ++updates) << "objects are updated whatever the players";
    }
    // The end asked for after both players died is a restart.
    EXPECT_TRUE(game_->IsEndRestart());

    // One left through an exit with health, the other dead: no end, the level is over.
    L().SetPlayer(0, nullptr);
    L().SetPlayer(1, nullptr);
    MakeLevel(18, 14);
    StandIn* d1 = PlaceStandIn(2, {100, 100}, 16, 16, CreatureKind::kPlayer);
    FakePlayer leaver(d1);
    // The dead player has no creature at all, only a health of 0.
    FakePlayer dead(nullptr);
    dead.health = 0;
    L().SetPlayer(0, &leaver);
    L().SetPlayer(1, &dead);
    // Player 0 is healthy but marked out of the level, and the other player is dead. Update then
    // returns false but adds no end request.
    L().SetPlayerInLevel(0, false);
    const int before = game_->GetEndRequests();
    EXPECT_FALSE(L().Update());
    EXPECT_EQ(game_->GetEndRequests(), before);
    // RemovePlayers calls the leaver's leave hook once, empties slot 0 and takes its creature off
    // the list. The creature is then the test's to delete.
    L().RemovePlayers();
    EXPECT_EQ(leaver.leaves, 1);
    EXPECT_EQ(L().GetPlayer(0), nullptr);
    EXPECT_FALSE(d1->IsListed());
    delete d1;
}

// A 60000 limit started with the clock at 10000 runs out at 70000. At 10000 the full 60000 is
// left. At 70000 nothing is left yet nothing has expired, because expiry needs the clock strictly
// past the end. From 70001 it is expired and the timeout is handled. Players are killed by the
// timeout only in the difficulty 4 and 6 cases.
TEST_F(LevelTest, TimeLimit)
{
    struct Case {
        int difficulty;
        bool killsPlayers;
    };
    for (const Case& c : {Case{2, false}, Case{1, false}, Case{4, true}, Case{6, true}}) {
        MakeLevel(18, 14);
        game_->SetDifficulty(c.difficulty);
        StandIn* creature = PlaceStandIn(2, {100, 100}, 16, 16, CreatureKind::kPlayer);
        FakePlayer player(creature);
        L().SetPlayer(0, &player);
        auto* door = new StandIn(ObjectType::kDoor, 32, 32);
        ASSERT_TRUE(L().PlaceInGrid({64, 64}, door));
        L().SetLevelTimeLimit(60000);
        // The clock is set before StartTimeLimit, so the limit counts from 10000.
        GameClock::Reset(10000, 0, true);
        L().StartTimeLimit();
        struct Step {
            std::uint32_t time;
            int left;
            bool expired;
        };
        // The steps run in rising time order. Both expired steps, at 70001 and 90000, must hold
        // the same state.
        for (const Step& s : {Step{10000, 60000, false}, Step{70000, 0, false},
                              Step{70001, 0, true}, Step{90000, 0, true}}) {
            GameClock::Reset(s.time, 0, true);
            L().Update();
            EXPECT_EQ(L().IsTimeExpired(), s.expired) << s.time;
            if (!s.expired) {
                EXPECT_EQ(L().TimeLeft(), s.left) << s.time;
            } else {
                EXPECT_EQ(L().TimeLeft(), 0);
                EXPECT_TRUE(L().IsTimeoutHandled());
            }
        }
        // Two expired updates run, yet kills is at most 1, so the timeout acts on the players only
        // once.
        EXPECT_EQ(player.kills, c.killsPlayers ? 1 : 0) << "difficulty " << c.difficulty;
        L().SetPlayer(0, nullptr);
    }

    MakeLevel(18, 14); // no limit: never expires
    GameClock::Reset(5000000, 0, true);
    L().StartTimeLimit();
    L().Update();
    EXPECT_FALSE(L().IsTimeExpired());
    // With no limit set, TimeLeft also reads 0, the same as an expired limit. Only IsTimeExpired
    // tells the two apart.
    EXPECT_EQ(L().TimeLeft(), 0);
}

// In the large-map cases the camera sits 320 left of and 240 above the tracked point: (500, 400)
// gives (180, 160). It is clamped at 0, so (100, 100) gives (0, 0). On x it is also clamped at
// 640, so 1000 gives 640, not 680.
TEST_F(LevelTest, CameraFollowsThePlayers)
{
    struct Case {
        int mapW, mapH; // 1280 x 960 = 38 x 28 map tiles; 512 x 384 = 14 x 10
        XPoint p1;
        bool second;
        XPoint p2;
        XPoint camera;
    };
    // The small 14 x 10 map gets (-64, -48) however the player stands. With two players the point
    // tracked is their average: (100, 100) and (900, 500) give (500, 300), and the camera lands at
    // (180, 60).
    const Case cases[] = {
        {38, 28, {1000, 700}, false, {}, {640, 460}},
        {38, 28, {100, 100}, false, {}, {0, 0}},
        {38, 28, {500, 400}, false, {}, {180, 160}},
        {14, 10, {100, 100}, false, {}, {-64, -48}},
        {38, 28, {100, 100}, true, {900, 500}, {180, 60}}, // the average of both corners
    };
    for (const Case& c : cases) {
        MakeLevel(c.mapW, c.mapH);
        FakePlayer one(PlaceStandIn(2, c.p1, 16, 16, CreatureKind::kPlayer));
        FakePlayer two(c.second ? PlaceStandIn(2, c.p2, 16, 16, CreatureKind::kPlayer) : nullptr);
        L().SetPlayer(0, &one);
        if (c.second) {
            L().SetPlayer(1, &two);
        }
        L().Update();
        EXPECT_EQ(L().GetCamera(), c.camera) << c.p1.x << "," << c.p1.y;
        one.health = 0; // dead players leave the camera where it is
        L().Update();
        // Only the one-player cases check that a dead player leaves the camera unchanged. With
        // two, the second player is still alive.
        if (!c.second) {
            EXPECT_EQ(L().GetCamera(), c.camera);
        }
        L().SetPlayer(0, nullptr);
        L().SetPlayer(1, nullptr);
    }
}

// Update leaves animations alone. Each AdvanceAnimations call steps, once, the animations of
// listed objects, grid objects and floor-grid objects alike, except objects that cannot act. After
// two calls, frames 0..3 stand at position 2.
TEST_F(LevelTest, AdvanceAnimationsStepsEveryLayerOnce)
{
    StandIn* active = PlaceStandIn(ObjectType::kPowerUp, {10, 10}, 8, 8);
    StandIn* frozen = PlaceStandIn(2, {50, 10}, 8, 8, CreatureKind::kEnemy);
    // A creature that cannot act keeps its frame through AdvanceAnimations.
    frozen->SetCanAct(false);
    auto* grid = new StandIn(ObjectType::kDoor, 8, 8);
    ASSERT_TRUE(L().PlaceInGrid({100, 100}, grid));
    auto* floor = new StandIn(ObjectType::kTileObject, 32, 32);
    ASSERT_TRUE(L().PlaceInFloorGrid({5, 5}, floor));
    for (StandIn* object : {active, frozen, grid, floor}) {
        object->GetAnimation(0)->SetFrames(0, 3);
    }
    L().Update(); // the fixed update never steps animations
    EXPECT_EQ(active->GetAnimation(0)->GetPosition(), 0);
    // Two calls step the animations to position 2.
    L().AdvanceAnimations();
    L().AdvanceAnimations();
    EXPECT_EQ(active->GetAnimation(0)->GetPosition(), 2);
    EXPECT_EQ(frozen->GetAnimation(0)->GetPosition(), 0);
    EXPECT_EQ(grid->GetAnimation(0)->GetPosition(), 2);
    EXPECT_EQ(floor->GetAnimation(0)->GetPosition(), 2);
}

// The grid pass goes in cell order over the cells as they are when it reaches them: an object
// placed ahead of the pass is updated in it, one behind it is not, one cleared ahead is skipped;
// keys (like walls and tiles) are never updated.
TEST_F(LevelTest, GridPassSeesTheCellsAsItReachesThem)
{
    auto* first = new StandIn(ObjectType::kDoor, 8, 8);
    ASSERT_TRUE(L().PlaceInGrid({320, 320}, first)); // cell (10, 10)
    auto* doomed = new StandIn(ObjectType::kDoor, 8, 8);
    ASSERT_TRUE(L().PlaceInGrid({64, 448}, doomed)); // (2, 14)
    auto* key = new StandIn(ObjectType::kKey, 8, 8);
    ASSERT_TRUE(L().PlaceInGrid({96, 96}, key));
    StandIn* ahead = nullptr;
    StandIn* behind = nullptr;
    // During its update, `first` at cell (10, 10) places `ahead` at (11, 13) and `behind` at (1,
    // 1), and clears `doomed` at (2, 14). The expectations put (2, 14) after (10, 10), so cells
    // are taken row by row. Ahead is reached in this pass and behind is not; doomed's cell is
    // empty by the time the pass gets there.
    first->onUpdate = [&](StandIn&) {
        if (ahead == nullptr) {
            ahead = new StandIn(ObjectType::kDoor, 8, 8);
            ASSERT_TRUE(L().PlaceInGrid({352, 416}, ahead)); // (11, 13)
            behind = new StandIn(ObjectType::kDoor, 8, 8);
            ASSERT_TRUE(L().PlaceInGrid({32, 32}, behind)); // (1, 1)
            L().DetachObject(doomed);
        }
    };
    // The first pass runs the placements and the detach inside first's update.
    L().Update();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(ahead->updates, 1);
    EXPECT_EQ(behind->updates, 0);
    EXPECT_EQ(doomed->updates, 0);
    EXPECT_EQ(key->updates, 0);
    L().Update();
    EXPECT_EQ(behind->updates, 1);
    EXPECT_EQ(ahead->updates, 2);
    EXPECT_EQ(doomed->updates, 0);
    // Doomed's cell stays empty. The object is off the grid, so the test deletes it itself.
    EXPECT_EQ(L().GridObjectAt({2, 14}), nullptr);
    delete doomed;
}

} // namespace
