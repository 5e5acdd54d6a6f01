// One Level::Draw on a large map with the view at the origin and at the far (bottom-right)
// corner: about 30 % of the cells hold a wall-sized object and 2 % a smaller creature-sized
// one, all in the active list and its region buckets, as the loader places them. Drawing is
// counted, not shown (no window; each object's draw only counts). Counters: objects gathered
// from the region buckets and objects drawn per draw.
#include "KGraphic.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "level/LevelPlayer.h"
#include "objects/Animation.h"
#include "objects/GameObject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Lcg {
    std::uint32_t x = 1;
    int Next()
    {
        x = x * 214013u + 2531011u;
        return static_cast<int>((x >> 16) & 0x7fff);
    }
};

// An object of the given size whose drawing only counts.
class CountedProp : public GameObject {
public:
    CountedProp(int size, long& draws) : draws_(draws)
    {
        typeId_ = ObjectType::kWall;
        auto animation = std::make_unique<Animation>();
        animation->SetCollisionRect(XRect(0, 0, size, size));
        animation->SetValid(true);
        AddAnimation(std::move(animation));
    }
    bool LoadFromNode(const XXMLNode&) override { return true; }
    bool LoadFromFile(const std::string&) override { return true; }
    void Update() override {}
    void Draw(const XPoint&, const XPoint&) override { ++draws_; }
    void DrawShadow(const XPoint&) override {}

private:
    long& draws_;
};

// The player slot whose creature the camera follows.
class Viewer : public LevelPlayer {
public:
    explicit Viewer(GameObject& creature) : creature_(creature) {}
    GameObject* GetCreature() const override { return &creature_; }
    int GetCreatureHealth() const override { return 100; }
    void KillCreature() override {}
    void LeaveLevel(Level&) override {}
    void AddScore(int) override {}
    bool AddToInventory(GameObject*) override { return false; }
    void AddCompletedLevel(const std::string&) override {}

private:
    GameObject& creature_;
};

void RunDraw(benchmark::State& state, bool farCorner)
{
    const int side = static_cast<int>(state.range(0));
    XLogManager::Instance()->SetLevel(0);
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    KGraphic::SetHeadlessScreen(640, 480);
    long draws = 0;
    Level level(nullptr);
    level.SetViewSize({Level::kViewWidth, Level::kViewHeight});
    if (!level.CreateGrids(side, side)) {
        state.SkipWithError("the map size was refused");
        return;
    }
    Lcg random;
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            const int roll = random.Next() % 100;
            if (roll >= 32) {
                continue;
            }
            auto* prop = new CountedProp(roll < 30 ? 32 : 24, draws);
            if (!level.PlaceAt({column * 32, row * 32}, prop, true)) {
                delete prop;
            }
        }
    }
    CountedProp viewed(32, draws);
    viewed.SetPosition(farCorner ? XPoint{level.GetPixelWidth(), level.GetPixelHeight()}
                                 : XPoint{0, 0});
    Viewer viewer(viewed);
    level.SetPlayer(0, &viewer);
    level.SetPlayerInLevel(0, true);
    level.UpdateCamera();
    long gathered = 0;
    draws = 0;
    for (auto _ : state) {
        level.Draw();
        gathered += level.GetLastDrawGathered();
    }
    state.counters["gathered"] =
        benchmark::Counter(static_cast<double>(gathered), benchmark::Counter::kAvgIterations);
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
    state.counters["camera_x"] = level.GetCamera().x;
    level.SetPlayer(0, nullptr);
}

void BM_LevelDraw_Origin(benchmark::State& state)
{
    RunDraw(state, false);
}
void BM_LevelDraw_FarCorner(benchmark::State& state)
{
    RunDraw(state, true);
}
BENCHMARK(BM_LevelDraw_Origin)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelDraw_FarCorner)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

} // namespace
