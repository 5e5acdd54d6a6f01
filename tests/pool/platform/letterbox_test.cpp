// The letterbox that places the back buffer in the window and maps the pointer back.
#include "Letterbox.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Letterbox, TheBackBufferFillsTheWindowWithItsAspectKeptAndCentred)
{
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
        Letterbox expected;
    };
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},        // same size: the whole window
        {800, 600, 1280, 1024, {0, 32, 1280, 960}},    // desktop full screen: bars above and below
        {800, 600, 720, 500, {26, 0, 667, 500}},       // a window the full-screen request left
        {1024, 768, 1920, 1080, {240, 0, 1440, 1080}}, // wide desktop: bars left and right
        {640, 480, 0, 0, {0, 0, 0, 0}},                // no window yet
    };
    for (const Case& c : cases) {
        const Letterbox box =
            FitLetterbox(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight);
        EXPECT_EQ(box.left, c.expected.left) << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(box.top, c.expected.top) << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(box.width, c.expected.width) << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(box.height, c.expected.height) << c.targetWidth << "x" << c.targetHeight;
    }
}

TEST(Letterbox, PointerPositionsMapIntoTheBackBufferAndBack)
{
    const Letterbox box = FitLetterbox(800, 600, 1280, 1024); // (0, 32) 1280 x 960
    struct Case {
        int windowX, windowY, backX, backY;
    };
    const Case cases[] = {
        {0, 32, 0, 0},         // the picture's top-left pixel
        {1279, 991, 799, 599}, // its bottom-right pixel
        {640, 512, 400, 300},  // the centre
        {640, 10, 400, -14},   // over the top bar: above the picture
    };
    for (const Case& c : cases) {
        int x = c.windowX;
        int y = c.windowY;
        WindowToSource(box, 800, 600, &x, &y);
        EXPECT_EQ(x, c.backX) << c.windowX << "," << c.windowY;
        EXPECT_EQ(y, c.backY) << c.windowX << "," << c.windowY;
    }
    // Every back-buffer pixel comes back to itself through the window.
    for (int bx = 0; bx < 800; bx += 37) {
        for (int by = 0; by < 600; by += 29) {
            int x = bx;
            int y = by;
            SourceToWindow(box, 800, 600, &x, &y);
            WindowToSource(box, 800, 600, &x, &y);
            EXPECT_EQ(x, bx);
            EXPECT_EQ(y, by);
        }
    }
}
