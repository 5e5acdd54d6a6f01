// The engine picture: one GL texture made from a picture file or the back buffer, with the
// immediate-mode blits that draw it in a 2D view measured in screen pixels. Screen state is
// class-wide and shared by every picture; in headless mode pictures are decoded for their size
// only and every GL call is skipped, so logic that draws can run without a display.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Size and target of the texture that holds a picture.
struct KTextureLayout {
    unsigned target = 0; // KGraphic::kTarget2D or KGraphic::kTargetRectangle
    int width = 0;       // texels
    int height = 0;
};

// Decoded picture pixels, RGBA bytes, rows top-down, no padding.
struct KPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct KColorKey {
    bool on = false;
    std::uint8_t r = 0, g = 0, b = 0;
};

class KGraphic {
public:
    static constexpr unsigned kTarget2D = 0x0DE1;        // GL_TEXTURE_2D
    static constexpr unsigned kTargetRectangle = 0x84F5; // GL_TEXTURE_RECTANGLE (EXT, NV, ARB)
    // SaveScreenshot formats; any other value writes nothing and fails.
    enum ScreenshotFormat { kBmp = 0, kJpeg = 1, kTga = 2, kPng = 3 };

    // An empty picture; shows a message box first when SetScreenSize was never called.
    KGraphic();
    ~KGraphic();
    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // Takes effect at the next load.
    void SetColorKey(bool on, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // true: GL_ONE_MINUS_SRC_ALPHA as destination factor, false: GL_DST_ALPHA.
    void SetAlphaMode(bool mode);
    // Decoder chosen by the name's extension. A missing, undecodable or oversized picture
    // fails with a log line and leaves this picture empty. Relative names are read from the
    // data root; '\' works as a separator.
    bool LoadFromFile(const std::string& fileName, bool highQuality, bool alpha);
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    void Release();
    // Copies the back buffer (screen size) into this picture, releasing what it held.
    bool CaptureScreen();

    // Source rectangles are picture pixels (x2, y2 exclusive); (dx, dy) is the top-left corner
    // on screen, y downwards.
    void DrawRegion(float x1, float y1, float x2, float y2, short dx, short dy, bool flipX = false,
                    bool flipY = false);
    void DrawRegionBlended(float x1, float y1, float x2, float y2, short dx, short dy,
                           bool flipX = false, bool flipY = false);
    // Rotated (degrees, counter-clockwise) and zoomed about the destination's centre; opaque.
    void DrawRegionTransformed(float x1, float y1, float x2, float y2, short dx, short dy,
                               float angle, float zoom, bool flipX, bool flipY);
    // Blended with a global alpha in 0..1; nothing when zoom is 0 or alpha is 0 or less.
    void DrawRegionTransformedBlended(float x1, float y1, float x2, float y2, short dx, short dy,
                                      float angle, float zoom, float alpha, bool flipX, bool flipY);
    // Blended onto the screen rectangle (dx1, dy1) top-left to (dx2, dy2) bottom-right.
    void DrawRegionStretched(float x1, float y1, float x2, float y2, float dx1, float dy1,
                             float dx2, float dy2);
    // Blended; source point n lands on screen point n.
    void DrawQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                  float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                  float dx4, float dy4);

    unsigned GetTextureName() const { return texture_; }
    const KTextureLayout& GetTextureLayout() const { return layout_; }

