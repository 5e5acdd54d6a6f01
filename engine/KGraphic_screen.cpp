/*
 * Sets up the screen, real or headless, and the view transform, fills plain rectangles, and reads
 * the framebuffer back to capture it as a texture or save it as a picture file. In headless mode
 * SetClearColor, SetView and FillRect do nothing and screenshots fail. Methods that disturb GL
 * texturing state set boundTexture_ to -1 so the next Bind really binds. SaveScreenshot chains the
 * rest: CaptureScreen, an optional stretched redraw, ReadBackBuffer, conversion to RGB, then
 * WritePicture.
 */
#include "KGraphic.h"

#include "KSystem.h"
#include "XLogManager.h"
#include "XPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct SurfaceDeleter {
    // Lets unique_ptr free the SDL surface on each return path.
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

bool WritePicture(const std::string& path, int format, int width, int height,
                  std::vector<std::uint8_t>& rgbTopDown)
{
    // An empty result from EncodeTga means bad sizes or too few bytes, and counts as failure.
    if (format == KGraphic::kTga) {
        const std::string bytes = KGraphic::EncodeTga(width, height, rgbTopDown);
        return !bytes.empty() && WriteFileReplacing(path, bytes);
    }
    // The pitch width * 3 means the RGB rows must be tightly packed, top row first.
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        rgbTopDown.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24));
    if (surface == nullptr) {
        return false;
    }
    // The save writes to the temporary path the helper supplies; JPEG uses quality 90, and any
    // format other than BMP or JPEG is written as PNG.
    return WriteFileThroughTemporary(path, [&](const std::string& temporary) {
        switch (format) {
        case KGraphic::kBmp:
            return SDL_SaveBMP(surface.get(), temporary.c_str()) == 0;
        case KGraphic::kJpeg:
            return IMG_SaveJPG(surface.get(), temporary.c_str(), 90) == 0;
        default:
            return IMG_SavePNG(surface.get(), temporary.c_str()) == 0;
        }
    });
}

} // namespace

// Marks a real display and sets nearest filtering on each available texture target; -1 drops any
// binding cached before.
void KGraphic::SetScreenSize(short width, short height, short bitsPerPixel)
{
    screenWidth_ = width;
    screenHeight_ = height;
    screenDepth_ = bitsPerPixel;
    headless_ = false;
    boundTexture_ = -1;
    SetNearestFiltering(GL_TEXTURE_2D);
    if (TextureRectangleSupported()) {
        SetNearestFiltering(kTargetRectangle);
    }
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void KGraphic::SetHeadlessScreen(short width, short height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    screenDepth_ = 32;
    headless_ = true;
    boundTexture_ = -1;
}

void KGraphic::SetClearColor(float r, float g, float b, float a)
{
    if (!headless_) {
        glClearColor(r, g, b, a);
    }
}

// Returns 0 on every path. The projection spans 0..width by 0..height with y upward, which is why
// draws subtract y from the screen height.
int KGraphic::SetView(float x, float y, float angle, float zoom, bool clear)
{
    if (headless_) {
        return 0;
    }
    boundTexture_ = -1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, screenWidth_, 0.0, screenHeight_, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    if (clear) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Integer halving: a width of 801 pivots at 400.
    const float halfWidth = static_cast<float>(screenWidth_ / 2);
    const float halfHeight = static_cast<float>(screenHeight_ / 2);
    glLoadIdentity();
    glTranslatef(halfWidth, halfHeight, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(zoom, zoom, 0.0f);
    glTranslatef(-halfWidth, -halfHeight, 0.0f);
    // Applied last, so the shift by x, y happens in the rotated and zoomed space, after rotation
    // and zoom about the screen centre.
    glTranslatef(x, y, 0.0f);
    glDisable(GL_DEPTH_TEST);
    return 0;
}

void KGraphic::ResetView()
{
    SetView(0.0f, 0.0f, 0.0f, 1.0f, false);
}

void KGraphic::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    if (headless_) {
        return;
    }
    const float H = screenHeight_;
    // Texturing is switched off so the quad takes the plain colour; -1 makes the next Bind
    // re-enable the target.
    boundTexture_ = -1;
    glDisable(GL_TEXTURE_2D);
    if (TextureRectangleSupported()) {
        glDisable(kTargetRectangle);
    }
    // Opaque fills skip blending; either way blending ends off and the colour white.
    if (a != 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(r, g, b, a);
    } else {
        glDisable(GL_BLEND);
        glColor3f(r, g, b);
    }
    glBegin(GL_QUADS);
    glVertex2i(static_cast<int>(x1), static_cast<int>(H - y1));
    glVertex2i(static_cast<int>(x2), static_cast<int>(H - y1));
    glVertex2i(static_cast<int>(x2), static_cast<int>(H - y2));
    glVertex2i(static_cast<int>(x1), static_cast<int>(H - y2));
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Returns width * height RGBA bytes, top row first, read from the lower-left corner of the buffer
// SelectReadBuffer picks.
std::vector<std::uint8_t> KGraphic::ReadBackBuffer(int width, int height)
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    SelectReadBuffer();
    // Alignment 1 keeps GL's rows tightly packed, matching row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads rows bottom-up; pictures keep their top row first.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // Example: with height 3, output row 0 is GL row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(topDown.data() + row * static_cast<std::size_t>(y),
                    bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row);
    }
    return topDown;
}

