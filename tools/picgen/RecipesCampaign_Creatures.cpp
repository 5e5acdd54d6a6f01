// Creature sheets: one painter per species draws a figure facing any of the eight directions in
// a pose of an action; the shared frame loop adds the falls of death and the fade of vanishing,
// so every species reads the same way and only its silhouette and colours differ.
#include "CampaignPaint.h"

#include <cmath>
#include <string>

namespace campaign {
namespace {

// Everything a species painter needs for one cell. The defaults face down, with (px, py) = (-dy,
// dx) = (-1, 0), the same perpendicular that PaintCreatureFrame computes.
struct Pose {
    int dir = 4;
    double dx = 0, dy = 1;  // facing, unit length
    double px = -1, py = 0; // the figure's right-hand side
    Action action = Action::Idle;
    int step = 0;
    int steps = 1;
    double t = 0; // 0..1 through the action
};

// Declared ahead because Painter's signature takes a Species, and Species in turn holds a Painter.
struct Species;
using Painter = void (*)(cairo_t*, const Pose&, const Species&);

// Two entries can share one painter and differ only in `body` and `accent`, as the wraith and the
// phantom do.
struct Species {
    std::string recipe;
    Painter paint;
    Rgb body;
    Rgb accent;
};

// Every painter places its figure relative to this point, so the figures stand at the same spot in
// each cell.
constexpr double kCx = 24, kCy = 29; // figure centre inside the 48 x 48 cell

// Starts a fresh path so nothing left in the path is filled along with the dot.
void Dot(cairo_t* cr, double x, double y, double r, const Rgb& c)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, c);
    cairo_fill(cr);
}

