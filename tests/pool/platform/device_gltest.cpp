/*
 * Tests the Device on a real 320 by 240 windowed back buffer with a 16-bit depth buffer, reading
 * pixels back as RGB after each draw. It covers pre-transformed quads with exact pixel edges and
 * no texture, 4-bit textures modulating vertex colour, back-face culling and depth order, and
 * material colour against per-vertex colour under a directional light.
 */
#include "AppWindow.h"
#include "D3DMath.h"
#include "Direct3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

using namespace platform;

namespace {

// The field order and size must match the format set with kScreenFvf, because the draw call reads
// the vertices by raw stride.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
constexpr std::uint32_t kScreenFvf = 0x144;

struct LitVertex {
    float x, y, z, nx, ny, nz, u, v;
};

class GlDevice : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.Valid());
        ASSERT_TRUE(window.Create("device test", 0, 0, 320, 240));
        PresentParameters parameters;
        parameters.BackBufferWidth = 320;
        parameters.BackBufferHeight = 240;
        parameters.Windowed = true;
        parameters.EnableAutoDepthStencil = true;
        parameters.AutoDepthStencilFormat = FMT_D16;
        ASSERT_EQ(system.CreateDevice(0, DEVTYPE_HAL, &window, CREATE_HARDWARE_VERTEXPROCESSING,
                                      parameters, &device),
                  DeviceOk);
    }

    // Reads back the whole buffer on each call, 3 bytes per pixel with row 0 at the top. For
    // example, (10, 30) starts at (30 * 320 + 10) * 3 = 28830.
    std::array<std::uint8_t, 3> Pixel(int x, int y)
    {
        const std::vector<std::uint8_t> rgb = device->Backend().ReadBackBuffer();
        const std::size_t at = (static_cast<std::size_t>(y) * 320 + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }

    // Two clockwise triangles covering [left, right) x [top, bottom) in pixels.
    void DrawScreenRect(float left, float top, float right, float bottom, std::uint32_t colour)
    {
        // Every vertex is at depth 0.5 with rhw 1, and the texture coordinates run from 0 to 1
        // across the rectangle.
        const ScreenVertex quad[6] = {
            {left, top, 0.5f, 1, colour, 0, 0},     {right, top, 0.5f, 1, colour, 1, 0},
            {left, bottom, 0.5f, 1, colour, 0, 1},  {right, top, 0.5f, 1, colour, 1, 0},
            {right, bottom, 0.5f, 1, colour, 1, 1}, {left, bottom, 0.5f, 1, colour, 0, 1}};
        device->SetVertexShader(kScreenFvf);
        ASSERT_EQ(device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, quad, sizeof(ScreenVertex)),
                  DeviceOk);
    }

    GraphicsSystem system;
    AppWindow window;
    std::unique_ptr<Device> device;
};

using Rgb = std::array<std::uint8_t, 3>;

} // namespace

TEST_F(GlDevice, ScreenQuadCoversExactlyItsPixelsWithNullTextureAsWhite)
{
    // Depth testing is switched off so the quad always draws, over a clear colour whose blue
    // channel reads back as 64.
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000040, 1.0f, 0);
    device->SetRenderState(RS_ZENABLE, 0);
    DrawScreenRect(10, 30, 20, 40, 0xFF00FF00);
    struct Case {
        int x, y;
        Rgb expected;
    };
    // Left and top edges are inside and right and bottom edges outside: pixels 10 and 19 are
    // green, while 9, 20, 29 and 40 keep the background.
    for (const Case c : {Case{10, 30, {0, 255, 0}},
                         {19, 39, {0, 255, 0}},
                         {9, 30, {0, 0, 64}},
                         {20, 35, {0, 0, 64}},
                         {15, 29, {0, 0, 64}},
                         {15, 40, {0, 0, 64}}})
        EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(GlDevice, FourBitTextureModulatesTheVertexColour)
{
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, FMT_A4R4G4B4, &texture), DeviceOk);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked), DeviceOk);
    const std::uint16_t texel = 0xF8F4; // alpha 15, red 8, green 15, blue 4
    std::memcpy(locked.Bits, &texel, 2);
    texture->UnlockRect(0);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetRenderState(RS_ZENABLE, 0);
    device->SetTexture(0, texture);
    // The expected colour is texel times vertex colour. Red 8 expands to 136, and 136 * 255 / 255
    // = 136. Green 15 expands to 255. Blue 4 expands to 68, and 68 * 128 / 255 is about 34.
    DrawScreenRect(0, 0, 50, 50, 0xFFFFFF80);
    const Rgb pixel = Pixel(25, 25);
    EXPECT_EQ(pixel[0], 136);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_NEAR(pixel[2], 68 * 128 / 255, 1);
}

