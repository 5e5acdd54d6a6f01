/*
 * Renders real frames through a windowed device and checks the read-back pixels. The checks cover
 * lighting and specular on a sphere, where balls land under the view and projection, a texture
 * multiplied by a light map, text extents, and one frame combining them all. The GlScene fixture
 * fixes a 320 by 240 back buffer with a camera at z -5 looking at the origin, so ScreenOf can
 * predict pixel positions from the same matrices. Two AppFramework subclasses drive full-screen
 * toggling, a display-mode change, and the Run loop through minimise and quit events.
 */
#include "AppFramework.h"
#include "BallMesh.h"
#include "CD3DFile_Mesh.h"
#include "SceneObject.h"
#include "TextureFile.h"
#include "TextureFont.h"

#include "AppWindow.h"
#include "Direct3D.h"
#include "Folders.h"

#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

using namespace platform;

namespace {

// Pixel, ScreenOf and every byte offset below assume these back-buffer sizes.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
using Rgb = std::array<int, 3>;

class GlScene : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.Valid());
        ASSERT_TRUE(window.Create("scene test", 0, 0, kWidth, kHeight));
        PresentParameters parameters;
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.Windowed = true;
        parameters.EnableAutoDepthStencil = true;
        ASSERT_EQ(system.CreateDevice(0, DEVTYPE_HAL, &window, CREATE_HARDWARE_VERTEXPROCESSING,
                                      parameters, &device),
                  DeviceOk);
        device->SetTransform(TS_VIEW, view);
        device->SetTransform(TS_PROJECTION, projection);
        // Clears to opaque black, so any non-zero pixel was drawn by the test.
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    void Capture() { pixels = device->Backend().ReadBackBuffer(); }

    Rgb Pixel(int x, int y) const
    {
        // Three bytes per pixel in rows of kWidth, with y counting down from the top to match
        // ScreenOf; Pixel(2, 1) starts at byte (1 * 320 + 2) * 3 = 966.
        const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    // Where a world point lands on the screen by the matrices alone.
    std::array<int, 2> ScreenOf(const Vector3& point) const
    {
        // Projects through view then projection into normalised device coordinates, then maps x
        // from -1..1 onto 0..320 and flips y so that +1 is row 0; the origin lands at (160, 120).
        const Vector3 ndc = TransformCoord(point, Multiply(view, projection));
        return {static_cast<int>((ndc.x + 1.0f) * 0.5f * kWidth),
                static_cast<int>((1.0f - ndc.y) * 0.5f * kHeight)};
    }

    void WriteDataFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = UserFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(testfiles::Write(path, text));
    }

    void WriteGreyBmp(const std::string& name, int grey)
    {
        const std::filesystem::path path = UserFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
        // Grey 128 is the value the light-map checks rely on: 128 times 128 over 255 is about 64.
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, grey, grey, grey));
        ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }

    GraphicsSystem system;
    AppWindow window;
    std::unique_ptr<Device> device;
    Matrix view = LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    // A quarter-pi field of view, about 45 degrees, with the 4:3 aspect of 320 by 240, a near
    // plane at 1 and a far plane at 100.
    Matrix projection = PerspectiveFovLH(0.785398f, 4.0f / 3.0f, 1.0f, 100.0f);
    std::vector<std::uint8_t> pixels;
};

int Brightest(const std::vector<std::uint8_t>& pixels)
{
    // Returns the largest byte over every channel of every pixel, or 0 for an empty buffer.
    return pixels.empty() ? 0 : *std::max_element(pixels.begin(), pixels.end());
}

} // namespace

