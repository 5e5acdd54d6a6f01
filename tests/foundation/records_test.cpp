/*
 * Tests the small value records: a colour kept as both bytes and floats, points and rectangles
 * with a separated text form, rectangle containment, overlap, centring and clamping, and segment
 * crossing tests against lines and rectangle edges.
 */
#include "XColor.h"
#include "XPoint.h"
#include "XRect.h"
#include "XSegments.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(XColorRecord, BytesAndFloatsAreSetTogether)
{
    XColor colour;
    // The packed value is read as alpha, red, green, blue: 0x10 is 16, 0x20 is 32 and 0x30 is 48.
    // Each float is its byte divided by 255.
    colour.SetPacked(0xff102030u);
    EXPECT_EQ(colour.r, 16);
    EXPECT_EQ(colour.g, 32);
    EXPECT_EQ(colour.b, 48);
    EXPECT_EQ(colour.a, 255);
    EXPECT_FLOAT_EQ(colour.red, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.green, 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.blue, 48.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.alpha, 1.0f);
    EXPECT_EQ(colour.GetPacked(), 0xff102030u);

    // Set updates the float channels along with the bytes.
    colour.Set(0, 0, 0, 0);
    EXPECT_EQ(colour.red, 0.0f);
    EXPECT_EQ(colour.alpha, 0.0f);
}

TEST(XColorRecord, HexTextFillsChannelsFromBlueUpwards)
{
    const struct {
        const char* text;
        int r, g, b, a;
    } cases[] = {
        {"ff00ff", 255, 0, 255, 0},
        {"80ff00ff", 255, 0, 255, 128},
        {"ff", 0, 0, 255, 0},
        {"0x1234", 0, 0x12, 0x34, 0},
    };
    for (const auto& c : cases) {
        XColor colour;
        colour.SetFromHexString(c.text);
        EXPECT_EQ(colour.r, c.r) << c.text;
        EXPECT_EQ(colour.g, c.g) << c.text;
        EXPECT_EQ(colour.b, c.b) << c.text;
        EXPECT_EQ(colour.a, c.a) << c.text;
    }
}

TEST(XPointRecord, TextFormRoundTripsAndFillsMissingWithZero)
{
    EXPECT_EQ(XPoint::FromString("12,-4", ","), (XPoint{12, -4}));
    // A missing second number becomes 0, and empty text gives the origin.
    EXPECT_EQ(XPoint::FromString("9", ","), (XPoint{9, 0}));
    EXPECT_EQ(XPoint::FromString("", ","), (XPoint{0, 0}));
    EXPECT_EQ((XPoint{-1, 7}).ToString(","), "-1,7");
    EXPECT_EQ(XPoint::FromString((XPoint{3, 4}).ToString(";"), ";"), (XPoint{3, 4}));
}

TEST(XRectRecord, TextFormRoundTrips)
{
    const XRect rect = XRect::FromString("1,2,3,4", ",");
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.y, 2);
    EXPECT_EQ(rect.w, 3);
    EXPECT_EQ(rect.h, 4);
    // FromString leaves the centre field at 0,0.
    EXPECT_EQ(rect.centre, (XPoint{0, 0}));
    EXPECT_EQ(rect.ToString(","), "1,2,3,4");
    const XRect partial = XRect::FromString("5,6", ",");
    EXPECT_EQ(partial.ToString(","), "5,6,0,0");
}

TEST(XRectRecord, ContainsIsHalfOpenAndEmptyRectanglesHoldNothing)
{
    const XRect rect{0, 0, 10, 10};
    // The range is half-open: x and y run from 0 up to but not including 10, so 9 is inside and 10
    // is outside.
    EXPECT_TRUE(rect.Contains({0, 0}));
    EXPECT_TRUE(rect.Contains({9, 9}));
    EXPECT_FALSE(rect.Contains({10, 5}));
    EXPECT_FALSE(rect.Contains({5, 10}));
    EXPECT_FALSE(rect.Contains({-1, 5}));
    // A rectangle with zero width or height contains nothing, not even its own corner.
    EXPECT_FALSE((XRect{3, 3, 0, 5}).Contains({3, 3}));
    EXPECT_FALSE((XRect{3, 3, 5, 0}).Contains({3, 3}));
}

