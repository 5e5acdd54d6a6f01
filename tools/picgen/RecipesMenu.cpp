// quellbay's menu pictures: a night harbour under a teal sky, steel-blue plates with amber
// light for what has the focus. One recipe per picture.
#include "Paint.h"
#include "Recipe.h"

#include <cmath>

namespace {

const Rgb kSkyTop = Hex("0b1026");
const Rgb kSkyLow = Hex("1d4a5e");
const Rgb kSea = Hex("0a2233");
const Rgb kAmber = Hex("ffb347");
const Rgb kSteel = Hex("2c4a6e");

// Stars, a moon, a far shore and the lit sea: the backdrop of the splash and the main menu.
void PaintHarbour(cairo_t* cr, int w, int h, std::uint32_t seed)
{
    const double horizon = h * 0.62;
    cairo_rectangle(cr, 0, 0, w, horizon);
    FillVertical(cr, 0, horizon, kSkyTop, kSkyLow);
    PaintRandom random(seed);
    for (int i = 0; i < 140; ++i) {
        const double x = random.Unit() * w;
        const double y = random.Unit() * horizon * 0.85;
        const double r = 0.4 + random.Unit() * 1.1;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, Rgb{1, 1, 0.9, 0.35 + random.Unit() * 0.6});
        cairo_fill(cr);
    }
    // Moon with a soft halo.
    const double mx = w * 0.88, my = h * 0.13;
    cairo_pattern_t* halo = cairo_pattern_create_radial(mx, my, 10, mx, my, 90);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.8, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.95, 0.8, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    FillBall(cr, mx, my, 26, Hex("f4ecd0"));
    // Far shore: a jagged ridge with a few harbour lights.
    cairo_move_to(cr, 0, horizon);
    for (int x = 0; x <= w; x += 16) {
        const double ridge =
            horizon - 18 - 22 * std::sin(x * 0.013) - 9 * std::sin(x * 0.041) - random.Unit() * 6;
        cairo_line_to(cr, x, ridge);
    }
    cairo_line_to(cr, w, horizon);
    cairo_close_path(cr);
    FillVertical(cr, horizon - 60, horizon, Hex("101b2a"), Hex("060b12"));
    for (int i = 0; i < 18; ++i) {
        cairo_arc(cr, random.Unit() * w, horizon - 3 - random.Unit() * 8, 1.3, 0, 2 * M_PI);
        SetColour(cr, kAmber);
        cairo_fill(cr);
    }
    // Sea with moonlight streaks.
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    FillVertical(cr, horizon, h, kSea, Hex("03080e"));
    for (int i = 0; i < 60; ++i) {
        const double y = horizon + 4 + random.Unit() * (h - horizon - 8);
        const double spread = 20 + (y - horizon) * 0.6;
        const double x = mx + (random.Unit() - 0.5) * spread * 2;
        cairo_rectangle(cr, x, y, 8 + random.Unit() * 30, 1.5);
        SetColour(cr, Rgb{1, 0.93, 0.75, 0.12 + random.Unit() * 0.25});
        cairo_fill(cr);
    }
}

// The game's name in amber with a dark outline.
void PaintTitle(cairo_t* cr, double cx, double cy, double size)
{
    const Rgb outline = Hex("1a0c00");
    const Rgb glow = Rgb{1, 0.7, 0.3, 0.25};
    CentredText(cr, "QUELLBAY", cx + 3, cy + 4, size, true, Rgb{0, 0, 0, 0.5});
    CentredText(cr, "QUELLBAY", cx, cy, size * 1.02, true, glow);
    CentredText(cr, "QUELLBAY", cx, cy, size, true, kAmber, &outline);
}

void PaintMainMenuBack(cairo_t* cr, int w, int h)
{
    PaintHarbour(cr, w, h, 1402);
    PaintTitle(cr, w / 2.0, 72, 64);
    CentredText(cr, "the lights of the bay are going out", w / 2.0, 118, 15, false, Hex("b8d4e0"));
    // Glass panel behind the seven buttons.
    RoundedRect(cr, 190, 138, 260, 296, 14);
    SetColour(cr, Rgb{0.02, 0.05, 0.1, 0.55});
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb{0.55, 0.75, 0.9, 0.5});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintSplash(cairo_t* cr, int w, int h)
{
    PaintHarbour(cr, w, h, 77);
    PaintTitle(cr, w / 2.0, h * 0.40, 96);
    CentredText(cr, "an arcade action game", w / 2.0, h * 0.40 + 70, 20, false, Hex("d8ecf4"));
    CentredText(cr, "press any key", w / 2.0, h - 40, 14, false, Rgb{0.8, 0.9, 1, 0.7});
}

