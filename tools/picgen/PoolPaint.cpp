/*
 * Builds Recipe entries for pool pictures and paints their parts. ColourOnly and AddAlphaPair run
 * a paint callback into a separate layer through Draw and composite it. This lets one picture ship
 * as a colour image over a matte plus a matching greyscale "_a" mask. The painting helpers draw
 * into the given context and rely on Cairo's current source and path. AddNoise changes the
 * target's pixels directly, so the target must be an image surface.
 */
#include "PoolPaint.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints into a new transparent ARGB32 surface of the given size; the caller owns the result and
// must destroy it.
cairo_surface_t* Draw(int width, int height, const PaintFn& paint)
{
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(layer);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    paint(cr, width, height);
    cairo_destroy(cr);
    return layer;
}

} // namespace

Recipe Opaque(const std::string& name, int width, int height, PaintFn paint)
{
    return Recipe{name, width, height, false, std::move(paint)};
}

Recipe ColourOnly(const std::string& name, int width, int height, const Rgb& matte, PaintFn paint)
{
    // The matte is painted first and the layer over it, so transparent parts of the paint show the
    // matte colour.
    return Recipe{name, width, height, false, [matte, paint](cairo_t* cr, int w, int h) {
                      Fill(cr, matte);
                      cairo_surface_t* layer = Draw(w, h, paint);
                      cairo_set_source_surface(cr, layer, 0, 0);
                      cairo_paint(cr);
                      cairo_surface_destroy(layer);
                  }};
}

void AddAlphaPair(std::vector<Recipe>& out, const std::string& name, int width, int height,
                  const Rgb& matte, const PaintFn& paint)
{
    out.push_back(ColourOnly(name, width, height, matte, paint));
    // The "_a" twin paints white through the layer's alpha onto black, turning coverage into grey:
    // a pixel at alpha 0.5 comes out mid grey.
    out.push_back(Recipe{name + "_a", width, height, false, [paint](cairo_t* cr, int w, int h) {
                             Fill(cr, Rgb{0, 0, 0, 1});
                             cairo_surface_t* layer = Draw(w, h, paint);
                             cairo_set_source_rgb(cr, 1, 1, 1);
                             cairo_mask_surface(cr, layer, 0, 0);
                             cairo_surface_destroy(layer);
                         }});
}

// Covers the whole clip area, not just a path.
void Fill(cairo_t* cr, const Rgb& colour)
{
    SetColour(cr, colour);
    cairo_paint(cr);
}

void AddNoise(cairo_t* cr, double amount, unsigned seed)
{
    cairo_surface_t* target = cairo_get_target(cr);
    // Flushes before touching the memory and marks it dirty afterwards, so Cairo sees the change.
    cairo_surface_flush(target);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    PaintRandom random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Gain f lies in 1 ± amount: 0.05 gives 0.95..1.05.
            const double f = 1.0 + amount * (random.Unit() * 2.0 - 1.0);
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            auto channel = [&](int shift) {
                // Channels are premultiplied, so each is capped at alpha: with a = 200, a channel
                // of 195 times 1.05 becomes 200. Alpha itself is kept.
                const double v = std::min<double>(a, ((p >> shift) & 0xff) * f);
                return static_cast<std::uint32_t>(std::max(0.0, v)) << shift;
            };
            row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(target);
}

void WoodGrain(cairo_t* cr, int width, int height, const Rgb& base, const Rgb& dark, unsigned seed,
               bool along)
{
    Fill(cr, base);
    PaintRandom random(seed);
    const int length = along ? width : height;
    const int across = along ? height : width;
    // The number of lines is two thirds of the cross size: 48 across gives 32 lines.
    const int lines = across * 2 / 3;
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i < lines; ++i) {
        // Each line takes five random draws in a fixed order, so a seed always gives the same
        // grain; reordering the draws changes every picture.
        const double at = random.Unit() * across;
        const double phase = random.Unit() * 6.28;
        const double wave = 0.8 + random.Unit() * 2.5;
        const double strength = 0.10 + random.Unit() * 0.35;
        Rgb c = dark;
        c.a = strength;
        SetColour(cr, c);
        cairo_set_line_width(cr, 0.6 + random.Unit() * 1.6);
        // Points are 4 pixels apart up to and including length; the second term runs three whole
        // periods, so it also ends where it started.
        for (int s = 0; s <= length; s += 4) {
            // Two periods per length so the grain tiles seamlessly.
            const double offset = wave * std::sin(phase + 2 * M_PI * 2 * s / length) +
                                  0.6 * wave * std::sin(phase * 2 + 2 * M_PI * 3 * s / length);
            const double px = along ? s : at + offset;
            const double py = along ? at + offset : s;
            if (s == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_stroke(cr);
    }
    // Derives the noise seed from the grain seed so the two streams differ: seed 31 gives 218.
    AddNoise(cr, 0.05, seed * 7 + 1);
}

void GlassPanel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& top,
                const Rgb& bottom, const Rgb& rim)
{
    RoundedRect(cr, x, y, w, h, radius);
    FillVertical(cr, y, y + h, top, bottom);
    // Inset by 1.5, this gloss covers the top 48% and fades downwards.
    RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h * 0.48, radius * 0.8);
    FillVertical(cr, y, y + h * 0.5, Rgb{1, 1, 1, 0.22}, Rgb{1, 1, 1, 0.03});
    // Insets the rim by half its 1.5 width so the stroke stays inside the panel edge.
    RoundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