bool KGraphic::CaptureScreen()
{
    // Any earlier texture is dropped first, so a failed capture leaves none.
    Release();
    const int width = screenWidth_;
    const int height = screenHeight_;
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Headless capture records only the size, with no texture.
    if (headless_) {
        width_ = static_cast<float>(width);
        height_ = static_cast<float>(height);
        return true;
    }
    const bool rectangle = HasTextureRectangle();
    const int p = PowerOfTwoFor(width, height);
    // Rectangle textures take the exact screen size; otherwise a square of side
    // PowerOfTwoFor(width, height), which TexCoord then divides by.
    layout_ = rectangle ? KTextureLayout{kTargetRectangle, width, height}
                        : KTextureLayout{kTarget2D, p, p};
    KPixels screen{width, height, ReadBackBuffer(width, height)};
    if (!Upload(BuildTexels(screen, layout_, KColorKey{}), GL_RGB)) {
        Release();
        return false;
    }
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    return true;
}

bool KGraphic::SaveScreenshot(const std::string& path, int format, int width, int height)
{
    if (format < kBmp || format > kPng) {
        XLogManager::Instance()->LogFormat(1, "KGraphic::SaveScreenshot: unknown format %d",
                                           format);
        return false;
    }
    if (headless_) {
        XLogManager::Instance()->Log(1, "KGraphic::SaveScreenshot: no screen in headless mode");
        return false;
    }
    const int W = screenWidth_;
    const int H = screenHeight_;
    // A width or height below 1 means the whole screen; otherwise each is capped at the screen
    // size.
    const bool whole = width < 1 || height < 1;
    width = whole ? W : std::min(width, W);
    height = whole ? H : std::min(height, H);
    KGraphic screen;
    if (!screen.CaptureScreen()) {
        return false;
    }
    // Example: on an 800 x 600 screen, 200 x 150 asked covers top-down y 450..600, which are GL
    // rows 0..150.
    if (!whole) {
        // Scaled into the bottom-left corner, which is the region read back.
        screen.DrawRegionStretched(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), 0.0f,
                                   static_cast<float>(H - height), static_cast<float>(width),
                                   static_cast<float>(H));
    }
    const std::vector<std::uint8_t> rgba = ReadBackBuffer(width, height);
    if (!whole) {
        // Drawing the captured screen back at full size restores what the shrunken copy overwrote.
        screen.DrawRegion(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), 0, 0);
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // Drops alpha: i steps 4 through RGBA while j steps 3 through RGB.
    for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    const std::string native = ToNativePath(path);
    const bool written = WritePicture(native, format, width, height, rgb);
    if (!written) {
        XLogManager::Instance()->Log(1, "KGraphic::SaveScreenshot: cannot write " + native);
    }
    return written;
}

std::string KGraphic::EncodeTga(int width, int height, const std::vector<std::uint8_t>& rgbTopDown)
{
    // Width and height are stored little-endian in 16 bits, so 640 becomes 0x80, 0x02.
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>((width >> 8) & 0xFF);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>((height >> 8) & 0xFF);
    bytes[16] = 24;
    bytes[17] = 0; // origin bottom-left: rows are stored bottom-up
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    // Sizes outside 1..0xFFFF or too few bytes give an empty string.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        rgbTopDown.size() < row * static_cast<std::size_t>(height)) {
        return std::string();
    }
    bytes.reserve(18 + row * static_cast<std::size_t>(height));
    // Rows are written bottom row first to match the origin in byte 17, each pixel as blue, green,
    // red.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* in = rgbTopDown.data() + row * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x, in += 3) {
            bytes.push_back(static_cast<char>(in[2]));
            bytes.push_back(static_cast<char>(in[1]));
            bytes.push_back(static_cast<char>(in[0]));
        }
    }
    return bytes;
}

bool KGraphic::HasTextureRectangle()
{
    // An environment flag set to 1 forces power-of-two textures even when the rectangle extension
    // is present.
    return rectangleExtension_ && !KSystem::EnvironmentFlag("QUELLBAY_FORCE_POT_TEXTURES");
}

void KGraphic::SelectReadBuffer()
{
    // Offscreen rendering is read from the first colour attachment, otherwise the back buffer is
    // read.
    glReadBuffer(readOffscreen_ ? GL_COLOR_ATTACHMENT0 : GL_BACK);
}
