#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvanta::test {
namespace {

// A plain rectangle whose loaded cushions lie at x = +-29.4 and z = +-16.4.
constexpr const char* kRectangle = "4\n-29.4 -15.0\n29.4 -15.0\n29.4 15.0\n-29.4 15.0\n";

TableRange Rectangle()
{
    TableRange t;
    RecordingLog log;
    EXPECT_TRUE(t.LoadFromText(kRectangle, "rectangle", log));
    return t;
}

TEST(TableRangeLoad, PushesZOutwardAndNormalisesEachEdgeLine)
{
    TableRange t;
    RecordingLog log;
    ASSERT_TRUE(
        t.LoadFromText("6  -31 0\n-29.4 -15\n29.4 -15\n31 0\n\t31 +15.5\n-29.4 15", "hex", log));
    ASSERT_EQ(t.PointCount(), 6u);
    EXPECT_EQ(t.Point(0), Vec3(-31, 0, 0)); // z of exactly 0 stays
    EXPECT_FLOAT_EQ(t.Point(1).z, -16.4f);
    EXPECT_FLOAT_EQ(t.Point(4).z, 16.9f);
    for (std::uint32_t i = 0; i < 6; ++i) {
        const EdgeLine& l = t.Line(i);
        EXPECT_NEAR(l.a * l.a + l.b * l.b, 1.0f, 1e-5f);
        // Both ends of the edge lie on its line.
        for (const Vec3& p : {t.Point(i), t.Point((i + 1) % 6)})
            EXPECT_NEAR(l.a * p.x - l.b * p.z + l.c, 0.0f, 1e-3f);
    }
    // Edge 3 is vertical (x = 31): the steep stand-in slope gives a line x = 31.
    EXPECT_NEAR(t.Line(3).a, 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(t.Line(3).a * 33.0f - t.Line(3).b * 0.5f + t.Line(3).c), 2.0f, 1e-3f);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(t.Bounds().xMin, -29);
    EXPECT_EQ(t.Bounds().zMax, 16);
}

TEST(TableRangeLoad, BadFilesAreRefusedWithALogLineAndThePreviousOutlineStays)
{
    const struct {
        const char* name;
        const char* text;
        const char* reason; // part of the logged reason: each row reaches its own rule
    } rows[] = {
        {"empty", "", "no point count"},
        {"count not a number", "four 1 2 3 4", "no point count"},
        {"count above 50", "51 0 0 1 1 2 0", "point count 51 outside"},
        {"count below 3", "2 0 0 1 1", "point count 2 outside"},
        {"negative count", "-3 0 0 1 1 2 0", "point count -3 outside"},
        {"truncated", "3 0 0 1 1 2", "point 2 missing"},
        {"garbage value", "3 0 0 1 1 2 x", "point 2 missing"},
        {"number with trailing text", "3 0 0 1 1 2 0abc", "point 2 missing"},
        {"nan", "3 0 0 nan 1 2 0", "point 1 is not a finite number"},
        {"infinite", "3 0 0 1 inf 2 0", "point 1 is not a finite number"},
        {"overflowing value", "3 0 0 1 1e39 2 0", "point 1 missing"},
        {"zero-length edge", "3 0 0 0 0 2 0", "edge 0 has zero length"},
        {"closing edge of zero length", "3 0 5 1 1 0 5", "edge 2 has zero length"},
        // Outlines that are no table's cushions.
        {"crossing itself far outside",
         "5 -20000 -20000 20000 -20000 20000 20000 -20000 20000 -19000 -21000",
         "edges 0 and 3 cross"},
        {"a loop crossing itself", "6 -40 -30 40 -30 40 30 -40 30 -40 -35 -45 -25",
         "edges 0 and 3 cross"},
        {"a point on the cloth", "5 -30 -16 30 -16 30 16 0 10 -30 16", "point 3 lies on the cloth"},
        {"an edge across the cloth", "4 -30 -16 30 -16 30 16 -30 -10", "edge 2 crosses the cloth"},
        {"not around the table", "4 40 -16 50 -16 50 16 40 16", "does not go around"},
        {"turning back on itself", "6 -30 -16 0 -16 -10 -16 30 -16 30 16 -30 16",
         "edges 0 and 1 overlap"},
        {"a twist beside the cloth", "6 -40 -30 40 -30 60 10 60 -10 40 30 -40 30",
         "edges 1 and 3 cross"},
        // Fuzzer find: a point so far out that an edge's line collapsed to a = b = 0, and every
        // cushion distance divided by a^2 + b^2 became NaN. The shape rules now refuse it first.
        {"fuzzed outline with a point far out",
         "04\n2.0 1588888888888888888888888.\n31.4 18.5\n29.4 12.5\n2178.0\n2.0 18.0\n",
         "does not go around"},
        // Sound shapes whose edge 1 is too steep or too far out for float: its slope squared
        // overflows, so the line collapses to a = b = 0; the slope itself overflows and the line
        // is NaN; or its offset c does.
        {"edge line collapsing to zero", "4 -40 -30 40 -30 41 1e20 -40 30",
         "edge 1 has no usable line"},
        {"edge line overflowing", "4 -40 -30 40 -30 40.001 1e36 -40 30",
         "edge 1 has no usable line"},
        {"edge line offset overflowing", "4 -1e20 -1e20 1e20 -1e20 1.000001e20 1e33 -1e20 1e20",
         "edge 1 has no usable line"},
    };
    for (const auto& row : rows) {
        TableRange t = Rectangle();
        RecordingLog log;
        EXPECT_FALSE(t.LoadFromText(row.text, "tablerange.txt", log)) << row.name;
        ASSERT_EQ(log.lines.size(), 1u) << row.name;
        EXPECT_NE(log.lines[0].find("tablerange.txt: "), std::string::npos) << log.lines[0];
        EXPECT_NE(t.Problem().find(row.reason), std::string::npos)
            << row.name << ": " << t.Problem();
        EXPECT_EQ(t.Problem().rfind("tablerange.txt: ", 0), 0u) << t.Problem();
        ASSERT_EQ(t.PointCount(), 4u) << row.name;
        EXPECT_FLOAT_EQ(t.Point(2).x, 29.4f) << row.name;
        EXPECT_FLOAT_EQ(t.Point(2).z, 16.4f) << row.name;
    }
}

// The bundled outline with point `index` replaced by the file values `x` and `z`.
std::string BundledOutlineWith(std::size_t index, const char* x, const char* z)
{
    std::ifstream in(BundledTablePath());
    std::size_t count = 0;
    in >> count;
    std::ostringstream text;
    text << count << '\n';
    for (std::size_t i = 0; i < count; ++i) {
        std::string px;
        std::string pz;
        in >> px >> pz;
        text << (i == index ? x : px) << ' ' << (i == index ? z : pz) << '\n';
    }
    return text.str();
}

// No cushion of a real table lies farther out than its rails, 35 x 22 from the centre (the
// bounds and a margin). A point farther out made a spike the cue ball left the cloth through.
TEST(TableRangeLoad, APointBeyondTheRailsIsRefused)
{
    const struct {
        const char* name;
        std::size_t index; // point 3 is (31.4, 14.5), 22 (-2, 18), 15 (-31.4, -14.5), 10 (2, -18)
        const char* x;
        const char* z;       // moved 1.4 outward on load
        const char* refused; // empty: loads
    } rows[] = {
        {"the fuzzer's spike", 3, "31.4", "15555555555555554.5", "point 3 lies beyond the rails"},
        {"far out in z", 3, "31.4", "1000", "point 3 lies beyond the rails"},
        {"far out in x", 3, "1e9", "14.5", "point 3 lies beyond the rails"},
        {"farther out in x", 3, "1e12", "14.5", "point 3 lies beyond the rails"},
        {"far out in -z", 10, "2.0", "-1000", "point 10 lies beyond the rails"},
        {"far out in -x", 15, "-1000", "-14.5", "point 15 lies beyond the rails"},
        // At the limit and at the first float past it, on each side.
        {"x at the limit", 3, "35", "14.5", ""},
        {"x just past", 3, "35.0000038", "14.5", "point 3 lies beyond the rails"},
        {"-x at the limit", 15, "-35", "-14.5", ""},
        {"-x just past", 15, "-35.0000038", "-14.5", "point 15 lies beyond the rails"},
        {"z at the limit (22 once pushed)", 22, "-2.0", "20.6", ""},
        {"z just past", 22, "-2.0", "20.6000023", "point 22 lies beyond the rails"},
        {"-z at the limit", 10, "2.0", "-20.6", ""},
        {"-z just past", 10, "2.0", "-20.6000023", "point 10 lies beyond the rails"},
        {"a corner at the limit", 3, "35", "20.6", ""},
        {"a corner just past in both", 3, "35.0000038", "20.6000023",
         "point 3 lies beyond the rails"},
    };
    for (const auto& row : rows) {
        TableRange t = Rectangle();
        RecordingLog log;
        const bool loaded =
            t.LoadFromText(BundledOutlineWith(row.index, row.x, row.z), "tablerange.txt", log);
        const std::string refused = row.refused;
        EXPECT_EQ(loaded, refused.empty()) << row.name << ": " << t.Problem();
        if (refused.empty()) {
            EXPECT_EQ(t.PointCount(), 24u) << row.name;
            continue;
        }
        EXPECT_EQ(t.Problem(), "tablerange.txt: " + refused) << row.name;
        EXPECT_EQ(log.lines.size(), 1u) << row.name;
        EXPECT_EQ(t.PointCount(), 4u) << row.name; // the previous outline stays
        EXPECT_FLOAT_EQ(t.Point(2).x, 29.4f) << row.name;
    }
}

TEST(TableRangeLoad, MissingFileKeepsTheOutlineAndFiftyPointsAreAccepted)
{
    TableRange t = Rectangle();
    RecordingLog log;
    EXPECT_FALSE(t.Load("/nonexistent/tablerange.txt", log));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(t.Problem(), "/nonexistent/tablerange.txt: cannot be opened");
    EXPECT_EQ(t.PointCount(), 4u);

    // Fifty points evenly around a 66 x 38 rectangle, inside the rails.
    std::ostringstream fifty;
    fifty << 50;
    const double corners[5][2] = {{-33, -19}, {33, -19}, {33, 19}, {-33, 19}, {-33, -19}};
    for (int i = 0; i < 50; ++i) {
        double along = 208.0 * i / 50.0; // the perimeter is 208
        int side = 0;
        for (const double length : {66.0, 38.0, 66.0, 38.0}) {
            if (along < length)
                break;
            along -= length;
            ++side;
        }
        const double(&from)[2] = corners[side];
        const double(&to)[2] = corners[side + 1];
        const double length = std::hypot(to[0] - from[0], to[1] - from[1]);
        fifty << ' ' << from[0] + (to[0] - from[0]) * along / length << ' '
              << from[1] + (to[1] - from[1]) * along / length;
    }
    const auto path = std::filesystem::temp_directory_path() / "corvanta_fifty_points.txt";
    std::ofstream(path) << fifty.str();
    EXPECT_TRUE(t.Load(path.string(), log));
    EXPECT_EQ(t.PointCount(), 50u);
    EXPECT_TRUE(t.Problem().empty());
    std::filesystem::remove(path);
}

// A full outline one point over the limit is refused for its count, not for a missing point.
TEST(TableRangeLoad, FiftyOneCompletePointsAreRefusedForTheirCount)
{
    std::ostringstream text;
    text << 51;
    for (int i = 0; i < 51; ++i) {
        const double a = 6.283185307 * i / 51.0;
        text << ' ' << 20 * std::cos(a) << ' ' << 10 * std::sin(a) + 0.5;
    }
    TableRange t = Rectangle();
    RecordingLog log;
    EXPECT_FALSE(t.LoadFromText(text.str(), "tablerange.txt", log));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("point count 51"), std::string::npos) << log.lines[0];
    EXPECT_EQ(t.PointCount(), 4u);
}

