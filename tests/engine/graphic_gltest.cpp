// The engine picture, display and graphics manager on a real GL context (Xvfb and Mesa):
// pixel-exact blits on both texture paths, blending, fills, screenshots and frame runs.
#include "KDisplay.h"
#include "KGraphic.h"
#include "KSystem.h"
#include "XGraphics.h"
#include "graphic_onscreen.h"
#include "graphic_pictures.h"

#include "sdl_gl_session.h"
#include "stand_in_opener.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using graphic_test::kBlack;
using graphic_test::kBlue;
using graphic_test::kGreen;
using graphic_test::kRed;
using graphic_test::kWhite;
using graphic_test::OnScreen;
using graphic_test::ScreenPixel;
using graphic_test::SolidPicture;
using graphic_test::TestPicture;

TEST_F(OnScreen, PlainBlitLandsPixelExactOnBothTexturePaths)
{
    // The false branch below expects the rectangle target, which is only possible when the context
    // supports rectangle textures, so the test stops here otherwise.
    ASSERT_TRUE(KDisplay::TextureRectangleSupported()) << "Mesa offers rectangle textures";
    for (const bool forcePowerOfTwo : {false, true}) {
        SCOPED_TRACE(forcePowerOfTwo ? "power of two" : "rectangle");
        // Set before loading because the path is chosen when the picture is loaded; TearDown
        // unsets the variable so later tests get the default again.
        setenv("QUELLBAY_FORCE_POT_TEXTURES", forcePowerOfTwo ? "1" : "0", 1);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(WriteTestPicture("p.png"), true, true));
        EXPECT_EQ(picture.GetTextureLayout().target,
                  forcePowerOfTwo ? KGraphic::kTarget2D : KGraphic::kTargetRectangle);
        // Without this clear, pixels from the previous loop pass would still be on screen and the
        // "nothing around it" checks could not tell the two paths apart.
        graphics_->ClearScreen();
        picture.DrawRegion(0, 0, 3, 2, 10, 20);
        EXPECT_EQ(ScreenPixel(10, 20), kRed);
        EXPECT_EQ(ScreenPixel(11, 20), kGreen);
        EXPECT_EQ(ScreenPixel(12, 20), kBlue);
        EXPECT_EQ(ScreenPixel(10, 21), kWhite);
        EXPECT_EQ(ScreenPixel(11, 21), kBlack);
        EXPECT_EQ(ScreenPixel(12, 21), kRed);
        EXPECT_EQ(ScreenPixel(13, 20), kBlack) << "nothing right of the picture";
        EXPECT_EQ(ScreenPixel(10, 22), kBlack) << "nothing below it";
        EXPECT_EQ(ScreenPixel(10, 19), kBlack) << "nothing above it";

        // The first four arguments are corners, not a size: columns 1 to 3 of row 0 give a 2 x 1
        // region, green then blue, so row 101 stays black.
        picture.DrawRegion(1, 0, 3, 1, 100, 100);
        EXPECT_EQ(ScreenPixel(100, 100), kGreen) << "a sub-region starts at its own corner";
        EXPECT_EQ(ScreenPixel(101, 100), kBlue);
        EXPECT_EQ(ScreenPixel(100, 101), kBlack);
    }
}