TEST_F(GlScene, LitSphereIsBrighterOnTopAndHighlightsOnlyWithSpecularOn)
{
    BallMesh ball;
    ASSERT_EQ(ball.Create(device.get(), 1.0f, 18), ResultOk);
    Light light;
    light.Type = LIGHT_DIRECTIONAL;
    light.Diffuse = {0.6f, 0.6f, 0.6f, 1.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction[0] = 0.0f;
    light.Direction[1] = -1.0f;
    // The light points down and into the scene, so it falls on the upper half the camera sees.
    light.Direction[2] = 1.0f;
    device->SetLight(0, light);
    device->LightEnable(0, true);
    Material white;
    white.Diffuse = white.Ambient = {1, 1, 1, 1};
    white.Specular = {1, 1, 1, 1};
    white.Power = 20.0f;
    device->SetMaterial(white);
    device->SetVertexShader(SceneVertexFvf);
    int brightest[2] = {};
    for (const std::uint32_t specular : {0u, 1u}) {
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // Only specular changes between the two passes; everything else stays as set above.
        device->SetRenderState(RS_SPECULARENABLE, specular);
        ball.Draw(device.get());
        Capture();
        const std::array<int, 2> centre = ScreenOf({0, 0, 0});
        // The red channels 30 rows above and below the centre must differ by more than 40.
        EXPECT_GT(Pixel(centre[0], centre[1] - 30)[0], Pixel(centre[0], centre[1] + 30)[0] + 40)
            << "top brighter than bottom, specular " << specular;
        EXPECT_EQ(Pixel(2, 2), (Rgb{0, 0, 0}));
        brightest[specular] = Brightest(pixels);
    }
    // Diffuse alone tops out near 0.6 times 255 = 153, so the limit of 160 leaves a margin; with
    // specular power 20 the highlight comes close to white.
    EXPECT_LE(brightest[0], 160) << "no highlight without specular";
    EXPECT_GE(brightest[1], 235) << "a highlight with specular";
}

TEST_F(GlScene, BallsLandWhereTheMatricesSay)
{
    BallMesh ball;
    ASSERT_EQ(ball.Create(device.get(), 0.5f, 18), ResultOk);
    // With lighting off the ball is drawn pure white, so the expected pixel is exactly 255.
    device->SetRenderState(RS_LIGHTING, 0);
    device->SetVertexShader(SceneVertexFvf);
    struct Case {
        Vector3 at;
        std::array<int, 2> emptyPixel; // a place the ball must not cover
    };
    // Each case names a pixel outside the ball. For example, a ball at (0, 1.5, 0) projects to
    // about (160, 33), well above the checked (160, 200).
    for (const Case& c : {Case{{0, 0, 0}, {20, 120}}, Case{{2.5f, 0, 0}, {60, 120}},
                          Case{{0, 1.5f, 0}, {160, 200}}, Case{{-2, -1, 2}, {300, 20}}}) {
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetTransform(TS_WORLD, Translation(c.at.x, c.at.y, c.at.z));
        ball.Draw(device.get());
        Capture();
        const std::array<int, 2> expected = ScreenOf(c.at);
        EXPECT_EQ(Pixel(expected[0], expected[1]), (Rgb{255, 255, 255}))
            << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_EQ(Pixel(c.emptyPixel[0], c.emptyPixel[1]), (Rgb{0, 0, 0}))
            << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    // Seen from inside, every face is a back face and culled.
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Scaled by 20, the radius of 0.5 becomes 10, which encloses the camera 5 units from the
    // origin.
    device->SetTransform(TS_WORLD, Scaling(20, 20, 20));
    ball.Draw(device.get());
    Capture();
    EXPECT_EQ(Brightest(pixels), 0);
}

TEST_F(GlScene, TextureTimesLightMapIsAQuarter)
{
    // A single four-sided face spanning ±2 around the origin, with its texture name filled in by
    // snprintf; the geometry and light-map files differ only in that name.
    const char* quad = "xof 0302txt 0032\nMesh { 4; -2;-2;0;, -2;2;0;, 2;2;0;, 2;-2;0;;"
                       " 1; 4;0,1,2,3;; MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }"
                       " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;"
                       " TextureFilename { \"%s\"; } } } }\n";
    char text[512];
    std::snprintf(text, sizeof text, quad, "texture/grey.bmp");
    WriteDataFile("3df/room9.3df", text);
    std::snprintf(text, sizeof text, quad, "texture/light.bmp");
    WriteDataFile("3df/room9light.3df", text);
    WriteGreyBmp("texture/grey.bmp", 128);
    WriteGreyBmp("texture/light.bmp", 128);
    RoomModel room;
    // Giving the light-map file second makes the room a light-mapped pair.
    ASSERT_EQ(room.Create(device.get(), "3df\\room9.3df", "3df\\room9light.3df"), ResultOk);
    ASSERT_TRUE(room.mesh->lightMapped);
    ASSERT_EQ(room.RestoreDeviceObjects(device.get()), ResultOk);
    device->SetRenderState(RS_LIGHTING, 0);
    room.Render(device.get());
    Capture();
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    // Texture 128 times light map 128 gives about 64 in each channel at the screen centre, which
    // the quad covers.
    for (const int channel : centre)
        EXPECT_NEAR(channel, 64, 2);
    device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    room.RenderPlain(device.get());
    Capture();
    // RenderPlain leaves out the light map, so the same quad shows the texture's 128.
    EXPECT_NEAR(Pixel(kWidth / 2, kHeight / 2)[0], 128, 2) << "plain: the texture alone";
}

TEST_F(GlScene, TextLightsPixelsOnlyInsideItsExtent)
{
    GameFont font("Arial", 13, 0);
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);
    int extent[2] = {};
    // The extent of "A" bounds where any lit pixel may appear when the letter is drawn at (10,
    // 10).
    ASSERT_EQ(font.GetTextExtent("A", extent), ResultOk);
    ASSERT_GT(extent[0], 4);
    ASSERT_GT(extent[1], 8);
    ASSERT_EQ(font.DrawText(10, 10, 0xFFFFFFFF, "A", 0), ResultOk);
    Capture();
    int inside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Only the red channel is tested; the clear is black, so anything non-zero came from
            // the text.
            if (Pixel(x, y)[0] == 0)
                continue;
            const bool within = x >= 10 && x < 10 + extent[0] && y >= 10 && y < 10 + extent[1];
            EXPECT_TRUE(within) << x << "," << y;
            inside += within ? 1 : 0;
        }
    }
    // Requiring more than 10 lit pixels keeps an empty draw from passing.
    EXPECT_GT(inside, 10);
}