// One plate of the button sheet: 0 normal, 1 focused, 2 disabled.
void PaintButtonPlate(cairo_t* cr, double x, double w, double h, int look)
{
    const Rgb base = look == 1 ? Hex("3d6f9e") : look == 2 ? Hex("3a3f46") : kSteel;
    const Rgb edge = look == 1 ? kAmber : look == 2 ? Hex("5c6168") : Hex("8fb3d6");
    RoundedRect(cr, x + 1.5, 1.5, w - 3, h - 3, 8);
    FillVertical(cr, 0, h, Lighter(base, 0.25), Darker(base, 0.35));
    RoundedRect(cr, x + 1.5, 1.5, w - 3, h - 3, 8);
    SetColour(cr, edge);
    cairo_set_line_width(cr, look == 1 ? 2.5 : 1.5);
    cairo_stroke(cr);
    // Glossy top half.
    RoundedRect(cr, x + 4, 4, w - 8, h / 2 - 4, 6);
    SetColour(cr, Rgb{1, 1, 1, look == 2 ? 0.04 : 0.12});
    cairo_fill(cr);
    if (look == 1) {
        // Amber markers either side of the caption.
        for (const double mx : {x + 14.0, x + w - 14.0}) {
            cairo_arc(cr, mx, h / 2, 4, 0, 2 * M_PI);
            SetColour(cr, kAmber);
            cairo_fill(cr);
        }
    }
}

void PaintButtonSheet(cairo_t* cr, int w, int h)
{
    const double plate = w / 3.0;
    for (int look = 0; look < 3; ++look)
        PaintButtonPlate(cr, plate * look, plate, h, look);
}

void PaintSmallButtonSheet(cairo_t* cr, int w, int h)
{
    PaintButtonSheet(cr, w, h);
}

// An arrow pointer with its tip at the top left.
void PaintCursor(cairo_t* cr, int, int)
{
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, 2, 24);
    cairo_line_to(cr, 8, 18);
    cairo_line_to(cr, 13, 28);
    cairo_line_to(cr, 17, 26);
    cairo_line_to(cr, 12, 17);
    cairo_line_to(cr, 20, 17);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillVertical(cr, 2, 28, Hex("fff4d8"), kAmber);
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, 2, 24);
    cairo_line_to(cr, 8, 18);
    cairo_line_to(cr, 13, 28);
    cairo_line_to(cr, 17, 26);
    cairo_line_to(cr, 12, 17);
    cairo_line_to(cr, 20, 17);
    cairo_close_path(cr);
    SetColour(cr, Hex("1a0c00"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The loading and summary screen: the harbour dimmed under the title, a panel for the texts.
void PaintLoadingBack(cairo_t* cr, int w, int h)
{
    PaintHarbour(cr, w, h, 2311);
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, Rgb{0, 0.02, 0.05, 0.45});
    cairo_fill(cr);
    PaintTitle(cr, w / 2.0, 60, 48);
}

// A glass panel with a lit rim, for the pop-ups drawn over the level.
void PaintPanel(cairo_t* cr, int w, int h)
{
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 16);
    FillVertical(cr, 0, h, Rgb{0.05, 0.12, 0.2, 0.92}, Rgb{0.01, 0.04, 0.08, 0.92});
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 16);
    SetColour(cr, Rgb{0.55, 0.75, 0.9, 0.8});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 6, 6, w - 12, 30, 10);
    SetColour(cr, Rgb{1, 1, 1, 0.06});
    cairo_fill(cr);
}

// Two frames one above the other: an empty trough, then the full bar in the given colour.
void PaintBarSheet(cairo_t* cr, int w, int h, const Rgb& fill)
{
    const double frame = h / 2.0;
    for (int f = 0; f < 2; ++f) {
        const double top = f * frame;
        RoundedRect(cr, 0.5, top + 0.5, w - 1, frame - 1, frame / 3);
        if (f == 0) {
            SetColour(cr, Rgb{0.02, 0.04, 0.07, 0.85});
            cairo_fill_preserve(cr);
            SetColour(cr, Rgb{0.55, 0.75, 0.9, 0.7});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        } else {
            FillVertical(cr, top, top + frame, Lighter(fill, 0.35), Darker(fill, 0.3));
        }
    }
}

} // namespace

std::vector<Recipe> MenuRecipes()
{
    return {
        {"mainmenu_back", 640, 480, false, PaintMainMenuBack},
        {"splash", 640, 480, false, PaintSplash},
        {"menu_buttons", 660, 34, true, PaintButtonSheet},
        {"menu_buttons_small", 330, 26, true, PaintSmallButtonSheet},
        {"cursor", 32, 32, true, PaintCursor},
        {"loading_back", 640, 480, false, PaintLoadingBack},
        {"pause_panel", 300, 260, true, PaintPanel},
        {"help_panel", 400, 290, true, PaintPanel},
        {"loading_bar", 300, 40, true,
         [](cairo_t* cr, int w, int h) { PaintBarSheet(cr, w, h, kAmber); }},
        {"hud_specials", 128, 16, true,
         [](cairo_t* cr, int w, int h) { PaintBarSheet(cr, w, h, Hex("b06cff")); }},
        {"hud_crystals", 128, 20, true,
         [](cairo_t* cr, int w, int h) { PaintBarSheet(cr, w, h, Hex("5ce1ff")); }},
    };
}