TEST(XRectRecord, IntersectsOnlyOnStrictOverlap)
{
    const XRect base{0, 0, 10, 10};
    const struct {
        XRect other;
        bool overlaps;
    } cases[] = {
        {{10, 0, 10, 10}, false},  {{0, 10, 10, 10}, false},
        {{-10, 0, 10, 10}, false}, {{9, 9, 10, 10}, true},
        {{5, 5, 0, 0}, true},      {{2, 2, 3, 3}, true},
        {{0, 0, 0, 0}, false},     {{INT_MAX - 1, 0, 100, 10}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.Intersects(c.other), c.overlaps) << c.other.ToString(",");
        EXPECT_EQ(c.other.Intersects(base), c.overlaps) << c.other.ToString(",");
    }
}

TEST(XRectRecord, CentreTruncatesTowardsZeroAndCentredAtPlacesASize)
{
    XRect negative{-5, -5, 5, 5};
    // Centre is corner plus half the size, with the half truncated towards zero: -5 + 5/2 = -3,
    // 11/2 = 5, 7/2 = 3, and -3/2 = -1. Centre() also stores its result in the centre field.
    EXPECT_EQ(negative.Centre(), (XPoint{-3, -3}));
    EXPECT_EQ(negative.centre, (XPoint{-3, -3}));
    XRect odd{0, 0, 11, 7};
    EXPECT_EQ(odd.Centre(), (XPoint{5, 3}));
    XRect shrunk{0, 0, -3, -3};
    EXPECT_EQ(shrunk.Centre(), (XPoint{-1, -1}));

    const XRect placed = XRect::CentredAt(XRect{7, 7, 10, 6}, XPoint{100, 50});
    // 100 - 10/2 = 95 and 50 - 6/2 = 47; the size is kept and the centre field stays 0,0.
    EXPECT_EQ(placed.ToString(","), "95,47,10,6");
    EXPECT_EQ(placed.centre, (XPoint{0, 0}));
}

TEST(XRectRecord, CentredOnRectAndClampCorner)
{
    const struct {
        XRect size, on;
        const char* placed;
    } centred[] = {
        {{0, 0, 40, 40}, {60, 62, 4, 4}, "42,44,40,40"},
        {{9, 9, 5, 3}, {0, 0, 16, 16}, "6,7,5,3"},
        {{0, 0, 10, 10}, {-7, -7, 3, 3}, "-11,-11,10,10"}, // halves truncated towards zero
    };
    for (const auto& c : centred) {
        EXPECT_EQ(XRect::CentredOnRect(c.size, c.on).ToString(","), c.placed);
    }
    const struct {
        XRect rect;
        const char* clamped;
    } clamps[] = {
        {{-5, 10, 20, 20}, "0,10,20,20"},
        {{150, -1, 20, 20}, "100,0,20,20"},
        {{50, 300, 7, 7}, "50,200,7,7"},
    };
    for (const auto& c : clamps) {
        XRect rect = c.rect;
        rect.ClampCorner(100, 200);
        EXPECT_EQ(rect.ToString(","), c.clamped);
    }
}

TEST(Segments, CrossOnlyStrictlyInsideBoth)
{
    const struct {
        XPoint a, b, c, d;
        bool crosses;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, false}, // meet at an end point
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false},   // overlap on one line
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},   // parallel
        {{0, 0}, {4, 4}, {0, 10}, {10, 0}, false},   // would cross further on
        {{-2000000000, 0}, {2000000000, 0}, {0, -2000000000}, {0, 2000000000}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentsIntersect(c.a, c.b, c.c, c.d), c.crosses)
            << c.a.ToString(",") << "-" << c.b.ToString(",") << " / " << c.c.ToString(",") << "-"
            << c.d.ToString(",");
    }
}

TEST(Segments, RectangleEdgesLieOnePixelBeyondItsSize)
{
    // A segment counts only if it strictly crosses an edge line. One ending on an edge, or lying
    // wholly inside or outside, does not count.
    const XRect rect{0, 0, 10, 10};
    EXPECT_TRUE(SegmentIntersectsRect(rect, {5, 5}, {20, 5}));    // right edge at x = 11
    EXPECT_FALSE(SegmentIntersectsRect(rect, {5, 5}, {11, 5}));   // ends on that edge
    EXPECT_TRUE(SegmentIntersectsRect(rect, {5, -5}, {5, 5}));    // top edge
    EXPECT_FALSE(SegmentIntersectsRect(rect, {2, 2}, {8, 8}));    // wholly inside
    EXPECT_FALSE(SegmentIntersectsRect(rect, {20, 0}, {20, 20})); // wholly outside
    EXPECT_TRUE(SegmentIntersectsRect(rect, {-5, 5}, {20, 5}));   // through both sides
}

} // namespace