namespace {

// Draws a white square in the middle of the back buffer every frame.
class SquareApp : public AppFramework {
public:
    HResult Render() override
    {
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        const float w = static_cast<float>(backBufferDesc.Width);
        const float h = static_cast<float>(backBufferDesc.Height);
        struct V {
            float x, y, z, rhw;
            std::uint32_t c;
        };
        // Screen-space vertices with rhw 1 span the middle half of the back buffer, and as a
        // two-triangle strip they form a square at any buffer size; at 720 by 500 that is 180..540
        // by 125..375.
        const V quad[4] = {{w * 0.25f, h * 0.25f, 0.5f, 1, 0xFFFFFFFF},
                           {w * 0.75f, h * 0.25f, 0.5f, 1, 0xFFFFFFFF},
                           {w * 0.25f, h * 0.75f, 0.5f, 1, 0xFFFFFFFF},
                           {w * 0.75f, h * 0.75f, 0.5f, 1, 0xFFFFFFFF}};
        device->SetVertexShader(FVF_XYZRHW | FVF_DIFFUSE);
        device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(V));
        // Counts every frame, so LoopApp and the Run test can see how many were drawn.
        ++renders;
        return ResultOk;
    }
    int renders = 0;
};

bool CentreIsWhite(AppFramework& app)
{
    const std::vector<std::uint8_t> rgb = app.device->Backend().ReadBackBuffer();
    const SurfaceDesc desc = app.device->GetBackBufferDesc();
    const std::size_t at =
        (static_cast<std::size_t>(desc.Height / 2) * desc.Width + desc.Width / 2) * 3;
    // Offset 3 * (Width + 2) skips one row and two pixels, giving pixel (2, 1), which lies outside
    // the square.
    const std::size_t corner = 3 * (desc.Width + 2);
    // The size check comes before indexing, so a read-back of any other size returns false instead
    // of reading the wrong bytes.
    return rgb.size() == static_cast<std::size_t>(desc.Width) * desc.Height * 3 && rgb[at] == 255 &&
           rgb[corner] == 0;
}

} // namespace

