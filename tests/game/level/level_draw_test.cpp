// Drawing the play view on large maps: the depth order of the drawing lists, and the objects
// gathered and drawn when the view stands at the origin or at the far corner.
#include "level/level_fixture.h"

#include "level/DepthOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace objtest {
namespace {

// Records each draw, so a test can see what the level drew.
class DrawnStandIn : public StandIn {
public:
    DrawnStandIn(int w, int h, std::vector<const GameObject*>& drawn)
        : StandIn(ObjectType::kContainer, w, h), drawn_(drawn)
    {
    }
    void Draw(const XPoint&, const XPoint&) override { drawn_.push_back(this); }

private:
    std::vector<const GameObject*>& drawn_;
};

std::vector<GameObject*> Order(DepthOrder& list)
{
    list.Sort();
    std::vector<GameObject*> order;
    for (const DepthOrder::Entry& entry : list.Entries()) {
        order.push_back(entry.object);
    }
    return order;
}

TEST(DepthOrderTest, TiesKeepTheOrderOfArrival)
{
    StandIn a(1, 1, 1), b(1, 1, 1), c(1, 1, 1), d(1, 1, 1);
    struct Case {
        std::vector<std::pair<int, GameObject*>> arrivals;
        std::vector<GameObject*> drawn;
    };
    const Case cases[] = {
        {{{100, &a}, {100, &b}}, {&b, &a}},               // equal to the first: to the front
        {{{50, &a}, {100, &b}, {100, &c}}, {&a, &b, &c}}, // equal to the last: to the back
        {{{60, &a}, {70, &b}}, {&a, &b}},
        {{{10, &a}, {30, &b}, {20, &c}}, {&a, &c, &b}}, // in between: before the greater key
        {{{50, &a}, {100, &b}, {70, &c}, {70, &d}}, {&a, &c, &d, &b}}, // between, in arrival order
        {{{50, &a}, {100, &b}, {50, &c}, {50, &d}}, {&d, &c, &a, &b}}, // each to the front
        {{{5, &a}, {5, &b}, {5, &c}}, {&c, &b, &a}}};
    for (const Case& c : cases) {
        DepthOrder list;
        for (const auto& [key, object] : c.arrivals) {
            list.Add(key, object);
        }
        EXPECT_EQ(Order(list), c.drawn);
    }
}

// The insertion into a sorted list the drawing order follows, written out plainly.
std::vector<GameObject*> InsertedOrder(const std::vector<std::pair<int, GameObject*>>& arrivals)
{
    std::vector<std::pair<int, GameObject*>> list;
    for (const auto& [key, object] : arrivals) {
        if (list.empty()) {
            list.emplace_back(key, object);
        } else if (key <= list.front().first) {
            list.emplace(list.begin(), key, object);
        } else if (key >= list.back().first) {
            list.emplace_back(key, object);
        } else {
            const auto at = std::find_if(list.begin(), list.end(), [&key = key](const auto& entry) {
                return entry.first > key;
            });
            list.emplace(at, key, object);
        }
    }
    std::vector<GameObject*> order;
    for (const auto& entry : list) {
        order.push_back(entry.second);
    }
    return order;
}

TEST(DepthOrderTest, MatchesInsertionOnManyTies)
{
    std::vector<StandIn> objects(400, StandIn(1, 1, 1));
    std::uint32_t x = 1;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::pair<int, GameObject*>> arrivals;
        DepthOrder list;
        for (StandIn& object : objects) {
            x = x * 214013u + 2531011u;
            const int key = static_cast<int>((x >> 16) & 0x7fff) % (round + 2); // few keys
            arrivals.emplace_back(key, &object);
            list.Add(key, &object);
        }
        EXPECT_EQ(Order(list), InsertedOrder(arrivals)) << "round " << round;
    }
}

