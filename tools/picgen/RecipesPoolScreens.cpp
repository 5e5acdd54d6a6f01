// corvanta's front-end backgrounds and the preference previews: the title, the page behind
// every tab screen (its six tab captions sit where the tabs answer the pointer), the lobby
// page, and small pictures of each table colour, room, ball set and cue.
#include "PoolPaint.h"

#include <cmath>
#include <string>

namespace {

// Shared palette: kInk backs the table previews, kGold edges the page and tabs and colours the
// small "P O O L" lines, kCream carries the big titles and tab captions, and kShadow is passed as
// the drop shadow for those cream captions.
const Rgb kInk = Hex("0b1424");
const Rgb kGold = Hex("e8c060");
const Rgb kCream = Hex("f6ecd0");
const Rgb kShadow{0, 0, 0, 0.65};

// A table seen from above filling most of the picture.
void TableFromAbove(cairo_t* cr, double x, double y, double w, double h, const Rgb& felt)
{
    // The whole rounded outline takes the wood gradient first, and the inset felt is painted over
    // it, so the wood shows only as the rail border. Corner radius and rail both scale with h: in
    // the table previews h is 68, giving a radius of 5.44 and a rail of 7.48.
    RoundedRect(cr, x, y, w, h, h * 0.08);
    FillVertical(cr, y, y + h, Hex("7a4220"), Hex("3e1e0c"));
    const double rail = h * 0.11;
    cairo_rectangle(cr, x + rail, y + rail, w - 2 * rail, h - 2 * rail);
    // The cloth is lightest in a small disc at the centre and darkens out to 0.6 of the width. The
    // pattern is destroyed once the fill has used it.
    cairo_pattern_t* cloth =
        cairo_pattern_create_radial(x + w / 2, y + h / 2, h * 0.05, x + w / 2, y + h / 2, w * 0.6);
    const Rgb light = Lighter(felt, 0.18), dark = Darker(felt, 0.35);
    cairo_pattern_add_color_stop_rgb(cloth, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(cloth, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);
    // Three x positions times two y positions give the six pockets: four corners and the middles
    // of the long sides. Each is centred on the felt's edge, so half of it bites into the rail;
    // its radius is 0.55 rail, about 4.1 px when the rail is 7.48.
    for (const double px : {x + rail, x + w / 2, x + w - rail})
        for (const double py : {y + rail, y + h - rail}) {
            cairo_arc(cr, px, py, rail * 0.55, 0, 2 * M_PI);
            SetColour(cr, Hex("050505"));
            cairo_fill(cr);
        }
}

// Builds a triangle of 15 balls numbered 1..15 in order, with column c holding c+1 balls. Columns
// step right by 1.75r and balls within a column sit 2.02r apart, centred on cy. So cx, cy is the
// apex ball and the back column reaches cx+7r. Ball 5 is the middle of the third column and gets
// the near-black colour. The rest cycle through seven kPoolBallColours entries, so 9 reuses 2's
// colour. The last DrawBall argument is true only for 9..15.
void Rack(cairo_t* cr, double cx, double cy, double r)
{
    int n = 1;
    for (int column = 0; column < 5; ++column)
        for (int k = 0; k <= column; ++k, ++n) {
            const double bx = cx + column * r * 1.75;
            const double by = cy + (k - column / 2.0) * r * 2.02;
            const Rgb c = n == 5 ? Hex("121212") : Hex(kPoolBallColours[(n - 1) % 7]);
            DrawBall(cr, bx, by, r, c, 0, n > 8);
        }
}

// The felt colours of tables 1..3.
const char* kFelts[] = {"a8222a", "1f7a45", "1f4f9a"};

// Adds three 128x96 previews, one per felt in kFelts. The table is inset 6 px at the sides and 14
// px top and bottom. The rack starts at 62% of the width and the cue ball sits at 30%, both on the
// centre line with radius 3.6.
void TablePreviews(std::vector<Recipe>& out)
{
    // Index i must name the same colour in names and kFelts: red, green, blue.
    const char* names[] = {"pool_tselred", "pool_tselgreen", "pool_tselblue"};
    for (int i = 0; i < 3; ++i) {
        const Rgb felt = Hex(kFelts[i]);
        // felt is captured by value, so each recipe keeps its own colour and does not depend on
        // the loop variable.
        out.push_back(Opaque(names[i], 128, 96, [felt](cairo_t* cr, int w, int h) {
            Fill(cr, kInk);
            TableFromAbove(cr, 6, 14, w - 12, h - 28, felt);
            Rack(cr, w * 0.62, h * 0.5, 3.6);
            DrawBall(cr, w * 0.3, h * 0.5, 3.6, Hex("f7f3e8"), 0, false);
        }));
    }
}

// A room seen from its door: back wall, side walls in perspective, floor and the table.
void RoomScene(cairo_t* cr, int w, int h, const Rgb& wall, const Rgb& floor, const Rgb& felt,
               bool windows)
{
    // One-point perspective. The back wall spans 22–78% of the width and 12–62% of the height: on
    // 128x96 that is x 28.2–99.8 and y 11.5–59.5. Floor and side walls join its edges to the
    // picture's corners. This base fill is left showing only in the ceiling trapezoid above the
    // back wall.
    Fill(cr, Darker(wall, 0.4));
    const double bx0 = w * 0.22, bx1 = w * 0.78, by0 = h * 0.12, by1 = h * 0.62;
    cairo_rectangle(cr, bx0, by0, bx1 - bx0, by1 - by0);
    FillVertical(cr, by0, by1, Lighter(wall, 0.1), Darker(wall, 0.15));
    // Floor.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, bx0, by1);
    cairo_line_to(cr, bx1, by1);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The floor darkens toward the back wall and takes its own colour at the bottom edge.
    FillVertical(cr, by1, h, Darker(floor, 0.2), floor);
    // Side walls.
    for (const int side : {0, 1}) {
        const double ox = side ? w : 0, ix = side ? bx1 : bx0;
        cairo_move_to(cr, ox, 0);
        cairo_line_to(cr, ix, by0);
        cairo_line_to(cr, ix, by1);
        cairo_line_to(cr, ox, h);
        cairo_close_path(cr);
        SetColour(cr, Darker(wall, 0.3));
        cairo_fill(cr);
    }
    // Windows sit at 12%, 42% and 72% along the back wall, each 18% wide and 45% tall, 8 px below
    // its top. Their gradient runs to by1, so each window shows only its upper, bluer part.
    if (windows) {
        for (int i = 0; i < 3; ++i) {
            const double x = bx0 + (bx1 - bx0) * (0.12 + i * 0.3);
            cairo_rectangle(cr, x, by0 + 8, (bx1 - bx0) * 0.18, (by1 - by0) * 0.45);
            FillVertical(cr, by0 + 8, by1, Hex("1a2a5a"), Hex("6a4a7a"));
        }
    } else {
        // A gold rectangle, then a picture inset 2 px on each side, leaves a 2 px frame.
        cairo_rectangle(cr, bx0 + 10, by0 + 8, (bx1 - bx0) * 0.3, (by1 - by0) * 0.35);
        SetColour(cr, Hex("c89848"));
        cairo_fill(cr);
        cairo_rectangle(cr, bx0 + 12, by0 + 10, (bx1 - bx0) * 0.3 - 4, (by1 - by0) * 0.35 - 4);
        FillVertical(cr, by0, by1, Hex("6a9ac8"), Hex("4a7a3a"));
    }
    // Lamp glow and the table.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(w / 2.0, h * 0.7, 2, w / 2.0, h * 0.7, w * 0.45);
    // Warm light fades from alpha 0.45 at the table's position, 70% down, to nothing at a radius
    // of 45% of the width. cairo_paint lays it over walls and floor alike.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.75, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.75, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // The table is two trapezoids, wood and then felt. Each is narrower at the back (y 0.68h) than
    // the front (y 0.9h) to follow the perspective. A 3 px light strip is then laid along the far
    // edge.
    cairo_move_to(cr, w * 0.24, h * 0.9);
    cairo_line_to(cr, w * 0.34, h * 0.68);
    cairo_line_to(cr, w * 0.66, h * 0.68);
    cairo_line_to(cr, w * 0.76, h * 0.9);
    cairo_close_path(cr);
    SetColour(cr, Hex("4a2610"));
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.27, h * 0.87);
    cairo_line_to(cr, w * 0.355, h * 0.7);
    cairo_line_to(cr, w * 0.645, h * 0.7);
    cairo_line_to(cr, w * 0.73, h * 0.87);
    cairo_close_path(cr);
    SetColour(cr, felt);
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.36, h * 0.68, w * 0.28, 3);
    SetColour(cr, Hex("f0e8c0"));
    cairo_fill(cr);
}