TEST_F(OnScreen, FlipsAndQuarterTurn)
{
    KGraphic picture;
    ASSERT_TRUE(picture.LoadFromFile(WriteTestPicture("p.png"), true, true));
    // A horizontal flip reverses row 0 to blue green red, so blue lands at 10 and red at 12.
    picture.DrawRegion(0, 0, 3, 2, 10, 10, true, false);
    EXPECT_EQ(ScreenPixel(10, 10), kBlue);
    EXPECT_EQ(ScreenPixel(12, 10), kRed);
    // A vertical flip swaps the rows, so the top row starts with white and the pixel below it is
    // red.
    picture.DrawRegion(0, 0, 3, 2, 20, 10, false, true);
    EXPECT_EQ(ScreenPixel(20, 10), kWhite);
    EXPECT_EQ(ScreenPixel(20, 11), kRed);
    // Both flips turn the picture half a turn: the top row becomes red black white and the bottom
    // row becomes blue green red.
    picture.DrawRegion(0, 0, 3, 2, 30, 10, true, true);
    EXPECT_EQ(ScreenPixel(30, 10), kRed);
    EXPECT_EQ(ScreenPixel(32, 11), kRed);
    EXPECT_EQ(ScreenPixel(31, 11), kGreen);

    // 2 x 2 region red green / white black turned 90 degrees counter-clockwise.
    picture.DrawRegionTransformed(0, 0, 2, 2, 50, 50, 90.0f, 1.0f, false, false);
    // The right column (green over black) becomes the top row, and the left column (red over
    // white) becomes the bottom row.
    EXPECT_EQ(ScreenPixel(50, 50), kGreen);
    EXPECT_EQ(ScreenPixel(51, 50), kBlack);
    EXPECT_EQ(ScreenPixel(50, 51), kRed);
    EXPECT_EQ(ScreenPixel(51, 51), kWhite);

    graphics_->ClearScreen();
    // The screen was cleared first, so any pixel drawn by either call would show at 50, 50.
    picture.DrawRegionTransformed(0, 0, 2, 2, 50, 50, 0.0f, 0.0f, false, false);
    picture.DrawRegionTransformedBlended(0, 0, 2, 2, 50, 50, 0.0f, 1.0f, 0.0f, false, false);
    EXPECT_EQ(ScreenPixel(50, 50), kBlack) << "zoom 0 and alpha 0 draw nothing";
}

TEST_F(OnScreen, HalfAlphaBlendsOnlyColourKeyedPictures)
{
    ASSERT_TRUE(graphic_test::WritePng(Path("white.png"), SolidPicture(4, 4, kWhite)));
    XTextureCache& cache = graphics_->GetTextureCache();
    // The key matches no pixel of this all-white picture, so the only difference from the plain
    // picture is that it was loaded as keyed.
    XPicture* keyed = cache.Acquire(Path("white.png"), true, 0x123456);
    // A second file is written because the cache returns the first entry for the same name, even
    // with a different key.
    ASSERT_TRUE(graphic_test::WritePng(Path("white2.png"), SolidPicture(4, 4, kWhite)));
    XPicture* plain = cache.Acquire(Path("white2.png"), false, 0);
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(plain, nullptr);
    keyed->DrawTransformed({0, 0, 4, 4}, {10, 10}, 0.0f, 1.0f, 0.5f, false, false);
    plain->DrawTransformed({0, 0, 4, 4}, {20, 10}, 0.0f, 1.0f, 0.5f, false, false);
    const std::uint32_t half = ScreenPixel(11, 11);
    // ScreenPixel puts red in the top byte and forces alpha, so white at half alpha over black
    // reads as about 0.5 × 255 = 127.5, hence 128 ± 1.
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
    // The unkeyed picture ignores the 0.5 alpha and stays fully white.
    EXPECT_EQ(ScreenPixel(21, 11), kWhite) << "no colour key: drawn opaque";
}

TEST_F(OnScreen, ColourKeyedPixelsDisappear)
{
    // In the 0xRRGGBBAA layout this is opaque magenta, and it matches the RGB key passed to
    // Acquire below.
    TestPicture picture = SolidPicture(2, 1, 0xFF00FFFF);
    picture.Set(1, 0, kGreen);
    ASSERT_TRUE(graphic_test::WriteTga(Path("k.tga"), picture));
    XPicture* keyed = graphics_->GetTextureCache().Acquire(Path("k.tga"), true, 0xFF00FF);
    ASSERT_NE(keyed, nullptr);
    // SetPacked does not use the byte order of the 0xRRGGBBAA constants: this value fills the area
    // blue, which is what the first check below expects.
    graphics_->FillRect(XRect{0, 0, 20, 20}, [] {
        XColor c;
        c.SetPacked(0xFF0000FF);
        return c;
    }());
    keyed->Draw({0, 0, 2, 1}, {5, 5});
    EXPECT_EQ(ScreenPixel(5, 5), kBlue) << "the key shows what is under it";
    EXPECT_EQ(ScreenPixel(6, 5), kGreen);
}

