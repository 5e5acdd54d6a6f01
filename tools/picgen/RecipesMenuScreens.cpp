// The pictures of quellbay's secondary screens (options, new game, load game, high scores,
// credits): their backs, the list-box arrows, the stepping arrows, the check box and the
// volume bar, in the main menu's night-harbour look.
#include "Paint.h"
#include "Recipe.h"

#include <cmath>
#include <string>

namespace {

const Rgb kAmber = Hex("ffb347");
const Rgb kSteel = Hex("2c4a6e");
const Rgb kEdge = Hex("8fb3d6");
const Rgb kInk = Hex("1a0c00");

// A dim harbour night with the screen's title and a glass panel for the controls, its top and
// bottom edges at the given rows.
void PaintScreenBack(cairo_t* cr, int w, int h, const std::string& title, std::uint32_t seed,
                     int panelTop, int panelBottom)
{
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex("0b1026"), Hex("050a12"));
    PaintRandom random(seed);
    for (int i = 0; i < 90; ++i) {
        cairo_arc(cr, random.Unit() * w, random.Unit() * h * 0.5, 0.4 + random.Unit(), 0, 2 * M_PI);
        SetColour(cr, Rgb{1, 1, 0.9, 0.2 + random.Unit() * 0.4});
        cairo_fill(cr);
    }
    // Low sea band along the bottom.
    cairo_rectangle(cr, 0, h * 0.86, w, h * 0.14);
    FillVertical(cr, h * 0.86, h, Hex("0a2233"), Hex("03080e"));
    if (!title.empty()) {
        CentredText(cr, title, w / 2.0 + 2, 38, 34, true, Rgb{0, 0, 0, 0.5});
        CentredText(cr, title, w / 2.0, 36, 34, true, kAmber, &kInk);
    }
    RoundedRect(cr, 30, panelTop, w - 60, panelBottom - panelTop, 14);
    SetColour(cr, Rgb{0.02, 0.05, 0.1, 0.6});
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb{0.55, 0.75, 0.9, 0.45});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintArrow(cairo_t* cr, double cx, double cy, double size, double angle, const Rgb& fill)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -size);
    cairo_line_to(cr, size * 0.9, size * 0.6);
    cairo_line_to(cr, -size * 0.9, size * 0.6);
    cairo_close_path(cr);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A square plate of one frame: 0 normal, 1 focused or hovered, 2 disabled.
void PaintPlate(cairo_t* cr, double x, double size, int look)
{
    const Rgb base = look == 1 ? Hex("3d6f9e") : look == 2 ? Hex("3a3f46") : kSteel;
    RoundedRect(cr, x + 1, 1, size - 2, size - 2, 4);
    FillVertical(cr, 0, size, Lighter(base, 0.25), Darker(base, 0.35));
    RoundedRect(cr, x + 1, 1, size - 2, size - 2, 4);
    SetColour(cr, look == 1 ? kAmber : kEdge);
    cairo_set_line_width(cr, look == 1 ? 2 : 1);
    cairo_stroke(cr);
}

// Four frames: up, up hovered, down, down hovered.
void PaintListArrows(cairo_t* cr, int w, int h)
{
    const double size = w / 4.0;
    for (int frame = 0; frame < 4; ++frame) {
        const int look = frame % 2;
        PaintPlate(cr, frame * size, size, look);
        PaintArrow(cr, frame * size + size / 2, h / 2.0 + (frame < 2 ? 1 : -1), size * 0.3,
                   frame < 2 ? 0 : M_PI, look == 1 ? kAmber : Hex("d8ecf4"));
    }
}

// Three frames of a stepping arrow pointing left or right.
void PaintStepArrows(cairo_t* cr, int w, int h, bool right)
{
    const double size = w / 3.0;
    for (int look = 0; look < 3; ++look) {
        PaintPlate(cr, look * size, size, look);
        const Rgb fill = look == 1 ? kAmber : look == 2 ? Hex("6c7178") : Hex("d8ecf4");
        PaintArrow(cr, look * size + size / 2, h / 2.0, size * 0.3, right ? M_PI / 2 : -M_PI / 2,
                   fill);
    }
}

// Two frames: empty and ticked.
void PaintCheckBox(cairo_t* cr, int w, int h)
{
    const double size = w / 2.0;
    for (int frame = 0; frame < 2; ++frame) {
        const double x = frame * size;
        RoundedRect(cr, x + 2, 2, size - 4, h - 4, 4);
        FillVertical(cr, 0, h, Hex("0d1a2a"), Hex("1d3550"));
        RoundedRect(cr, x + 2, 2, size - 4, h - 4, 4);
        SetColour(cr, kEdge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        if (frame == 1) {
            cairo_move_to(cr, x + size * 0.25, h * 0.52);
            cairo_line_to(cr, x + size * 0.43, h * 0.72);
            cairo_line_to(cr, x + size * 0.78, h * 0.27);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 3.5);
            SetColour(cr, kAmber);
            cairo_stroke(cr);
        }
    }
}

// Two frames: the empty groove and the full amber bar.
void PaintVolumeBar(cairo_t* cr, int w, int h)
{
    const double frame = w / 2.0;
    RoundedRect(cr, 1, 1, frame - 2, h - 2, h / 2.0 - 1);
    FillVertical(cr, 0, h, Hex("050a12"), Hex("1d3550"));
    RoundedRect(cr, 1, 1, frame - 2, h - 2, h / 2.0 - 1);
    SetColour(cr, kEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, frame + 1, 1, frame - 2, h - 2, h / 2.0 - 1);
    FillVertical(cr, 0, h, Hex("ffd08a"), Hex("c06a10"));
}

Recipe Back(const std::string& name, const std::string& title, std::uint32_t seed,
            int panelTop = 64, int panelBottom = 424)
{
    return {name, 640, 480, false, [=](cairo_t* cr, int w, int h) {
                PaintScreenBack(cr, w, h, title, seed, panelTop, panelBottom);
            }};
}

} // namespace

std::vector<Recipe> MenuScreenRecipes()
{
    return {
        Back("options_back", "Options", 301),
        Back("newgame_back", "New Game", 302),
        Back("loadgame_back", "Load Game", 303),
        Back("highscores_back", "High Scores", 304),
        // The credits page's rows run from just under its title (drawn above the panel) to 423.
        Back("credits_back", "", 305, 50, 436),
        {"list_arrows", 80, 20, true, PaintListArrows},
        {"step_left", 72, 24, true,
         [](cairo_t* cr, int w, int h) { PaintStepArrows(cr, w, h, false); }},
        {"step_right", 72, 24, true,
         [](cairo_t* cr, int w, int h) { PaintStepArrows(cr, w, h, true); }},
        {"check_box", 48, 24, true, PaintCheckBox},
        {"volume_bar", 400, 16, true, PaintVolumeBar},
    };
}
