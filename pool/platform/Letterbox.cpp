/*
 * Fits a source picture into a window with its aspect kept and centred, and moves points between
 * window and source pixels through that rectangle by mapping pixel centres.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox FitLetterbox(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
{
    // Any non-positive size gives the whole target, with negative target sizes clamped to 0.
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0)
        return {0, 0, std::max(targetWidth, 0), std::max(targetHeight, 0)};
    const double scale = std::min(static_cast<double>(targetWidth) / sourceWidth,
                                  static_cast<double>(targetHeight) / sourceHeight);
    Letterbox box;
    // Example: 640x480 into 1920x1080 gives scale min(3, 2.25) = 2.25, so a 1440x1080 box at left
    // 240, top 0.
    box.width = std::clamp(static_cast<int>(std::lround(sourceWidth * scale)), 1, targetWidth);
    box.height = std::clamp(static_cast<int>(std::lround(sourceHeight * scale)), 1, targetHeight);
    box.left = (targetWidth - box.width) / 2;
    box.top = (targetHeight - box.height) / 2;
    return box;
}

namespace {

// Pixel centres map onto pixel centres, so a round trip lands on the same pixel.
int Scale(int value, int from, int fromSize, int toSize)
{
    if (fromSize <= 0)
        return value;
    // Example: window x 1679 in a box at 240 of width 1440 onto 640 gives floor(1439.5*640/1440) =
    // 639; floor keeps points over the left bar negative.
    return static_cast<int>(std::floor((value - from + 0.5) * toSize / fromSize));
}

} // namespace

void WindowToSource(const Letterbox& box, int sourceWidth, int sourceHeight, int* x, int* y)
{
    *x = Scale(*x, box.left, box.width, sourceWidth);
    *y = Scale(*y, box.top, box.height, sourceHeight);
}

void SourceToWindow(const Letterbox& box, int sourceWidth, int sourceHeight, int* x, int* y)
{
    *x = box.left + Scale(*x, 0, sourceWidth, box.width);
    *y = box.top + Scale(*y, 0, sourceHeight, box.height);
}

} // namespace platform
