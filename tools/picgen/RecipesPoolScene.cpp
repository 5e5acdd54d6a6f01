// corvanta's model textures: the felt, rails and cues of the tables, the surfaces and fittings
// of the three rooms and the rooms' light maps. Tiling textures wrap seamlessly; the light
// maps are lit texel by texel from the lamps of the shared room layout.
#include "PoolPaint.h"
#include "PoolRoomLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

// Builds the recipes for the pool game's 3D textures in three groups (table textures, room
// surfaces and fittings), then one light map per room, in that order in PoolSceneRecipes. Painters
// draw with cairo through a few local helpers. Tile repeats a motif over a wrapping grid, Bevel
// cuts sunk panels, Planks and Framed build floors and picture frames, and LightMap writes pixels
// straight into the cairo surface. The light maps take each room's bounds, ambient level and lamps
// from poolroom::RoomLayout, and map each texel to a point and normal through TexelPoint. Rooms
// are numbered 1 to 3, matching LightMap's tint table.
std::vector<Recipe> PoolSceneRecipes();

namespace {

// Felt over the whole bed (u across x, v across z), with a soft nap and darker edges.
Recipe Cloth(const std::string& name, const Rgb& felt)
{
    // The felt is 512 × 256. A radial gradient runs from 10 % lighter in the middle to 28 % darker
    // at 0.62 w, darkening the edges.
    return Opaque(name, 512, 256, [felt](cairo_t* cr, int w, int h) {
        Fill(cr, felt);
        cairo_pattern_t* light =
            cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.1, w / 2.0, h / 2.0, w * 0.62);
        const Rgb centre = Lighter(felt, 0.1), edge = Darker(felt, 0.28);
        cairo_pattern_add_color_stop_rgb(light, 0, centre.r, centre.g, centre.b);
        cairo_pattern_add_color_stop_rgb(light, 1, edge.r, edge.g, edge.b);
        cairo_set_source(cr, light);
        cairo_paint(cr);
        cairo_pattern_destroy(light);
        // The head string and the foot spot, faint as chalk on felt.
        SetColour(cr, Rgb{1, 1, 1, 0.10});
        cairo_set_line_width(cr, 1.0);
        // The head string at u = 0.266 and the foot spot at 0.734 mirror each other about the
        // middle (1 − 0.266); the string runs from 0.07 h to 0.93 h.
        cairo_move_to(cr, w * 0.266, h * 0.07);
        cairo_line_to(cr, w * 0.266, h * 0.93);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.734, h * 0.5, 2.2, 0, 2 * M_PI);
        SetColour(cr, Rgb{1, 1, 1, 0.35});
        cairo_fill(cr);
        // All three cloths share noise seed 17, so they get the same grain in different colours.
        AddNoise(cr, 0.07, 17u);
    });
}

// A tiling motif: draws `motif` at every cell of a grid, shifted every other row, with the
// copies that cross an edge repeated on the other side.
void Tile(cairo_t* cr, int w, int h, int cols, int rows,
          const std::function<void(cairo_t*, double, double, double)>& motif)
{
    // Cell width and height are fractional, so any column and row count fills the picture exactly.
    // The motif is scaled to the smaller cell side.
    const double cw = static_cast<double>(w) / cols, ch = static_cast<double>(h) / rows;
    // Going one cell past each edge (−1 to rows, −1 to cols) draws the copies that cross the
    // border. With an even row count, row −1 is shifted like row rows − 1 and row rows is
    // unshifted like row 0, so both seams match. In C++, −1 % 2 is −1, which still counts as odd
    // here.
    for (int r = -1; r <= rows; ++r)
        for (int c = -1; c <= cols; ++c) {
            // In a 4-column, 256 px tile, even rows centre motifs at 32, 96, 160 and 224. Odd rows
            // centre them at 0, 64, …, 256, and the copies at 0 and 256 are the two halves of one
            // motif.
            const double x = (c + 0.5 + (r % 2 != 0 ? 0.5 : 0.0)) * cw;
            motif(cr, x, (r + 0.5) * ch, std::min(cw, ch));
        }
}

