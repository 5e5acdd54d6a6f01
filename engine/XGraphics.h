// The program's graphics manager: owns the display and the texture cache, opens the window
// after the acceleration probe, and brackets every frame (clear, flip). A headless manager
// opens no window and makes no GL calls; its pictures still know their sizes.
#pragma once

#include "KDisplay.h"
#include "XColor.h"
#include "XRect.h"
#include "XTextureCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class XGraphics {
public:
    // Registers itself as the one instance; creates the display (no window yet).
    XGraphics();
    // Shows the cursor, closes the display, then deletes every cached picture.
    ~XGraphics();
    XGraphics(const XGraphics&) = delete;
    XGraphics& operator=(const XGraphics&) = delete;

    static XGraphics* Instance() { return instance_; }
    // Changes with every manager made, so holders can tell whether theirs still exists.
    std::uint64_t GetGeneration() const { return generation_; }

    // Without force, fails (no window) when the probe finds no acceleration.
    bool Init(bool fullScreen, int width, int height, int bitsPerPixel, const std::string& title,
              bool force);
    // No window and no GL: pictures are decoded for their size, nothing is drawn.
    void InitHeadless(int width, int height);
    bool IsHeadless() const { return headless_; }

    // Clears the colour buffer and restores the plain 2D view; first step of every frame.
    void ClearScreen();
    // Writes a pending screenshot from the back buffer, then presents the frame.
    void Flip();
    void FillRect(const XRect& rect, const XColor& color);
    // The colour's alpha is not used.
    void SetClearColor(const XColor& color);
    void SetCursorVisible(bool visible);
    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }

    // A BMP of the whole screen, written at the next Flip before the buffers swap (the back
    // buffer holds no finished frame at any other time). A newer request replaces an older one.
    void SaveScreenshot(const std::string& path);
    // Outcome of the last screenshot written; empty before the first.
    std::optional<bool> LastScreenshotResult() const { return lastScreenshot_; }

    KDisplay& GetDisplay() { return *display_; }
    XTextureCache& GetTextureCache() { return cache_; }

private:
    static inline XGraphics* instance_ = nullptr;
    static inline std::uint64_t nextGeneration_ = 1;

    std::unique_ptr<KDisplay> display_;
    int width_ = 0;
    int height_ = 0;
    bool fullScreen_ = false;
    int colorDepth_ = 0;
    bool headless_ = false;
    std::string pendingScreenshot_;
    std::optional<bool> lastScreenshot_;
    XTextureCache cache_;
    std::uint64_t generation_ = 0;
};
