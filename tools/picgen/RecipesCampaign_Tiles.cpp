// Walls, floor tiles and the side-bar sheets. Every tile is 32 x 32 and repeats without a seam:
// patterns are drawn with the tile's period and noise wraps at the edges.
#include "CampaignPaint.h"

#include <cmath>
#include <string>

namespace campaign {
namespace {

constexpr int kTile = 32;

// Builds the recipe for a strip of animation frames laid side by side, one tile high, so the sheet
// is kTile * frames wide: tile_acid with 4 frames makes a 128 x 32 sheet. The recipe's own width
// and height arguments are ignored, and PaintCells gets the frame count twice together with the
// tile size.
Recipe Tile(const std::string& name, int frames, const std::function<void(cairo_t*, int)>& paint)
{
    // The lambda captures paint by value, so the recipe keeps its own copy of the painter after
    // Tile returns.
    return {name, kTile * frames, kTile, true, [frames, paint](cairo_t* cr, int, int) {
                PaintCells(cr, frames, frames, kTile, kTile, paint);
            }};
}

// Speckle that wraps: each speck is drawn again one tile away on every side it crosses.
void WrappedSpeckle(cairo_t* cr, std::uint32_t seed, int count, double size, const Rgb& light,
                    const Rgb& dark)
{
    // Each caller passes its own fixed seed (41, 11 or 23), so every tile kind gets its own speck
    // layout.
    PaintRandom random(seed);
    for (int i = 0; i < count; ++i) {
        const double x = random.Unit() * kTile, y = random.Unit() * kTile;
        // The radius is size times (0.5 + u): with size 2.2 and u = 0.5 a speck has radius 2.2.
        const double r = size * (0.5 + random.Unit());
        // The parity of the next random number picks the light or the dark shade.
        const Rgb& c = random.Next() % 2 ? light : dark;
        // Each speck is drawn at nine offsets of -32, 0 and +32 on each axis. A speck at x = 31
        // with r = 2 spills past the right edge, and its copy at x = -1 covers the same two pixels
        // on the left, so placed tiles join.
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy) {
                // Without a fresh path, cairo_arc would join the previous arc's end to this one
                // with a line, and the fill would take in the earlier shapes.
                cairo_new_path(cr);
                cairo_arc(cr, x + ox * kTile, y + oy * kTile, r, 0, 2 * M_PI);
                SetColour(cr, c);
                cairo_fill(cr);
            }
    }
}

void Fill(cairo_t* cr, const Rgb& c)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, kTile, kTile);
    SetColour(cr, c);
    cairo_fill(cr);
}

// A raised block: lit top and left edges, shaded bottom and right.
void Bevel(cairo_t* cr, double inset, double width, const Rgb& c)
{
    // Both edge shades come from the block's own colour, so every bevelled tile keeps its hue.
    const Rgb light = Lighter(c, 0.35), dark = Darker(c, 0.45);
    // a and b are the outer corners of the bevel; with inset 0 they span the whole tile, 0 to 32.
    const double a = inset, b = kTile - inset;
    auto edge = [&](double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                    double y3, const Rgb& shade) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_close_path(cr);
        SetColour(cr, shade);
        cairo_fill(cr);
    };
    // The top trapezoid's outer edge runs from a to b and its inner edge sits width lower. With
    // inset 0 and width 4 its corners are (0,0), (32,0), (28,4) and (4,4). The four trapezoids
    // meet along the diagonals.
    edge(a, a, b, a, b - width, a + width, a + width, a + width, light);
    edge(a, a, a + width, a + width, a + width, b - width, a, b, light);
    // The right and bottom edges take the dark shade, so light appears to come from the top left.
    edge(b, a, b, b, b - width, b - width, b - width, a + width, dark);
    edge(a, b, a + width, b - width, b - width, b - width, b, b, dark);
}