TEST_F(GlDevice, TriangleFacingTheCameraLandsAtTheCentreAndTheOtherWindingIsCulled)
{
    device->SetTransform(TS_VIEW, LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    device->SetTransform(TS_PROJECTION, PerspectiveFovLH(0.785f, 320.0f / 240.0f, 1.0f, 100.0f));
    device->SetRenderState(RS_LIGHTING, 0);
    device->SetVertexShader(FVF_XYZ | FVF_NORMAL | 0x100);
    // Clockwise seen from the camera (left-handed, looking along +z).
    const LitVertex front[3] = {
        {-1, -1, 0, 0, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0}, {1, -1, 0, 0, 0, -1, 0, 0}};
    // Swapping two vertices reverses the winding, so this triangle faces away and should be
    // culled.
    const LitVertex back[3] = {front[0], front[2], front[1]};
    struct Case {
        const LitVertex* triangle;
        Rgb centre;
    };
    // With lighting off and no texture the front triangle is white at the centre, the culled one
    // leaves black, and corner (10, 10) stays background in both cases.
    for (const Case c : {Case{front, {255, 255, 255}}, Case{back, {0, 0, 0}}}) {
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, c.triangle, sizeof(LitVertex)),
                  DeviceOk);
        EXPECT_EQ(Pixel(160, 120), c.centre);
        EXPECT_EQ(Pixel(10, 10), (Rgb{0, 0, 0}));
    }
    // The depth test keeps a nearer triangle in front: draw far then near, then near then far.
    device->SetRenderState(RS_CULLMODE, CULL_NONE);
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // At z -5 this triangle is nearer to the eye at -10 than the one drawn next at +5, which is
    // coloured red by the texture factor.
    device->SetTransform(TS_WORLD, Translation(0, 0, -5));
    ASSERT_EQ(device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, front, sizeof(LitVertex)), DeviceOk);
    device->SetTransform(TS_WORLD, Translation(0, 0, 5));
    device->SetRenderState(RS_TEXTUREFACTOR, 0xFFFF0000);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device->SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    ASSERT_EQ(device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, front, sizeof(LitVertex)), DeviceOk);
    EXPECT_EQ(Pixel(160, 120), (Rgb{255, 255, 255})) << "the far red triangle stays hidden";
}

TEST_F(GlDevice, VertexColoursLightOnlyTheirOwnDraw)
{
    device->SetTransform(TS_VIEW, LookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0}));
    device->SetTransform(TS_PROJECTION, PerspectiveFovLH(0.785f, 320.0f / 240.0f, 1.0f, 100.0f));
    Light light;
    light.Type = LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    // The light points along +z onto faces whose normals point to -z, toward the camera, so they
    // are fully lit.
    light.Direction[2] = 1.0f;
    device->SetLight(0, light);
    device->LightEnable(0, true);
    // A green material: vertex colours replace it in their own draw only.
    Material green;
    green.Diffuse = {0, 1, 0, 1};
    device->SetMaterial(green);
    struct Coloured {
        float x, y, z, nx, ny, nz;
        std::uint32_t colour;
    };
    const Coloured red[3] = {{-1, -1, 0, 0, 0, -1, 0xFFFF0000},
                             {0, 1, 0, 0, 0, -1, 0xFFFF0000},
                             {1, -1, 0, 0, 0, -1, 0xFFFF0000}};
    const LitVertex plain[3] = {
        {-1, -1, 0, 0, 0, -1, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0}, {1, -1, 0, 0, 0, -1, 0, 0}};
    struct Case {
        std::uint32_t fvf;
        const void* vertices;
        std::uint32_t stride;
        Rgb centre;
    };
    // The red-coloured vertices override the green material in their own draw, and the next draw
    // without vertex colours falls back to the material's green.
    for (const Case& c :
         {Case{FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE, red, sizeof(Coloured), {255, 0, 0}},
          Case{FVF_XYZ | FVF_NORMAL | 0x100, plain, sizeof(LitVertex), {0, 255, 0}}}) {
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetVertexShader(c.fvf);
        ASSERT_EQ(device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, c.vertices, c.stride), DeviceOk);
        EXPECT_EQ(Pixel(160, 120), c.centre) << std::hex << c.fvf;
    }
}
