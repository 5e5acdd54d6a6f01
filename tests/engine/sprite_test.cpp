// Sprite sheets in headless mode: frame cells, strips, layouts refused at load, copies that
// hold their own references, and a graphics manager that goes away first.
#include "XGraphics.h"
#include "XSprite.h"
#include "XXMLNode.h"
#include "graphic_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class SpriteSheet : public testing::Test {
protected:
    void SetUp() override
    {
        // Held by pointer so a test can destroy the manager while sprites still exist.
        graphics_ = std::make_unique<XGraphics>();
        graphics_->InitHeadless(640, 480);
        // The trailing slash is needed because paths are built by string concatenation.
        folder_ = std::string(std::getenv("XDG_DATA_HOME")) + "/";
        // 4 frames per row of 32 x 32, two rows: 8 frames.
        ASSERT_TRUE(graphic_test::WriteTga(folder_ + "sheet.tga",
                                           graphic_test::SolidPicture(128, 64, 0xFF00FFFF)));
    }
    XTextureCache& Cache() { return graphics_->GetTextureCache(); }
    // The folder is the base that XML file names are read against, so GetPath returns folder_ plus
    // the name.
    XSprite FromXml(const std::string& text) { return XSprite(XXMLNode(text), folder_); }

    std::unique_ptr<XGraphics> graphics_;
    std::string folder_;
};

// Frame n sits at column n % 4 and row n / 4. For frame 5 that is column 1, row 1, so the cell is
// (32,32)–(64,64), with x2 and y2 exclusive.
TEST_F(SpriteSheet, FrameCellsRunRowByRow)
{
    const XSprite sprite(folder_ + "sheet.tga", {32, 32}, 8, 4);
    ASSERT_NE(sprite.GetPicture(), nullptr);
    const std::pair<int, XPictureRegion> cases[] = {
        {0, {0, 0, 32, 32}},   {3, {96, 0, 128, 32}},  {4, {0, 32, 32, 64}},
        {5, {32, 32, 64, 64}}, {7, {96, 32, 128, 64}},
    };
    for (const auto& [frame, cell] : cases) {
        const XPictureRegion r = sprite.FrameCell(frame);
        EXPECT_EQ(r.x1, cell.x1) << frame;
        EXPECT_EQ(r.y1, cell.y1) << frame;
        EXPECT_EQ(r.x2, cell.x2) << frame;
        EXPECT_EQ(r.y2, cell.y2) << frame;
    }
}

TEST(SpriteStrips, StripsKeepTheirRowsAndSkipTheGaps)
{
    using Rows = std::vector<std::pair<int, int>>;
    // StripRows(height, strip, gap) returns start and height pairs that step by strip + gap. With
    // (10,3,0), the last strip starts at 9 and is cut to 1 row. With (10,4,2), the next start, 12,
    // is past the end.
    EXPECT_EQ(XSprite::StripRows(32, 2, 6), (Rows{{0, 2}, {8, 2}, {16, 2}, {24, 2}}));
    EXPECT_EQ(XSprite::StripRows(32, 8, 0), (Rows{{0, 8}, {8, 8}, {16, 8}, {24, 8}}));
    EXPECT_EQ(XSprite::StripRows(10, 4, 2), (Rows{{0, 4}, {6, 4}}));
    EXPECT_EQ(XSprite::StripRows(10, 3, 0), (Rows{{0, 3}, {3, 3}, {6, 3}, {9, 1}}));
    EXPECT_TRUE(XSprite::StripRows(32, 0, 4).empty());
    EXPECT_TRUE(XSprite::StripRows(32, -1, 4).empty());
    // A negative gap still advances by the strip height: 0, then 2, then stop at 4.
    EXPECT_EQ(XSprite::StripRows(4, 2, -2), (Rows{{0, 2}, {2, 2}})) << "no endless loop";
}