struct Cushions : ::testing::Test {
    TableRange table = Rectangle();
    RecordingEvents events;

    Ball Moving(float x, float z, Vec3 v)
    {
        Ball b = BallAt(x, z);
        b.velocity = v;
        b.moved = 1;
        return b;
    }
};

TEST_F(Cushions, EdgeAndEdgeEndReflectionRows)
{
    struct Row {
        const char* name;
        float x, z;
        Vec3 v;
        bool reflects;
        Vec3 after;
    };
    const Row rows[] = {
        {"head-on", 28.6f, 0.0f, {0.5f, 0, 0}, true, {-0.3f, 0, 0}},
        {"oblique keeps 0.6 of both parts", 0.0f, 15.6f, {0.4f, 0, 0.3f}, true, {0.24f, 0, -0.18f}},
        {"moving away", 28.6f, 0.0f, {-0.5f, 0, 0}, false, {-0.5f, 0, 0}},
        {"parallel", 28.6f, 0.0f, {0, 0, 0.5f}, false, {0, 0, 0.5f}},
        {"still", 28.6f, 0.0f, {}, false, {}},
        {"not touching", 28.4f, 0.0f, {0.5f, 0, 0}, false, {0.5f, 0, 0}},
        {"vertical part kept", 28.6f, 0.0f, {0.5f, -0.2f, 0}, true, {-0.3f, -0.2f, 0}},
    };
    for (const Row& row : rows) {
        Ball b = Moving(row.x, row.z, row.v);
        b.CollideCushions(table, &events);
        EXPECT_NEAR(b.velocity.x, row.after.x, 1e-5f) << row.name;
        EXPECT_NEAR(b.velocity.y, row.after.y, 1e-5f) << row.name;
        EXPECT_NEAR(b.velocity.z, row.after.z, 1e-5f) << row.name;
        EXPECT_EQ(b.cushion, row.reflects ? 1 : 0) << row.name;
    }
}

