// Collision and player queries: elevation, touching edges, mask 0, pass-through, the nine
// listings of QueryRect, the shared result cap, rectangles past every edge, the search order of
// QueryRegion and QueryCollisions, and the nearest and farthest players.
#include "level/level_fixture.h"

#include "XXMLNode.h"
#include "objects/Animation.h"
#include "objects/TileObject.h"

#include <array>
#include <functional>
#include <map>

namespace {

using objtest::LevelTest;
using objtest::StandIn;

// Marks result entries a query must not write.
StandIn gSentinelObject(ObjectType::kWall, 1, 1);
GameObject* const kSentinel = &gSentinelObject;

// Selects which level query RunQuery calls.
enum class Kind { Neighbour, Rect, Region, Collisions };

// Gives the four queries one signature so one table can drive them all. QueryRect takes no
// direction. The final return is reached only for a value outside the enum.
int RunQuery(Level& level, Kind kind, const XRect& rect, GameObject& self, int direction,
             GameObject** results, int max)
{
    switch (kind) {
    case Kind::Neighbour:
        return level.QueryNeighbourCells(rect, self, direction, results, max);
    case Kind::Rect:
        return level.QueryRect(rect, self, results, max);
    case Kind::Region:
        return level.QueryRegion(rect, self, direction, results, max);
    case Kind::Collisions:
        return level.QueryCollisions(rect, self, direction, results, max);
    }
    return -1;
}

TEST_F(LevelTest, CandidateRules)
{
    // A 32 x 32 wall at (200, 200), an enemy right beside it at x 232, and a solid tile at tile
    // (10, 10), which covers pixels 320 to 351.
    PlaceWall({200, 200});
    StandIn* enemy = PlaceStandIn(2, {232, 200}, 32, 32, CreatureKind::kEnemy);
    auto* solid = new TileObject();
    ASSERT_TRUE(solid->LoadFromNode(XXMLNode(objtest::TileXml(0))));
    ASSERT_TRUE(L().PlaceAtTile({10, 10}, solid));
    std::unique_ptr<StandIn> self(NewMover(16, 16));
    GameObject* results[Level::kMaxResults];
    struct Case {
        const char* name;
        XRect rect;
        int elevation, mask;
        bool enemyPassThrough;
        // hits is the number of results; tests is how many collision tests the level counted for
        // the query.
        int hits, tests;
    };
    // Elevation 50 still collides but 60 tests nothing. A rectangle ending at x 200, where the
    // wall starts, is tested but gives no hit. Mask 0 tests nothing. A pass-through enemy is
    // tested but not reported. Mask 0x1 is still stopped by the solid tile.
    const Case cases[] = {
        {"overlaps wall and enemy", {220, 210, 20, 10}, 0, -1, false, 2, 2},
        {"elevation 50 still collides", {220, 210, 20, 10}, 50, -1, false, 2, 2},
        {"elevation 60 finds nothing", {220, 210, 20, 10}, 60, -1, false, 0, 0},
        {"touching edges", {190, 200, 10, 10}, 0, -1, false, 0, 2},
        {"mask 0", {220, 210, 20, 10}, 0, 0, false, 0, 0},
        {"pass-through counts as a test", {240, 210, 10, 10}, 0, -1, true, 0, 2},
        {"solid tile stops a mask without tile", {326, 326, 4, 4}, 0, 0x1, false, 1, 1},
    };
    for (const Kind kind : {Kind::Rect, Kind::Region, Kind::Collisions}) {
        for (const Case& c : cases) {
            self->SetElevation(c.elevation);
            // A negative mask in the table means the full mask 0xF.
            if (c.mask >= 0) {
                self->SetCollisionMask(c.mask);
            } else {
                self->SetCollisionMask(0xF);
            }
            enemy->SetPassThrough(c.enemyPassThrough);
            L().Update(); // resets the test counter
            // Taken as a difference, so the count covers this one query alone.
            const int before = L().GetCollisionTests();
            const int hits = RunQuery(L(), kind, c.rect, *self, 8, results, Level::kMaxResults);
            const int tests = L().GetCollisionTests() - before;
            // Exact counts would include one duplicate per cell, so only whether there were any
            // hits and tests is compared.
            if (kind == Kind::Rect) { // lists a bucket once per cell under the rectangle
                EXPECT_EQ(hits > 0, c.hits > 0) << c.name;
                EXPECT_EQ(tests > 0, c.tests > 0) << c.name;
            } else {
                EXPECT_EQ(hits, c.hits) << c.name << " query " << static_cast<int>(kind);
                EXPECT_EQ(tests, c.tests) << c.name << " query " << static_cast<int>(kind);
            }
        }
    }
}

TEST_F(LevelTest, QueryRectListsOncePerCell)
{
    StandIn* enemy = PlaceStandIn(2, {40, 40}, 16, 16, CreatureKind::kEnemy);
    std::unique_ptr<StandIn> self(NewMover(8, 8));
    GameObject* results[Level::kMaxResults];
    // The enemy is listed once, yet QueryRect reports it nine times, once for each of the 3 x 3
    // cells it visits for this rectangle.
    ASSERT_EQ(L().QueryRect({32, 32, 64, 64}, *self, results, Level::kMaxResults), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(results[i], enemy);
    }
}

TEST_F(LevelTest, ResultsNeverPassTheCap)
{
    // The 25 enemies span x 100 + i to 116 + i, so every one of them overlaps the probe {110, 100,
    // 20, 20}, which is more than any cap below.
    for (int i = 0; i < 25; ++i) {
        PlaceStandIn(2, {100 + i, 100}, 16, 16, CreatureKind::kEnemy);
    }
    std::unique_ptr<StandIn> self(NewMover(8, 8));
    struct Case {
        Kind kind;
        XRect rect;
        int max, expected;
    };
    // The large QueryRect case reaches the cap of 80 through per-cell duplicates. A cap of 0 must
    // return 0 and write nothing.
    const Case cases[] = {
        {Kind::Collisions, {110, 100, 20, 20}, 20, 20},
        {Kind::Region, {110, 100, 20, 20}, 20, 20},
        {Kind::Rect, {110, 100, 20, 20}, 20, 20},
        {Kind::Rect, {8, 8, 100, 100}, 80, 80},
        {Kind::Collisions, {110, 100, 20, 20}, 7, 7},
        {Kind::Collisions, {110, 100, 20, 20}, 0, 0},
    };
    for (const Case& c : cases) {
        // 81 slots, so index max exists even for the cap of 80 and can be checked for the
        // sentinel.
        std::array<GameObject*, 81> results;
        results.fill(kSentinel);
        const int count = RunQuery(L(), c.kind, c.rect, *self, 4, results.data(), c.max);
        EXPECT_EQ(count, c.expected) << static_cast<int>(c.kind);
        EXPECT_EQ(results[static_cast<std::size_t>(c.max)], kSentinel) << "written past max";
    }
    // Grid hits and bucket hits share one cap.
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // Nine solid tiles over cells 2 to 4 in both axes also lie under the probe, so grid
            // hits and the 25 listed enemies together exceed the cap of 20.
            auto* tile = new TileObject();
            ASSERT_TRUE(tile->LoadFromNode(XXMLNode(objtest::TileXml(0))));
            ASSERT_TRUE(L().PlaceAtTile({2 + x, 2 + y}, tile));
        }
    }
    std::array<GameObject*, 21> results;
    results.fill(kSentinel);
    EXPECT_EQ(L().QueryCollisions({110, 100, 20, 20}, *self, 8, results.data(), 20), 20);
    EXPECT_EQ(results[20], kSentinel);
}

