// Level object sheets: bullets with their explosions, doors, keys, containers, exits,
// generators, power-ups, teleporters and info centres. Every cell is 32 x 32 (one tile); the
// frame order of each sheet is what the object files name.
#include "CampaignPaint.h"

#include <cmath>
#include <string>

namespace campaign {
namespace {

// One tile. Every object sheet here is a single row of cells of this size.
constexpr int kCell = 32;

void Disc(cairo_t* cr, double x, double y, double r, const Rgb& c)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, c);
    cairo_fill(cr);
}

void Ring(cairo_t* cr, double x, double y, double r, double width, const Rgb& c)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The sheet is a single row: `frames` cells wide and one cell high. The lambda copies `paint`
// because the caller's reference may be gone by the time the recipe is painted.
Recipe Sheet(const std::string& name, int frames, const std::function<void(cairo_t*, int)>& paint)
{
    return {name, kCell * frames, kCell, true, [frames, paint](cairo_t* cr, int, int) {
                PaintCells(cr, frames, frames, kCell, kCell, paint);
            }};
}

// A fireball that swells and burns out over `count` frames.
void Explosion(cairo_t* cr, int step, int count, double size, const Rgb& c)
{
    // With count frames, t runs 0 to 1, so count must be at least 2. The radius follows sin(0.8π·t
    // + 0.2). For step 0 of 6 it is about 0.48·size; for step 3 (t = 0.6) it is about 0.99·size,
    // near its peak. All three layers fade out by the last frame.
    const double t = step / double(count - 1);
    const double r = size * (0.35 + 0.65 * std::sin(t * M_PI * 0.8 + 0.2));
    Disc(cr, 16, 16, r, Rgb{c.r, c.g, c.b, 0.55 * (1 - t)});
    Disc(cr, 16, 16, r * 0.7, Rgb{1, 0.75, 0.3, 0.9 * (1 - t)});
    Disc(cr, 16, 16, r * 0.4, Rgb{1, 1, 0.85, 1 - t});
    // Seeding with the step makes each frame's sparks the same on every run but different from
    // frame to frame.
    PaintRandom random(7 + step);
    for (int i = 0; i < 6; ++i) { // sparks
        const double a = random.Unit() * 2 * M_PI;
        const double d = r * (0.8 + 0.5 * t);
        Disc(cr, 16 + std::cos(a) * d, 16 + std::sin(a) * d, 1.2, Rgb{1, 0.9, 0.5, 1 - t});
    }
}

// Bullets: frames 0..7 fly in the eight directions, 8..13 explode, 14 is the idle frame.
Recipe BulletSheet(const std::string& name, const Rgb& c, double length, double width, double blast)
{
    return Sheet(name, 15, [=](cairo_t* cr, int frame) {
        // Frame index k uses DirectionStep's direction k, so the object files must list the flight
        // frames in that order. Each bolt is a translucent glow stroke 3 pixels wider, with a
        // lighter core on top.
        if (frame < 8) {
            double dx = 0, dy = 0;
            DirectionStep(frame, dx, dy);
            cairo_new_path(cr);
            cairo_move_to(cr, 16 - dx * length / 2, 16 - dy * length / 2);
            cairo_line_to(cr, 16 + dx * length / 2, 16 + dy * length / 2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.5);
            cairo_set_line_width(cr, width + 3);
            cairo_stroke_preserve(cr);
            SetColour(cr, Lighter(c, 0.65));
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        } else if (frame < 14) {
            Explosion(cr, frame - 8, 6, blast, c);
        }
    });
}

// An orb for lobbed shots: the same round ball in every direction.
Recipe OrbSheet(const std::string& name, const Rgb& c, double radius, double blast)
{
    return Sheet(name, 15, [=](cairo_t* cr, int frame) {
        // All eight flight frames are identical because an orb looks the same from every
        // direction.
        if (frame < 8) {
            Disc(cr, 16, 16, radius + 2, Rgb{c.r, c.g, c.b, 0.4});
            FillBall(cr, 16, 16, radius, c);
        } else if (frame < 14) {
            Explosion(cr, frame - 8, 6, blast, c);
        }
    });
}