class LargeMapDrawTest : public LevelTest {
protected:
    // A 512 x 512 map with one 32 x 32 object at the top-left of every region.
    void Fill()
    {
        MakeLevel(512, 512);
        const int region = L().GetRegionSize() * 32;
        for (int row = 0; row < L().GetRegionsPerColumn(); ++row) {
            for (int column = 0; column < L().GetRegionsPerRow(); ++column) {
                Place({column * region, row * region}, 32);
            }
        }
    }
    DrawnStandIn* Place(const XPoint& at, int size)
    {
        auto* object = new DrawnStandIn(size, size, drawn_);
        EXPECT_TRUE(L().PlaceAt(at, object, true));
        placed_.push_back(object);
        return object;
    }
    // Placed objects whose rectangle overlaps the extended view.
    std::size_t InView() const
    {
        const XPoint camera = game_->GetLevel()->GetCamera();
        std::size_t count = 0;
        for (GameObject* object : placed_) {
            const XRect r = object->GetRect();
            count += r.x < camera.x + 704 && camera.x < r.x + r.w && r.y < camera.y + 544 &&
                             camera.y < r.y + r.h
                         ? 1
                         : 0;
        }
        return count;
    }
    // The view centred on the point (kept inside the level), then one draw.
    void DrawAround(const XPoint& point)
    {
        viewer_.SetPosition(point);
        L().SetPlayer(0, &player_);
        L().SetPlayerInLevel(0, true);
        L().UpdateCamera();
        drawn_.clear();
        L().Draw();
        L().SetPlayer(0, nullptr);
    }

    std::vector<const GameObject*> drawn_;
    std::vector<GameObject*> placed_;
    StandIn viewer_{ObjectType::kCreature, 32, 32};
    FakePlayer player_{&viewer_};
};

TEST_F(LargeMapDrawTest, FarCornerGathersNoMoreThanTheOrigin)
{
    Fill();
    const int side = L().GetWidth() * 32;
    DrawAround({0, 0});
    ASSERT_EQ(L().GetCamera(), (XPoint{0, 0}));
    const int atOrigin = L().GetLastDrawGathered();
    EXPECT_EQ(drawn_.size(), InView()) << "at the origin";
    DrawAround({side, side});
    ASSERT_EQ(L().GetCamera(), (XPoint{side - 640, side - 480}));
    // The view (640 + 64) x (480 + 64) covers at most 7 x 6 regions of 128; with the ring
    // around them 9 x 8.
    EXPECT_LE(L().GetLastDrawGathered(), 9 * 8);
    EXPECT_LE(L().GetLastDrawGathered(), atOrigin + 2 * 9 + 2 * 8);
    EXPECT_GT(atOrigin, 0);
    EXPECT_EQ(drawn_.size(), InView()) << "at the far corner";
}

TEST_F(LargeMapDrawTest, DrawsWhatReachesIntoTheViewFromTheRegionsAround)
{
    MakeLevel(512, 512);
    const int side = L().GetWidth() * 32;
    DrawAround({side / 2, side / 2});
    const XPoint camera = L().GetCamera();
    // Extended view: camera to camera + (640 + 64, 480 + 64).
    struct Case {
        const char* what;
        XPoint at;
        int size;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", {camera.x + 300, camera.y + 200}, 32, true},
        {"left of the view, reaching in", {camera.x - 100, camera.y + 200}, 120, true},
        {"above the view, reaching in", {camera.x + 300, camera.y - 100}, 120, true},
        {"left of the view, short of it", {camera.x - 100, camera.y + 200}, 32, false},
        {"right of the extended view", {camera.x + 704, camera.y + 200}, 32, false},
        {"below the extended view", {camera.x + 300, camera.y + 544}, 32, false},
        {"far away", {64, 64}, 32, false},
    };
    std::vector<std::pair<const Case*, DrawnStandIn*>> placed;
    for (const Case& c : cases) {
        placed.emplace_back(&c, Place(c.at, c.size));
    }
    DrawAround({side / 2, side / 2});
    ASSERT_EQ(L().GetCamera(), camera);
    for (const auto& [c, object] : placed) {
        EXPECT_EQ(std::count(drawn_.begin(), drawn_.end(), object), c->drawn ? 1 : 0) << c->what;
    }
}

} // namespace
} // namespace objtest