TEST_F(LevelTest, RectanglesPastEveryEdge)
{
    // One enemy in the top-left corner and one near the bottom-right of the 640 x 512 level.
    StandIn* corner = PlaceStandIn(2, {0, 0}, 16, 16, CreatureKind::kEnemy);
    StandIn* far = PlaceStandIn(2, {620, 490}, 20, 20, CreatureKind::kEnemy);
    std::unique_ptr<StandIn> self(NewMover(8, 8));
    struct Case {
        XRect rect;
        GameObject* expected;
    };
    // A rectangle reaching past an edge still finds the object inside it. One lying wholly
    // outside, even far off, finds nothing.
    const Case cases[] = {
        {{-50, -50, 60, 60}, corner},  {{-500, 4, 10, 4}, nullptr},    {{4, -500, 4, 10}, nullptr},
        {{630, 500, 100, 100}, far},   {{700, 10, 30, 30}, nullptr},   {{10, 700, 30, 30}, nullptr},
        {{2000, 2000, 5, 5}, nullptr}, {{-2000, 2000, 5, 5}, nullptr},
    };
    for (const Kind kind : {Kind::Neighbour, Kind::Rect, Kind::Region, Kind::Collisions}) {
        for (int direction = 0; direction < 9; ++direction) {
            for (const Case& c : cases) {
                GameObject* results[Level::kMaxResults] = {};
                const int count =
                    RunQuery(L(), kind, c.rect, *self, direction, results, Level::kMaxResults);
                // All the cases place listed objects only, none in the grid cells that
                // QueryNeighbourCells searches, so it returns 0 for every case.
                if (kind == Kind::Neighbour || c.expected == nullptr) {
                    EXPECT_EQ(count, 0) << c.rect.x << "," << c.rect.y;
                } else if (kind != Kind::Region) {
                    EXPECT_GE(count, 1) << c.rect.x << "," << c.rect.y;
                    EXPECT_EQ(results[0], c.expected);
                }
            }
        }
    }
}