TEST_F(OnScreen, FillRectCoversItsPixelsExactly)
{
    // The corners are exclusive on the far side: columns 10 to 19 and rows 10 to 14 are filled, so
    // 20 and 15 stay black.
    KGraphic::FillRect(10, 10, 20, 15, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(ScreenPixel(10, 10), kRed);
    EXPECT_EQ(ScreenPixel(19, 14), kRed);
    EXPECT_EQ(ScreenPixel(20, 14), kBlack);
    EXPECT_EQ(ScreenPixel(19, 15), kBlack);
    // Half-alpha white over black gives a red byte of about 128, as with the keyed picture above.
    KGraphic::FillRect(30, 30, 40, 40, 1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_NEAR(static_cast<int>(ScreenPixel(35, 35) >> 24), 128, 1);
}

TEST_F(OnScreen, ScreenshotKeepsTheTopRowOnTop)
{
    // Red on the top row and blue on the bottom row show whether the saved rows come out upside
    // down.
    KGraphic::FillRect(0, 0, 640, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    KGraphic::FillRect(0, 479, 640, 480, 0.0f, 0.0f, 1.0f, 1.0f);
    const std::string path = Path("capture20040930143005.bmp");
    graphics_->SaveScreenshot(path);
    // The result is read only after Flip; value_or(false) counts a screenshot that has not been
    // taken yet as a failure.
    graphics_->Flip();
    ASSERT_TRUE(graphics_->LastScreenshotResult().value_or(false));

    // SDL_LoadBMP returns null on failure; the deleter frees the surface on every exit from the
    // test.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> bmp(SDL_LoadBMP(path.c_str()),
                                                                       &SDL_FreeSurface);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->w, 640);
    EXPECT_EQ(bmp->h, 480);
    const auto pixelAt = [&bmp](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        Uint32 value = 0;
        // Only BytesPerPixel bytes are copied, so a 3-byte pixel at the end of a row is never read
        // past; SDL_GetRGB then decodes the value using the surface's own format.
        std::memcpy(&value,
                    static_cast<Uint8*>(bmp->pixels) + y * bmp->pitch +
                        x * bmp->format->BytesPerPixel,
                    bmp->format->BytesPerPixel);
        SDL_GetRGB(value, bmp->format, &r, &g, &b);
        return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    };
    EXPECT_EQ(pixelAt(0, 0), 0xFF0000u);
    EXPECT_EQ(pixelAt(639, 0), 0xFF0000u);
    // Only row 0 was filled red, so row 1 must be black.
    EXPECT_EQ(pixelAt(0, 1), 0x000000u);
    EXPECT_EQ(pixelAt(0, 479), 0x0000FFu);
}

TEST_F(OnScreen, EveryScreenshotFormatRoundTrips)
{
    // Two rows are filled so that the half-size copy, which halves the height, still has a red top
    // row.
    KGraphic::FillRect(0, 0, 640, 2, 1.0f, 0.0f, 0.0f, 1.0f);
    const std::pair<int, const char*> cases[] = {{KGraphic::kBmp, "s.bmp"},
                                                 {KGraphic::kJpeg, "s.jpg"},
                                                 {KGraphic::kTga, "s.tga"},
                                                 {KGraphic::kPng, "s.png"}};
    for (const auto& [format, name] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KGraphic::SaveScreenshot(Path(name), format, 0, 0));
        const auto decoded =
            KGraphic::DecodePicture(Path(name), KGraphic::DecoderTypeForName(name));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, 640);
        // The bounds are loose because JPEG is lossy; the first pixel's red byte is high and its
        // blue byte is low.
        EXPECT_GT(decoded->rgba[0], 200);
        EXPECT_LT(decoded->rgba[2], 60);
        // Offset 10 × 640 × 4 = 25600 is the red byte of the first pixel on row 10, which lies
        // below the two filled rows.
        EXPECT_LT(decoded->rgba[(10 * 640) * 4], 60) << "row 10 is black";
    }
    // Format 4 is expected to be rejected, and no file may be left behind.
    EXPECT_FALSE(KGraphic::SaveScreenshot(Path("s.xyz"), 4, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(Path("s.xyz")));
    EXPECT_FALSE(KGraphic::SaveScreenshot(Path("no/such/folder/s.bmp"), KGraphic::kBmp, 0, 0));

    // Width and height 0, 0 above kept the full 640 width; 320, 240 asks for a scaled copy.
    ASSERT_TRUE(KGraphic::SaveScreenshot(Path("small.png"), KGraphic::kPng, 320, 240));
    const auto small = KGraphic::DecodePicture(Path("small.png"), "PNG");
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->width, 320);
    EXPECT_GT(small->rgba[0], 200) << "the scaled copy keeps the red top";
    // Making the scaled copy must not leave the screen changed: the top row is still red and row
    // 300 is still black.
    EXPECT_EQ(ScreenPixel(0, 0), kRed) << "the screen is put back";
    EXPECT_EQ(ScreenPixel(0, 300), kBlack);
}