TEST_F(Cushions, EdgeEndsReflectOnlyTheNormalPart)
{
    TableRange post; // edge 0 runs from (10, -18.4) to its end at (20, -18.4), a corner
    RecordingLog log;
    ASSERT_TRUE(
        post.LoadFromText("7 10 -17 20 -17 20 -20 33 -20 33 20 -33 20 -33 -17", "post", log))
        << post.Problem();
    Ball head = Moving(20.85f, -18.4f, {-0.5f, 0, 0});
    head.CollideCushions(post, nullptr);
    EXPECT_NEAR(head.velocity.x, 0.3f, 1e-5f);
    EXPECT_EQ(head.cushion, 1);

    const Vec3 c = SafeNormalize(Vec3(0.6f, 0, 0.5f)); // from the end to the ball centre
    Ball glance = Moving(20.0f + 0.85f * c.x, -18.4f + 0.85f * c.z, {-0.3f, 0, 0.3f});
    const Vec3 before = glance.velocity;
    glance.CollideCushions(post, nullptr);
    const Vec3 t(-c.z, 0, c.x);
    EXPECT_NEAR(Dot(glance.velocity, t), Dot(before, t), 1e-5f);
    EXPECT_NEAR(Dot(glance.velocity, c), -0.6f * Dot(before, c), 1e-5f);
}