// Doors: frames 0 (closed) to 4 (open); two panels slide apart, the key colour on each.
Recipe DoorSheet(const std::string& name, const Rgb& c)
{
    return Sheet(name, 5, [=](cairo_t* cr, int frame) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 32, 32);
        SetColour(cr, Hex("1c2026"));
        cairo_fill(cr);
        // The panels part by 3.5 pixels per frame. At frame 4 the left panel starts at x = -12 and
        // the right at x = 30, so the cell clip leaves only slivers of them.
        const double gap = frame * 3.5;
        for (int side : {-1, 1}) {
            const double x = side < 0 ? 2 - gap : 16 + gap;
            cairo_new_path(cr);
            cairo_rectangle(cr, x, 3, 14, 26);
            Outline(cr, 1.5);
            FillLit(cr, x, 3, x + 14, 29, colour::kSteel);
            cairo_new_path(cr);
            // The key-colour strip sits on each panel's inner edge: 8 pixels in on the left panel
            // and 1 pixel in on the right, so both strips flank the seam. The panel-wide gradient
            // keeps their shading in line with the panel.
            cairo_rectangle(cr, x + (side < 0 ? 8 : 1), 6, 5, 20);
            FillLit(cr, x, 6, x + 14, 26, c);
            cairo_new_path(cr);
        }
        // The posts are painted after the panels so the sliding panels disappear under them.
        for (int side : {0, 1}) { // the frame posts stay in place
            cairo_new_path(cr);
            cairo_rectangle(cr, side * 29, 0, 3, 32);
            FillLit(cr, side * 29, 0, side * 29 + 3, 32, colour::kSteelDark);
        }
        cairo_new_path(cr);
    });
}

// A ring, a shaft and two teeth, filled together with one gradient. The new sub-path keeps the
// ring from joining the shaft. The hole is a dark disc painted over the ring, not a cut-out, and
// the glint moves from x = 8 to x = 24 as `shine` goes from 0 to 1.
void PaintKeyShape(cairo_t* cr, double scale, const Rgb& c, double shine)
{
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_new_path(cr);
    cairo_arc(cr, 10, 12, 6, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 15, 10.5, 13, 3.5);
    cairo_rectangle(cr, 23, 14, 2.5, 4);
    cairo_rectangle(cr, 27, 14, 2.5, 5);
    Outline(cr, 2);
    FillLit(cr, 4, 6, 28, 20, c);
    cairo_new_path(cr);
    cairo_arc(cr, 10, 12, 2.5, 0, 2 * M_PI);
    SetColour(cr, colour::kOutline);
    cairo_fill(cr);
    Disc(cr, 8 + shine * 16, 9, 1.5, Rgb{1, 1, 1, 0.9});
    cairo_restore(cr);
}

// Regular keys: a toothed key that glints; 4 frames.
Recipe KeySheet(const std::string& name, const Rgb& c)
{
    return Sheet(name, 4, [=](cairo_t* cr, int frame) {
        cairo_translate(cr, 0, 4);
        // The glint steps 0, 1/3, 2/3, 1 along the key over the four frames.
        PaintKeyShape(cr, 1.0, c, frame / 3.0);
    });
}

// Permanent keys: a key card with a chip; 4 frames of a pulsing stripe.
Recipe CardSheet(const std::string& name, const Rgb& c)
{
    return Sheet(name, 4, [=](cairo_t* cr, int frame) {
        cairo_new_path(cr);
        RoundedRect(cr, 5, 8, 22, 16, 3);
        Outline(cr, 2);
        FillLit(cr, 5, 8, 27, 24, c);
        cairo_new_path(cr);
        cairo_rectangle(cr, 8, 12, 6, 5);
        FillLit(cr, 8, 12, 14, 17, colour::kGold);
        cairo_new_path(cr);
        cairo_rectangle(cr, 5, 19, 22, 2);
        // The stripe's alpha rises 0.3, 0.5, 0.7, 0.9 over the four frames.
        SetColour(cr, Rgb{1, 1, 1, 0.3 + 0.2 * frame});
        cairo_fill(cr);
    });
}

