// quellbay's campaign pictures: creatures, level objects, tiles and the side-bar sheets, with
// the sheet helpers they share.
#include "CampaignPaint.h"

#include <cmath>

namespace campaign {

// Maps a direction index to a unit step in screen coordinates (y grows downward), going
// counter-clockwise from up: 0 up, 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6 right,
// 7 up-right. Diagonals are divided by √2 so every result has length 1; for example, 3 gives
// (-0.707, 0.707). The table has no bounds check, so `direction` must be 0..7.
void DirectionStep(int direction, double& dx, double& dy)
{
    static const int steps[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                    {0, 1},  {1, 1},   {1, 0},  {1, -1}};
    const double length = (steps[direction][0] != 0 && steps[direction][1] != 0) ? M_SQRT2 : 1.0;
    dx = steps[direction][0] / length;
    dy = steps[direction][1] / length;
}

// Frames fill the sheet left to right and wrap after `perRow`; frame 5 with perRow 4 and 48-pixel
// cells is painted at (48, 48). The clip keeps a frame inside its own cell. The new path drops the
// clip rectangle so `paint` starts with an empty path. The save/restore pair undoes the
// translation and the clip before the next frame.
void PaintCells(cairo_t* cr, int frames, int perRow, int cw, int ch,
                const std::function<void(cairo_t*, int frame)>& paint)
{
    for (int frame = 0; frame < frames; ++frame) {
        cairo_save(cr);
        cairo_translate(cr, (frame % perRow) * cw, (frame / perRow) * ch);
        cairo_rectangle(cr, 0, 0, cw, ch);
        cairo_clip(cr);
        cairo_new_path(cr);
        paint(cr, frame);
        cairo_restore(cr);
    }
}

// Strokes the current path in the outline colour and keeps the path, so the caller can fill it
// next. That fill then covers the inner half of the stroke and leaves only the outer half showing
// as a border.
void Outline(cairo_t* cr, double width)
{
    SetColour(cr, colour::kOutline);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

// The unit circle is scaled into an ellipse, and the matrix is restored before anyone strokes it,
// so a later line width is not stretched. The new sub-path stops Cairo from joining the arc to the
// previous current point.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path with a gradient from light at (x0, y0), through `base` at the middle, to
// dark at (x1, y1). All stops use base's alpha. The path is kept after the fill.
void FillLit(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& base)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb light = Lighter(base, 0.35);
    const Rgb dark = Darker(base, 0.35);
    cairo_pattern_add_color_stop_rgba(pattern, 0, light.r, light.g, light.b, base.a);
    cairo_pattern_add_color_stop_rgba(pattern, 0.5, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, dark.r, dark.g, dark.b, base.a);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace campaign

// Creatures come first, then objects, then tiles. Each group vector is copied into `group` before
// it is appended.
std::vector<Recipe> CampaignRecipes()
{
    std::vector<Recipe> all = campaign::CreatureRecipes();
    for (auto group : {campaign::ObjectRecipes(), campaign::TileRecipes()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}