TEST_F(LevelTest, NeighbourCellsStartAtTheGivenDirection)
{
    // Solid tiles fill cells 3..5 x 3..5; a rectangle from inside cell (4, 4) reaches four of
    // them: its own cell, east, south and south-east.
    std::map<int, GameObject*> cellByDirection;
    for (int d = 0; d < 9; ++d) {
        auto* tile = new StandIn(ObjectType::kTileObject, 32, 32);
        // Each tile sits at cell (4, 4) moved by the direction's table step, so the map key is the
        // direction under which that cell is reached.
        const XPoint cell{4 + DirectionTable[d].x, 4 + DirectionTable[d].y};
        ASSERT_TRUE(L().PlaceInGrid({cell.x * 32, cell.y * 32}, tile));
        cellByDirection[d] = tile;
    }
    std::unique_ptr<StandIn> self(NewMover(40, 40));
    struct Case {
        int start, firstHit;
    };
    // The cells reached are those of directions 4, 5, 6 and 8. The search starts at the given
    // direction and goes up through the directions: from 7, which is not reached, the first hit is
    // 8; from 0 and from 1 it is 4. Every start still finds all four.
    const Case cases[] = {{4, 4}, {5, 5}, {6, 6}, {7, 8}, {8, 8}, {0, 4}, {1, 4}};
    for (const Case& c : cases) {
        GameObject* results[Level::kMaxResults];
        // With a cap of 1, only the first hit in the search order is returned.
        ASSERT_EQ(L().QueryNeighbourCells({140, 140, 40, 40}, *self, c.start, results, 1), 1);
        EXPECT_EQ(results[0], cellByDirection[c.firstHit]) << "start " << c.start;
        EXPECT_EQ(L().QueryNeighbourCells({140, 140, 40, 40}, *self, c.start, results, 20), 4);
    }
}

TEST_F(LevelTest, QueryRegionSearchOrder)
{
    std::unique_ptr<StandIn> self(NewMover(16, 16));
    StandIn* own = PlaceStandIn(2, {40, 40}, 16, 16, CreatureKind::kEnemy);
    GameObject* results[Level::kMaxResults];
    // The enemy lies in the probe's own bucket. Whether that bucket is searched depends on the
    // direction and the region row, not only on overlap.
    EXPECT_EQ(L().QueryRegion({40, 40, 16, 16}, *self, Direction::kNorth, results, 20), 0)
        << "first region row towards north: only the cells";
    EXPECT_EQ(L().QueryRegion({40, 40, 16, 16}, *self, Direction::kSouth, results, 20), 1);
    EXPECT_EQ(results[0], own);
    EXPECT_EQ(L().QueryRegion({40, 40, 16, 16}, *self, Direction::kNone, results, 20), 1);
    // y 500 is in region row 3, the last of the four.
    StandIn* bottom = PlaceStandIn(2, {40, 500}, 8, 8, CreatureKind::kEnemy);
    EXPECT_EQ(L().QueryRegion({40, 500, 8, 8}, *self, Direction::kSouth, results, 20), 0)
        << "last region row towards south: past the last bucket";
    EXPECT_EQ(L().QueryRegion({40, 500, 8, 8}, *self, Direction::kNorth, results, 20), 1);
    EXPECT_EQ(results[0], bottom);

    // West from the first region column reaches the previous row's last bucket.
    PlaceStandIn(2, {600, 10}, 16, 16, CreatureKind::kEnemy);
    L().Update();
    L().QueryRegion({10, 140, 8, 8}, *self, Direction::kWest, results, 20);
    EXPECT_EQ(L().GetCollisionTests(), 1);
}