void Damask(cairo_t* cr, double x, double y, double s, const Rgb& ink)
{
    // Draws an almond-shaped leaf 0.76 s tall from two mirrored curves, with a lighter dot in the
    // middle.
    SetColour(cr, ink);
    cairo_move_to(cr, x, y - s * 0.38);
    cairo_curve_to(cr, x + s * 0.3, y - s * 0.1, x + s * 0.3, y + s * 0.1, x, y + s * 0.38);
    cairo_curve_to(cr, x - s * 0.3, y + s * 0.1, x - s * 0.3, y - s * 0.1, x, y - s * 0.38);
    cairo_fill(cr);
    cairo_arc(cr, x, y, s * 0.07, 0, 2 * M_PI);
    SetColour(cr, Lighter(ink, 0.3));
    cairo_fill(cr);
}

// Rectangular panels with a bevel: wainscot, doors, ceiling tiles.
void Bevel(cairo_t* cr, double x, double y, double w, double h, double depth)
{
    // Both rectangles share one path and one fill, so the top-left corner is darkened once, not
    // twice. Dark top and left strips against light bottom and right make the panel look sunk
    // `depth` pixels into the surface.
    cairo_rectangle(cr, x, y, w, depth);
    cairo_rectangle(cr, x, y, depth, h);
    SetColour(cr, Rgb{0, 0, 0, 0.35});
    cairo_fill(cr);
    cairo_rectangle(cr, x, y + h - depth, w, depth);
    cairo_rectangle(cr, x + w - depth, y, depth, h);
    SetColour(cr, Rgb{1, 1, 1, 0.18});
    cairo_fill(cr);
}

void Planks(cairo_t* cr, int w, int h, const Rgb& base, unsigned seed)
{
    WoodGrain(cr, w, h, base, Darker(base, 0.55), seed, true);
    PaintRandom random(seed + 3);
    // Cuts eight rows of h / 8 pixels (integer division: 32 px for 256). Each plank gets a random
    // tint, orange (red 1) or green (red 0), at alpha 0.05 to 0.13, from a generator seeded apart
    // from the grain.
    const int plank = h / 8;
    for (int row = 0; row < 8; ++row) {
        const double y = row * plank;
        SetColour(cr, Rgb{random.Unit() > 0.5 ? 1.0 : 0.0, 0.5, 0.2, 0.05 + 0.08 * random.Unit()});
        cairo_rectangle(cr, 0, y, w, plank);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, y, w, 1.5);
        SetColour(cr, Rgb{0, 0, 0, 0.55});
        cairo_fill(cr);
        // The joint sits at the fractional part of row × 0.37, times the width. For w = 256, rows
        // 0 to 3 put it at 0, 94.7, 189.4 and 28.2 px. All eight fractions differ, so no two
        // planks' joints line up.
        const double joint = (row * 0.37 - std::floor(row * 0.37)) * w;
        // The joint reuses the dark seam colour set just above.
        cairo_rectangle(cr, joint, y, 1.5, plank);
        cairo_fill(cr);
    }
}

void Framed(cairo_t* cr, int w, int h, const std::function<void(cairo_t*, double, double)>& art)
{
    // The frame is 9 % of the shorter side, 17.28 px for a 256 × 192 painting.
    const double frame = std::min(w, h) * 0.09;
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex("e0b858"), Hex("7a5418"));
    Bevel(cr, 0, 0, w, h, 3);
    // Translating and clipping let `art` draw in its own 0-to-aw, 0-to-ah space without spilling
    // onto the frame. Restore drops both before the inner bevel, which lies on the frame just
    // outside the art.
    cairo_save(cr);
    cairo_translate(cr, frame, frame);
    cairo_rectangle(cr, 0, 0, w - 2 * frame, h - 2 * frame);
    cairo_clip(cr);
    art(cr, w - 2 * frame, h - 2 * frame);
    cairo_restore(cr);
    Bevel(cr, frame - 2, frame - 2, w - 2 * frame + 4, h - 2 * frame + 4, 2);
}