// Containers: frames 0 (closed) to 4 (open), the lid swinging back.
Recipe CrateSheet(const std::string& name, const Rgb& body, const Rgb& trim)
{
    return Sheet(name, 5, [=](cairo_t* cr, int frame) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 4, 10, 24, 18);
        Outline(cr, 2);
        FillLit(cr, 4, 10, 28, 28, body);
        cairo_new_path(cr);
        cairo_rectangle(cr, 4, 18, 24, 3);
        SetColour(cr, trim);
        cairo_fill(cr);
        if (frame > 0) { // dark inside showing
            cairo_new_path(cr);
            cairo_rectangle(cr, 6, 10, 20, 4);
            SetColour(cr, colour::kOutline);
            cairo_fill(cr);
        }
        // Each frame lifts the lid by 2.2 pixels and thins it by one pixel, from 7 pixels at frame
        // 0 to 3 at frame 4.
        const double lift = frame * 2.2;
        cairo_new_path(cr);
        cairo_rectangle(cr, 3, 5 - lift, 26, 7 - frame);
        Outline(cr, 2);
        FillLit(cr, 3, 5 - lift, 29, 12, Lighter(body, 0.15));
        cairo_new_path(cr);
        Disc(cr, 16, 12 - lift * 0.5, 2, trim);
        // The glow's alpha is 0.75 at frame 3 and 1.0 at frame 4.
        if (frame >= 3) // the content glows
            Disc(cr, 16, 10, 4, Rgb{1, 0.95, 0.6, 0.25 * frame});
    });
}

