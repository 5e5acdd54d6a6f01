// The level model: grid and bucket geometry (partial regions included), placement, removal and
// the queues, and the grid helpers.
#include "level/level_fixture.h"

#include <algorithm>

namespace {

using objtest::LevelTest;
using objtest::StandIn;

std::vector<GameObject*> Listed(const RegionBucket& bucket)
{
    // A copy of the bucket's list, so the tests can compare order with vectors.
    return bucket.Objects();
}

TEST_F(LevelTest, GridGeometry)
{
    struct Case {
        int mapW, mapH, regionSize;
        int width, height, pixelW, pixelH, perRow, perColumn;
        std::array<int, 9> offsets;
    };
    // Width and height add two tiles to the map, and pixels are tiles * 32. Regions per row round
    // up, so 19 / 4 gives 5. The nine bucket offsets combine plus or minus regions per row with
    // plus or minus 1: for 5 per row they are -5, -6, -1, 4, 5, 6, 1, -4, 0. A 1 x 1 map becomes 3
    // x 3 tiles in a single region.
    const Case cases[] = {
        {18, 14, 4, 20, 16, 640, 512, 5, 4, {-5, -6, -1, 4, 5, 6, 1, -4, 0}},
        {17, 13, 4, 19, 15, 608, 480, 5, 4, {-5, -6, -1, 4, 5, 6, 1, -4, 0}}, // rounded up
        {1, 1, 4, 3, 3, 96, 96, 1, 1, {-1, -2, -1, 0, 1, 2, 1, 0, 0}},
        {30, 6, 8, 32, 8, 1024, 256, 4, 1, {-4, -5, -1, 3, 4, 5, 1, -3, 0}},
    };
    for (const Case& c : cases) {
        Level level(nullptr);
        level.SetRegionSize(c.regionSize);
        ASSERT_TRUE(level.CreateGrids(c.mapW, c.mapH));
        EXPECT_EQ(level.GetWidth(), c.width);
        EXPECT_EQ(level.GetHeight(), c.height);
        EXPECT_EQ(level.GetPixelWidth(), c.pixelW);
        EXPECT_EQ(level.GetPixelHeight(), c.pixelH);
        EXPECT_EQ(level.GetRegionsPerRow(), c.perRow) << c.mapW;
        EXPECT_EQ(level.GetRegionsPerColumn(), c.perColumn) << c.mapH;
        EXPECT_EQ(level.GetBucketCount(), c.perRow * c.perColumn);
        for (int d = 0; d < 9; ++d) {
            EXPECT_EQ(level.GetBucketOffset(d), c.offsets[static_cast<std::size_t>(d)])
                << c.mapW << " direction " << d;
        }
    }
    // Zero or negative sizes are refused, and so are a width of 1025 and a height of 100000.
    for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 5}, {1025, 5}, {5, 100000}}) {
        Level level(nullptr);
        EXPECT_FALSE(level.CreateGrids(w, h)) << w << " x " << h;
    }
}