const char* const kPoolBallColours[7] = {"f2c200", "1a44b8", "d42424", "5c2a90",
                                         "f27410", "16803e", "7e1c1e"};
const char* const kPoolSecondSet[7] = {"00a6a6", "e4509c", "86c424", "e0a000",
                                       "3aa0e8", "8a5a2a", "5a5a66"};

void DrawBall(cairo_t* cr, double cx, double cy, double r, const Rgb& colour, int number,
              bool stripe)
{
    // The clip keeps the stripe, number disc and shading inside the ball; restore removes it.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    // A striped ball has a pale base with a band 0.9 r tall across the middle in the ball colour.
    FillBall(cr, cx, cy, r, stripe ? Hex("f4f0e4") : colour);
    if (stripe) {
        cairo_rectangle(cr, cx - r, cy - r * 0.45, 2 * r, r * 0.9);
        SetColour(cr, Rgb{colour.r, colour.g, colour.b, 0.92});
        cairo_fill(cr);
    }
    // A number of 0 or below draws no number disc.
    if (number > 0) {
        cairo_arc(cr, cx - r * 0.1, cy - r * 0.1, r * 0.38, 0, 2 * M_PI);
        SetColour(cr, Hex("fbf8ef"));
        cairo_fill(cr);
        CentredText(cr, std::to_string(number), cx - r * 0.1, cy - r * 0.1, r * 0.42, true,
                    Hex("111111"));
    }
    // Shading over everything: dark rim, a highlight at the top left.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.02);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(shade, 0.25, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.75, 0, 0, 0, 0.05);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

void PaintCue(cairo_t* cr, int width, int height, int style)
{
    const double length = 46.0; // world units, as the model's stations
    // Maps a station along the 46-unit length to a pixel row: 23 on a height of 460 gives row 230.
    auto row = [&](double along) { return along / length * height; };
    auto band = [&](double from, double to, const Rgb& colour) {
        cairo_rectangle(cr, 0, row(from), width, row(to) - row(from));
        SetColour(cr, colour);
        cairo_fill(cr);
    };
    // Maple shaft with a faint grain along it.
    cairo_save(cr);
    // WoodGrain fills the whole surface, so the clip limits it to the shaft stations.
    cairo_rectangle(cr, 0, row(1.3), width, row(22.0) - row(1.3));
    cairo_clip(cr);
    WoodGrain(cr, width, height, Hex("e8cf9c"), Hex("b08850"), 31u, false);
    cairo_restore(cr);
    band(0.0, 0.25, Hex("2a5aa0")); // chalked tip
    band(0.25, 1.3, Hex("f4f1e6")); // ferrule
    // Style 2 selects the second colour set; every other value selects the first.
    const Rgb forearm = style == 2 ? Hex("16120f") : Hex("5a2412");
    const Rgb inlay = style == 2 ? Hex("c8ccd4") : Hex("e8cf9c");
    const Rgb wrap = style == 2 ? Hex("9a1420") : Hex("1c3a2a");
    const Rgb metal = style == 2 ? Hex("d0d4dc") : Hex("d8b050");
    band(22.0, 22.6, metal);
    band(22.6, 23.3, Hex("101010"));
    cairo_save(cr);
    cairo_rectangle(cr, 0, row(23.3), width, row(46.0) - row(23.3));
    cairo_clip(cr);
    WoodGrain(cr, width, height, forearm, Darker(forearm, 0.5), style == 2 ? 77u : 55u, false);
    cairo_restore(cr);
    // Four points inlaid in the forearm, aimed at the tip.
    for (int i = 0; i < 4; ++i) {
        // Centres one inlay point in each quarter of the width.
        const double cx = (i + 0.5) * width / 4.0;
        cairo_move_to(cr, cx, row(24.5));
        cairo_line_to(cr, cx + width / 10.0, row(32.0));
        cairo_line_to(cr, cx - width / 10.0, row(32.0));
        cairo_close_path(cr);
        SetColour(cr, inlay);
        cairo_fill(cr);
    }
    band(32.0, 33.0, metal);
    // The wrap: a fine cross-hatch.
    band(33.0, 41.0, wrap);
    SetColour(cr, Rgb{0, 0, 0, 0.35});
    cairo_set_line_width(cr, 1.0);
    // The hatch lines are 3 pixels apart and each slopes down 1.5 pixels across the width; they
    // are stroked together once.
    for (double y = row(33.0); y < row(41.0); y += 3.0) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y + 1.5);
    }
    cairo_stroke(cr);
    band(41.0, 42.0, metal);
    // Stations 42 to 45.6 get no band, so the forearm grain shows there.
    band(45.6, 46.0, Hex("0c0c0c"));
    AddNoise(cr, 0.03, 900u + static_cast<unsigned>(style));
}

double FitSize(cairo_t* cr, const std::string& text, double size, double width)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // Shrinks the size in proportion when the bold advance is too wide: 100 px at size 20 into a
    // width of 80 gives 16. Save and restore keep the caller's font.
    return e.x_advance > width ? size * width / e.x_advance : size;
}