TEST(GlFramework, FullScreenToggleAndBackKeepsDrawing)
{
    SquareApp app;
    app.useDepthBuffer = true;
    ASSERT_EQ(app.Create(), ResultOk);
    EXPECT_TRUE(app.windowed);
    // 720 by 500 is the windowed back buffer that Create sets up here.
    EXPECT_EQ(app.backBufferDesc.Width, 720u);
    EXPECT_EQ(app.backBufferDesc.Height, 500u);
    ASSERT_EQ(app.Render(), ResultOk);
    EXPECT_TRUE(CentreIsWhite(app)) << "windowed";

    ASSERT_EQ(app.ToggleFullscreen(), ResultOk);
    EXPECT_FALSE(app.windowed);
    ASSERT_EQ(app.Render(), ResultOk);
    EXPECT_TRUE(CentreIsWhite(app))
        << "full screen " << app.backBufferDesc.Width << "x" << app.backBufferDesc.Height
        << " modes " << app.CurrentDevice().NumModes << " windowed " << app.windowed;
    app.device->Present();

    // A mode the display does not offer is letterboxed: the back buffer keeps its own size.
    DeviceInfo& info = app.CurrentDevice();
    // Writes the extra mode into the slot after the last one and counts it, so
    // SelectFullscreenMode can find 640 by 480.
    info.Modes[info.NumModes] = {640, 480, FMT_R5G6B5, CREATE_HARDWARE_VERTEXPROCESSING, FMT_D16};
    ++info.NumModes;
    // The display-mode change of the menus: the device goes, the mode is chosen, a new one comes.
    app.InvalidateDeviceObjects();
    app.DeleteDeviceObjects();
    app.device.reset();
    app.SelectFullscreenMode(640, 480);
    ASSERT_EQ(app.Initialize3DEnvironment(), ResultOk);
    // The back buffer takes the chosen width of 640 and stays full-screen.
    EXPECT_EQ(app.backBufferDesc.Width, 640u);
    EXPECT_FALSE(app.device->GetPresentParameters().Windowed);
    ASSERT_EQ(app.Render(), ResultOk);
    EXPECT_TRUE(CentreIsWhite(app)) << "letterboxed";
    app.device->Present();

    ASSERT_EQ(app.ToggleFullscreen(), ResultOk);
    EXPECT_TRUE(app.windowed);
    EXPECT_EQ(app.backBufferDesc.Width, 720u);
    ASSERT_EQ(app.Render(), ResultOk);
    EXPECT_TRUE(CentreIsWhite(app)) << "windowed again";
    // WM_CLOSE posts quit and also releases the device, as the two checks after it show.
    app.MsgProc(WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.quitPosted);
    EXPECT_EQ(app.device, nullptr);
}

namespace {

// Minimises itself after three frames; an SDL timer closes it a little later.
class LoopApp : public SquareApp {
public:
    HResult Render() override
    {
        SquareApp::Render();
        if (renders == 3) {
            // The minimise event is pushed from inside the third Render, so Run's loop sees it
            // before any later frame.
            SDL_Event minimise{};
            minimise.window.type = SDL_WINDOWEVENT;
            minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
            SDL_PushEvent(&minimise);
            // Needs the timer subsystem that the test initialises. Returning 0 makes the callback
            // fire once, pushing SDL_QUIT 300 ms later.
            timer = SDL_AddTimer(
                300,
                [](Uint32, void*) -> Uint32 {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                    return 0;
                },
                nullptr);
        }
        return ResultOk;
    }
    SDL_TimerID timer = 0;
};

} // namespace

TEST(GlFramework, RunDrawsFramesStopsWhileMinimisedAndEndsOnClose)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    LoopApp app;
    app.useDepthBuffer = true;
    ASSERT_EQ(app.Create(), ResultOk);
    // Centred on the 1280 x 1024 screen by its client size.
    EXPECT_EQ(app.windowRect.left, (1280 - 720) / 2);
    EXPECT_EQ(app.windowRect.top, (1024 - 500) / 2);
    // Run returns 0 after the quit event; renders stays at 3 because no frame is drawn while
    // minimised.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.renders, 3) << "nothing drawn while minimised";
    EXPECT_FALSE(app.active);
    EXPECT_EQ(app.device, nullptr);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