TEST_F(LevelTest, PartialRegionsHaveTheirOwnBuckets)
{
    MakeLevel(17, 13); // 19 x 15 tiles: the last region column and row are partial
    struct Case {
        XPoint point;
        int bucket;
    };
    // The table matches column x / 128 and row y / 128, each clamped into 0 to 4 and 0 to 3, with
    // bucket = row * 5 + column. For example, (128, 128) gives 1 + 5 = 6, and (5000, 5000) gives 4
    // + 15 = 19.
    const Case cases[] = {
        {{600, 10}, 4},  // partial column: not the next row's first bucket
        {{10, 470}, 15}, // partial row: inside the bucket grid
        {{607, 479}, 19}, {{0, 0}, 0},     {{127, 127}, 0},    {{128, 128}, 6},
        {{-5, -9}, 0},    {{5000, 10}, 4}, {{5000, 5000}, 19}, {{10, -400}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L().BucketOf(c.point), c.bucket) << c.point.x << "," << c.point.y;
    }

    // A creature in the partial column is found from its own bucket, and a query from the
    // last region column never looks into the next row's first bucket.
    StandIn* inPartial = PlaceStandIn(2, {580, 10}, 16, 16, CreatureKind::kPlayer);
    StandIn* nextRowFirst = PlaceStandIn(2, {10, 130}, 16, 16, CreatureKind::kPlayer);
    StandIn* below = PlaceStandIn(2, {580, 140}, 16, 16, CreatureKind::kPlayer);
    std::unique_ptr<StandIn> mover(NewMover(16, 16));
    GameObject* results[Level::kMaxResults];
    // Direction 6 has offset +1, which from bucket 4 would wrap to bucket 5, where nextRowFirst
    // lies. Only bucket 4 and bucket 9 below it are tested.
    const int count = L().QueryCollisions({585, 12, 16, 16}, *mover, 6, results, 20);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(results[0], inPartial);
    EXPECT_EQ(L().GetCollisionTests(), 2) << "own bucket and the one below, not the wrapped one";
    (void)nextRowFirst;
    (void)below;
}

