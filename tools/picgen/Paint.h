// Small painting helpers shared by every recipe: one light direction (from the top left), one
// set of shapes and a seeded generator, so all pictures share one look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// "rrggbb" or "rrggbbaa".
Rgb Hex(const std::string& text);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double amount);
Rgb Darker(const Rgb& c, double amount);

void SetColour(cairo_t* cr, const Rgb& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a vertical gradient from top to bottom.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
// A sphere-like radial shade lit from the top left.
void FillBall(cairo_t* cr, double cx, double cy, double radius, const Rgb& base);
// Text centred on (cx, cy) in a DejaVu face of the given pixel size.
void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                 bool bold, const Rgb& fill, const Rgb* outline = nullptr);
// Text with its baseline starting at (x, y).
void PlainText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
               const Rgb& fill);

// The classic C generator, seeded per picture so every run paints the same noise.
class PaintRandom {
public:
    explicit PaintRandom(std::uint32_t seed) : state_(seed) {}
    int Next() // 0..32767
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }
    double Unit() { return Next() / 32767.0; } // 0..1

private:
    std::uint32_t state_;
};
