// A window's pixels read back from the X server, for tests that look at what a real program
// shows.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

using Rgb = std::array<int, 3>;

// Whether no channel of `a` and `b` differs by more than `tolerance`.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

// Pixel (x, y) of a picture held as RGBA bytes, top row first: anything with `rgba` and `width`.
template <class Picture> Rgb RgbaPixel(const Picture& picture, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]};
}

// The window's client pixels, top row first.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> rgb;

    // The whole window `window` (an id as xdotool gives it) on the display, as the server holds
    // it now; empty when it cannot be read. An empty display means this process's DISPLAY.
    static WindowPicture Grab(const std::string& display, const std::string& window);

    bool Empty() const { return rgb.empty(); }
    // Throws std::out_of_range outside the picture.
    Rgb At(int x, int y) const;
    // Mean colour over the rectangle [left, right) x [top, bottom).
    std::array<double, 3> Mean(int left, int top, int right, int bottom) const;
    // Pixels of the rectangle [left, right) x [top, bottom) for which `test` holds.
    int Count(int left, int top, int right, int bottom,
              const std::function<bool(const Rgb&)>& test) const;
    // Writes the picture as a PNG file, for a failure message to point at; whether it did.
    bool SavePng(const std::string& path) const;
};

} // namespace testsupport