// Two room previews, both with the red felt of kFelts[0]. Room 1 has green walls and a framed
// picture; room 2 has dark red walls and windows.
void RoomPreviews(std::vector<Recipe>& out)
{
    out.push_back(Opaque("pool_scsel1", 128, 96, [](cairo_t* cr, int w, int h) {
        RoomScene(cr, w, h, Hex("3e6a4e"), Hex("8a5a2e"), Hex("a8222a"), false);
    }));
    out.push_back(Opaque("pool_scsel2", 128, 96, [](cairo_t* cr, int w, int h) {
        RoomScene(cr, w, h, Hex("7a1e22"), Hex("3a2a4a"), Hex("a8222a"), true);
    }));
}

void BallSetPreviews(std::vector<Recipe>& out)
{
    for (const int set : {1, 2}) {
        out.push_back(
            Opaque("pool_selbs" + std::to_string(set), 128, 96, [set](cairo_t* cr, int w, int h) {
                cairo_rectangle(cr, 0, 0, w, h);
                FillVertical(cr, 0, h, Hex("23884e"), Hex("0e4a28"));
                const double r = 15;
                for (int i = 0; i < 6; ++i) {
                    const int n = 9 + i;
                    const double x = 22 + (i % 3) * 42;
                    const double y = 26 + (i / 3) * 44;
                    const char* c = set == 1 ? kPoolBallColours[i] : kPoolSecondSet[i];
                    DrawBall(cr, x, y, r, Hex(c), n, true);
                    if (set == 2) {
                        cairo_rectangle(cr, x - r * 0.9, y + r * 0.52, r * 1.8, 1.6);
                        SetColour(cr, Hex("e8c060"));
                        cairo_fill(cr);
                    }
                }
            }));
    }
}