TEST_F(OnScreen, CaptureHoldsTheScreenAndReleasesItsOldTexture)
{
    KGraphic::FillRect(0, 0, 1, 1, 0.0f, 1.0f, 0.0f, 1.0f);
    KGraphic capture;
    ASSERT_TRUE(capture.CaptureScreen());
    const GLuint first = capture.GetTextureName();
    ASSERT_TRUE(capture.CaptureScreen());
    // This passes if the old name was deleted or if GL handed the same name out again; it fails
    // only if a different texture replaced it and the old one is still alive.
    EXPECT_FALSE(glIsTexture(first) && first != capture.GetTextureName());
    EXPECT_EQ(capture.GetWidth(), 640.0f);
    graphics_->ClearScreen();
    // The green dot at 0, 0 shows that the capture holds the screen content the right way up.
    capture.DrawRegion(0, 0, 640, 480, 0, 0);
    EXPECT_EQ(ScreenPixel(0, 0), kGreen);
    EXPECT_EQ(ScreenPixel(1, 0), kBlack);
}

TEST_F(OnScreen, LoadingOrCapturingResetsAShiftedViewToIdentity)
{
    struct Case {
        const char* name;
        bool capture;
    };
    // Written once, outside the loop, because both passes load it only in the "load" case.
    const std::string other = WriteTestPicture("other.png");
    for (const Case& row : {Case{"load", false}, Case{"capture", true}}) {
        SCOPED_TRACE(row.name);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadFromFile(WriteTestPicture("p.png"), true, true));
        graphics_->ClearScreen();
        // The first argument shifts blits 7 pixels to the right, as the assertion below shows.
        KGraphic::SetView(7.0f, 0.0f, 0.0f, 1.0f, false);
        picture.DrawRegion(0, 0, 1, 1, 10, 20);
        ASSERT_EQ(ScreenPixel(17, 20), kRed) << "the view shifts blits 7 pixels right";
        graphics_->ClearScreen();
        // The view is set again right before the new texture is made, so the shift is active when
        // it is loaded or captured.
        KGraphic::SetView(7.0f, 0.0f, 0.0f, 1.0f, false);
        KGraphic made;
        ASSERT_TRUE(row.capture ? made.CaptureScreen() : made.LoadFromFile(other, true, true));
        picture.DrawRegion(0, 0, 1, 1, 10, 20);
        EXPECT_EQ(ScreenPixel(10, 20), kRed) << "the shift is gone after the new texture";
        EXPECT_EQ(ScreenPixel(17, 20), kBlack);
    }
}