// Exits: 0 closed, 1..3 opening, 4 open, 5 locked; 6..11 the same in the completed colours.
Recipe ExitSheet(const std::string& name)
{
    return Sheet(name, 12, [](cairo_t* cr, int frame) {
        const bool completed = frame >= 6;
        const int look = frame % 6;
        const Rgb rim = completed ? colour::kGold : colour::kSteel;
        const Rgb glow = completed ? colour::kGold : colour::kGreen;
        cairo_new_path(cr);
        cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
        Outline(cr, 2);
        FillLit(cr, 2, 2, 30, 30, rim);
        Disc(cr, 16, 16, 10.5, Hex("0c1014"));
        // Looks 0 to 4 open the iris by 0, 0.25, 0.5, 0.75 and 1. The locked look (5) counts as
        // fully closed.
        const double open = look == 5 ? 0 : std::min(look, 4) / 4.0;
        if (open > 0) { // the vortex behind the iris
            for (int i = 0; i < 3; ++i)
                Ring(cr, 16, 16, 3 + i * 3 * open, 1.5, Rgb{glow.r, glow.g, glow.b, 0.9 - i * 0.2});
        }
        // Each blade's inner corner lies at radius 10.5·open, so at open = 0 all six meet at the
        // centre and cover the vortex. As the iris opens, the blades also turn by up to 0.8 rad.
        for (int blade = 0; blade < 6; ++blade) { // iris blades close over the centre
            const double a = blade * M_PI / 3 + open * 0.8;
            cairo_new_path(cr);
            cairo_move_to(cr, 16 + std::cos(a) * 10.5, 16 + std::sin(a) * 10.5);
            cairo_line_to(cr, 16 + std::cos(a + 1.2) * 10.5, 16 + std::sin(a + 1.2) * 10.5);
            cairo_line_to(cr, 16 + std::cos(a + 0.6) * 10.5 * open,
                          16 + std::sin(a + 0.6) * 10.5 * open);
            cairo_close_path(cr);
            // Each blade is a shade darker than the one before, so the overlapping blades stay
            // apart.
            SetColour(cr, Darker(rim, 0.25 + 0.05 * blade));
            cairo_fill_preserve(cr);
            SetColour(cr, colour::kOutline);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        if (look == 5) { // locked: a red bar with bolts
            cairo_new_path(cr);
            RoundedRect(cr, 5, 13, 22, 6, 2);
            Outline(cr, 1.5);
            FillLit(cr, 5, 13, 27, 19, colour::kRed);
            cairo_new_path(cr);
        }
        if (completed) { // a check mark on the rim
            cairo_new_path(cr);
            cairo_move_to(cr, 21, 25);
            cairo_line_to(cr, 24, 28);
            cairo_line_to(cr, 30, 21);
            SetColour(cr, colour::kOutline);
            cairo_set_line_width(cr, 4);
            cairo_stroke_preserve(cr);
            SetColour(cr, colour::kGreen);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    });
}

// Generators: 0..3 idle, 4..9 generate (the creature leaves at frame 7), 10..15 death.
Recipe GeneratorSheet(const std::string& name, const Rgb& c)
{
    return Sheet(name, 16, [=](cairo_t* cr, int frame) {
        // Only one of the three values is non-zero in a frame. Idle frames 0 to 3 give pulse 0 to
        // 1, frames 4 to 9 give burst 0 to 1, and frames 10 to 15 give ruin 0 to 1.
        double pulse = 0, burst = 0, ruin = 0;
        if (frame < 4)
            pulse = frame / 3.0;
        else if (frame < 10)
            burst = (frame - 4) / 5.0;
        else
            ruin = (frame - 10) / 5.0;
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + M_PI / 6;
            cairo_line_to(cr, 16 + 14 * std::cos(a), 17 + 12 * std::sin(a));
        }
        cairo_close_path(cr);
        Outline(cr, 2);
        FillLit(cr, 2, 5, 30, 29, Darker(colour::kSteelDark, ruin * 0.5));
        cairo_new_path(cr);
        if (ruin > 0) {
            for (int i = 0; i < 5; ++i) { // cracks and smoke
                const double a = i * 1.25;
                cairo_move_to(cr, 16, 17);
                cairo_line_to(cr, 16 + std::cos(a) * 12 * ruin, 17 + std::sin(a) * 10 * ruin);
            }
            SetColour(cr, colour::kOutline);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            Disc(cr, 16, 12 - ruin * 6, 3 + 6 * ruin, Rgb{0.2, 0.2, 0.22, 0.6 * (1 - ruin * 0.5)});
            // ruin 0, 0.2, …, 1 picks explosion steps 0 to 5. The early return means a ruined
            // generator never draws its core.
            Explosion(cr, std::min(5, int(ruin * 5)), 6, 12, c);
            return;
        }
        // The core swells from 6 to 7.5 while idle. While generating it gains up to 5 more through
        // sin(π·burst), which is largest at frames 6 and 7 (about 4.8).
        const double r = 6 + pulse * 1.5 + std::sin(burst * M_PI) * 5;
        Disc(cr, 16, 17, r + 2, Rgb{c.r, c.g, c.b, 0.35});
        FillBall(cr, 16, 17, r, c);
        if (burst > 0)
            Ring(cr, 16, 17, 4 + burst * 12, 2, Rgb{1, 1, 1, 1 - burst});
    });
}

// Power-ups: 0..3 idle (bobbing), 4..7 appear (growing), 8..11 disappear (shrinking, fading).
Recipe PowerUpSheet(const std::string& name, const Rgb& c,
                    const std::function<void(cairo_t*)>& symbol)
{
    return Sheet(name, 12, [=](cairo_t* cr, int frame) {
        // Appearing frames 4 to 7 scale 0.3, ~0.53, ~0.77, 1. Vanishing frames 8 to 11 scale 1,
        // 0.75, 0.5, 0.25 and fade to alpha 1, 0.7, 0.4, 0.1.
        double scale = 1, alpha = 1, bob = 0;
        if (frame < 4)
            bob = std::sin(frame * M_PI / 2) * 1.5;
        else if (frame < 8)
            scale = 0.3 + 0.7 * (frame - 4) / 3.0;
        else
            scale = 1 - 0.25 * (frame - 8), alpha = 1 - 0.3 * (frame - 8);
        // Painting into a group lets the fade apply once to the whole icon. The translate, scale,
        // translate sequence scales about the cell's centre.
        cairo_push_group(cr);
        cairo_translate(cr, 16, 16 + bob);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -16, -16);
        Disc(cr, 16, 16, 11, Rgb{c.r, c.g, c.b, 0.3});
        cairo_new_path(cr);
        cairo_arc(cr, 16, 16, 9, 0, 2 * M_PI);
        Outline(cr, 2);
        cairo_new_path(cr);
        FillBall(cr, 16, 16, 9, c);
        symbol(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    });
}

// Strokes the current path twice: a dark stroke 1.5 pixels wider, then white on top, so the symbol
// stands out on any ball colour.
void WhiteStroke(cairo_t* cr, double width)
{
    SetColour(cr, colour::kOutline);
    cairo_set_line_width(cr, width + 1.5);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour::kWhite);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

std::vector<Recipe> PowerUps()
{
    using namespace colour;
    std::vector<Recipe> out;
    // The crystal skips PowerUpSheet, so it neither bobs nor fades. Instead its idle frames move a
    // glint across it, and the other frames reuse the same grow-and-shrink scale.
    out.push_back(Sheet("pu_crystal", 12, [](cairo_t* cr, int frame) {
        const double grow = frame >= 4 && frame < 8 ? 0.3 + 0.7 * (frame - 4) / 3.0
                            : frame >= 8            ? 1 - 0.25 * (frame - 8)
                                                    : 1;
        cairo_translate(cr, 16, 16);
        cairo_scale(cr, grow, grow);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -12);
        cairo_line_to(cr, 8, -2);
        cairo_line_to(cr, 0, 12);
        cairo_line_to(cr, -8, -2);
        cairo_close_path(cr);
        Outline(cr, 2);
        FillLit(cr, -8, -12, 8, 12, kCyan);
        cairo_new_path(cr);
        cairo_move_to(cr, -8, -2);
        cairo_line_to(cr, 8, -2);
        cairo_move_to(cr, 0, -12);
        cairo_line_to(cr, 0, 12);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (frame < 4)
            Disc(cr, -3 + frame * 2, -5, 1.5, Rgb{1, 1, 1, 0.9});
    }));
    out.push_back(PowerUpSheet("pu_health", kRed, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 14, 9, 4, 14);
        cairo_rectangle(cr, 9, 14, 14, 4);
        SetColour(cr, kWhite);
        cairo_fill(cr);
    }));
    out.push_back(PowerUpSheet("pu_special", kPurple, [](cairo_t* cr) {
        cairo_new_path(cr);
        // Ten points starting at the top, alternating radius 7 and 3, make a five-pointed star.
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5 - M_PI / 2;
            const double r = i % 2 == 0 ? 7 : 3;
            cairo_line_to(cr, 16 + std::cos(a) * r, 16 + std::sin(a) * r);
        }
        cairo_close_path(cr);
        SetColour(cr, kGold);
        cairo_fill(cr);
    }));
    out.push_back(PowerUpSheet("pu_invincible", kGold, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_move_to(cr, 16, 9);
        cairo_line_to(cr, 22, 12);
        cairo_curve_to(cr, 22, 18, 19, 22, 16, 24);
        cairo_curve_to(cr, 13, 22, 10, 18, 10, 12);
        cairo_close_path(cr);
        FillLit(cr, 10, 9, 22, 24, kBlue);
        WhiteStroke(cr, 1);
    }));
    out.push_back(PowerUpSheet("pu_speed", kGreen, [](cairo_t* cr) {
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, 11 + i * 5, 10);
            cairo_line_to(cr, 16 + i * 5, 16);
            cairo_line_to(cr, 11 + i * 5, 22);
            WhiteStroke(cr, 2);
        }
    }));
    out.push_back(PowerUpSheet("pu_multishot", kOrange, [](cairo_t* cr) {
        for (int i = -1; i <= 1; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, 10, 16);
            cairo_line_to(cr, 22, 16 + i * 5);
            WhiteStroke(cr, 1.5);
        }
    }));
    out.push_back(PowerUpSheet("pu_freeze", kBlue, [](cairo_t* cr) {
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            cairo_new_path(cr);
            cairo_move_to(cr, 16 - std::cos(a) * 7, 16 - std::sin(a) * 7);
            cairo_line_to(cr, 16 + std::cos(a) * 7, 16 + std::sin(a) * 7);
            WhiteStroke(cr, 1.5);
        }
    }));
    return out;
}