TEST_F(LevelTest, QueryCollisionsSkipsBucketsOffTheGrid)
{
    // One object in every bucket; a query tests exactly the buckets around its own.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Five region columns by four rows, one object near the centre of each 128-pixel
            // region.
            PlaceStandIn(2, {column * 128 + 60, row * 128 + 60}, 4, 4, CreatureKind::kEnemy);
        }
    }
    std::unique_ptr<StandIn> self(NewMover(8, 8));
    struct Case {
        XPoint corner;
        int tested;
    };
    // A corner region has 4 buckets around it, an edge region 6, and an inner one 9.
    const Case cases[] = {
        {{5, 5}, 4},     // first row and column: directions 4, 5, 6 and 8
        {{620, 5}, 4},   // first row, last column
        {{200, 200}, 9}, // inside
        {{5, 500}, 4},   // last row, first column
        {{620, 500}, 4}, // last row and column
        {{300, 5}, 6},   // first row
    };
    GameObject* results[Level::kMaxResults];
    for (const Case& c : cases) {
        for (int direction = 0; direction < 9; ++direction) {
            L().Update();
            L().QueryCollisions({c.corner.x, c.corner.y, 8, 8}, *self, direction, results, 20);
            // The same count for all nine directions, so the set of buckets tested here does not
            // depend on the direction.
            EXPECT_EQ(L().GetCollisionTests(), c.tested) << c.corner.x << "," << c.corner.y;
        }
    }
}

TEST_F(LevelTest, GridPhasesDoNotSkipSelfBucketPhasesDo)
{
    auto* tile = new StandIn(ObjectType::kTileObject, 32, 32);
    tile->SetCollisionMask(0x1000);
    ASSERT_TRUE(L().PlaceInGrid({64, 64}, tile));
    GameObject* results[Level::kMaxResults];
    // The grid phase does not skip the querying object: the tile, queried as itself, finds itself.
    ASSERT_EQ(L().QueryCollisions({70, 70, 4, 4}, *tile, 8, results, 20), 1);
    EXPECT_EQ(results[0], tile);

    StandIn* active = PlaceStandIn(2, {200, 200}, 16, 16, CreatureKind::kEnemy);
    active->SetCollisionMask(0x2);
    // The bucket phase skips self: the enemy, with a mask that matches enemies, does not find
    // itself.
    EXPECT_EQ(L().QueryCollisions({200, 200, 16, 16}, *active, 8, results, 20), 0);
    // FindCollisions keeps its results in the level, read back through GetResultCount and
    // GetResults.
    EXPECT_EQ(L().FindCollisions({200, 200, 16, 16}, *active, 8), 0);
    EXPECT_EQ(L().GetResultCount(), 0);
    std::unique_ptr<StandIn> mover(NewMover(8, 8));
    EXPECT_EQ(L().FindCollisions({205, 205, 2, 2}, *mover, 3), 1);
    EXPECT_EQ(L().GetResults()[0], active);
    // The slot after the last hit reads null.
    EXPECT_EQ(L().GetResults()[1], nullptr);
}