std::vector<Recipe> Walls()
{
    using namespace colour;
    std::vector<Recipe> out;
    out.push_back(Tile("wall_metal", 1, [](cairo_t* cr, int) {
        Fill(cr, kSteel);
        Bevel(cr, 0, 4, kSteel);
        for (int i = 0; i < 4; ++i) { // rivets
            // i % 2 picks the column and i / 2 the row, giving rivets at (7,7), (25,7), (7,25) and
            // (25,25).
            const double x = i % 2 ? 25 : 7, y = i / 2 ? 25 : 7;
            cairo_new_path(cr);
            FillBall(cr, x, y, 1.8, Lighter(kSteel, 0.2));
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 8, 16);
        cairo_line_to(cr, 24, 16);
        SetColour(cr, Darker(kSteel, 0.3));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }));
    out.push_back(Tile("wall_rock", 1, [](cairo_t* cr, int) {
        const Rgb rock = Hex("6a5a4a");
        Fill(cr, rock);
        WrappedSpeckle(cr, 41, 40, 2.2, Lighter(rock, 0.2), Darker(rock, 0.3));
        // Joints on the tile's edges make a running course of stones across the wall.
        cairo_new_path(cr);
        // The vertical joint sits at x 0.5 in the upper row and at x 16.5 in the lower row. The
        // two rows of stones are therefore offset by half a tile.
        cairo_move_to(cr, 0, 0.5);
        cairo_line_to(cr, 32, 0.5);
        cairo_move_to(cr, 0, 16.5);
        cairo_line_to(cr, 32, 16.5);
        cairo_move_to(cr, 0.5, 0);
        cairo_line_to(cr, 0.5, 16);
        cairo_move_to(cr, 16.5, 16);
        cairo_line_to(cr, 16.5, 32);
        SetColour(cr, Darker(rock, 0.55));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // Lit lines just under each horizontal joint, at y 2 and 18, catch the top of each stone
        // course.
        cairo_move_to(cr, 1.5, 2);
        cairo_line_to(cr, 31, 2);
        cairo_move_to(cr, 1.5, 18);
        cairo_line_to(cr, 31, 18);
        SetColour(cr, Lighter(rock, 0.3));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }));
    out.push_back(Tile("wall_pipes", 1, [](cairo_t* cr, int) {
        Fill(cr, kSteelDark);
        for (int i = 0; i < 3; ++i) {
            // The pipes are centred at y 5, 16 and 27, each 8 high; the one at 27 spans 23 to 31.
            // The middle pipe is rust coloured.
            const double y = 5 + i * 11;
            cairo_new_path(cr);
            cairo_rectangle(cr, 0, y - 4, 32, 8);
            FillLit(cr, 0, y - 4, 0, y + 4, i == 1 ? kRust : kSteel);
            cairo_new_path(cr);
            // The collar is 4 wide at x 14 to 18 and stands 1 pixel beyond the pipe above and
            // below.
            cairo_rectangle(cr, 14, y - 5, 4, 10); // collar
            FillLit(cr, 0, y - 5, 0, y + 5, Lighter(kSteel, 0.2));
            cairo_new_path(cr);
        }
    }));
    return out;
}

std::vector<Recipe> Floors()
{
    using namespace colour;
    std::vector<Recipe> out;
    out.push_back(Tile("floor_plate", 1, [](cairo_t* cr, int) {
        Fill(cr, kFloor);
        WrappedSpeckle(cr, 11, 25, 0.8, Lighter(kFloor, 0.08), Darker(kFloor, 0.1));
        // The bevel comes after the speckle, so the edges are drawn over it.
        Bevel(cr, 0, 1.5, kFloor);
        cairo_new_path(cr);
        // A 6 x 6 dark square centred on the plate, from 13 to 19.
        cairo_rectangle(cr, 13, 13, 6, 6);
        SetColour(cr, Darker(kFloor, 0.15));
        cairo_fill(cr);
    }));
    out.push_back(Tile("floor_grate", 1, [](cairo_t* cr, int) {
        Fill(cr, Hex("20262c"));
        for (int i = 0; i < 8; ++i) {
            cairo_new_path(cr);
            // The eight bars have a 4-pixel pitch, and 8 x 4 = 32, so the last bar at 28.5 to 30.5
            // leads evenly into the next tile's first bar.
            cairo_rectangle(cr, i * 4 + 0.5, 0, 2, 32);
            FillLit(cr, i * 4, 0, i * 4 + 3, 0, kSteelDark);
        }
        cairo_new_path(cr);
        // Cross bars at y 0 and 16 give a period of 16, which divides the tile.
        cairo_rectangle(cr, 0, 0, 32, 2);
        cairo_rectangle(cr, 0, 16, 32, 2);
        SetColour(cr, kSteel);
        cairo_fill(cr);
    }));
    out.push_back(Tile("floor_dirt", 1, [](cairo_t* cr, int) {
        const Rgb dirt = Hex("5a4a38");
        Fill(cr, dirt);
        WrappedSpeckle(cr, 23, 60, 1.3, Lighter(dirt, 0.15), Darker(dirt, 0.25));
    }));
    out.push_back(Tile("floor_hub", 1, [](cairo_t* cr, int) {
        const Rgb base = Hex("3c4650");
        Fill(cr, base);
        Bevel(cr, 0, 1, base);
        // A dim teal inlay that joins up across neighbouring tiles; kept dark so that the
        // character's teal armour stands out against it.
        cairo_new_path(cr);
        // Full-length 2-pixel strips centred at 16 meet the strips of the neighbouring tiles.
        cairo_rectangle(cr, 15, 0, 2, 32);
        cairo_rectangle(cr, 0, 15, 32, 2);
        SetColour(cr, Darker(kTeal, 0.6));
        cairo_fill(cr);
        cairo_new_path(cr);
        // The hub dot uses a smaller darkening than the strips, so it reads brighter.
        cairo_arc(cr, 16, 16, 2, 0, 2 * M_PI);
        SetColour(cr, Darker(kTeal, 0.3));
        cairo_fill(cr);
    }));
    // Acid: a pool that blocks the way; 4 frames of ripples.
    out.push_back(Tile("tile_acid", 4, [](cairo_t* cr, int frame) {
        const Rgb acid = Hex("4a9a2a");
        Fill(cr, Darker(acid, 0.2));
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            // Each line moves 2.5 down per frame and fmod wraps it back to the top. For example,
            // frame 3 and i = 2 give 33.5, which wraps to 1.5.
            const double y = 6 + i * 10 + frame * 2.5;
            // After the new path there is no current point, so the first cairo_line_to acts as a
            // move_to. x runs from 0 to 32 inclusive so the wave reaches both edges.
            for (int x = 0; x <= 32; x += 2)
                cairo_line_to(cr, x,
                              std::fmod(y, 32.0) + std::sin((x + frame * 8) * M_PI / 16) * 2);
            // The ripples are pale green at half opacity over the darkened pool.
            cairo_set_source_rgba(cr, 0.7, 1, 0.4, 0.5);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }));
    return out;
}