// Teleporters: 0..3 idle, 4..15 active (a beam that rises and fades), 16 off.
Recipe TeleporterSheet(const std::string& name)
{
    return Sheet(name, 17, [](cairo_t* cr, int frame) {
        const bool off = frame == 16;
        cairo_new_path(cr);
        cairo_arc(cr, 16, 17, 14, 0, 2 * M_PI);
        Outline(cr, 2);
        FillLit(cr, 2, 3, 30, 31, colour::kSteelDark);
        const Rgb glow = off ? colour::kSteel : colour::kCyan;
        for (int i = 0; i < 3; ++i) {
            // During idle frames the two inner rings widen by up to 3.5 pixels (i == 2 multiplies
            // by 0, so the outer ring stays put). On the other frames the phase is 0.
            const double phase = frame < 4 ? frame / 4.0 : 0;
            Ring(cr, 16, 17, 4 + i * 3.5 + phase * 3.5 * (i == 2 ? 0 : 1), 1.5,
                 Rgb{glow.r, glow.g, glow.b, off ? 0.5 : 0.9 - i * 0.2});
        }
        if (frame >= 4 && frame < 16) {
            // The 12 active frames map t from 0 to 1. sin(π·t) gives a beam that is clear at
            // frames 4 and 15 and strongest in between. The horizontal gradient also fades the
            // beam to nothing at both sides.
            const double t = (frame - 4) / 11.0;
            const double strength = std::sin(t * M_PI);
            cairo_new_path(cr);
            cairo_rectangle(cr, 8, 0, 16, 30);
            cairo_pattern_t* beam = cairo_pattern_create_linear(8, 0, 24, 0);
            cairo_pattern_add_color_stop_rgba(beam, 0, 0.4, 0.9, 1, 0);
            cairo_pattern_add_color_stop_rgba(beam, 0.5, 0.85, 1, 1, 0.85 * strength);
            cairo_pattern_add_color_stop_rgba(beam, 1, 0.4, 0.9, 1, 0);
            cairo_set_source(cr, beam);
            cairo_fill(cr);
            cairo_pattern_destroy(beam);
        }
    });
}

