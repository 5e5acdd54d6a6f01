// Graphics manager and texture cache in headless mode: reference counts, exact keys, the first
// colour key, and a manager that draws nothing without a display.
#include "XGraphics.h"
#include "graphic_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Each test gets a headless manager and two 8×4 magenta TGA files, differing only in the case of
// their names, with one green pixel at (1, 0).
class HeadlessGraphics : public testing::Test {
protected:
    void SetUp() override
    {
        graphics_.InitHeadless(640, 480);
        folder_ = std::getenv("XDG_DATA_HOME");
        graphic_test::TestPicture picture = graphic_test::SolidPicture(8, 4, 0xFF00FFFF);
        picture.Set(1, 0, 0x00FF00FF);
        ASSERT_TRUE(graphic_test::WriteTga(Path("a.tga"), picture));
        ASSERT_TRUE(graphic_test::WriteTga(Path("A.tga"), picture));
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    XGraphics graphics_;
    std::filesystem::path folder_;
};

// Acquiring the same name twice returns one entry with two references. Release and ReleaseByName
// each drop one reference, and the entry is removed when none are left.
TEST_F(HeadlessGraphics, AcquireAndReleaseCountReferences)
{
    XTextureCache& cache = graphics_.GetTextureCache();
    XPicture* first = cache.Acquire(Path("a.tga"), false, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 8);
    EXPECT_EQ(first->GetHeight(), 4);
    EXPECT_EQ(cache.Acquire(Path("a.tga"), false, 0), first);
    EXPECT_EQ(first->GetReferences(), 2);

    cache.Release(first);
    ASSERT_EQ(cache.Find(Path("a.tga")), first) << "one holder left";
    EXPECT_EQ(first->GetReferences(), 1);
    cache.ReleaseByName(Path("a.tga"));
    EXPECT_EQ(cache.Find(Path("a.tga")), nullptr);
    cache.ReleaseByName(Path("a.tga"));
    cache.Release(first); // stale pointers and names are ignored
    EXPECT_EQ(cache.Size(), 0u);
}

// Cache keys are the exact path strings. A later acquire of a cached name returns the existing
// entry whatever colour key it asks for, so the keyed first load stays keyed.
TEST_F(HeadlessGraphics, KeysAreExactAndTheFirstColourKeyWins)
{
    XTextureCache& cache = graphics_.GetTextureCache();
    XPicture* keyed = cache.Acquire(Path("a.tga"), true, 0xFF00FF);
    XPicture* again = cache.Acquire(Path("a.tga"), false, 0);
    XPicture* other = cache.Acquire(Path("A.tga"), false, 0);
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(again, keyed);
    EXPECT_TRUE(keyed->IsColorKeyed());
    EXPECT_NE(other, keyed) << "names differing in case are two entries";
    EXPECT_FALSE(other->IsColorKeyed());
    EXPECT_EQ(cache.Size(), 2u);
}

// Both a missing file and an unknown extension return null and leave the cache empty.
TEST_F(HeadlessGraphics, FailedLoadsGiveNullAndNoEntry)
{
    XTextureCache& cache = graphics_.GetTextureCache();
    EXPECT_EQ(cache.Acquire(Path("missing.tga"), false, 0), nullptr);
    EXPECT_EQ(cache.Acquire(Path("a.txt"), false, 0), nullptr);
    EXPECT_EQ(cache.Size(), 0u);
}

// The draw calls must not crash without a display; nothing they produce is checked. A screenshot
// request is stored and carried out at Flip, which then records false because there is no screen
// to read.
TEST_F(HeadlessGraphics, DrawingAndScreenshotsWithoutADisplay)
{
    EXPECT_TRUE(graphics_.IsHeadless());
    EXPECT_EQ(XGraphics::Instance(), &graphics_);
    XPicture* picture = graphics_.GetTextureCache().Acquire(Path("a.tga"), true, 0xFF00FF);
    ASSERT_NE(picture, nullptr);
    picture->Draw({0, 0, 8, 4}, {10, 10});
    picture->DrawTransformed({0, 0, 8, 4}, {10, 10}, 90.0f, 2.0f, 0.5f, true, false);
    picture->DrawQuad({0, 0, 8, 4}, {0, 0}, {8, 0}, {0, 4}, {8, 4});
    graphics_.ClearScreen();
    graphics_.FillRect(XRect{0, 0, 10, 10}, XColor{});
    graphics_.SaveScreenshot(Path("capture.bmp"));
    EXPECT_FALSE(graphics_.LastScreenshotResult().has_value()) << "written only at the flip";
    graphics_.Flip();
    ASSERT_TRUE(graphics_.LastScreenshotResult().has_value());
    EXPECT_FALSE(*graphics_.LastScreenshotResult()) << "no screen to read";
    EXPECT_FALSE(std::filesystem::exists(Path("capture.bmp")));
}

// Instance is null before and after any manager lives, so the fixture's manager must be gone
// between tests. A new manager gets a different generation from the one before it.
TEST(XGraphicsInstance, FollowsTheManagerThatExists)
{
    EXPECT_EQ(XGraphics::Instance(), nullptr);
    std::uint64_t generation = 0;
    {
        XGraphics graphics;
        EXPECT_EQ(XGraphics::Instance(), &graphics);
        generation = graphics.GetGeneration();
    }
    EXPECT_EQ(XGraphics::Instance(), nullptr);
    XGraphics next;
    EXPECT_NE(next.GetGeneration(), generation);
}

} // namespace
