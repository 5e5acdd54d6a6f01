// Where a back buffer lands in a window of another size: scaled with its aspect kept and centred,
// black bars filling the rest. The same rectangle places the picture at present and maps pointer
// positions back into back-buffer pixels, so what the player clicks is what the layout drew.
#pragma once

namespace platform {

struct Letterbox {
    int left = 0; // window pixels
    int top = 0;
    int width = 0;
    int height = 0;
};

// The rectangle of the window (targetWidth x targetHeight) the source picture fills; the whole
// window when either size is not positive.
Letterbox FitLetterbox(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

// A window position in source pixels (truncated; may lie outside the source over the bars).
void WindowToSource(const Letterbox& box, int sourceWidth, int sourceHeight, int* x, int* y);
// A source position in window pixels.
void SourceToWindow(const Letterbox& box, int sourceWidth, int sourceHeight, int* x, int* y);

} // namespace platform