TEST_F(OnScreen, CacheSharesTexturesByExactName)
{
    ASSERT_TRUE(graphic_test::WritePng(Path("a.png"), SolidPicture(4, 4, kWhite)));
    ASSERT_TRUE(graphic_test::WritePng(Path("A.png"), SolidPicture(4, 4, kWhite)));
    XTextureCache& cache = graphics_->GetTextureCache();
    XPicture* a = cache.Acquire(Path("a.png"), false, 0);
    // A hit ignores the key arguments and returns the existing entry, which now has two acquirers.
    XPicture* again = cache.Acquire(Path("a.png"), true, 0xFFFFFF);
    // Names are matched exactly, so "A.png" gets its own entry and its own texture.
    XPicture* upper = cache.Acquire(Path("A.png"), false, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(a, again);
    EXPECT_NE(a->GetGraphic().GetTextureName(), upper->GetGraphic().GetTextureName());
    const GLuint texture = a->GetGraphic().GetTextureName();
    // The entry was acquired twice, so the first release keeps the texture and only the second one
    // deletes it.
    cache.Release(a);
    EXPECT_TRUE(glIsTexture(texture));
    cache.Release(a);
    EXPECT_FALSE(glIsTexture(texture)) << "the last release deletes the texture";
}

TEST_F(OnScreen, HundredFramesRunWithoutAFocusDeadlock)
{
    std::vector<KMessage> messages;
    // Every message the display sends during Flip is collected here so that Close messages can be
    // checked.
    graphics_->GetDisplay().SetMessageHandler(
        [&messages](const KMessage& message) { messages.push_back(message); });
    graphics_->GetDisplay().SetFrameRateCap(1000);
    for (int frame = 0; frame < 100; ++frame) {
        graphics_->ClearScreen();
        // A one-pixel white dot moves one column to the right each frame, so every frame draws
        // something different.
        KGraphic::FillRect(frame, 0, frame + 1.0f, 1, 1.0f, 1.0f, 1.0f, 1.0f);
        graphics_->Flip();
    }
    EXPECT_FALSE(graphics_->GetDisplay().QuitRequested());
    for (const KMessage& message : messages) {
        EXPECT_NE(message.kind, KMessage::Kind::Close);
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Flip handles the queued SDL_QUIT, which should set QuitRequested and end with a Close
    // message.
    SDL_PushEvent(&quit);
    graphics_->Flip();
    EXPECT_TRUE(graphics_->GetDisplay().QuitRequested());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, KMessage::Kind::Close);
}

TEST_F(OnScreen, BackgroundWaitEndsWhenQuitting)
{
    setenv("QUELLBAY_NONINTERACTIVE", "0", 1); // an interactive run waits for the focus
    KDisplay& display = graphics_->GetDisplay();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(display.GetWindowHandle());
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Both events are queued before PresentFrame, because this thread is blocked during the call:
    // the focus loss starts the background wait and the quit ends it.
    SDL_PushEvent(&event);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    display.PresentFrame(true, true);
    // Sets the variable back to non-interactive, which later tests rely on, for example the
    // message box test.
    setenv("QUELLBAY_NONINTERACTIVE", "1", 1);
    EXPECT_FALSE(display.IsForeground());
    EXPECT_TRUE(display.QuitRequested());
}

// The game gave way to a viewer and waits in the background for the focus; when xdg-open then
// fails, the wait ends so the main loop can bring the window back. A watchdog ends the wait
// with a quit request when it does not.
TEST_F(OnScreen, BackgroundWaitEndsWhenAViewerFailsLate)
{
    // This empties the list so that the count checked at the end covers only the failure caused
    // here.
    KSystem::TakeLateViewerFailures(); // of earlier tests
    KDisplay& display = graphics_->GetDisplay();
    {
        const testfiles::StandInOpener opener(testfiles::StandInOpener::Ends::Fails, 1);
        // The opener reports true while the viewer is still running; its failure arrives later,
        // during the wait.
        ASSERT_TRUE(KSystem::OpenDocument("https://example.invalid/", true)) << "still running";
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(display.GetWindowHandle());
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups and a notify that arrives before the wait starts;
        // after 30 seconds without a return, a quit is pushed to unblock PresentFrame.
        if (!done.wait_for(lock, std::chrono::seconds(30), [&] { return returned; })) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    setenv("QUELLBAY_NONINTERACTIVE", "0", 1); // an interactive run waits for the focus
    display.PresentFrame(true, true);
    setenv("QUELLBAY_NONINTERACTIVE", "1", 1);
    {
        const std::lock_guard lock(mutex);
        // The flag is set under the mutex before notifying, so the watchdog cannot miss it.
        returned = true;
    }
    done.notify_one();
    watchdog.join();
    EXPECT_FALSE(display.IsForeground());
    // This stays false only if the viewer failure, not the watchdog's quit, ended the wait.
    EXPECT_FALSE(display.QuitRequested()) << "the watchdog ended the wait";
    // The wait sees the failure but leaves it queued; taking it here empties the list.
    const std::vector<KViewerFailure> failures = KSystem::TakeLateViewerFailures();
    ASSERT_EQ(failures.size(), 1u) << "left for the main loop to take";
    EXPECT_EQ(failures[0].target, "https://example.invalid/");
}

TEST_F(OnScreen, MessageBoxDoesNotBlockNonInteractively)
{
    ASSERT_TRUE(KSystem::IsNonInteractive());
    // In a non-interactive run the box returns at once with 1, the request's last field, instead
    // of waiting for a click.
    EXPECT_EQ(
        KSystem::ShowMessageBox({"Quellbay", "Graphics failed", {"&Play Anyway", "&More"}, 1}), 1);
    KSystem::ShowMessage("Quellbay", "still running");
}

TEST(Probe, ForcedFailureRefusesUnlessForced)
{
    setenv("QUELLBAY_FORCE_NO_ACCEL", "1", 1);
    {
        XGraphics graphics;
        // With acceleration forced off, an Init that is not forced refuses and creates no window;
        // the forced Init below goes ahead anyway.
        EXPECT_FALSE(graphics.Init(false, 640, 480, 16, "probe", false));
        EXPECT_EQ(graphics.GetDisplay().GetWindowHandle(), nullptr);
        EXPECT_TRUE(graphics.Init(false, 640, 480, 16, "probe", true)) << "play anyway";
        EXPECT_NE(graphics.GetDisplay().GetWindowHandle(), nullptr);
    }
    // The XGraphics above has already been destroyed by its scope when the override is removed, so
    // the probe sees the real renderer.
    unsetenv("QUELLBAY_FORCE_NO_ACCEL");
    EXPECT_TRUE(KDisplay::ProbeHardwareAcceleration()) << "Mesa's renderer counts";
}

TEST(FullScreen, ScaledDesktopStillReadsBack640By480)
{
    XGraphics graphics;
    ASSERT_TRUE(graphics.Init(true, 640, 480, 32, "full screen", false));
    EXPECT_TRUE(graphics.IsFullScreen());
    graphics.ClearScreen();
    KGraphic::FillRect(639, 479, 640, 480, 0.0f, 1.0f, 0.0f, 1.0f);
    // ScreenPixel flips y using the engine's screen height, so 639, 479 is the last logical pixel
    // even when the desktop is scaled.
    EXPECT_EQ(ScreenPixel(639, 479), kGreen);
    KGraphic capture;
    ASSERT_TRUE(capture.CaptureScreen());
    // The capture is 640 wide, the logical width, not the width of the full-screen desktop.
    EXPECT_EQ(capture.GetWidth(), 640.0f);
    graphics.Flip();
    graphics.ToggleFullScreen();
    EXPECT_FALSE(graphics.GetDisplay().IsFullScreen());
    graphics.ClearScreen();
    // After switching back to a window, drawing at the origin must still land on pixel 0, 0.
    KGraphic::FillRect(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(ScreenPixel(0, 0), kRed);
}

} // namespace
