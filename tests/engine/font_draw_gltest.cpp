// A drawn string on a real GL context: its pixels light up, and only inside its own extent.
#include "XFont.h"
#include "XGraphics.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(FontDraw, StringLightsPixelsOnlyInsideItsExtent)
{
    // Points the data root at the staged build so the backslash font name resolves to its files
    // there.
    setenv("QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR, 1);
    XGraphics graphics;
    // A real GL context is needed, because the check reads the back buffer back.
    ASSERT_TRUE(graphics.Init(false, 640, 480, 32, "font test", true));
    XFont font("resources\\fnt_tahoma_8pt");
    ASSERT_TRUE(font.IsLoaded());

    graphics.ClearScreen();
    const XPoint at{100, 200};
    const char* text = "Hello, World";
    // Draw returns the number of characters it drew: 12 for "Hello, World".
    EXPECT_EQ(font.Draw(at, text), 12);
    const int left = at.x;
    const int right = at.x + font.GetTextWidth(text);
    // `at.y` is the vertical middle of the cell, so the extent runs from half a cell above it for
    // one full cell.
    const int top = at.y - font.GetHalfCell();
    const int bottom = top + font.GetCellSize();

    std::vector<unsigned char> pixels(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int inside = 0;
    int outside = 0;
    for (int row = 0; row < 480; ++row) {
        // glReadPixels puts the bottom screen row first, so buffer row 0 is screen row 479.
        const int y = 479 - row; // GL rows run bottom-up
        for (int x = 0; x < 640; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(row) * 640 + x) * 4];
            // Pixels with zero red, green and blue count as background; any other pixel outside
            // the extent fails the test.
            if (p[0] + p[1] + p[2] == 0) {
                continue;
            }
            if (x >= left && x < right && y >= top && y < bottom) {
                ++inside;
            } else {
                ++outside;
            }
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    unsetenv("QUELLBAY_DATA_DIR");
}

} // namespace
