// The filled rectangle and the frame on a real GL device: the pixels they leave are the colour
// asked for, whatever colour operation the draw before them left on the device.
#include "Widgets.h"

#include "AppWindow.h"
#include "Direct3D.h"

#include "sdl_gl_session.h"
#include "window_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace platform;

namespace {

using testsupport::Rgb;

class WidgetPixels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.Valid());
        ASSERT_TRUE(window.Create("widget pixels", 0, 0, 320, 240));
        PresentParameters parameters;
        parameters.BackBufferWidth = 320;
        parameters.BackBufferHeight = 240;
        parameters.Windowed = true;
        ASSERT_EQ(system.CreateDevice(0, DEVTYPE_HAL, &window, CREATE_HARDWARE_VERTEXPROCESSING,
                                      parameters, &device),
                  DeviceOk);
        device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    }

    Rgb Pixel(int x, int y)
    {
        const std::vector<std::uint8_t> rgb = device->Backend().ReadBackBuffer();
        const std::size_t at = (static_cast<std::size_t>(y) * 320 + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }

    GraphicsSystem system;
    AppWindow window;
    std::unique_ptr<Device> device;
};

std::string Text(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

} // namespace

TEST_F(WidgetPixels, FilledRectAndFrameDrawTheirColourAfterATexturedDraw)
{
    // A picture drawn before leaves the colour operation on "texture" (a null texture is white).
    DrawTexturedRect(device.get(), {0, 0, 10, 10}, nullptr, DrawBlended);
    std::uint32_t before = 0;
    device->GetTextureStageState(0, TSS_COLOROP, &before);

    DrawFilledRect(device.get(), {20, 20, 120, 60}, 0xFF2040C0u, true);
    DrawFrame(device.get(), {150, 20, 250, 60}, 0xFFC04020u);
    // Half-transparent over black: half the colour.
    DrawFilledRect(device.get(), {20, 100, 120, 140}, 0x80FFFF00u, true);

    struct Case {
        int x, y;
        Rgb expected;
    };
    const Case cases[] = {
        {70, 40, {0x20, 0x40, 0xC0}},  // inside the solid fill
        {150, 40, {0xC0, 0x40, 0x20}}, // on the frame's left edge
        {200, 40, {0, 0, 0}},          // inside the frame: nothing
        {70, 120, {0x80, 0x80, 0}},    // the half-transparent fill over black
    };
    for (const Case& c : cases)
        EXPECT_TRUE(testsupport::Near(Pixel(c.x, c.y), c.expected, 3))
            << c.x << "," << c.y << ": " << Text(Pixel(c.x, c.y)) << " for " << Text(c.expected);

    std::uint32_t after = 0;
    device->GetTextureStageState(0, TSS_COLOROP, &after);
    EXPECT_EQ(after, before) << "the next draw sees the colour operation it would have seen";
}
