// One level update with N wandering movers among walls: spread over a large level, or packed
// into four clusters of a few regions each (dense buckets make every query look at more
// candidates); N creatures hunting one player or idling out of range; 500 bullets in flight.
// Counters: collision queries and candidates tested per update.
#include "GameClock.h"
#include "XLogManager.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "level/LevelPlayer.h"
#include "objects/Animation.h"
#include "objects/Bullet.h"
#include "objects/Creature.h"
#include "objects/GameObject.h"
#include "objects/ObjectLibrary.h"
#include "objects/Wall.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMapSize = 126; // 128 x 128 tiles with the border: 4096 x 4096 pixels
// The side of each mover's collision rectangle, half a tile.
constexpr int kMoverSize = 16;

// The same generator the game uses, one per benchmark run.
struct Lcg {
    // The state starts at 1, so every run draws the same sequence. The first Next() gives 2745024
    // >> 16 = 41.
    std::uint32_t x = 1;
    int Next()
    {
        x = x * 214013u + 2531011u;
        // Fifteen bits, so results fall in 0 to 32767.
        return static_cast<int>((x >> 16) & 0x7fff);
    }
};

// A wandering enemy-kind object. It draws from the world's one generator and counts into its
// queries total.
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
        // The direction indexes DirectionTable, so it stays in 0 to 7.
        direction_ = random_.Next() % 8;
    }
    bool LoadFromNode(const XXMLNode&) override { return true; }
    bool LoadFromFile(const std::string&) override { return true; }

    // A step of two pixels; blocked or now and then a new direction.
    void Update() override
    {
        // About one update in 32 turns to a new direction, even when the mover is not blocked.
        if (random_.Next() % 32 == 0) {
            direction_ = random_.Next() % 8;
        }
        const XPoint step = DirectionTable[direction_];
        XRect next = GetRect();
        next.x += 2 * step.x;
        next.y += 2 * step.y;
        // Counted before the query, so the total is one per Mover::Update, whether or not the move
        // succeeds.
        ++queries_;
        // Writes up to 20 hits into results_, whose size matches.
        const int hits = level_->QueryCollisions(next, *this, direction_, results_, 20);
        // The mover moves only when nothing is hit and the new top-left corner lies inside the
        // level. Otherwise it stays put and turns.
        if (hits == 0 && level_->ContainsPoint({next.x, next.y})) {
            // Takes the old position_ as well as the new point, so the object can leave one region
            // bucket for another.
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

// MakeWorld returns this on the heap, so its address never changes and the references every Mover
// holds to random and queries stay valid.
struct World {
    std::unique_ptr<Level> level;
    Lcg random;
    long queries = 0;
};

// A 32 × 32 wall that cannot be destroyed, built once and cloned for each wall cell.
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
            // The border test comes first, so border cells use no random draw. Each inner cell
            // uses one draw, with a 1 in 24 chance of a wall.
            if (border || world.random.Next() % 24 == 0) {
                GameObject* wall = ObjectLibrary::Clone(prototype.get());
                // A clone the level refuses is still ours and is deleted.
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
        // Attempts are capped at 50 per mover, so 100 movers get at most 5000 tries. A crowded
        // level can end with fewer movers placed.
        for (int attempt = 0; placed < movers && attempt < movers * 50; ++attempt) {
            auto* mover = new Mover(level, world->random, world->queries);
            // Each attempt uses three draws: one for the direction in the Mover constructor and
            // two here. The x range is 32 to pixel width − 33, which keeps movers a tile away from
            // the edge.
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
    // The origins are 2048 pixels apart, far more than the widest cluster: 2000 movers give side
    // 23, or 414 pixels.
    const XPoint origins[4] = {{256, 256}, {2304, 256}, {256, 2304}, {2304, 2304}};
    int placed = 0;
    for (const XPoint& origin : origins) {
        // The placed cap cuts the last cluster short when the count is not a multiple of 4: 102
        // movers give perCluster 26, and placement stops at 102, not 104.
        for (int i = 0; i < perCluster && placed < movers; ++i, ++placed) {
            auto* mover = new Mover(level, world->random, world->queries);
            level.PlaceAt({origin.x + (i % side) * 18, origin.y + (i / side) * 18}, mover, true);
        }
    }
    return world;
}

void RunUpdates(benchmark::State& state, bool clustered)
{
    // The world is built before the timed loop, so its setup is not measured.
    const auto world = MakeWorld(static_cast<int>(state.range(0)), clustered);
    long candidates = 0;
    // Only queries made by the timed updates are counted.
    world->queries = 0;
    for (auto _ : state) {
        world->level->Update();
        candidates += world->level->GetCollisionTests();
    }
    // kAvgIterations divides these totals by the iteration count, giving figures per update.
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

// The creature rows: a denser level (one wall in every 10 cells besides the border).
constexpr int kCreatureWallOdds = 10;

// Four frames, 0 to 3, with the action frame at 2. A one-time animation sets onetimeplay to 1.
std::string AnimationXml(const std::string& name, bool oneTime)
{
    return "<animation name=\"" + name +
           "\"><startframe>0</startframe><endframe>3</endframe><actionframe>2</actionframe>"
           "<collisionrect>0,0,16,16</collisionrect><bulletpoint>8,8</bulletpoint><onetimeplay>" +
           (oneTime ? std::string("1") : std::string("0")) +
           "</onetimeplay><framespersecond>0</framespersecond></animation>";
}

std::string CreatureXml(const std::string& ai, int activationRange)
{
    std::string xml = "<creature name=\"bench.xml\"><sprite filename=\"bench.tga\"><size>16,16"
                      "</size><frames>4</frames><framesperrow>4</framesperrow></sprite>"
                      "<movespeed>2</movespeed><health>50</health><maxhealth>50</maxhealth>"
                      "<pointvalue>5</pointvalue><ai>" +
                      ai + "</ai><activationrange>" + std::to_string(activationRange) +
                      "</activationrange><collides><object>player</object><object>enemy</object>"
                      "<object>wall</object></collides><friends><object>enemy</object>"
                      "<object>wall</object></friends><melee><meleestrength>1</meleestrength>"
                      "<meleereloadspeed>0</meleereloadspeed></melee><rangedarmorstrength>0"
                      "</rangedarmorstrength><meleearmorstrength>0</meleearmorstrength>";
    // Every slot gets an animation named from CreatureAnimationNames. Melee and death slots play
    // once, the rest loop.
    for (int i = 0; i < Creature::kSlots; ++i) {
        const int kind = ActionKindOfAnimation(i);
        xml += AnimationXml(CreatureAnimationNames()[static_cast<std::size_t>(i)],
                            kind == ActionKind::kMelee || kind == ActionKind::kDeath);
    }
    return xml + "</creature>";
}

// The hunted player: a creature of the player kind that stands still and never dies.
class Target : public LevelPlayer {
public:
    // Loaded with AI "none" and activation range 0, so the target stays where it is placed.
    explicit Target(Level& level) : creature(&level, CreatureKind::kPlayer)
    {
        creature.LoadFromNode(XXMLNode(CreatureXml("none", 0)));
        // 1073741824 health: at melee strength 1 per hit, it would take over a billion hits to
        // reach zero.
        creature.SetHealth(1 << 30);
        creature.SetMaxHealth(1 << 30);
    }
    // The interface is const but hands back a mutable object, hence the const_cast.
    GameObject* GetCreature() const override { return const_cast<Creature*>(&creature); }
    int GetCreatureHealth() const override { return creature.GetHealth(); }
    void KillCreature() override {}
    // The creature is a member of Target, not a separate allocation, so leaving only removes it
    // from the level.
    void LeaveLevel(Level& level) override { level.RemoveObject(&creature); }
    void AddScore(int /*points*/) override {}
    bool AddToInventory(GameObject* /*object*/) override { return false; }
    void AddCompletedLevel(const std::string& /*level*/) override {}

    Creature creature;
};

struct CreatureWorld {
    std::unique_ptr<Level> level;
    std::unique_ptr<Target> target;
    Lcg random;
};

std::unique_ptr<CreatureWorld> MakeCreatureWorld(int creatures, int activationRange)
{
    XLogManager::Instance()->SetLevel(0);
    // Starting the game clock at a fixed value makes creature timing depend only on the iteration
    // count.
    GameClock::Reset(1000, 0, true);
    auto world = std::make_unique<CreatureWorld>();
    world->level = std::make_unique<Level>(nullptr);
    Level& level = *world->level;
    level.CreateGrids(kMapSize, kMapSize);
    const std::unique_ptr<Wall> wall = WallPrototype();
    const int tiles = level.GetWidth();
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
            const bool border = row == 0 || column == 0 || row == tiles - 1 || column == tiles - 1;
            // One wall in 10 inner cells, placed with PlaceInGrid.
            if (border || world->random.Next() % kCreatureWallOdds == 0) {
                GameObject* copy = ObjectLibrary::Clone(wall.get());
                if (!level.PlaceInGrid({column * 32, row * 32}, copy)) {
                    delete copy;
                }
            }
        }
    }
    // The target goes into the middle (2048, 2048 on a 4096-pixel level) before any creature, so
    // that spot is free. SetPlayer then makes it the player the creatures hunt.
    world->target = std::make_unique<Target>(level);
    const XPoint middle{level.GetPixelWidth() / 2, level.GetPixelHeight() / 2};
    level.PlaceAt(middle, &world->target->creature, true);
    level.SetPlayer(0, world->target.get());
    // Loaded once. Each copy then gets its own level, because the prototype has none.
    Creature prototype;
    prototype.LoadFromNode(XXMLNode(CreatureXml("melee", activationRange)));
    int placed = 0;
    for (int attempt = 0; placed < creatures && attempt < creatures * 50; ++attempt) {
        auto* creature = new Creature(prototype);
        creature->SetLevel(&level);
        const XPoint at{32 + world->random.Next() % (level.GetPixelWidth() - 64),
                        32 + world->random.Next() % (level.GetPixelHeight() - 64)};
        if (level.PlaceAt(at, creature, false)) {
            ++placed;
        } else {
            delete creature;
        }
    }
    return world;
}

void RunCreatures(benchmark::State& state, int activationRange)
{
    const auto world = MakeCreatureWorld(static_cast<int>(state.range(0)), activationRange);
    long candidates = 0;
    // The clock is advanced by 16 each iteration and set explicitly, so animations and AI see the
    // same time steps on every run.
    std::uint32_t now = GameClock::GameTime();
    for (auto _ : state) {
        now += 16;
        GameClock::Reset(now, 0, true);
        // Animations are advanced before Update, in that order every iteration.
        world->level->AdvanceAnimations();
        world->level->Update();
        candidates += world->level->GetCollisionTests();
    }
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = world->level->GetActiveCount();
    // Members are destroyed in reverse order, so the Target goes before the Level. Clearing the
    // player slots here keeps the level from holding a pointer to it.
    world->level->RemovePlayers();
}

// Every creature within its activation range, chasing the one player.
void BM_Creatures_Hunting(benchmark::State& state)
{
    // 100000 is larger than the level's diagonal (about 5793 pixels), so every creature is in
    // range.
    RunCreatures(state, 100000);
}

// Spread over the level with the default activation range: most only test their distance.
void BM_Creatures_DefaultRange(benchmark::State& state)
{
    RunCreatures(state, Creature::kDefaultActivationRange);
}

std::string BulletXml()
{
    std::string xml = "<bullet name=\"bolt.xml\"><sprite filename=\"bench.tga\"><size>8,8"
                      "</size><frames>4</frames><framesperrow>4</framesperrow></sprite>"
                      "<movespeed>6</movespeed><strength>1</strength><range>600</range>"
                      "<explosiontime>0</explosiontime><collides><object>enemy</object>"
                      "<object>wall</object></collides><type>1</type>";
    for (const std::string& name : BulletAnimationNames()) {
        xml += "<animation name=\"" + name +
               "\"><startframe>0</startframe><endframe>1</endframe><collisionrect>0,0,6,6"
               "</collisionrect><onetimeplay>0</onetimeplay><framespersecond>0</framespersecond>"
               "</animation>";
    }
    return xml + "</bullet>";
}

// 500 bullets always in flight: each one that has ended is fired again from a random point.
void BM_Bullets_InFlight(benchmark::State& state)
{
    // No creatures, so only walls and the target share the level with the bullets.
    const auto world = MakeCreatureWorld(0, 0);
    Level& level = *world->level;
    Bullet prototype;
    prototype.LoadFromNode(XXMLNode(BulletXml()));
    std::vector<std::unique_ptr<Bullet>> bullets;
    // The vector owns the bullets, not the level; they are removed from the level again before the
    // vector frees them.
    for (int i = 0; i < state.range(0); ++i) {
        bullets.push_back(std::make_unique<Bullet>(prototype));
        bullets.back()->SetLevel(&level);
    }
    long candidates = 0;
    long fired = 0;
    std::uint32_t now = GameClock::GameTime();
    for (auto _ : state) {
        for (const auto& bullet : bullets) {
            // On the first iteration every bullet is idle, so all of them are fired at once. After
            // that, only bullets that have ended are re-fired.
            if (bullet->IsIdle()) {
                bullet->SetPosition({32 + world->random.Next() % (level.GetPixelWidth() - 64),
                                     32 + world->random.Next() % (level.GetPixelHeight() - 64)});
                // A random direction in 0 to 7.
                bullet->Fire(world->random.Next() % 8, 0.0f);
                ++fired;
            }
        }
        now += 16;
        GameClock::Reset(now, 0, true);
        level.Update();
        candidates += level.GetCollisionTests();
    }
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
    state.counters["fired"] =
        benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
    // Bullets still in the level would be left pointing at freed memory when the vector goes out
    // of scope.
    for (const auto& bullet : bullets) {
        level.RemoveObject(bullet.get());
    }
    level.RemovePlayers();
}

// 100, 500 and 2000 movers, timed per update in microseconds.
BENCHMARK(BM_LevelUpdate_Spread)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelUpdate_Clustered)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Creatures_Hunting)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Creatures_DefaultRange)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bullets_InFlight)->Arg(500)->Unit(benchmark::kMicrosecond);