// Each cue preview paints the 64x512 cue texture from PaintCue into a scratch surface. It then
// maps that texture onto a tapered outline 16 px thick at x0 = 10 and 6 px at x1 = 502, with the
// tip on the right.
void CuePreviews(std::vector<Recipe>& out)
{
    for (const int style : {1, 2}) {
        out.push_back(Opaque(
            "pool_selpole" + std::to_string(style), 512, 48, [style](cairo_t* cr, int w, int h) {
                cairo_rectangle(cr, 0, 0, w, h);
                FillVertical(cr, 0, h, Hex("1a2a40"), Hex("070c16"));
                // The cue's own texture laid along the picture, tip right.
                cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 512);
                cairo_t* t = cairo_create(tex);
                PaintCue(t, 64, 512, style);
                cairo_destroy(t);
                const double x0 = 10, x1 = w - 10, cy = h / 2.0;
                // The outline is built before the save. cairo_clip_preserve keeps it as the
                // current path, and cairo_restore does not clear the path, so the shading fill
                // further down reuses this same outline.
                cairo_move_to(cr, x1, cy - 3);
                cairo_line_to(cr, x0, cy - 8);
                cairo_line_to(cr, x0, cy + 8);
                cairo_line_to(cr, x1, cy + 3);
                cairo_close_path(cr);
                cairo_save(cr);
                cairo_clip_preserve(cr);
                // Traced through the transform, texture pixel (u, v) lands at (502 − 0.961·v, cy +
                // 32 − u): −0.961 is −492/512. Row 0 therefore lands at the tip and row 512 at the
                // butt. The 64 columns span 64 px across, centred by the −32 offset, and the clip
                // keeps only the middle 6..16 px.
                cairo_translate(cr, x1, cy);
                cairo_scale(cr, -(x1 - x0) / 512.0, 1);
                cairo_rotate(cr, -M_PI / 2);
                cairo_set_source_surface(cr, tex, -32, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(tex);
                // Round shading.
                cairo_pattern_t* shade = cairo_pattern_create_linear(0, cy - 8, 0, cy + 8);
                cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
                cairo_pattern_add_color_stop_rgba(shade, 0.35, 1, 1, 1, 0.0);
                cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.55);
                cairo_set_source(cr, shade);
                cairo_fill(cr);
                cairo_pattern_destroy(shade);
            }));
    }
}