// Info centres: a terminal whose screen blinks an "i"; 4 frames.
Recipe InfoCentreSheet(const std::string& name)
{
    return Sheet(name, 4, [](cairo_t* cr, int frame) {
        cairo_new_path(cr);
        RoundedRect(cr, 4, 4, 24, 26, 3);
        Outline(cr, 2);
        FillLit(cr, 4, 4, 28, 30, colour::kSteel);
        cairo_new_path(cr);
        cairo_rectangle(cr, 7, 7, 18, 13);
        SetColour(cr, Hex("0c2a30"));
        cairo_fill(cr);
        // The "i" dims on frame 3 of 4, giving a blink. The green light steps across the three
        // dots as frame % 3: frames 0, 1, 2, then back to 0.
        const Rgb text = frame == 3 ? Darker(colour::kCyan, 0.4) : colour::kCyan;
        CentredText(cr, "i", 16, 13.5, 12, true, text);
        for (int i = 0; i < 3; ++i)
            Disc(cr, 10 + i * 6, 25, 1.5, i == frame % 3 ? colour::kGreen : colour::kSteelDark);
    });
}

} // namespace

std::vector<Recipe> ObjectRecipes()
{
    using namespace colour;
    // The order here is the order of the returned recipes, and the power-up sheets follow at the
    // end.
    std::vector<Recipe> out = {
        BulletSheet("bullet_laser", kCyan, 14, 2.5, 8),
        BulletSheet("bullet_bolt", kRed, 10, 3, 8),
        BulletSheet("bullet_shell", kGold, 7, 4, 10),
        OrbSheet("bullet_lob", kPurple, 5, 14),
        OrbSheet("bullet_nova", kWhite, 4, 12),
        DoorSheet("door_red", kRed),
        DoorSheet("door_blue", kBlue),
        DoorSheet("door_gold", kGold),
        KeySheet("key_red", kRed),
        KeySheet("key_blue", kBlue),
        KeySheet("key_gold", kGold),
        CardSheet("card_tutorial", kCyan),
        CardSheet("card_pumphall", kGreen),
        CardSheet("card_vault", kOrange),
        CardSheet("card_foundry", Hex("c060e0")),
        CrateSheet("crate", Hex("8a6a40"), kSteelDark),
        CrateSheet("chest_gold", Hex("5a3a6a"), kGold),
        ExitSheet("exit_portal"),
        GeneratorSheet("gen_hive", kOrange),
        GeneratorSheet("gen_crypt", kCyan),
        TeleporterSheet("teleporter_pad"),
        InfoCentreSheet("infocentre_terminal"),
    };
    for (auto& r : PowerUps())
        out.push_back(r);
    return out;
}

} // namespace campaign
