/*
 * Colour arithmetic and Cairo drawing helpers. Colours are Rgb values with components in 0..1, and
 * Lighter and Darker are Mix toward white or black with alpha kept. The fill helpers use up the
 * current path and leave their pattern freed, so callers build a path first and set a source again
 * afterwards. Both text helpers select the same DejaVu face before measuring or drawing.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Rgb Hex(const std::string& text)
{
    // Each pair of hex digits becomes 0..1, so "80" gives 128/255. At least six digits are
    // expected, and alpha is read only when eight are present; otherwise it stays 1.
    auto byte = [&](std::size_t at) {
        return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0;
    };
    Rgb c{byte(0), byte(2), byte(4), 1.0};
    if (text.size() >= 8)
        c.a = byte(6);
    return c;
}

// Blends every channel, alpha included: t = 0 gives a, t = 1 gives b.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A channel of 0.8 lightened by 0.5 becomes 0.9.
Rgb Lighter(const Rgb& c, double amount)
{
    return Mix(c, Rgb{1, 1, 1, c.a}, amount);
}
Rgb Darker(const Rgb& c, double amount)
{
    return Mix(c, Rgb{0, 0, 0, c.a}, amount);
}

void SetColour(cairo_t* cr, const Rgb& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Clamps the radius to half the smaller side so the corners never overlap: a 10 x 4 rectangle
    // with radius 5 uses 2.
    const double r = std::min({radius, w / 2, h / 2});
    // Starts a new sub-path so the shape does not join a point already in the path; the arcs run
    // clockwise in y-down space, starting at the top right.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    // The fill uses up the path; the pattern is released only after the fill has drawn with it.
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void FillBall(cairo_t* cr, double cx, double cy, double radius, const Rgb& base)
{
    // Moves the highlight centre up and left by 0.35 radius and gives it a small inner circle, so
    // the light spot sits off-centre.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.35,
                                                           radius * 0.05, cx, cy, radius);
    const Rgb light = Lighter(base, 0.55);
    const Rgb dark = Darker(base, 0.55);
    // Every stop keeps base.a, so shading never changes how translucent the ball is.
    cairo_pattern_add_color_stop_rgba(pattern, 0, light.r, light.g, light.b, base.a);
    cairo_pattern_add_color_stop_rgba(pattern, 0.5, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, dark.r, dark.g, dark.b, base.a);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

namespace {

void SelectFace(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

} // namespace

void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold,
                 const Rgb& fill, const Rgb* outline)
{
    SelectFace(cr, size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Subtracting the bearings centres the ink box rather than the text origin.
    const double x = cx - extents.width / 2 - extents.x_bearing;
    const double y = cy - extents.height / 2 - extents.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outline) {
        SetColour(cr, *outline);
        // Strokes the outline with preserve and then fills the same path, so the fill covers the
        // inner half of the stroke; the width is at least 1, and size 24 gives 3.
        cairo_set_line_width(cr, std::max(1.0, size / 8));
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
}

void PlainText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
               const Rgb& fill)
{
    SelectFace(cr, size, bold);
    cairo_move_to(cr, x, y);
    SetColour(cr, fill);
    cairo_show_text(cr, text.c_str());
}