// Side-bar health bars: frame 0 the empty socket, frame 1 the full bar, stacked; the right one
// is the mirror image so the two players' bars face each other.
Recipe HudBar(const std::string& name, bool mirrored)
{
    // A 128 x 32 sheet holding two 16-pixel frames.
    return {name, 128, 32, true, [mirrored](cairo_t* cr, int, int) {
                if (mirrored) {
                    // Translating by 128 and then scaling by -1 maps x to 128 - x. This flips
                    // everything, the gradient included, so the red end sits on the right.
                    cairo_translate(cr, 128, 0);
                    cairo_scale(cr, -1, 1);
                }
                for (int frame = 0; frame < 2; ++frame) {
                    // Save and restore stop the frame * 16 shift from adding up. The mirror, set
                    // before the save, applies to both frames.
                    cairo_save(cr);
                    cairo_translate(cr, 0, frame * 16);
                    cairo_new_path(cr);
                    RoundedRect(cr, 1, 1, 126, 14, 4);
                    if (frame == 0) {
                        Outline(cr, 2);
                        FillVertical(cr, 1, 15, Hex("1a1e24"), Hex("30363e"));
                    } else {
                        // The colour stops run from red at x 0 through yellow to green at x 128.
                        cairo_pattern_t* bar = cairo_pattern_create_linear(0, 0, 128, 0);
                        cairo_pattern_add_color_stop_rgb(bar, 0, 0.85, 0.2, 0.2);
                        cairo_pattern_add_color_stop_rgb(bar, 0.5, 0.9, 0.75, 0.2);
                        cairo_pattern_add_color_stop_rgb(bar, 1, 0.35, 0.8, 0.35);
                        cairo_set_source(cr, bar);
                        cairo_fill_preserve(cr);
                        // cairo_set_source keeps its own reference, so the pattern can be released
                        // here.
                        cairo_pattern_destroy(bar);
                        cairo_new_path(cr);
                        RoundedRect(cr, 3, 2, 122, 5, 2);
                        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                        cairo_fill(cr);
                    }
                    // The path is not part of cairo's saved state, so it is cleared before
                    // restore.
                    cairo_new_path(cr);
                    cairo_restore(cr);
                }
            }};
}

// The small key pictures of the side bar's key slots.
Recipe KeyThumb(const std::string& name, const Rgb& c)
{
    return {name, 16, 16, true, [c](cairo_t* cr, int, int) {
                cairo_new_path(cr);
                // The key's bow is drawn as a circle at (5,8); new_sub_path keeps the arc from
                // being joined to the shaft rectangle.
                cairo_arc(cr, 5, 8, 3.5, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                cairo_rectangle(cr, 8, 7, 7, 2.5);
                // A single tooth hangs below the shaft's end, at x 12 to 13.5.
                cairo_rectangle(cr, 12, 9, 1.5, 3);
                Outline(cr, 1.5);
                SetColour(cr, c);
                cairo_fill(cr);
            }};
}

} // namespace

std::vector<Recipe> TileRecipes()
{
    // The order is three walls, five floors, two health bars, three key pictures and the blank
    // picture: fourteen recipes in all.
    std::vector<Recipe> out = Walls();
    for (auto& r : Floors())
        out.push_back(r);
    out.push_back(HudBar("hudleft_tessaclamp", false));
    out.push_back(HudBar("hudright_tessaclamp", true));
    out.push_back(KeyThumb("keythumb_red", colour::kRed));
    out.push_back(KeyThumb("keythumb_blue", colour::kBlue));
    out.push_back(KeyThumb("keythumb_gold", colour::kGold));
    // The "no character" picture of the new-game screens: only a faint frame on the colour key.
    out.push_back({"blank_thumb", 96, 96, false, [](cairo_t* cr, int w, int h) {
                       // cairo_paint floods the whole 96 x 96 surface with the key colour before
                       // the frame is drawn.
                       SetColour(cr, colour::kKey);
                       cairo_paint(cr);
                       cairo_new_path(cr);
                       // The frame is inset by 3 on each side and takes its size from w and h,
                       // giving 90 x 90 here.
                       RoundedRect(cr, 3, 3, w - 6, h - 6, 10);
                       SetColour(cr, colour::kSteelDark);
                       cairo_set_line_width(cr, 3);
                       cairo_stroke(cr);
                       CentredText(cr, "?", w / 2.0, h / 2.0, 40, true, colour::kSteel);
                   }});
    return out;
}

} // namespace campaign