void TableTextures(std::vector<Recipe>& out)
{
    out.push_back(Cloth("pool_clothred", Hex("a8222a")));
    out.push_back(Cloth("pool_clothgreen", Hex("1f7a45")));
    out.push_back(Cloth("pool_clothblue", Hex("1f4f9a")));
    // Wood grain with a faint overlay, warm at the top and dark at the bottom.
    out.push_back(Opaque("pool_tablewood", 256, 256, [](cairo_t* cr, int w, int h) {
        WoodGrain(cr, w, h, Hex("6a3216"), Hex("2a0e04"), 5u, true);
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Rgb{1, 0.8, 0.6, 0.08}, Rgb{0, 0, 0, 0.1});
    }));
    out.push_back(
        Opaque("pool_cue1", 64, 512, [](cairo_t* cr, int w, int h) { PaintCue(cr, w, h, 1); }));
    out.push_back(
        Opaque("pool_cue2", 64, 512, [](cairo_t* cr, int w, int h) { PaintCue(cr, w, h, 2); }));
}

void RoomSurfaces(std::vector<Recipe>& out)
{
    // Room 1: a classic hall, green damask over oak, plank floor, plaster tiles.
    out.push_back(Opaque("pool_r1wall", 256, 256, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("3c664c"));
        // 4 × 4 damask motifs over the plain wall colour; the row count of 4 is even, so the
        // shifted rows wrap.
        Tile(cr, w, h, 4, 4,
             [](cairo_t* c, double x, double y, double s) { Damask(c, x, y, s, Hex("4f7e60")); });
        AddNoise(cr, 0.04, 11u);
    }));
    out.push_back(Opaque("pool_r1panel", 256, 64, [](cairo_t* cr, int w, int h) {
        WoodGrain(cr, w, h, Hex("6e3e1e"), Hex("2e1406"), 12u, true);
        for (int i = 0; i < 2; ++i)
            Bevel(cr, i * w / 2.0 + 8, 8, w / 2.0 - 16, h - 16, 3);
        cairo_rectangle(cr, 0, 0, w, 3);
        SetColour(cr, Rgb{0, 0, 0, 0.4});
        cairo_fill(cr);
    }));
    out.push_back(Opaque("pool_r1floor", 256, 256,
                         [](cairo_t* cr, int w, int h) { Planks(cr, w, h, Hex("9a6a38"), 13u); }));
    out.push_back(Opaque("pool_r1ceil", 256, 256, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("d8d2c2"));
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                Bevel(cr, i * w / 2.0 + 3, j * h / 2.0 + 3, w / 2.0 - 6, h / 2.0 - 6, 4);
        AddNoise(cr, 0.06, 14u);
    }));
    // Room 2: a lounge, claret walls with gold pinstripes, mahogany, a patterned carpet.
    out.push_back(Opaque("pool_r2wall", 256, 256, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("6e1a20"));
        for (int i = 0; i < 8; ++i) {
            // Stripes repeat every w/8 = 32 px from x = 2, so the gap from the last stripe across
            // the seam to the next tile's first is also 32 px.
            cairo_rectangle(cr, i * w / 8.0 + 2, 0, 2, h);
            SetColour(cr, Rgb{0.9, 0.7, 0.35, 0.35});
            cairo_fill(cr);
        }
        AddNoise(cr, 0.05, 21u);
    }));
    out.push_back(Opaque("pool_r2panel", 256, 64, [](cairo_t* cr, int w, int h) {
        WoodGrain(cr, w, h, Hex("4a1a10"), Hex("1a0602"), 22u, true);
        for (int i = 0; i < 4; ++i)
            Bevel(cr, i * w / 4.0 + 6, 8, w / 4.0 - 12, h - 16, 2);
    }));
    out.push_back(Opaque("pool_r2floor", 256, 256, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("2e2040"));
        Tile(cr, w, h, 4, 4, [](cairo_t* c, double x, double y, double s) {
            cairo_move_to(c, x, y - s * 0.3);
            cairo_line_to(c, x + s * 0.3, y);
            cairo_line_to(c, x, y + s * 0.3);
            cairo_line_to(c, x - s * 0.3, y);
            cairo_close_path(c);
            SetColour(c, Rgb{0.85, 0.65, 0.3, 0.45});
            cairo_set_line_width(c, 2.0);
            cairo_stroke(c);
        });
        AddNoise(cr, 0.12, 23u);
    }));
    out.push_back(Opaque("pool_r2ceil", 256, 256, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("3a2418"));
        Bevel(cr, 10, 10, w - 20, h - 20, 8);
        AddNoise(cr, 0.05, 24u);
    }));
    // Room 3: a club, concrete panels, brushed metal, a tiled floor.
    out.push_back(Opaque("pool_r3wall", 256, 256, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("5a6674"));
        // Noise goes on before the dark lines so they stay crisp. Only the top and left edges get
        // a line, so each joint between tiled panels shows one line, not two.
        AddNoise(cr, 0.12, 31u);
        cairo_rectangle(cr, 0, 0, w, 2);
        cairo_rectangle(cr, 0, 0, 2, h);
        SetColour(cr, Rgb{0, 0, 0, 0.45});
        cairo_fill(cr);
        for (const double x : {0.3, 0.7})
            for (const double y : {0.3, 0.7}) {
                // Four bolt heads at 30 % and 70 % along each side.
                cairo_arc(cr, x * w, y * h, 3, 0, 2 * M_PI);
                SetColour(cr, Rgb{0.1, 0.1, 0.12, 0.6});
                cairo_fill(cr);
            }
    }));
    out.push_back(Opaque("pool_r3panel", 128, 128, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("8a9098"));
        PaintRandom random(32u);
        // One line per row, with a random white alpha up to 0.12, gives the brushed streaks.
        for (int y = 0; y < h; ++y) {
            cairo_rectangle(cr, 0, y, w, 1);
            SetColour(cr, Rgb{1, 1, 1, 0.12 * random.Unit()});
            cairo_fill(cr);
        }
    }));
    out.push_back(Opaque("pool_r3floor", 256, 256, [](cairo_t* cr, int w, int h) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                cairo_rectangle(cr, i * w / 4.0, j * h / 4.0, w / 4.0, h / 4.0);
                // (i + j) % 2 alternates light and dark tiles. With 4 tiles a side, an even count,
                // the checkerboard also alternates across the seams.
                SetColour(cr, (i + j) % 2 == 0 ? Hex("aaa49a") : Hex("3c3c44"));
                cairo_fill(cr);
                Bevel(cr, i * w / 4.0, j * h / 4.0, w / 4.0, h / 4.0, 2);
            }
        AddNoise(cr, 0.06, 33u);
    }));
    out.push_back(Opaque("pool_r3ceil", 128, 128, [](cairo_t* cr, int w, int h) {
        Fill(cr, Hex("2a2e36"));
        Bevel(cr, 2, 2, w - 4, h - 4, 3);
        AddNoise(cr, 0.08, 34u);
    }));
}