TEST_F(SpriteSheet, DrawsRecordWhereTheyWent)
{
    XSprite sprite(folder_ + "sheet.tga", {32, 32}, 8, 4);
    sprite.SetHotSpot({16, 30});
    // The hot spot is subtracted from the position: x1 = 100 − 16 = 84, y1 = 100 − 30 = 70, x2 =
    // 84 + 32 = 116. Frame 5's cell starts at (32,32).
    sprite.DrawFrame({100, 100}, 5);
    EXPECT_EQ(sprite.GetLastScreenRect().x1, 84);
    EXPECT_EQ(sprite.GetLastScreenRect().y1, 70);
    EXPECT_EQ(sprite.GetLastScreenRect().x2, 116);
    EXPECT_EQ(sprite.GetLastSourceRect().x1, 32);
    EXPECT_EQ(sprite.GetLastSourceRect().y1, 32);

    // The part is x, y, width, height inside frame 1. Screen x1 = 84 + 4 = 88 and y2 = 70 + 8 + 6
    // = 84; source x1 = 32 + 4 = 36 and y2 = 8 + 6 = 14.
    sprite.DrawFramePart({100, 100}, 1, XRect{4, 8, 10, 6});
    EXPECT_EQ(sprite.GetLastScreenRect().x1, 88);
    EXPECT_EQ(sprite.GetLastScreenRect().y2, 84);
    EXPECT_EQ(sprite.GetLastSourceRect().x1, 36);
    EXPECT_EQ(sprite.GetLastSourceRect().y2, 14);

    // Strips of 2 rows with gaps of 6 start at 0, 8, 16 and 24. Frame 4 is on row 1 (y 32), and
    // the screen y is 24 − 30.
    sprite.DrawFrameStriped({0, 0}, 4, 2, 6);
    EXPECT_EQ(sprite.GetLastSourceRect().y1, 32 + 24) << "last strip at row 24 of the cell";
    EXPECT_EQ(sprite.GetLastScreenRect().y1, 24 - 30);

    XPoint p1{0, 0}, p2{32, 0}, p3{0, 32}, p4{32, 32};
    // The corner points are passed by reference and shifted by the hot spot: (0,0) becomes
    // (−16,−30) and (32,32) becomes (16,2).
    sprite.DrawFrameQuad(p1, p2, p3, p4, 2);
    EXPECT_EQ(p1, (XPoint{-16, -30})) << "the caller's points move by the hot spot";
    EXPECT_EQ(p4, (XPoint{16, 2}));

    // A refused frame draws nothing: at a position no earlier draw had, neither rectangle moves.
    const XPictureRegion screenBefore = sprite.GetLastScreenRect();
    const XPictureRegion sourceBefore = sprite.GetLastSourceRect();
    const auto same = [](const XPictureRegion& a, const XPictureRegion& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    };
    // −1, 8 (one past the last frame) and 1000 are all outside 0–7.
    for (const int frame : {-1, 8, 1000}) {
        sprite.DrawFrame({500, 400}, frame);
        sprite.DrawFramePart({500, 400}, frame, XRect{0, 0, 4, 4});
        sprite.DrawFrameStriped({500, 400}, frame, 2, 6);
        EXPECT_TRUE(same(sprite.GetLastScreenRect(), screenBefore)) << "frame " << frame;
        EXPECT_TRUE(same(sprite.GetLastSourceRect(), sourceBefore)) << "frame " << frame;
    }
    sprite.DrawFrame({500, 400}, 7);
    EXPECT_EQ(sprite.GetLastScreenRect().x1, 484) << "the last frame is still drawn";
}

TEST_F(SpriteSheet, OneFrameOfSizeZeroTakesThePictureSizeOnlyFromArguments)
{
    // Given as arguments, one frame of size zero takes the whole 128 × 64 picture. From XML the
    // width stays 0, yet the picture still loads.
    const XSprite fromArguments(folder_ + "sheet.tga", {0, 0}, 1, 1);
    EXPECT_EQ(fromArguments.GetFrameWidth(), 128);
    EXPECT_EQ(fromArguments.GetFrameHeight(), 64);
    const XSprite fromXml =
        FromXml("<sprite filename=\"sheet.tga\"><size>0,0</size><frames>1</frames>"
                "<framesperrow>1</framesperrow></sprite>");
    EXPECT_EQ(fromXml.GetFrameWidth(), 0);
    EXPECT_NE(fromXml.GetPicture(), nullptr);
}