// The page behind the tab screens: 720 x 540, tabs down the left, the screen's panel right.
void PageBackground(cairo_t* cr, int w, int h, bool tabs)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex("14304a"), Hex("050a12"));
    // Felt glow in the lower right and a rack of balls as the page's emblem.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(w * 0.7, h * 1.05, 10, w * 0.7, h * 1.05, h * 0.8);
    // The glow's centre lies below the bottom edge (1.05h), so only its upper rim tints the lower
    // right.
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.15, 0.55, 0.3, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.15, 0.55, 0.3, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    AddNoise(cr, 0.04, 4242u);
    // The 2 px stroke is centred on an outline inset 1.5 px, so it covers 0.5..2.5 px and stays
    // inside the picture.
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 14);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    CentredText(cr, "3D CORVANTA", tabs ? 145 : w / 2.0, 46, 30, true, kCream, &kShadow);
    CentredText(cr, "P O O L", tabs ? 145 : w / 2.0, 76, 13, true, kGold);
    if (!tabs) {
        RoundedRect(cr, 30, 100, w - 60, h - 130, 12);
        SetColour(cr, Rgb{0.02, 0.05, 0.1, 0.55});
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb{0.9, 0.75, 0.4, 0.35});
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        return;
    }
    // The screen's panel.
    RoundedRect(cr, 240, 95, w - 260, h - 120, 12);
    SetColour(cr, Rgb{0.02, 0.05, 0.1, 0.6});
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb{0.9, 0.75, 0.4, 0.35});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The six tabs (150 x 40 each) where the screens answer the pointer.
    const struct {
        int top;
        const char* text;
        int ball;
    } tabList[] = {{110, "Quick Play", 1},  {180, "Network Play", 2}, {245, "Preferences", 3},
                   {310, "High Scores", 4}, {375, "Help", 6},         {445, "Exit", 8}};
    for (const auto& tab : tabList) {
        GlassPanel(cr, 70, tab.top, 150, 40, 10, Hex("23406a"), Hex("0a1626"), kGold);
        const Rgb colour = tab.ball == 8 ? Hex("121212") : Hex(kPoolBallColours[tab.ball - 1]);
        // The ball at x = 88 with radius 9 ends at 97. The caption centred at 156 is given 112 px,
        // so at most it spans 100..212, inside the tab's right edge at 220.
        DrawBall(cr, 88, tab.top + 20, 9, colour, 0, false);
        CentredText(cr, tab.text, 156, tab.top + 20, FitSize(cr, tab.text, 15, 112), true, kCream,
                    &kShadow);
    }
}

// Intro and lobby share PageBackground at 720x540 and differ only in the tabs flag. The 800x600
// title screen is painted on its own.
void Backgrounds(std::vector<Recipe>& out)
{
    out.push_back(Opaque("pool_intro", 720, 540,
                         [](cairo_t* cr, int w, int h) { PageBackground(cr, w, h, true); }));
    out.push_back(Opaque("pool_lobby", 720, 540,
                         [](cairo_t* cr, int w, int h) { PageBackground(cr, w, h, false); }));
    out.push_back(Opaque("pool_title", 800, 600, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex("08121e"), Hex("000000"));
        // A lamp's cone over the felt.
        cairo_move_to(cr, w * 0.42, 0);
        cairo_line_to(cr, w * 0.58, 0);
        cairo_line_to(cr, w * 0.95, h * 0.78);
        cairo_line_to(cr, w * 0.05, h * 0.78);
        cairo_close_path(cr);
        FillVertical(cr, 0, h * 0.78, Rgb{1, 0.95, 0.8, 0.16}, Rgb{1, 0.95, 0.8, 0.02});
        // Felt in perspective.
        cairo_move_to(cr, w * 0.02, h * 0.98);
        cairo_line_to(cr, w * 0.2, h * 0.58);
        cairo_line_to(cr, w * 0.8, h * 0.58);
        cairo_line_to(cr, w * 0.98, h * 0.98);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.58, h, Hex("0e4a28"), Hex("2a9a58"));
        // With r = 16, the rack runs from x 448 to 560 of 800, and ±64.6 px around y = 450. That
        // lies within the felt trapezoid, which starts at y = 348.
        Rack(cr, w * 0.56, h * 0.75, 16);
        DrawBall(cr, w * 0.3, h * 0.8, 20, Hex("f7f3e8"), 0, false);
        CentredText(cr, "3D CORVANTA", w / 2.0, h * 0.22, 72, true, kCream, &kShadow);
        CentredText(cr, "P  O  O  L", w / 2.0, h * 0.34, 26, true, kGold);
        // Noise is added last, so it also grains the titles.
        AddNoise(cr, 0.03, 77u);
    }));
}

} // namespace

// Appends twelve recipes in a fixed order: three tables, two rooms, two ball sets, two cues and
// three backgrounds.
void PoolFrontEndPictures(std::vector<Recipe>& out)
{
    TablePreviews(out);
    RoomPreviews(out);
    BallSetPreviews(out);
    CuePreviews(out);
    Backgrounds(out);
}