// A wider stroke in the outline colour (width + 2) is drawn first and the coloured stroke over it.
// This leaves a one-pixel dark edge on each side, and the round caps carry that edge round the
// ends too.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& c)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, colour::kOutline);
    cairo_set_line_width(cr, width + 2);
    cairo_stroke_preserve(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Outlines the ellipse first. It then rebuilds the path as a clip and paints a shaded ball
// slightly larger than the ellipse (1.05 × the larger radius), so the shading reaches every edge
// and covers the inner half of the outline. The clip is kept inside save/restore so it does not
// outlive the call.
void Lit(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c)
{
    cairo_new_path(cr);
    EllipsePath(cr, cx, cy, rx, ry);
    Outline(cr, 2);
    cairo_new_path(cr);
    EllipsePath(cr, cx, cy, rx, ry);
    cairo_save(cr);
    cairo_clip(cr);
    FillBall(cr, cx, cy, std::max(rx, ry) * 1.05, c);
    cairo_restore(cr);
}

// How far the weapon arm swings and whether the muzzle flashes, shared by the armed species.
double ArmAngle(const Pose& pose)
{
    // During a melee the arm sweeps from -70° to +70° as t goes 0 to 1, passing the facing
    // direction at t = 0.5. Every other action keeps the arm along the facing.
    if (pose.action == Action::Melee)
        return (-70.0 + 140.0 * pose.t) * M_PI / 180.0;
    return 0;
}

// Rotates (x, y) by `angle` radians. Because y points down on screen, a positive angle turns the
// vector clockwise as seen.
void Rotated(double angle, double x, double y, double& ox, double& oy)
{
    ox = x * std::cos(angle) - y * std::sin(angle);
    oy = x * std::sin(angle) + y * std::cos(angle);
}

// Only the first two steps of a Fire action flash: radius 5 on step 0 and 3 on step 1. Each flash
// is a pale halo 1.5 pixels wider, with a lighter core on top.
void MuzzleFlash(cairo_t* cr, double x, double y, const Pose& pose, const Rgb& c)
{
    if (pose.action != Action::Fire || pose.step > 1)
        return;
    const double r = pose.step == 0 ? 5 : 3;
    Dot(cr, x, y, r + 1.5, Mix(c, Rgb{1, 1, 1, 0.5}, 0.3));
    Dot(cr, x, y, r, Lighter(c, 0.6));
}

// Step 0 of a melee draws no trail. After that, the arc starts 1.2 rad before the facing and grows
// by 2.4·t, so at t = 1 it spans the facing ± 1.2 rad (about ± 69°).
void Swoosh(cairo_t* cr, const Pose& pose, double radius, const Rgb& c)
{
    if (pose.action != Action::Melee || pose.step == 0)
        return;
    const double facing = std::atan2(pose.dy, pose.dx);
    cairo_new_path(cr);
    cairo_arc(cr, kCx, kCy - 2, radius, facing - 1.2, facing - 1.2 + 2.4 * pose.t);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The ring grows from radius 8 to 22 while its alpha falls from 0.9 to 0.4 over the Special
// action.
void SpecialGlow(cairo_t* cr, const Pose& pose, const Rgb& c)
{
    if (pose.action != Action::Special)
        return;
    const double r = 8 + 14 * pose.t;
    cairo_new_path(cr);
    cairo_arc(cr, kCx, kCy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.9 - 0.5 * pose.t);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Only the second idle step lifts the figure, by one pixel, giving a two-frame breathing loop.
double Bob(const Pose& pose)
{
    return pose.action == Action::Idle && pose.step == 1 ? -1 : 0;
}

// Move steps 0, 1, 2, 3 give sin(0), sin(π/2), sin(π), sin(3π/2), that is 0, 1, ~0, -1: one full
// stride cycle in four frames.
double StridePhase(const Pose& pose)
{
    return pose.action == Action::Move ? std::sin(pose.step * M_PI / 2) : 0;
}

// Tessa Clamp: armoured, orange hair, rifle in the right hand, backpack seen from behind.
void PaintTessa(cairo_t* cr, const Pose& p, const Species& s)
{
    const double bob = Bob(p);
    const double stride = StridePhase(p) * 4;
    const double cy = kCy + bob;
    // The two feet sit 4 pixels either side of the body. They are pushed in opposite directions
    // along the facing, so one foot leads while the other trails.
    for (int side : {-1, 1}) {
        const double along = side * stride;
        Lit(cr, kCx + p.px * side * 4 + p.dx * along, cy + 7 + p.dy * along * 0.6, 3.2, 4,
            colour::kSteelDark);
    }
    double ax = 0, ay = 0;
    Rotated(ArmAngle(p), p.dx, p.dy, ax, ay);
    // The first Fire step pulls the rifle back 2 pixels, shortening it from 16 to 14.
    const double recoil = p.action == Action::Fire && p.step == 0 ? -2 : 0;
    // The hand sits 6 pixels to the figure's right, so the rifle starts from the right shoulder
    // and points along the rotated arm direction.
    const double hx = kCx + p.px * 6, hy = cy - 1 + p.py * 6;
    const double tipX = hx + ax * (16 + recoil), tipY = hy + ay * (16 + recoil);
    // Facing away the rifle passes beside the head, so it is drawn between body and head.
    const bool gunBehind = p.dy < -0.3;
    // Drawing order is the depth order here: later shapes overlap earlier ones, so body, backpack,
    // head and rifle must keep this sequence.
    Lit(cr, kCx, cy, 8, 9, s.body);
    Line(cr, kCx - 6, cy + 3, kCx + 6, cy + 3, 1.5, colour::kSteelDark); // belt
    if (gunBehind) { // backpack when she faces away
        Lit(cr, kCx - p.dx * 3, cy + 1, 5, 5, colour::kSteelDark);
        Line(cr, hx, hy, tipX, tipY, 3.5, colour::kSteel);
    }
    const double headX = kCx + p.dx * 2, headY = cy - 9 + p.dy * 2;
    Lit(cr, headX - p.dx * 6, headY - p.dy * 6 + 1, 2.5, 2.5, s.accent); // ponytail
    Lit(cr, headX, headY, 6.3, 6.3, s.accent);
    // The face and visor show only when she is not facing mostly away. Directions 0, 1 and 7 have
    // dy ≤ -0.707 and show just the back of the head; left and right (dy = 0) still show the face.
    if (p.dy > -0.6) {
        Lit(cr, headX + p.dx * 2.2, headY + p.dy * 2.2 + 0.5, 4.2, 4.2, colour::kSkin);
        Dot(cr, headX + p.dx * 4.3, headY + p.dy * 3.5 + 0.5, 1.6, colour::kCyan); // visor
    }
    if (!gunBehind)
        Line(cr, hx, hy, tipX, tipY, 3.5, colour::kSteel);
    Dot(cr, tipX, tipY, 1.6, colour::kCyan);
    MuzzleFlash(cr, tipX + ax * 3, tipY + ay * 3, p, colour::kCyan);
    Swoosh(cr, p, 17, colour::kWhite);
    SpecialGlow(cr, p, colour::kCyan);
}

// Scuttler: a low crab with six legs and two pincers, drawn in its own rotated frame.
void PaintScuttler(cairo_t* cr, const Pose& p, const Species& s)
{
    // The whole crab is drawn in a frame rotated to the facing, with +x pointing forward. The
    // restore must come before SpecialGlow so the glow is not rotated.
    cairo_save(cr);
    cairo_translate(cr, kCx, kCy + 2);
    cairo_rotate(cr, std::atan2(p.dy, p.dx));
    const double wiggle = StridePhase(p) * 3;
    for (int side : {-1, 1})
        for (int leg = 0; leg < 3; ++leg) {
            const double base = -5 + leg * 5;
            // Legs 0 and 2 swing against leg 1, and the sign flips per side, so the legs alternate
            // like a walking gait.
            const double swing = (leg % 2 == 0 ? wiggle : -wiggle) * side;
            Line(cr, base, side * 5, base + swing - 2, side * 13, 1.8, Darker(s.body, 0.3));
        }
    // The pincers reach 4 pixels forward at the middle of a melee (sin π·t peaks at t = 0.5) and
    // close in by half as much.
    const double snap = p.action == Action::Melee ? std::sin(p.t * M_PI) * 4 : 0;
    for (int side : {-1, 1}) {
        Line(cr, 6, side * 5, 13 + snap, side * (7 - snap * 0.5), 2.5, s.body);
        Lit(cr, 15 + snap, side * (6 - snap * 0.5), 3.2, 2.4, s.accent);
    }
    Lit(cr, 0, 0, 10.5, 8, s.body);
    Line(cr, -6, 0, 4, 0, 1, Darker(s.body, 0.4)); // carapace seam
    Dot(cr, 8, -3, 1.6, colour::kWhite);
    Dot(cr, 8, 3, 1.6, colour::kWhite);
    cairo_restore(cr);
    SpecialGlow(cr, p, s.accent);
}

// Gunner drone: a hovering box with one red eye and twin barrels.
void PaintDrone(cairo_t* cr, const Pose& p, const Species& s)
{
    // Besides the idle bob, the drone bounces by 1 pixel on odd Move steps.
    const double bob = Bob(p) + (p.action == Action::Move ? (p.step % 2) : 0);
    const double cy = kCy - 3 + bob;
    Dot(cr, kCx, kCy + 9, 4, Mix(colour::kCyan, Rgb{0, 0, 0, 0.4}, 0.5)); // jet glow
    const double recoil = p.action == Action::Fire && p.step == 0 ? -2 : 0;
    auto barrels = [&] {
        for (int side : {-1, 1}) {
            const double bx = kCx + p.px * side * 7, by = cy + p.py * side * 7;
            Line(cr, bx, by, bx + p.dx * (14 + recoil), by + p.dy * (14 + recoil), 3,
                 colour::kSteelDark);
            MuzzleFlash(cr, bx + p.dx * 16, by + p.dy * 16, p, colour::kRed);
        }
    };
    // When facing mostly away (dy < -0.3: directions 0, 1 and 7) the barrels are painted before
    // the box so it hides them. The check at the end paints them in front for every other
    // direction, so each frame draws them exactly once.
    if (p.dy < -0.3)
        barrels();
    cairo_new_path(cr);
    RoundedRect(cr, kCx - 10, cy - 9, 20, 18, 5);
    Outline(cr, 2);
    FillLit(cr, kCx - 10, cy - 9, kCx + 10, cy + 9, s.body);
    cairo_new_path(cr);
    Line(cr, kCx - 7, cy + 4, kCx + 7, cy + 4, 1.2, Darker(s.body, 0.4));
    // The eye needs a looser test than the barrels. At directions 1 and 7 (dy ≈ -0.707) the
    // barrels are behind and the back socket shows instead of the eye.
    if (p.dy > -0.6)
        Dot(cr, kCx + p.dx * 6, cy + p.dy * 4 - 1, 3, s.accent);
    else
        Dot(cr, kCx, cy - 4, 2, colour::kSteelDark); // antenna socket on the back
    if (p.dy >= -0.3)
        barrels();
    Swoosh(cr, p, 16, s.accent);
    SpecialGlow(cr, p, s.accent);
}

// Turret: a fixed striped base with a dome and a barrel that turns.
void PaintTurret(cairo_t* cr, const Pose& p, const Species& s)
{
    cairo_new_path(cr);
    // Eight points at 22.5° + k·45° trace an octagon squashed to 14 × 11, so the base reads as
    // seen from above at an angle.
    for (int i = 0; i < 8; ++i) {
        const double a = (i + 0.5) * M_PI / 4;
        cairo_line_to(cr, kCx + 14 * std::cos(a), kCy + 4 + 11 * std::sin(a));
    }
    cairo_close_path(cr);
    Outline(cr, 2);
    // The gradient runs diagonally across the octagon's bounding box, from (kCx - 14, kCy - 6) to
    // (kCx + 14, kCy + 15).
    FillLit(cr, kCx - 14, kCy - 6, kCx + 14, kCy + 15, colour::kSteelDark);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) // hazard marks on the rim
        Dot(cr, kCx + 11 * std::cos(i * M_PI / 2 + 0.4), kCy + 4 + 8 * std::sin(i * M_PI / 2 + 0.4),
            1.8, colour::kGold);
    const double recoil = p.action == Action::Fire && p.step == 0 ? -3 : 0;
    const double by = kCy - 2;
    // Twin barrels sit 2.5 pixels either side of the dome's centre line and share one muzzle flash
    // just beyond their tips at 19 pixels. The same before-or-after rule as the drone decides
    // whether the dome hides them.
    auto barrel = [&] {
        for (int side : {-1, 1}) {
            const double bx = kCx + p.px * side * 2.5, y0 = by + p.py * side * 2.5;
            Line(cr, bx, y0, bx + p.dx * (17 + recoil), y0 + p.dy * (17 + recoil), 2.6,
                 colour::kSteel);
        }
        MuzzleFlash(cr, kCx + p.dx * 19, by + p.dy * 19, p, s.accent);
    };
    if (p.dy < -0.3)
        barrel();
    Lit(cr, kCx, by, 8, 7, s.body);
    Dot(cr, kCx + p.dx * 3, by + p.dy * 2 - 1, 2, s.accent);
    if (p.dy >= -0.3)
        barrel();
    SpecialGlow(cr, p, s.accent);
}

// Brute: a wide blob with heavy arms that lobs its special.
void PaintBrute(cairo_t* cr, const Pose& p, const Species& s)
{
    const double stride = StridePhase(p) * 3;
    const double cy = kCy + Bob(p);
    // During Special the arms rise and fall by up to 6 pixels (6·sin πt), and the lobbed orb above
    // the head follows that lift.
    const double raise = p.action == Action::Special ? 6 * std::sin(p.t * M_PI) : 0;
    for (int side : {-1, 1}) { // feet
        Lit(cr, kCx + p.px * side * 7 + p.dx * side * stride, cy + 10 + p.dy * side * stride * 0.5,
            4, 3, Darker(s.body, 0.4));
    }
    double ax = 0, ay = 0;
    Rotated(ArmAngle(p), p.dx, p.dy, ax, ay);
    auto arms = [&] {
        for (int side : {-1, 1}) {
            // Only the right arm (side 1) follows the melee swing and reaches 10 pixels out. The
            // left arm stays 3 pixels along the facing.
            const double reach = (p.action == Action::Melee && side == 1) ? 10 : 3;
            const double dirX = side == 1 ? ax : p.dx, dirY = side == 1 ? ay : p.dy;
            Lit(cr, kCx + p.px * side * 13 + dirX * reach,
                cy - raise + p.py * side * 13 + dirY * reach, 4.5, 4.5, Lighter(s.body, 0.1));
        }
    };
    if (p.dy < -0.3)
        arms();
    Lit(cr, kCx, cy, 13, 11.5, s.body);
    if (p.dy > -0.6) {
        const double ex = kCx + p.dx * 6, ey = cy - 4 + p.dy * 3;
        Dot(cr, ex + p.px * 3.5, ey + p.py * 3.5, 2, s.accent);
        Dot(cr, ex - p.px * 3.5, ey - p.py * 3.5, 2, s.accent);
        Line(cr, ex - p.px * 3 + p.dx * 3, ey + 4 - p.py * 3, ex + p.px * 3 + p.dx * 3,
             ey + 4 + p.py * 3, 1.5, colour::kOutline);
    } else {
        Lit(cr, kCx, cy - 2, 7, 5, Darker(s.body, 0.25)); // hump
    }
    if (p.dy >= -0.3)
        arms();
    if (p.action == Action::Special)
        Dot(cr, kCx, cy - 14 - raise, 3 + 3 * p.t, s.accent);
    Swoosh(cr, p, 19, s.accent);
}

// Wraith: a translucent hooded shape whose tail trails away from where it looks.
void PaintWraith(cairo_t* cr, const Pose& p, const Species& s)
{
    // Like the drone, the wraith floats 3 pixels higher than the walkers and bounces on odd Move
    // steps.
    const double cy = kCy - 3 + Bob(p) + (p.action == Action::Move ? (p.step % 2) : 0);
    cairo_new_path(cr);
    // The tail point lies opposite the facing and below the body. The closed path runs from the
    // right shoulder down to the tail and back up to the left shoulder.
    const double tailX = kCx - p.dx * 16, tailY = cy + 13 - p.dy * 8;
    cairo_move_to(cr, kCx + p.px * 11, cy + p.py * 11);
    cairo_curve_to(cr, kCx + p.px * 10, cy + 12, tailX + p.px * 4, tailY, tailX, tailY);
    cairo_curve_to(cr, tailX - p.px * 4, tailY, kCx - p.px * 10, cy + 12, kCx - p.px * 11,
                   cy - p.py * 11);
    cairo_close_path(cr);
    // The robe and hood are partly transparent, and the sheet keeps alpha, so whatever lies behind
    // shows through in the game.
    Rgb robe = s.body;
    robe.a = 0.8;
    SetColour(cr, robe);
    cairo_fill_preserve(cr);
    SetColour(cr, Darker(s.body, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rgb hood = Lighter(s.body, 0.25);
    hood.a = 0.9;
    Lit(cr, kCx, cy - 4, 9.5, 9.5, hood);
    if (p.dy > -0.6) {
        Dot(cr, kCx + p.dx * 4 + p.px * 3, cy - 4 + p.dy * 3 + p.py * 3, 1.8, s.accent);
        Dot(cr, kCx + p.dx * 4 - p.px * 3, cy - 4 + p.dy * 3 - p.py * 3, 1.8, s.accent);
    }
    double ax = 0, ay = 0;
    Rotated(ArmAngle(p), p.dx, p.dy, ax, ay);
    // The reaching arm is drawn as a stroke from the right shoulder along the rotated arm
    // direction, longer during a melee.
    const double reach = p.action == Action::Melee ? 14 : 9;
    Line(cr, kCx + p.px * 7, cy + p.py * 7, kCx + p.px * 5 + ax * reach, cy + ay * reach + 2, 2,
         hood);
    MuzzleFlash(cr, kCx + p.dx * 13, cy + p.dy * 13, p, s.accent);
    Swoosh(cr, p, 16, s.accent);
    SpecialGlow(cr, p, s.accent);
}

// Training dummy: a post with a painted target; it never acts but can be shot down.
void PaintDummy(cairo_t* cr, const Pose& p, const Species& s)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, kCx - 2, kCy - 4, 4, 16);
    Outline(cr, 2);
    // Both gradient ends have y = 0, so the post shades across its width only.
    FillLit(cr, kCx - 2, 0, kCx + 2, 0, Hex("8a6a40"));
    cairo_new_path(cr);
    Lit(cr, kCx, kCy - 6, 9, 9, s.body);
    // The white ring and the red centre move 2 and 3 pixels toward the facing, so the same target
    // seems to turn with the direction row.
    Lit(cr, kCx + p.dx * 2, kCy - 6 + p.dy * 2, 5.5, 5.5, colour::kWhite);
    Dot(cr, kCx + p.dx * 3, kCy - 6 + p.dy * 3, 3, s.accent);
}

void PaintCreatureFrame(cairo_t* cr, int frame, const Species& species)
{
    // Each direction has one row of kCreatureRowFrames cells, and `offset` is the cell within that
    // row. The loop keeps the last action group whose range covers the offset. An offset that no
    // group covers leaves the cell empty.
    const int dir = frame / kCreatureRowFrames;
    const int offset = frame % kCreatureRowFrames;
    const ActionFrames* group = nullptr;
    for (const ActionFrames& g : kCreatureActions)
        if (offset >= g.offset && offset < g.offset + g.count)
            group = &g;
    if (group == nullptr)
        return;
    Pose pose;
    pose.dir = dir;
    DirectionStep(dir, pose.dx, pose.dy);
    // The right-hand side is the facing turned a quarter. Facing down (0, 1) gives (-1, 0), the
    // screen's left, which is the figure's right as it faces the viewer.
    pose.px = -pose.dy;
    pose.py = pose.dx;
    pose.action = group->action;
    pose.step = offset - group->offset;
    pose.steps = group->count;
    // t spreads the steps evenly from 0 to 1. With 4 frames, step 2 gives t = 2/3; a one-frame
    // action keeps t = 0 and avoids dividing by zero.
    pose.t = group->count > 1 ? pose.step / double(group->count - 1) : 0;
    if (pose.action == Action::Death) {
        // Falls sideways, flattens and fades over a growing dark stain.
        Rgb stain = Darker(species.body, 0.7);
        stain.a = 0.7;
        cairo_new_path(cr);
        EllipsePath(cr, kCx, kCy + 8, 4 + 12 * pose.t, 2 + 5 * pose.t);
        SetColour(cr, stain);
        cairo_fill(cr);
        // The figure is painted into a group and then composited once with one alpha, so its
        // overlapping parts fade together without showing through each other.
        cairo_push_group(cr);
        // Rotates and flattens about the feet (kCx, kCy + 10). Rows 0 to 3 fall one way and rows 4
        // to 7 the other. At t = 1 the figure has turned π/2.2 (about 82°), is squashed to 0.55 of
        // its height and is drawn at alpha 0.25.
        cairo_translate(cr, kCx, kCy + 10);
        cairo_rotate(cr, (dir < 4 ? 1 : -1) * pose.t * M_PI / 2.2);
        cairo_scale(cr, 1, 1 - 0.45 * pose.t);
        cairo_translate(cr, -kCx, -kCy - 10);
        // The dying figure is painted in its idle first-step pose, so limbs, flashes and glows
        // from the Death action itself never appear.
        Pose still = pose;
        still.action = Action::Idle;
        still.step = 0;
        species.paint(cr, still, species);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1 - 0.75 * pose.t);
        return;
    }
    if (pose.action == Action::Vanish) {
        cairo_push_group(cr);
        Pose still = pose;
        still.action = Action::Idle;
        still.step = 0;
        species.paint(cr, still, species);
        cairo_pop_group_to_source(cr);
        // The figure fades to alpha 0.1 at t = 1. The five sparkles spread outward and turn with
        // t, and they fade to 0.2 alpha.
        cairo_paint_with_alpha(cr, 1 - 0.9 * pose.t);
        for (int i = 0; i < 5; ++i) { // sparkles as it fades
            const double a = i * 1.3 + pose.t * 3;
            Dot(cr, kCx + std::cos(a) * (6 + 10 * pose.t), kCy - 4 + std::sin(a) * (8 + 6 * pose.t),
                1.2, Rgb{1, 1, 1, 1 - pose.t * 0.8});
        }
        return;
    }
    species.paint(cr, pose, species);
}

Recipe CreatureSheet(const Species& species)
{
    // The sheet is one cell tall per direction, eight rows in all, and kCreatureRowFrames cells
    // wide. The lambda copies `species` so the recipe keeps it after this call; the inner
    // by-reference lambda only lives for the duration of the PaintCells call.
    return {species.recipe, kCreatureCell * kCreatureRowFrames, kCreatureCell * 8, true,
            [species](cairo_t* cr, int, int) {
                PaintCells(cr, kCreatureRowFrames * 8, kCreatureRowFrames, kCreatureCell,
                           kCreatureCell,
                           [&](cairo_t* c, int frame) { PaintCreatureFrame(c, frame, species); });
            }};
}

// A head-and-shoulders portrait of the character for the new-game screens, on the colour key.
void PaintTessaThumb(cairo_t* cr, int w, int h)
{
    // The key colour fills the whole picture first, so everything outside the rounded frame is the
    // colour key; this recipe is written without an alpha channel.
    SetColour(cr, colour::kKey);
    cairo_paint(cr);
    cairo_new_path(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
    FillVertical(cr, 2, h - 2, Hex("2a3442"), Hex("10141c"));
    cairo_save(cr);
    cairo_new_path(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
    cairo_clip(cr);
    // From here on the portrait is drawn in a 96 × 96 design space scaled to the real size, and
    // clipped to the frame.
    cairo_scale(cr, w / 96.0, h / 96.0);
    // The shoulder ellipse is centred below the picture's bottom edge, so the clip shows only its
    // top.
    Lit(cr, 48, 100, 40, 26, colour::kTeal); // shoulders
    Line(cr, 20, 84, 76, 84, 3, colour::kSteelDark);
    Lit(cr, 48, 70, 8, 8, colour::kSkin);     // neck
    Lit(cr, 64, 46, 9, 14, colour::kOrange);  // ponytail behind the head
    Lit(cr, 48, 42, 22, 24, colour::kOrange); // hair
    Lit(cr, 48, 48, 17, 19, colour::kSkin);   // face
    cairo_new_path(cr);                       // fringe over the brow
    cairo_move_to(cr, 30, 40);
    cairo_curve_to(cr, 34, 22, 62, 20, 67, 40);
    cairo_curve_to(cr, 58, 32, 42, 30, 30, 40);
    SetColour(cr, Darker(colour::kOrange, 0.15));
    cairo_fill(cr);
    cairo_new_path(cr); // visor band across the eyes
    RoundedRect(cr, 30, 42, 36, 9, 4);
    Outline(cr, 2);
    FillLit(cr, 30, 42, 66, 51, colour::kCyan);
    cairo_new_path(cr);
    cairo_new_path(cr); // a slight smile
    cairo_arc(cr, 48, 55, 6, 0.35 * M_PI, 0.65 * M_PI);
    SetColour(cr, Darker(colour::kSkin, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Dot(cr, 48, 88, 3, colour::kGold); // badge
    cairo_restore(cr);
}

} // namespace

std::vector<Recipe> CreatureRecipes()
{
    using namespace colour;
    std::vector<Recipe> recipes;
    // The order of this table is the order of the sheets in the returned list. The phantom reuses
    // the wraith's painter with other colours.
    const Species species[] = {
        {"creature_tessaclamp", PaintTessa, kTeal, kOrange},
        {"creature_scuttler", PaintScuttler, kOrange, kRust},
        {"creature_drone", PaintDrone, Hex("6f8a3a"), kRed},
        {"creature_turret", PaintTurret, kSteel, kGold},
        {"creature_brute", PaintBrute, kPurple, Hex("f0e040")},
        {"creature_wraith", PaintWraith, Hex("a8c8f0"), kCyan},
        {"creature_phantom", PaintWraith, Hex("d080c0"), kRed},
        {"creature_dummy", PaintDummy, Hex("c8a060"), kRed},
    };
    for (const Species& s : species)
        recipes.push_back(CreatureSheet(s));
    // The portrait is the only opaque recipe here (alpha = false), which is why it paints the key
    // colour behind itself.
    recipes.push_back({"tc_thumb", 96, 96, false, PaintTessaThumb});
    return recipes;
}

} // namespace campaign