void Fittings(std::vector<Recipe>& out)
{
    out.push_back(Opaque("pool_fitting", 64, 64, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex("b8b0a0"), Hex("5a5448"));
        AddNoise(cr, 0.05, 41u);
    }));
    out.push_back(Opaque("pool_lampglow", 128, 64, [](cairo_t* cr, int w, int h) {
        // White base under a radial overlay that is clear in the middle and reaches a warm grey at
        // alpha 0.45 by 0.6 w, so the shade is brightest at its centre. Seven ribs at each eighth
        // of the width go on last in one stroke.
        Fill(cr, Hex("fff8e0"));
        cairo_pattern_t* glow =
            cairo_pattern_create_radial(w / 2.0, h / 2.0, 4, w / 2.0, h / 2.0, w * 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(glow, 1, 0.8, 0.7, 0.5, 0.45);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        SetColour(cr, Rgb{0.6, 0.55, 0.45, 0.5});
        cairo_set_line_width(cr, 1.0);
        for (int i = 1; i < 8; ++i) {
            cairo_move_to(cr, i * w / 8.0, 0);
            cairo_line_to(cr, i * w / 8.0, h);
        }
        cairo_stroke(cr);
    }));
    out.push_back(Opaque("pool_door", 128, 256, [](cairo_t* cr, int w, int h) {
        WoodGrain(cr, w, h, Hex("5a2e14"), Hex("1e0a02"), 42u, false);
        Bevel(cr, 0, 0, w, h, 5);
        // Six panels, three rows by two columns, sit inside a 14 px side margin and 16 px top and
        // bottom margins, each inset 4 px in its cell. For 128 × 256 a cell is 50 × 74.7 px and a
        // panel 42 × 66.7 px.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i)
                Bevel(cr, 14 + i * (w - 28) / 2.0 + 4, 16 + j * (h - 32) / 3.0 + 4,
                      (w - 28) / 2.0 - 8, (h - 32) / 3.0 - 8, 3);
        FillBall(cr, w * 0.84, h * 0.52, 5, Hex("d8b050"));
    }));
    out.push_back(Opaque("pool_painting1", 256, 192, [](cairo_t* cr, int w, int h) {
        Framed(cr, w, h, [](cairo_t* c, double aw, double ah) {
            cairo_rectangle(c, 0, 0, aw, ah);
            FillVertical(c, 0, ah * 0.6, Hex("f0b070"), Hex("fce8b8"));
            cairo_arc(c, aw * 0.7, ah * 0.42, ah * 0.1, 0, 2 * M_PI);
            SetColour(c, Hex("fff4d0"));
            cairo_fill(c);
            // Three hill layers with baselines at 0.55, 0.69 and 0.83 of the art height. Each is a
            // 17-point sine ridge of amplitude 0.08 ah, closed down to the bottom corners. Later
            // layers are nearer, lower and darker (Mix weight 0, 0.5, then 1).
            for (int layer = 0; layer < 3; ++layer) {
                const double base = ah * (0.55 + layer * 0.14);
                cairo_move_to(c, 0, ah);
                for (int x = 0; x <= 16; ++x)
                    cairo_line_to(c, aw * x / 16.0,
                                  base - ah * 0.08 * std::sin(x * 0.9 + layer * 2.0));
                cairo_line_to(c, aw, ah);
                cairo_close_path(c);
                SetColour(c, Mix(Hex("5a7a4a"), Hex("1e3a2a"), layer / 2.0));
                cairo_fill(c);
            }
        });
        AddNoise(cr, 0.04, 43u);
    }));
    out.push_back(Opaque("pool_painting2", 256, 192, [](cairo_t* cr, int w, int h) {
        Framed(cr, w, h, [](cairo_t* c, double aw, double ah) {
            cairo_rectangle(c, 0, 0, aw, ah);
            FillVertical(c, 0, ah, Hex("1f7a45"), Hex("0a3a20"));
            // Balls 1 and 8 are painted plain and 11 with the last argument true. Ball 11 uses
            // table entry 2, as in Balls.
            DrawBall(c, aw * 0.3, ah * 0.45, ah * 0.2, Hex(kPoolBallColours[0]), 1, false);
            DrawBall(c, aw * 0.55, ah * 0.6, ah * 0.2, Hex("121212"), 8, false);
            DrawBall(c, aw * 0.78, ah * 0.38, ah * 0.2, Hex(kPoolBallColours[2]), 11, true);
        });
        AddNoise(cr, 0.03, 44u);
    }));
    out.push_back(Opaque("pool_cuerack", 128, 256, [](cairo_t* cr, int w, int h) {
        WoodGrain(cr, w, h, Hex("7a4220"), Hex("3a1a08"), 45u, false);
        Bevel(cr, 0, 0, w, h, 4);
        const char* wraps[] = {"1c3a2a", "9a1420", "202020", "1c3a2a", "5a2412"};
        for (int i = 0; i < 5; ++i) {
            // Five cues spread evenly between x = 16 and w − 16 (16, 40, 64, 88 and 112 for w =
            // 128). Each tapers from 2.4 px at the top to 6.4 px at the bottom, with a coloured
            // wrap from 0.7 h to 0.88 h.
            const double x = 16 + i * (w - 32) / 4.0;
            cairo_move_to(cr, x - 1.2, 14);
            cairo_line_to(cr, x + 1.2, 14);
            cairo_line_to(cr, x + 3.2, h - 14);
            cairo_line_to(cr, x - 3.2, h - 14);
            cairo_close_path(cr);
            FillVertical(cr, 14, h - 14, Hex("e8d0a0"), Hex("5a2412"));
            cairo_rectangle(cr, x - 3, h * 0.7, 6, h * 0.18);
            SetColour(cr, Hex(wraps[i]));
            cairo_fill(cr);
        }
        // The two rack rails are drawn after the cues so they pass in front of them.
        cairo_rectangle(cr, 6, h * 0.12, w - 12, 6);
        cairo_rectangle(cr, 6, h - 20, w - 12, 8);
        SetColour(cr, Hex("3a1a08"));
        cairo_fill(cr);
    }));
    out.push_back(Opaque("pool_window", 128, 128, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex("0a1430"), Hex("3a2a50"));
        PaintRandom random(46u);
        for (int i = 0; i < 9; ++i) {
            // Each building is 8 to 22 px wide and 30 to 90 px tall, standing on the bottom edge;
            // those placed near the right edge run off the picture.
            const double bw = 8 + random.Unit() * 14, bh = 30 + random.Unit() * 60;
            const double bx = random.Unit() * w;
            cairo_rectangle(cr, bx, h - bh, bw, bh);
            SetColour(cr, Hex("10121a"));
            cairo_fill(cr);
            for (int k = 0; k < 6; ++k) {
                // Six lit 2 × 2 px windows per building, placed within its outline.
                cairo_rectangle(cr, bx + 2 + random.Unit() * (bw - 5),
                                h - bh + 4 + random.Unit() * (bh - 8), 2, 2);
                SetColour(cr, Hex("f0d080"));
                cairo_fill(cr);
            }
        }
        SetColour(cr, Hex("3a2014"));
        cairo_set_line_width(cr, 6);
        // The frame is stroked 6 px wide on a rectangle inset 3 px, so it reaches exactly to the
        // picture's edges; the two mullions share the same stroke.
        cairo_rectangle(cr, 3, 3, w - 6, h - 6);
        cairo_move_to(cr, w / 2.0, 0);
        cairo_line_to(cr, w / 2.0, h);
        cairo_move_to(cr, 0, h / 2.0);
        cairo_line_to(cr, w, h / 2.0);
        cairo_stroke(cr);
    }));
    out.push_back(Opaque("pool_neon", 256, 128, [](cairo_t* cr, int w, int) {
        Fill(cr, Hex("141820"));
        const Rgb pink = Hex("ff4aa0"), blue = Hex("40c8ff");
        // Four passes over the same shapes. Three wide, faint strokes (14, 10 and 6 px at alpha
        // 0.18) pile up into a glow, then a 2 px opaque line forms the tube.
        for (int pass = 0; pass < 4; ++pass) {
            const double width = 14.0 - pass * 4.0;
            const double alpha = pass == 3 ? 1.0 : 0.18;
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 52);
            cairo_move_to(cr, 16, 84);
            cairo_text_path(cr, "POOL");
            SetColour(cr, Rgb{pink.r, pink.g, pink.b, alpha});
            cairo_set_line_width(cr, std::max(2.0, width));
            cairo_stroke(cr);
            // The text's stroke has already cleared the path, so the circle is stroked alone, in
            // blue at the same width.
            cairo_arc(cr, w - 40, 62, 22, 0, 2 * M_PI);
            SetColour(cr, Rgb{blue.r, blue.g, blue.b, alpha});
            cairo_stroke(cr);
        }
        CentredText(cr, "8", w - 40, 62, 26, true, Hex("c8f0ff"));
    }));
}

