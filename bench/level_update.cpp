// One level update with N wandering movers among walls: spread over a large level, or packed
// into four clusters of a few regions each (dense buckets make every query look at more
// candidates). Counters: collision queries and candidates tested per update.
#include "Animation.h"
#include "GameObject.h"
#include "Level.h"
#include "ObjectLibrary.h"
#include "Wall.h"
#include "XLogManager.h"
#include "XXMLNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kMapSize = 126; // 128 x 128 tiles with the border: 4096 x 4096 pixels
constexpr int kMoverSize = 16;

// The same generator the game uses, one per benchmark run.
struct Lcg {
    std::uint32_t x = 1;
    int Next()
    {
        x = x * 214013u + 2531011u;
        return static_cast<int>((x >> 16) & 0x7fff);
    }
};

class Mover : public GameObject {
public:
    Mover(Level& level, Lcg& random, long& queries) : random_(random), queries_(queries)
    {
        SetLevel(&level);
        typeId_ = ObjectType::kCreature;
        SetCreatureKind(CreatureKind::kEnemy);
        SetCollisionMask(0x1 | 0x2 | 0x8); // players, enemies, walls
        auto animation = std::make_unique<Animation>();
        animation->SetCollisionRect(XRect(0, 0, kMoverSize, kMoverSize));
        AddAnimation(std::move(animation));
        direction_ = random_.Next() % 8;
    }
    bool LoadFromNode(const XXMLNode&) override { return true; }
    bool LoadFromFile(const std::string&) override { return true; }

    // A step of two pixels; blocked or now and then a new direction.
    void Update() override
    {
        if (random_.Next() % 32 == 0) {
            direction_ = random_.Next() % 8;
        }
        const XPoint step = DirectionTable[direction_];
        XRect next = GetRect();
        next.x += 2 * step.x;
        next.y += 2 * step.y;
        ++queries_;
        const int hits = level_->QueryCollisions(next, *this, direction_, results_, 20);
        if (hits == 0 && level_->ContainsPoint({next.x, next.y})) {
            level_->MoveInRegionGrid(position_, {next.x, next.y}, *this);
        } else {
            direction_ = random_.Next() % 8;
        }
    }

private:
    Lcg& random_;
    long& queries_;
    int direction_ = 0;
    GameObject* results_[20] = {};
};

struct World {
    std::unique_ptr<Level> level;
    Lcg random;
    long queries = 0;
};

std::unique_ptr<Wall> WallPrototype()
{
    auto wall = std::make_unique<Wall>();
    wall->LoadFromNode(
        XXMLNode("<wall><sprite filename=\"bench_wall.tga\"><size>32,32</size><frames>1</frames>"
                 "<framesperrow>1</framesperrow></sprite><collisionrect>0,0,32,32</collisionrect>"
                 "<destructable>0</destructable><health>0</health><animation name=\"idle\">"
                 "<startframe>0</startframe><endframe>0</endframe><onetimeplay>0</onetimeplay>"
                 "<framespersecond>0</framespersecond></animation></wall>"));
    return wall;
}

// The border ring and one wall in every 24 cells, as levels have scattered obstacles.
void PlaceWalls(World& world)
{
    XLogManager::Instance()->SetLevel(0);
    const std::unique_ptr<Wall> prototype = WallPrototype();
    Level& level = *world.level;
    const int tiles = level.GetWidth();
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
            const bool border = row == 0 || column == 0 || row == tiles - 1 || column == tiles - 1;
            if (border || world.random.Next() % 24 == 0) {
                GameObject* wall = ObjectLibrary::Clone(prototype.get());
                if (!level.PlaceAt({column * 32, row * 32}, wall, true)) {
                    delete wall;
                }
            }
        }
    }
}

std::unique_ptr<World> MakeWorld(int movers, bool clustered)
{
    auto world = std::make_unique<World>();
    world->level = std::make_unique<Level>(nullptr);
    world->level->CreateGrids(kMapSize, kMapSize);
    PlaceWalls(*world);
    Level& level = *world->level;
    if (!clustered) {
        int placed = 0;
        for (int attempt = 0; placed < movers && attempt < movers * 50; ++attempt) {
            auto* mover = new Mover(level, world->random, world->queries);
            const XPoint at{32 + world->random.Next() % (level.GetPixelWidth() - 64),
                            32 + world->random.Next() % (level.GetPixelHeight() - 64)};
            if (level.PlaceAt(at, mover, false)) {
                ++placed;
            } else {
                delete mover;
            }
        }
        return world;
    }
    // Four clusters, movers on a grid of 18 pixels inside each.
    const int perCluster = (movers + 3) / 4;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perCluster))));
    const XPoint origins[4] = {{256, 256}, {2304, 256}, {256, 2304}, {2304, 2304}};
    int placed = 0;
    for (const XPoint& origin : origins) {
        for (int i = 0; i < perCluster && placed < movers; ++i, ++placed) {
            auto* mover = new Mover(level, world->random, world->queries);
            level.PlaceAt({origin.x + (i % side) * 18, origin.y + (i / side) * 18}, mover, true);
        }
    }
    return world;
}

void RunUpdates(benchmark::State& state, bool clustered)
{
    const auto world = MakeWorld(static_cast<int>(state.range(0)), clustered);
    long candidates = 0;
    world->queries = 0;
    for (auto _ : state) {
        world->level->Update();
        candidates += world->level->GetCollisionTests();
    }
    state.counters["queries"] =
        benchmark::Counter(static_cast<double>(world->queries), benchmark::Counter::kAvgIterations);
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = world->level->GetActiveCount();
}

void BM_LevelUpdate_Spread(benchmark::State& state)
{
    RunUpdates(state, false);
}

void BM_LevelUpdate_Clustered(benchmark::State& state)
{
    RunUpdates(state, true);
}

} // namespace

BENCHMARK(BM_LevelUpdate_Spread)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelUpdate_Clustered)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