TEST_F(LevelTest, PlacementTable)
{
    enum class Op { At, AtForced, RectForced, Rect, Spawned, Outside, Twice };
    struct Case {
        const char* name;
        int existingType, existingKind; // 0: nothing there; 1: a wall
        Op op;
        bool result, listed;
        int resultCount;
        bool existingQueued;
    };
    // A plain placement onto an enemy is refused, and the enemy is reported as a result. A forced
    // rectangle onto a wall returns false yet lists the mover. A spawn onto an enemy queues that
    // enemy for deletion. A spawn onto a wall is refused. A point at x -1 is refused with no
    // results. A second placement of a listed object is refused, and the object stays listed.
    const Case cases[] = {
        {"at onto enemy", 2, 1, Op::At, false, false, 1, false},
        {"at forced onto enemy", 2, 1, Op::AtForced, true, true, 1, false},
        {"at onto nothing", 0, -1, Op::At, true, true, 0, false},
        {"rect forced onto wall", 1, -1, Op::RectForced, false, true, 1, false},
        {"rect onto wall", 1, -1, Op::Rect, false, false, 1, false},
        {"rect onto nothing", 0, -1, Op::Rect, true, true, 0, false},
        {"spawn onto enemy", 2, 1, Op::Spawned, true, true, 1, true},
        {"spawn onto player", 2, 0, Op::Spawned, true, true, 1, false},
        {"spawn onto generator", 4, -1, Op::Spawned, true, true, 1, false},
        {"spawn onto wall", 1, -1, Op::Spawned, false, false, 1, false},
        {"outside", 2, 1, Op::Outside, false, false, 0, false},
        {"already listed", 0, -1, Op::Twice, false, true, 0, false},
    };
    for (const Case& c : cases) {
        MakeLevel(18, 14);
        GameObject* existing = nullptr;
        if (c.existingType == 1) {
            existing = PlaceWall({100, 100});
        } else if (c.existingType != 0) {
            existing = PlaceStandIn(c.existingType, {100, 100}, 32, 32, c.existingKind);
        }
        StandIn* mover = NewMover(20, 20);
        // Owned here until the level lists it, so a refused mover is still freed.
        std::unique_ptr<StandIn> owned(mover);
        // The 20 x 20 mover at (110, 105) overlaps the 32 x 32 object at (100, 100).
        const XPoint at{110, 105};
        bool result = false;
        switch (c.op) {
        case Op::At:
            result = L().PlaceAt(at, mover, false);
            break;
        case Op::AtForced:
            result = L().PlaceAt(at, mover, true);
            break;
        case Op::RectForced:
            result = L().PlaceAtRect({110, 105, 20, 20}, mover, true);
            break;
        case Op::Rect:
            result = L().PlaceAtRect({110, 105, 20, 20}, mover, false);
            break;
        case Op::Spawned:
            result = L().PlaceSpawned(at, mover);
            break;
        case Op::Outside:
            result = L().PlaceAt({-1, 50}, mover, false);
            break;
        case Op::Twice:
            ASSERT_TRUE(L().PlaceAt({300, 300}, mover, false));
            result = L().PlaceAt(at, mover, false);
            break;
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(mover->IsListed(), c.listed) << c.name;
        EXPECT_EQ(L().GetResultCount(), c.resultCount) << c.name;
        if (c.resultCount == 1) {
            EXPECT_EQ(L().GetResults()[0], existing) << c.name;
        }
        // A refused plain rectangle leaves the position untouched. The other placements keep the
        // position they set even when they refuse.
        if (c.op == Op::Rect && !result) {
            EXPECT_EQ(mover->GetPosition(), XPoint{}) << c.name << ": a refused rectangle";
        } else if (c.op != Op::Outside && c.op != Op::Twice) {
            EXPECT_EQ(mover->GetPosition(), at) << c.name << ": the set position stays";
        }
        if (mover->IsListed()) {
            owned.release(); // the level owns it
        }
        const int before = L().GetActiveCount();
        L().FlushDeleted();
        // The active count drops on flush only when the existing object was queued for deletion.
        EXPECT_EQ(L().GetActiveCount() < before, c.existingQueued) << c.name;
    }
}

TEST_F(LevelTest, GridPlacement)
{
    auto* first = new StandIn(ObjectType::kKey, 20, 10);
    ASSERT_TRUE(L().PlaceAtTile({3, 2}, first));
    // The object is centred in tile (3, 2): the tile starts at (96, 64), plus half a tile, minus
    // half of the 20 x 10 size.
    EXPECT_EQ(first->GetPosition(), (XPoint{96 + 16 - 10, 64 + 16 - 5}));
    EXPECT_EQ(first->GetGridCell(), (XPoint{3, 2}));
    EXPECT_EQ(L().GridObjectAt({3, 2}), first);
    EXPECT_FALSE(first->IsListed());

    std::unique_ptr<StandIn> second(new StandIn(ObjectType::kKey, 8, 8));
    second->SetPosition({1, 1});
    // (100, 70) falls in cell (3, 2), which is taken, so the placement is refused and the position
    // is not changed.
    EXPECT_FALSE(L().PlaceInGrid({100, 70}, second.get()));
    EXPECT_EQ(second->GetPosition(), (XPoint{1, 1}));
    EXPECT_EQ(L().GridObjectAt({3, 2}), first);
    // x 640 is cell 20, one past the 20 tiles of the width.
    EXPECT_FALSE(L().PlaceInGrid({640, 0}, second.get()));
    EXPECT_EQ(L().GridObjectAt({-1, 0}), nullptr);
    EXPECT_EQ(L().GridObjectAt({20, 0}), nullptr);

    auto* centred = NewMover(20, 10);
    ASSERT_TRUE(L().PlaceCentred({300, 300}, centred, false));
    // Centred means the point minus half the 20 x 10 size.
    EXPECT_EQ(centred->GetPosition(), (XPoint{290, 295}));
}

TEST_F(LevelTest, RemovalKeepsBucketOrder)
{
    StandIn* a = PlaceStandIn(2, {10, 10}, 8, 8, 1);
    StandIn* b = PlaceStandIn(2, {20, 10}, 8, 8, 1);
    StandIn* c = PlaceStandIn(2, {30, 10}, 8, 8, 1);
    StandIn* d = PlaceStandIn(2, {40, 10}, 8, 8, 1);
    // Removal keeps the order of the others, both in the bucket and in the active list.
    L().RemoveObject(b);
    EXPECT_EQ(Listed(L().GetBucket(0)), (std::vector<GameObject*>{a, c, d}));
    EXPECT_EQ(L().ActiveObjects(), (std::vector<GameObject*>{a, c, d}));
    auto* front = new StandIn(2, 8, 8, 1);
    // PlaceAtFront puts the object before the others in its bucket.
    ASSERT_TRUE(L().PlaceAtFront({50, 10}, front, true));
    EXPECT_EQ(Listed(L().GetBucket(0)), (std::vector<GameObject*>{front, a, c, d}));
    L().RemoveObject(c);
    L().RemoveObject(a);
    EXPECT_EQ(Listed(L().GetBucket(0)), (std::vector<GameObject*>{front, d}));
    EXPECT_EQ(L().ActiveObjects(), (std::vector<GameObject*>{front, d}));
    // b was removed but not deleted, so the test owns it until the level lists it again.
    std::unique_ptr<StandIn> freed(b);
    ASSERT_TRUE(L().PlaceAt({60, 10}, b, true)) << "a removed object may be placed again";
    freed.release();
    // A placement that is not at the front goes after the objects already listed.
    EXPECT_EQ(Listed(L().GetBucket(0)), (std::vector<GameObject*>{front, d, b}));
    // a and c were removed from the level, so the test deletes them.
    delete a;
    delete c;
}

TEST_F(LevelTest, DeletingAListedObjectTakesItOut)
{
    StandIn* gone = PlaceStandIn(2, {10, 10}, 8, 8, 1);
    StandIn* kept = PlaceStandIn(2, {20, 10}, 8, 8, 1);
    // Deleting a listed object takes it out of both the active list and its bucket.
    delete gone;
    EXPECT_EQ(L().ActiveObjects(), (std::vector<GameObject*>{kept}));
    EXPECT_EQ(Listed(L().GetBucket(0)), (std::vector<GameObject*>{kept}));
    std::unique_ptr<StandIn> mover(NewMover(40, 40));
    GameObject* results[Level::kMaxResults];
    // Only kept, at (20, 10), remains under the probe.
    EXPECT_EQ(L().QueryCollisions({0, 0, 40, 40}, *mover, 8, results, 20), 1);
}

TEST_F(LevelTest, MoveInRegionGridChangesBucket)
{
    StandIn* object = PlaceStandIn(2, {10, 10}, 8, 8, 1);
    StandIn* other = PlaceStandIn(2, {200, 200}, 8, 8, 1);
    XPoint position = object->GetPosition();
    // The position passed in is updated, and the object moves to the end of the new bucket, after
    // other.
    L().MoveInRegionGrid(position, {200, 210}, *object);
    EXPECT_EQ(position, (XPoint{200, 210}));
    EXPECT_TRUE(Listed(L().GetBucket(0)).empty());
    EXPECT_EQ(Listed(L().GetBucket(L().BucketOf({200, 200}))),
              (std::vector<GameObject*>{other, object}));
}

TEST_F(LevelTest, QueuesDeleteOnceAndClearTheGrid)
{
    StandIn* twice = PlaceStandIn(2, {10, 10}, 8, 8, 1);
    StandIn* both = PlaceStandIn(2, {50, 10}, 8, 8, 1);
    auto* gridded = new StandIn(ObjectType::kExit, 8, 8);
    ASSERT_TRUE(L().PlaceInGrid({100, 100}, gridded));
    // Queued twice for deletion, and queued for removal and then for deletion: the flush must
    // handle each object only once.
    L().QueueDelete(twice);
    L().QueueDelete(twice);
    L().QueueRemove(both);
    L().QueueDelete(both);
    L().QueueDelete(gridded);
    L().Update(); // walks the grid after the flush too: a dangling cell would be read
    EXPECT_EQ(L().GetActiveCount(), 0);
    // Cell (3, 3) is where (100, 100) placed the gridded object.
    EXPECT_EQ(L().GridObjectAt({3, 3}), nullptr);
    L().Update();
}

TEST_F(LevelTest, DetachTakesFromGridOrList)
{
    auto* key = new StandIn(ObjectType::kKey, 8, 8);
    ASSERT_TRUE(L().PlaceInGrid({100, 100}, key));
    StandIn* powerUp = PlaceStandIn(ObjectType::kPowerUp, {200, 200}, 8, 8);
    // Detaching takes the object from the grid or the list without deleting it, so the test
    // deletes both.
    L().DetachObject(key);
    L().DetachObject(powerUp);
    EXPECT_EQ(L().GridObjectAt({3, 3}), nullptr);
    EXPECT_FALSE(powerUp->IsListed());
    EXPECT_EQ(L().GetActiveCount(), 0);
    delete key;
    delete powerUp;
}

TEST_F(LevelTest, DirectionToAndNearestOfType)
{
    EXPECT_EQ(L().DirectionTo({40, 40}, {100, 10}), Direction::kNorthEast);
    // A target only (10, 20) away gives kNone.
    EXPECT_EQ(L().DirectionTo({40, 40}, {50, 60}), Direction::kNone);
    EXPECT_EQ(L().DirectionTo({40, 40}, {0, 40}), Direction::kWest);
    EXPECT_EQ(L().DirectionTo({40, 40}, {40, 300}), Direction::kSouth);

    auto place = [this](const XPoint& point) {
        auto* teleporter = new StandIn(ObjectType::kTeleporter, 8, 8);
        EXPECT_TRUE(L().PlaceInGrid(point, teleporter));
        return teleporter;
    };
    StandIn* onPoint = place({100, 100});
    StandIn* east = place({200, 100});
    StandIn* tieWest = place({0, 100});
    StandIn* tieSouth = place({100, 200});
    StandIn* north = place({100, 0});
    // The teleporter placed at the query point is passed over here, while from (100, 110) it is
    // the nearest.
    EXPECT_EQ(L().FindNearestOfType({100, 100}, ObjectType::kTeleporter, 8), north)
        << "four at 100: the first in cell order wins";
    // A given direction limits the search to objects on that side.
    EXPECT_EQ(L().FindNearestOfType({100, 100}, ObjectType::kTeleporter, Direction::kEast), east);
    EXPECT_EQ(L().FindNearestOfType({100, 100}, ObjectType::kTeleporter, Direction::kWest),
              tieWest);
    EXPECT_EQ(L().FindNearestOfType({100, 110}, ObjectType::kTeleporter, 8), onPoint);
    EXPECT_EQ(L().FindNearestOfType({100, 100}, ObjectType::kTeleporter, Direction::kSouth),
              tieSouth);
    // With no objects of the asked type, the result is null.
    EXPECT_EQ(L().FindNearestOfType({100, 100}, ObjectType::kExit, 8), nullptr);
    EXPECT_EQ(L().FindNearestOfType({100, 100}, ObjectType::kGenerator, 8), nullptr);
}

TEST_F(LevelTest, PlayerStatistics)
{
    objtest::FakePlayer one(nullptr);
    objtest::FakePlayer two(nullptr);
    // No record exists for a null player or for one never given a record.
    EXPECT_EQ(L().GetPlayerStats(nullptr), nullptr);
    EXPECT_EQ(L().GetPlayerStats(&one), nullptr);
    PlayerLevelStats* record = L().CreatePlayerStats(&two);
    ASSERT_NE(record, nullptr);
    // A new record starts equal to a default PlayerLevelStats.
    EXPECT_EQ(*record, PlayerLevelStats{});
    record->crystalsCollected = 3;
    EXPECT_EQ(L().GetPlayerStats(&two)->crystalsCollected, 3);
    // ClearStats drops the records, so the lookup is null again.
    L().ClearStats();
    EXPECT_EQ(L().GetPlayerStats(&two), nullptr);
}

} // namespace