TEST_F(LevelTest, PlayerQueries)
{
    // Players of 20 x 20 placed at x 100 and x 300, so their centres are (110, 110) and (310,
    // 110).
    StandIn* first = PlaceStandIn(2, {100, 100}, 20, 20, CreatureKind::kPlayer);
    StandIn* second = PlaceStandIn(2, {300, 100}, 20, 20, CreatureKind::kPlayer);
    objtest::FakePlayer one(first);
    objtest::FakePlayer two(second);
    L().SetPlayer(0, &one);
    L().SetPlayer(1, &two);
    struct Case {
        int health1, health2;
        bool inLevel2;
        XPoint point;
        GameObject* nearest;
        XPoint farthest;
    };
    // From x 150 the distances to the centres are 40 and 160. From x 210 both are 100, and the tie
    // goes to player 1. A player at health 0 is skipped for nearest but still counts as farthest.
    // With player 2 out of the level, player 1 is the nearest even from x 500.
    const Case cases[] = {
        {10, 10, true, {150, 110}, first, {310, 110}},
        {10, 10, true, {210, 110}, first, {110, 110}}, // tie: player 1
        {0, 10, true, {150, 110}, second, {310, 110}},
        {0, 0, true, {150, 110}, nullptr, {310, 110}}, // the dead still count as farthest
        {10, 10, false, {500, 110}, first, {110, 110}},
    };
    for (const Case& c : cases) {
        one.health = c.health1;
        two.health = c.health2;
        L().SetPlayerInLevel(1, c.inLevel2);
        EXPECT_EQ(L().NearestPlayerCreature(c.point), c.nearest) << c.point.x;
        const XPoint nearestCentre =
            c.nearest ? XPoint{c.nearest->GetPosition().x + 10, 110} : c.point;
        EXPECT_EQ(L().NearestPlayerCentre(c.point), nearestCentre) << c.point.x;
        EXPECT_EQ(L().FarthestPlayerCentre(c.point), c.farthest) << c.point.x;
    }
    // The fake players are locals, so they are unset before they go out of scope.
    L().SetPlayer(0, nullptr);
    L().SetPlayer(1, nullptr);
}

// A listed object changes position, collision size, type, kind, pass-through and door or
// generator state after its placement: every query finds it, or not, as the object now is.
TEST_F(LevelTest, QueriesSeeTheListedObjectAsItIsNow)
{
    StandIn* other = PlaceStandIn(ObjectType::kDoor, {200, 200}, 32, 32);
    other->AddSecondAnimation(); // "open" for a door, "generate" for a generator
    // A collision rectangle twice the width for the second animation.
    other->GetAnimation(1)->SetCollisionRect(XRect(0, 0, 64, 32));
    std::unique_ptr<StandIn> mover(NewMover(8, 8));
    // Three queriers with different masks: the full mover mask, a bullet's mask, and one that
    // matches players only.
    auto bullet = std::make_unique<StandIn>(ObjectType::kBullet, 8, 8);
    bullet->SetCollisionMask(0x1 | 0x2 | 0x40);
    auto playersOnly = std::make_unique<StandIn>(ObjectType::kCreature, 8, 8);
    playersOnly->SetCollisionMask(0x1);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"closed door", [] {}},
        {"open door, twice as wide", [&] { other->SetCurrentAnimationIndex(1); }},
        {"generating generator", [&] { other->SetTypeId(ObjectType::kGenerator); }},
        {"idle generator", [&] { other->SetCurrentAnimationIndex(0); }},
        {"creature of no kind", [&] { other->SetTypeId(ObjectType::kCreature); }},
        {"enemy", [&] { other->SetKind(CreatureKind::kEnemy); }},
        {"player", [&] { other->SetKind(CreatureKind::kPlayer); }},
        {"pass-through", [&] { other->SetPassThrough(true); }},
        {"solid again", [&] { other->SetPassThrough(false); }},
        {"moved by",
         [&] {
             other->MoveBy({-20, 0});
         }},
        {"placed at",
         [&] {
             other->SetPosition({210, 230});
         }},
    };
    // For each probe, the expected hit is worked out from the object's current rectangle, so it
    // follows every move and resize of the steps.
    const XRect probes[] = {{204, 204, 8, 8}, {236, 204, 8, 8}, {184, 236, 8, 8}};
    GameObject* results[Level::kMaxResults];
    for (const auto& [name, step] : steps) {
        step();
        for (StandIn* self : {mover.get(), bullet.get(), playersOnly.get()}) {
            for (const XRect& probe : probes) {
                // Worked out at this moment, so a query that kept the type, kind or rectangle from
                // placement time would disagree.
                const bool collides = self->CollidesWith(*other);
                const bool expected =
                    collides && other->GetRect().Intersects(probe) && !other->IsPassThrough();
                for (const Kind kind : {Kind::Rect, Kind::Region, Kind::Collisions}) {
                    L().Update(); // resets the test counter
                    const int hits = RunQuery(L(), kind, probe, *self, 8, results, 20);
                    EXPECT_EQ(hits, expected ? 1 : 0)
                        << name << ", self type " << self->GetTypeId() << ", probe " << probe.x;
                    // A test is counted exactly when the mask accepts the object, even when the
                    // probe misses or the object passes through.
                    EXPECT_EQ(L().GetCollisionTests() > 0, collides) << name;
                }
            }
        }
    }
}

} // namespace