TEST_F(SpriteSheet, XmlReadsEveryItem)
{
    const XSprite sprite =
        FromXml("<s filename=\"sheet.tga\"><framewidth>32</framewidth><frameheight>16</frameheight>"
                "<frames>6</frames><framesperrow>4</framesperrow><ck>ff00ff</ck><blend>0.5</blend>"
                "<alphamode>0</alphamode></s>");
    EXPECT_EQ(sprite.GetFrameHeight(), 16);
    EXPECT_EQ(sprite.GetFrames(), 6);
    EXPECT_TRUE(sprite.IsColorKeyed());
    EXPECT_EQ(sprite.GetColorKey(), 0xFF00FF);
    EXPECT_TRUE(sprite.IsBlended());
    EXPECT_FLOAT_EQ(sprite.GetBlendValue(), 0.5f);
    EXPECT_EQ(sprite.GetAlphaMode(), 0);
    EXPECT_EQ(sprite.GetFileName(), "sheet.tga");
    EXPECT_EQ(sprite.GetPath(), folder_ + "sheet.tga");
    // framesperrow is missing in the first XML and filename in the second, and both are refused.
    EXPECT_THROW(FromXml("<s filename=\"sheet.tga\"><size>32,32</size><frames>1</frames></s>"),
                 XMLError);
    EXPECT_THROW(FromXml("<s><size>32,32</size><frames>1</frames><framesperrow>1</framesperrow>"
                         "</s>"),
                 XMLError);
}

TEST_F(SpriteSheet, BadLayoutsAreRefusedAtLoad)
{
    // Nine frames need three rows of 32, which is 96 pixels against a height of 64. Five columns
    // of 32 make 160 pixels against a width of 128.
    const std::pair<const char*, const char*> cases[] = {
        {"4", "0"},  // frames per row 0: division by zero when drawing
        {"-3", "4"}, // negative frame count
        {"9", "4"},  // 9 frames of 32 x 32 need three rows; the sheet has two
        {"5", "5"},  // five columns do not fit 128 pixels
    };
    for (const auto& [frames, perRow] : cases) {
        const std::string xml =
            std::string("<s filename=\"sheet.tga\"><size>32,32</size><frames>") + frames +
            "</frames><framesperrow>" + perRow + "</framesperrow></s>";
        EXPECT_THROW(FromXml(xml), XSpriteError) << frames << " / " << perRow;
        // Built from arguments, a bad layout does not throw. It ends up with no picture and leaves
        // the cache empty.
        const XSprite fromArguments(folder_ + "sheet.tga", {32, 32}, std::stoi(frames),
                                    std::stoi(perRow));
        EXPECT_EQ(fromArguments.GetPicture(), nullptr) << frames << " / " << perRow;
        EXPECT_EQ(Cache().Size(), 0u) << "a refused sheet holds no reference";
    }
}

TEST_F(SpriteSheet, CopiesHoldTheirOwnReferences)
{
    auto first = std::make_unique<XSprite>(folder_ + "sheet.tga", XPoint{32, 32}, 8, 4);
    XSprite copy(*first);
    XSprite assigned(folder_ + "sheet.tga", {0, 0}, 1, 1, 0xFF00FF);
    // The original, its copy and the assigned sprite each hold one reference to the same file.
    EXPECT_EQ(Cache().Find(folder_ + "sheet.tga")->GetReferences(), 3);
    // Assigning releases the old reference and takes a new one on the same file, so the count
    // stays at 3, and so does self-assignment.
    assigned = copy;
    const XSprite& self = assigned; // assigning a sprite to itself keeps its one reference
    assigned = self;
    EXPECT_EQ(Cache().Find(folder_ + "sheet.tga")->GetReferences(), 3);
    EXPECT_EQ(assigned.GetFrameWidth(), 32);
    first.reset();
    EXPECT_NE(copy.GetPicture(), nullptr) << "the copy's picture outlives the original";
    EXPECT_EQ(Cache().Find(folder_ + "sheet.tga")->GetReferences(), 2);
}

TEST_F(SpriteSheet, OutlivingTheGraphicsManagerIsSafe)
{
    const XSprite sprite(folder_ + "sheet.tga", {32, 32}, 8, 4);
    // Destroying the manager leaves the sprite without a picture. Copying it and drawing it must
    // still return normally.
    graphics_.reset();
    EXPECT_EQ(sprite.GetPicture(), nullptr);
    XSprite(sprite).DrawFrame({0, 0}, 0);

    // A new manager with the same file must not lose a reference to the old sprite.
    graphics_ = std::make_unique<XGraphics>();
    graphics_->InitHeadless(640, 480);
    const XSprite fresh(folder_ + "sheet.tga", {32, 32}, 8, 4);
    {
        // The stale copy is destroyed here, and the count of 1 shows it did not release the new
        // manager's reference taken by `fresh`.
        const XSprite stale(sprite);
    }
    EXPECT_EQ(Cache().Find(folder_ + "sheet.tga")->GetReferences(), 1);
}

} // namespace