// One room's light map: each texel of the atlas is lit by the room's lamps with a cosine and
// distance falloff, darkened near the room's edges and under the table.
Recipe LightMap(int room)
{
    // The light map's size comes from the room layout's atlas, so its texels line up with
    // TexelPoint's mapping.
    return Opaque(
        "pool_room" + std::to_string(room) + "lm", poolroom::kAtlasWidth, poolroom::kAtlasHeight,
        [room](cairo_t* cr, int w, int h) {
            const poolroom::Room& r = poolroom::RoomLayout(room);
            const double tint[3][3] = {{1.0, 0.95, 0.84}, {1.0, 0.88, 0.74}, {0.9, 0.96, 1.0}};
            // This ambient grey stays, untinted, on every texel for which TexelPoint returns
            // false.
            Fill(cr, Rgb{r.ambient, r.ambient, r.ambient, 1});
            cairo_surface_t* target = cairo_get_target(cr);
            // Flushing before writing into the surface's memory, and marking it dirty afterwards,
            // keeps cairo's own drawing and the direct writes in step.
            cairo_surface_flush(target);
            const int stride = cairo_image_surface_get_stride(target);
            unsigned char* data = cairo_image_surface_get_data(target);
            for (int py = 0; py < h; ++py) {
                // Each row starts at data + py × stride, because the stride can be wider than 4 ×
                // w.
                auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
                for (int px = 0; px < w; ++px) {
                    double x = 0, y = 0, z = 0, n[3];
                    if (!poolroom::TexelPoint(r, px, py, x, y, z, n))
                        continue;
                    double light = 0;
                    for (int i = 0; i < r.lampCount; ++i) {
                        const poolroom::Lamp& l = r.lamps[static_cast<std::size_t>(i)];
                        // Each lamp shines from 4 units below its position. With a unit normal,
                        // facing is the cosine between the normal and the direction to the lamp,
                        // and texels facing away get nothing. The falloff halves the light at d =
                        // 110, since 1 / (1 + 1) = 0.5.
                        const double dx = l.x - x, dy = l.y - 4 - y, dz = l.z - z;
                        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                        const double facing = (n[0] * dx + n[1] * dy + n[2] * dz) / d;
                        light +=
                            l.power * std::max(0.0, facing) / (1.0 + (d / 110.0) * (d / 110.0));
                    }
                    // Soft darkening where two surfaces meet.
                    const double edges[] = {x - r.xMin, r.xMax - x,   z - r.zMin,
                                            r.zMax - z, y - r.floorY, r.ceilingY - y};
                    double occlusion = 1.0;
                    // Distances of 0.5 or less are skipped, so a texel is not darkened by the
                    // plane it lies on. Each other nearby wall, floor or ceiling takes up to 30 %;
                    // at 14 units away the factor is 1 − 0.3/e ≈ 0.89.
                    for (const double e : edges)
                        if (e > 0.5)
                            occlusion *= 1.0 - 0.3 * std::exp(-e / 14.0);
                    // The table's shadow on the floor.
                    if (n[1] > 0.5) {
                        // sx and sz measure how far the point lies outside a 60 × 34 rectangle
                        // round the origin. Inside it the factor is a full 0.5; at a distance of
                        // √300 ≈ 17.3 it is 1 − 0.5/e ≈ 0.82.
                        const double sx = std::max(0.0, std::fabs(x) - 30.0);
                        const double sz = std::max(0.0, std::fabs(z) - 17.0);
                        occlusion *= 1.0 - 0.5 * std::exp(-(sx * sx + sz * sz) / 300.0);
                    }
                    // The lamp sum is squashed so it can never push past full brightness. With
                    // ambient 0.3 and light 1, 1 − e^−1.6 ≈ 0.80 gives 0.3 + 0.7 × 0.80 ≈ 0.86;
                    // zero light leaves the ambient level.
                    const double lit =
                        r.ambient + (1.0 - r.ambient) * (1.0 - std::exp(-1.6 * light));
                    // v is clamped, then multiplied by the room's tint row (room − 1, so rooms
                    // must be 1 to 3) and rounded per channel. For example, v = 0.8 in room 2
                    // gives green 0.8 × 0.88 × 255 ≈ 179.5, stored as 180.
                    const double v = std::clamp(lit * occlusion, 0.0, 1.0);
                    auto channel = [&](int k) {
                        return static_cast<std::uint32_t>(
                            std::lround(255.0 * std::clamp(v * tint[room - 1][k], 0.0, 1.0)));
                    };
                    // Packs an opaque pixel with alpha in the top byte, then red, green and blue,
                    // the layout of cairo's 32-bit image formats.
                    row[px] = 0xff000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
                }
            }
            cairo_surface_mark_dirty(target);
        });
}

} // namespace

std::vector<Recipe> PoolSceneRecipes()
{
    std::vector<Recipe> out;
    TableTextures(out);
    RoomSurfaces(out);
    Fittings(out);
    // Rooms 1 to 3 match the three rows of LightMap's tint table.
    for (int room = 1; room <= 3; ++room)
        out.push_back(LightMap(room));
    return out;
}