TEST_F(Cushions, InnerRectangleIsNotTested)
{
    TableRange wall; // a wall at x = -28.5 that a ball at x = -28 would touch
    RecordingLog log;
    ASSERT_TRUE(wall.LoadFromText("4 -28.5 -15 28.5 -15 28.5 15 -28.5 15", "wall", log));
    Ball inside = Moving(-28.0f, 0.0f, {-0.5f, 0, 0});
    inside.CollideCushions(wall, nullptr);
    EXPECT_EQ(inside.velocity.x, -0.5f);
    Ball outside = Moving(-28.01f, 0.0f, {-0.5f, 0, 0});
    outside.CollideCushions(wall, nullptr);
    EXPECT_GT(outside.velocity.x, 0.0f);
}

TEST_F(Cushions, CornerTouchReflectsOffTheFirstEdgeInFileOrderOnly)
{
    // Touching the right cushion (edge 1) and the top one (edge 2) at once.
    Ball b = Moving(28.6f, 15.6f, {0.5f, 0, 0.5f});
    b.CollideCushions(table, &events);
    EXPECT_NEAR(b.velocity.x, -0.3f, 1e-5f);
    EXPECT_NEAR(b.velocity.z, 0.3f, 1e-5f);
    EXPECT_EQ(events.sounds.size(), 1u);
}

TEST_F(Cushions, FallingBallBouncesWithAClickButNoCushionFlag)
{
    Ball b = Moving(28.6f, 0.0f, {0.5f, 0, 0});
    b.falling = 1;
    b.CollideCushions(table, &events);
    EXPECT_LT(b.velocity.x, 0.0f);
    EXPECT_EQ(b.cushion, 0);
    EXPECT_EQ(events.sounds.size(), 1u);
}

TEST_F(Cushions, ClickVolumeRows)
{
    const struct {
        float speedIn; // head-on; 0.6 of it comes back
        int volume;
    } rows[] = {{7.5f, 0}, {0.5f, -1546}, {1e-7f, -1666}};
    for (const auto& row : rows) {
        events.sounds.clear();
        Ball b = Moving(28.6f, 0.0f, {row.speedIn, 0, 0});
        b.CollideCushions(table, &events);
        ASSERT_EQ(events.sounds.size(), 1u);
        EXPECT_EQ(events.sounds[0].kind, 'c');
        EXPECT_EQ(events.sounds[0].volume, row.volume) << row.speedIn;
    }
}

TEST(PocketCapture, OnlyThePocketsOfTheBallsQuarterAreTried)
{
    struct Row {
        float x, z;
        int pocket; // -1: not captured
    };
    const Row rows[] = {
        {28.8f, 15.7f, 3}, {-28.8f, 15.7f, 2}, {28.8f, -15.7f, 1}, {-28.8f, -15.7f, 0},
        {0.5f, 16.8f, 4},  {-0.5f, 16.8f, 4},  {0.5f, -16.8f, 5},  {-0.5f, -16.8f, 5},
        {0.0f, 16.6f, 4},  {0.0f, -16.6f, 5},  {27.0f, 15.0f, -1}, {28.5f, 0.0f, -1},
        {29.8f, 0.0f, -1}, {1.0f, 16.0f, -1},
    };
    for (const Row& row : rows) {
        Ball b = BallAt(row.x, row.z);
        b.CapturePocket();
        EXPECT_EQ(b.falling, row.pocket >= 0 ? 1 : 0) << row.x << "," << row.z;
        if (row.pocket >= 0) {
            EXPECT_EQ(b.pocket, row.pocket) << row.x << "," << row.z;
        }
    }
    Ball out = BallAt(28.8f, 15.7f);
    out.onTable = 0;
    out.CapturePocket();
    EXPECT_EQ(out.falling, 0);
}

} // namespace
} // namespace corvanta::test