    // Called by the display once its context exists; sets nearest filtering and flat shading.
    static void SetScreenSize(short width, short height, short bitsPerPixel);
    // Headless: screen size without any GL; uploads and draws do nothing.
    static void SetHeadlessScreen(short width, short height);
    static bool IsHeadless() { return headless_; }
    static short GetScreenWidth() { return screenWidth_; }
    static short GetScreenHeight() { return screenHeight_; }
    static void SetClearColor(float r, float g, float b, float a);
    // 2D view rotated and zoomed about the screen centre, then moved by (x, y); returns 0.
    static int SetView(float x, float y, float angle, float zoom, bool clear);
    static void ResetView();
    // Untextured rectangle, screen coordinates.
    static void FillRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                         float a);
    // Writes the back buffer; width or height below 1 means the screen size, any other size
    // is the screen scaled into it. Returns whether the file was written.
    static bool SaveScreenshot(const std::string& path, int format, int width, int height);

    // The display tells the pictures what its context offers, so pictures never ask it: whether
    // the rectangle-texture extension exists, and whether frames are drawn off-screen.
    static void SetTextureRectangleExtension(bool available) { rectangleExtension_ = available; }
    // The extension exists, so its target may be enabled and disabled.
    static bool TextureRectangleSupported() { return rectangleExtension_; }
    // Rectangle textures may be used: the extension exists and QUELLBAY_FORCE_POT_TEXTURES is
    // not "1".
    static bool HasTextureRectangle();
    static void SetReadOffscreen(bool offscreen) { readOffscreen_ = offscreen; }
    // Points glReadBuffer at what the current frame is drawn into.
    static void SelectReadBuffer();

    // Whether blits skip glBindTexture for the texture bound last (on by default; benchmarks
    // turn it off to measure it).
    static void SetBindCacheEnabled(bool on);
    // The next blit binds again (for code that binds textures itself).
    static void ForgetBoundTexture() { boundTexture_ = -1; }

    // Smallest power of two, at least 4, not below the larger side.
    static int PowerOfTwoFor(int width, int height);
    static KTextureLayout ChooseTextureLayout(int width, int height, bool rectangleAvailable);
    // SDL_image type for the name ("TGA", "JPG", "BMP", "PNG", "PCX", "TIF"); empty when the
    // name holds none of the six extensions. A later extension in that list wins.
    static std::string DecoderTypeForName(std::string_view fileName);
    // Decodes a picture file into RGBA (PNG through libpng, the other types through SDL_image);
    // nothing (and a log line) when that fails.
    static std::optional<KPixels> DecodePicture(const std::string& path, const std::string& type);
    // The zeroed texture buffer with the picture at its top-left; key-coloured pixels get
    // alpha 0 whatever their own alpha.
    static std::vector<std::uint8_t>
    BuildTexels(const KPixels& pixels, const KTextureLayout& layout, const KColorKey& key);
    // A 24-bit uncompressed TGA (18-byte header, rows bottom-up) from top-down RGB rows; empty
    // when the size cannot be stored or the rows are short.
    static std::string EncodeTga(int width, int height,
                                 const std::vector<std::uint8_t>& rgbTopDown);

private:
    // One corner of a textured quad: source in picture pixels, destination in GL coordinates.
    struct QuadCorner {
        float sourceX = 0.0f;
        float sourceY = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };

    bool Bind() const;
    void SetBlending(bool on) const;
    // DrawRegion and DrawRegionBlended: the untransformed blit, blending on or off.
    void DrawRegionUntransformed(float x1, float y1, float x2, float y2, short dx, short dy,
                                 bool flipX, bool flipY, bool blended) const;
    // The blended quad of DrawRegionStretched and DrawQuad; wholePixels truncates the
    // destination to whole pixels, as the stretched blit does.
    void DrawBlendedQuad(const std::array<QuadCorner, 4>& corners, bool wholePixels) const;
    // The shared quad: top-left vertex (X, Y) in GL coordinates, w and h truncated.
    void EmitQuad(float x1, float y1, float x2, float y2, int X, int Y, bool flipX,
                  bool flipY) const;
    void TexCoord(float x, float y) const;
    bool Upload(const std::vector<std::uint8_t>& texels, int internalFormat);
    static void SetNearestFiltering(unsigned target);
    static void EnableTarget(unsigned target);
    static std::vector<std::uint8_t> ReadBackBuffer(int width, int height);

    unsigned texture_ = 0;
    unsigned blendSource_ = 0x0302;      // GL_SRC_ALPHA
    unsigned blendDestination_ = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    KTextureLayout layout_{kTarget2D, 0, 0};
    KColorKey key_;
    float width_ = 0.0f; // picture size in pixels; 0 when empty
    float height_ = 0.0f;

    static inline short screenWidth_ = 0;
    static inline short screenHeight_ = 0;
    static inline short screenDepth_ = 0;
    static inline long boundTexture_ = -1; // texture bound by the last blit; -1 = unknown
    static inline bool headless_ = false;
    static inline bool bindCacheEnabled_ = true;
    static inline bool rectangleExtension_ = false;
    static inline bool readOffscreen_ = false; // frames go to the display's off-screen picture
};