TEST_F(GlScene, LightMappedRoomTexturedLitBallAndTextInOneFrame)
{
    // The same quad shape, but ±8 wide at z 2 behind the ball; seen from 7 units away it fills the
    // whole screen.
    const char* quad = "xof 0302txt 0032\nMesh { 4; -8;-8;2;, -8;8;2;, 8;8;2;, 8;-8;2;;"
                       " 1; 4;0,1,2,3;; MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }"
                       " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;"
                       " TextureFilename { \"%s\"; } } } }\n";
    char text[512];
    std::snprintf(text, sizeof text, quad, "texture/wall.bmp");
    WriteDataFile("3df/room1.3df", text);
    // This light map is named 3df/room1light.bmp rather than a file in the texture folder; both
    // greys are 128 again.
    std::snprintf(text, sizeof text, quad, "3df/room1light.bmp");
    WriteDataFile("3df/room1light.3df", text);
    WriteGreyBmp("texture/wall.bmp", 128);
    WriteGreyBmp("3df/room1light.bmp", 128);
    // The ball texture's grey of 200 sets the scale for the ball check below.
    WriteGreyBmp("texture/ball.bmp", 200);

    RoomModel room;
    ASSERT_EQ(room.Create(device.get(), "3df\\room1.3df", "3df\\room1light.3df"), ResultOk);
    ASSERT_EQ(room.RestoreDeviceObjects(device.get()), ResultOk);
    BallMesh ball;
    ASSERT_EQ(ball.Create(device.get(), 0.8f, 18), ResultOk);
    std::shared_ptr<Texture> ballTexture;
    ASSERT_EQ(LoadTextureFromFile(device.get(), "texture\\ball.bmp", &ballTexture), ResultOk);
    GameFont font("Arial", 13, 0);
    ASSERT_EQ(font.InitDeviceObjects(device.get()), ResultOk);
    ASSERT_EQ(font.RestoreDeviceObjects(), ResultOk);

    // Room without lighting, then the lit ball, then text: each leaves state the next relies on
    // the device to have restored.
    device->SetRenderState(RS_LIGHTING, 0);
    room.Render(device.get());
    device->SetRenderState(RS_LIGHTING, 1);
    Light light;
    light.Type = LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction[2] = 1.0f; // from the camera into the scene
    device->SetLight(0, light);
    device->LightEnable(0, true);
    Material white;
    white.Diffuse = white.Ambient = {1, 1, 1, 1};
    device->SetMaterial(white);
    // Stage 0 gets the ball texture only now, after the room's light-mapped render has reset the
    // stages.
    device->SetTexture(0, ballTexture);
    device->SetVertexShader(SceneVertexFvf);
    const Vector3 at{-1.0f, 0.5f, 0.0f};
    device->SetTransform(TS_WORLD, Translation(at.x, at.y, at.z));
    ball.Draw(device.get());
    ASSERT_EQ(font.DrawText(10, 10, 0xFFFFFFFF, "A", 0), ResultOk);
    Capture();

    // The ball's point facing the camera turns its normal towards the eye, away from the light's
    // direction by the angle whose cosine is the view direction's z.
    const std::array<int, 2> centre = ScreenOf(at);
    // facing is the z of the unit vector from the ball centre to the eye: (1, -0.5, -5) over about
    // 5.12 gives -0.976, so the centre pixel should be about 200 * 0.976 = 195.
    const float facing = Normalize(Vector3(0, 0, -5) - at).z;
    for (const int channel : Pixel(centre[0], centre[1]))
        EXPECT_NEAR(channel, 200.0f * -facing, 3.0f) << "ball: its texture times the light";
    // (300, 200) lies on the room, away from the ball and the text, so it shows only texture times
    // light map.
    for (const int channel : Pixel(300, 200))
        EXPECT_NEAR(channel, 64, 2) << "room: texture times light map";
    int extent[2] = {};
    font.GetTextExtent("A", extent);
    int lit = 0;
    for (int y = 10; y < 10 + extent[1]; ++y)
        for (int x = 10; x < 10 + extent[0]; ++x)
            lit += Pixel(x, y)[0] > 150 ? 1 : 0;
    EXPECT_GT(lit, 10) << "text over the room";
    // Two pixels right of the text the room still shows at 64, so drawing the text leaves no
    // background box.
    EXPECT_NEAR(Pixel(10 + extent[0] + 2, 12)[0], 64, 2) << "nothing beside the text";
}
