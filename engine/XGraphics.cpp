/*
 * Runs the display for the graphics manager. Construction registers the instance and takes a fresh
 * generation number; Init or InitHeadless then fixes the screen size and mode. Each frame starts
 * with ClearScreen and ends with Flip. A screenshot request is only stored, and it is written
 * inside Flip before the frame is presented. At teardown the cached textures are cleared before
 * the display is released.
 */
#include "XGraphics.h"

#include "KGraphic.h"
#include "XLogManager.h"

// Each manager made takes the next number, starting at 1, so font pictures from an earlier manager
// no longer match.
XGraphics::XGraphics() : display_(std::make_unique<KDisplay>()), generation_(nextGeneration_++)
{
    instance_ = this;
}

XGraphics::~XGraphics()
{
    // The pointer is cleared only if it still names this object, since a newer manager may have
    // registered since.
    if (instance_ == this) {
        instance_ = nullptr;
    }
    display_->ShowMouseCursor();
    display_->RequestQuit();
    // Textures go while their context still exists; the display closes after them.
    cache_.Clear();
    display_.reset();
}

bool XGraphics::Init(bool fullScreen, int width, int height, int bitsPerPixel,
                     const std::string& title, bool force)
{
    const bool accelerated = KDisplay::ProbeHardwareAcceleration();
    // force opens a window even when the probe reports no acceleration.
    if (!accelerated && !force) {
        return false;
    }
    headless_ = false;
    fullScreen_ = fullScreen;
    colorDepth_ = bitsPerPixel;
    width_ = width;
    height_ = height;
    const bool opened = display_->OpenWindow(static_cast<short>(width), static_cast<short>(height),
                                             static_cast<short>(bitsPerPixel), !fullScreen, title);
    if (opened) {
        KGraphic::SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        KGraphic::ResetView();
    }
    return opened;
}

void XGraphics::InitHeadless(int width, int height)
{
    headless_ = true;
    fullScreen_ = false;
    width_ = width;
    height_ = height;
    colorDepth_ = 32;
    KGraphic::SetHeadlessScreen(static_cast<short>(width), static_cast<short>(height));
}

void XGraphics::ClearScreen()
{
    KGraphic::SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
    KGraphic::ResetView();
}

void XGraphics::Flip()
{
    if (!pendingScreenshot_.empty()) {
        // std::exchange empties the request before the write, so a failed write is not retried at
        // the next Flip.
        const std::string path = std::exchange(pendingScreenshot_, std::string());
        lastScreenshot_ = KGraphic::SaveScreenshot(path, KGraphic::kBmp, width_, height_);
        // lastScreenshot_ was just assigned, so dereferencing it reads a value.
        XLogManager::Instance()->Log(
            1, (*lastScreenshot_ ? "Screenshot saved: " : "Screenshot failed: ") + path);
    }
    // In headless mode a pending screenshot is still attempted, but no frame is presented.
    if (!headless_) {
        display_->PresentFrame(true, true);
    }
}

void XGraphics::FillRect(const XRect& rect, const XColor& color)
{
    KGraphic::FillRect(static_cast<float>(rect.x), static_cast<float>(rect.y),
                       static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h),
                       color.red, color.green, color.blue, color.alpha);
}

void XGraphics::SetClearColor(const XColor& color)
{
    KGraphic::SetClearColor(color.red, color.green, color.blue, 1.0f);
}

void XGraphics::SetCursorVisible(bool visible)
{
    if (visible) {
        display_->ShowMouseCursor();
    } else {
        display_->HideMouseCursor();
    }
}

void XGraphics::ToggleFullScreen()
{
    fullScreen_ = !fullScreen_;
    display_->SwitchFullScreen(fullScreen_);
}

void XGraphics::SaveScreenshot(const std::string& path)
{
    pendingScreenshot_ = path;
}
