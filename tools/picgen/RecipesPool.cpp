// corvanta's pictures: the balls, the HUD and the front end (RecipesPoolScene.cpp paints the
// textures the models name). One look throughout: deep blue-black glass panels with a gold
// rim, cream text, the table's green felt as accent.
#include "PoolPaint.h"

#include <cmath>
#include <string>

// Builds the pool game's flat pictures as a list of recipes, each a name, a size and a cairo
// painting callback. The helpers in the anonymous namespace only append to the vector they are
// given, so the order of PoolRecipes' calls is the order of the output: balls, markers, choosers,
// HUD pieces, rules plates, buttons, titles, then the front-end and scene recipes. A shared
// palette keeps one colour scheme across the groups. The ball-colour tables are indexed by ball
// number the same way in Balls and RulesPictures. Painters capture what they need by value because
// they are stored in the returned recipes and outlive the builders' locals.
std::vector<Recipe> PoolSceneRecipes();

namespace {

const Rgb kInk = Hex("0b1424");    // panel base
const Rgb kInkTop = Hex("22385a"); // panel top
const Rgb kGold = Hex("e8c060");
const Rgb kCream = Hex("f6ecd0");
const Rgb kFelt = Hex("1f7a45");
const Rgb kShadow{0, 0, 0, 0.6};

// Ball colours 1..7 (9..15 use the same), then the second set's stripes for 9..15.
const char* const* kBallColours = kPoolBallColours;
// Both tables are indexed 0 to 6 by ball number: solids 1 to 7 use n − 1 and stripes 9 to 15 use n
// − 9, so ball 9 takes entry 0 like ball 1.
const char* const* kSecondSet = kPoolSecondSet;

// Paints the white number circle: a full disc, an optional inner ring in the ball's colour, then
// the number centred. Two-digit numbers get a smaller size (1.05 r against 1.3 r) so they fit the
// same disc. The ring is stroked at radius − 1.5 with width 3, so its outer edge lands on the
// disc's rim.
void NumberDisc(cairo_t* cr, int number, double cx, double cy, double radius, bool ringed,
                const Rgb& ring)
{
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    SetColour(cr, Hex("fbf8ef"));
    cairo_fill(cr);
    if (ringed) {
        cairo_arc(cr, cx, cy, radius - 1.5, 0, 2 * M_PI);
        SetColour(cr, ring);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
    }
    const std::string text = std::to_string(number);
    CentredText(cr, text, cx, cy + 0.5, number >= 10 ? radius * 1.05 : radius * 1.3, true,
                Hex("111111"));
    if (number == 6 || number == 9) {
        // The underline tells a 6 from a 9 on a rolling ball.
        SetColour(cr, Hex("111111"));
        // The bar is 0.7 r wide and sits 0.62 r below the centre; at r = 21.76 (128 × 0.17) it
        // spans about 15 px.
        cairo_rectangle(cr, cx - radius * 0.35, cy + radius * 0.62, radius * 0.7, 2.0);
        cairo_fill(cr);
    }
}

// A ball picture: the sphere wraps it twice round (u runs 0..-2) from pole (top row) to pole,
// so the centre shows on both sides; stripes fill the middle rows.
Recipe Ball(const std::string& name, int number, const Rgb& colour, int style)
{
    // Every ball texture is 128 × 128 and opaque; number 0 is the cue ball whatever colour or
    // style is passed.
    return Opaque(name, 128, 128, [=](cairo_t* cr, int w, int h) {
        const Rgb ivory = Hex("f7f3e8");
        if (number == 0) {
            Fill(cr, ivory);
            // Two small red marks help to see the cue ball spin.
            for (const double x : {0.25, 0.75}) {
                cairo_arc(cr, w * x, h * 0.5, 4.0, 0, 2 * M_PI);
                SetColour(cr, Hex("c83030"));
                cairo_fill(cr);
            }
        } else if (style == 0) {
            Fill(cr, colour);
        } else if (style == 1) {
            Fill(cr, ivory);
            // Style 1's band covers rows 0.27 h to 0.73 h, about 59 of 128 rows, leaving ivory
            // caps at both poles.
            cairo_rectangle(cr, 0, h * 0.27, w, h * 0.46);
            SetColour(cr, colour);
            cairo_fill(cr);
        } else {
            // The second set: two bands with a thin gold line between them.
            Fill(cr, ivory);
            // Style 2's band is wider (0.22 h to 0.78 h), and a gold line over its middle 6 %
            // (0.47 h to 0.53 h) splits it into two.
            cairo_rectangle(cr, 0, h * 0.22, w, h * 0.56);
            SetColour(cr, colour);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, h * 0.47, w, h * 0.06);
            SetColour(cr, Hex("e8c060"));
            cairo_fill(cr);
        }
        if (number > 0)
            NumberDisc(cr, number, w / 2.0, h / 2.0, w * 0.17, style == 2, colour);
        // Each ball gets its own noise seed: cue ball 100, solids 101 to 108, stripes 159 to 165
        // and second-set stripes 209 to 215, so no two share a grain.
        AddNoise(cr, 0.025, 100u + static_cast<unsigned>(number) + 50u * style);
    });
}

// Appends 23 ball recipes: the cue ball, solids 1 to 8, and for each of 9 to 15 a striped ball
// plus an "a" variant from the second set.
void Balls(std::vector<Recipe>& out)
{
    out.push_back(Ball("pool_ball0", 0, {}, 0));
    for (int n = 1; n <= 8; ++n)
        out.push_back(Ball("pool_ball" + std::to_string(n), n,
                           n == 8 ? Hex("121212") : Hex(kBallColours[n - 1]), 0));
    for (int n = 9; n <= 15; ++n) {
        out.push_back(Ball("pool_ball" + std::to_string(n), n, Hex(kBallColours[n - 9]), 1));
        out.push_back(Ball("pool_ball" + std::to_string(n) + "a", n, Hex(kSecondSet[n - 9]), 2));
    }
}

void Markers(std::vector<Recipe>& out)
{
    // The two flags share one shape (selflag_a).
    auto flag = [](const Rgb& cloth) {
        // Paints one flag: a light grey pole from 0.18 w to 0.26 w, then a cloth whose top and
        // bottom edges are matching curves, so it seems to wave. The gradient runs down to 0.6 h,
        // just past the cloth's lowest point.
        return [cloth](cairo_t* cr, int w, int h) {
            SetColour(cr, Hex("d8d8d8"));
            cairo_rectangle(cr, w * 0.18, h * 0.08, w * 0.08, h * 0.86);
            cairo_fill(cr);
            cairo_move_to(cr, w * 0.26, h * 0.1);
            cairo_curve_to(cr, w * 0.5, h * 0.02, w * 0.7, h * 0.3, w * 0.94, h * 0.22);
            cairo_line_to(cr, w * 0.94, h * 0.56);
            cairo_curve_to(cr, w * 0.7, h * 0.64, w * 0.5, h * 0.36, w * 0.26, h * 0.46);
            cairo_close_path(cr);
            FillVertical(cr, 0, h * 0.6, Lighter(cloth, 0.3), Darker(cloth, 0.25));
        };
    };
    // The select flag's cloth is gold and the cue flag's white. Both come from the same painter,
    // so their outlines match pixel for pixel.
    AddAlphaPair(out, "pool_selflag", 32, 32, Hex("c09020"), flag(Hex("ffc83c")));
    out.push_back(ColourOnly("pool_cueflag", 32, 32, Hex("a0a0a0"), flag(Hex("f4f4f4"))));

    // Tab marker: a four-pointed gold sparkle.
    AddAlphaPair(out, "pool_shine", 64, 64, Hex("e8b040"), [](cairo_t* cr, int w, int h) {
        const double cx = w / 2.0, cy = h / 2.0;
        // The glow fades from a pale gold centre at alpha 0.9 to fully clear at 0.45 w, under the
        // star.
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.7, 0.2, 0.0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        // The path starts at the top point. y = 2 matches the i = 8 vertex, cy − 0.47 w = 32 −
        // 30.08 ≈ 2 for w = 64, so closing the path adds no stray edge.
        cairo_move_to(cr, cx, 2);
        // Vertices step by π/4 from the top. Odd i give inner corners at 0.1 w, and even i give
        // the four points at 0.47 w, pointing right, down, left and up.
        for (int i = 1; i <= 8; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 4;
            const double r = i % 2 == 0 ? w * 0.47 : w * 0.1;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        SetColour(cr, Hex("fff2c0"));
        cairo_fill(cr);
    });
    // Tab hover: a soft ring of light round the pointer.
    AddAlphaPair(out, "pool_flare", 64, 64, Hex("80c0ff"), [](cairo_t* cr, int w, int h) {
        const double cx = w / 2.0, cy = h / 2.0;
        cairo_pattern_t* ring = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.5);
        // The stops dip from a bright centre to alpha 0.25 at 0.18 of the radius, rise to 0.55 at
        // 0.62 and fall away by 0.72. This leaves a ring about 20 px from the centre (0.62 × 32).
        cairo_pattern_add_color_stop_rgba(ring, 0.0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(ring, 0.18, 0.7, 0.85, 1, 0.25);
        cairo_pattern_add_color_stop_rgba(ring, 0.62, 0.5, 0.75, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(ring, 0.72, 0.5, 0.75, 1, 0.15);
        cairo_pattern_add_color_stop_rgba(ring, 1.0, 0.5, 0.75, 1, 0.0);
        cairo_set_source(cr, ring);
        cairo_paint(cr);
        cairo_pattern_destroy(ring);
    });
    // Ball shadow: a centred soft disc.
    AddAlphaPair(out, "pool_shadow", 64, 64, Hex("000000"), [](cairo_t* cr, int w, int h) {
        const double cx = w / 2.0, cy = h / 2.0;
        cairo_pattern_t* disc = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * 0.5);
        // Darkness falls from 0.85 at the centre to 0.6 at 0.55 of the radius, then to nothing at
        // the edge, giving a firm core and a soft rim.
        cairo_pattern_add_color_stop_rgba(disc, 0.0, 0, 0, 0, 0.85);
        cairo_pattern_add_color_stop_rgba(disc, 0.55, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(disc, 1.0, 0, 0, 0, 0.0);
        cairo_set_source(cr, disc);
        cairo_paint(cr);
        cairo_pattern_destroy(disc);
    });
}

void Choosers(std::vector<Recipe>& out)
{
    // Chooser buttons (drawn 60 x 20, opaque) and the list bars behind each entry.
    auto chooser = [](bool hover) {
        // The panel-base fill goes down first, so the corners outside the rounded glass panel get
        // that colour. Hovering swaps in orange glass and a white arrow.
        return [hover](cairo_t* cr, int w, int h) {
            Fill(cr, kInk);
            GlassPanel(cr, 1, 1, w - 2, h - 2, h * 0.3, hover ? Hex("c86a10") : kInkTop,
                       hover ? Hex("6a2800") : kInk, kGold);
            // The downward triangle is sized from the height: for h = 32 its top edge spans 19.2
            // px at y ≈ 12.2 and its point is at y ≈ 23.0, a little below the middle.
            const double cx = w * 0.5, cy = h * 0.52;
            cairo_move_to(cr, cx - h * 0.3, cy - h * 0.14);
            cairo_line_to(cr, cx + h * 0.3, cy - h * 0.14);
            cairo_line_to(cr, cx, cy + h * 0.2);
            cairo_close_path(cr);
            SetColour(cr, hover ? Hex("ffffff") : kCream);
            cairo_fill(cr);
        };
    };
    out.push_back(Opaque("pool_menu", 64, 32, chooser(false)));
    out.push_back(Opaque("pool_menu2", 64, 32, chooser(true)));
    // The idle list bar is a dark gradient with a 1 px highlight along its top row. listbar2 below
    // is the selected look: orange, with a highlight over the top 45 %.
    out.push_back(Opaque("pool_listbar1", 256, 32, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex("2a3e60"), Hex("0e1828"));
        cairo_rectangle(cr, 0, 0, w, 1);
        SetColour(cr, Rgb{1, 1, 1, 0.25});
        cairo_fill(cr);
    }));
    out.push_back(Opaque("pool_listbar2", 256, 32, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex("f0a030"), Hex("8a4000"));
        cairo_rectangle(cr, 0, 0, w, h * 0.45);
        SetColour(cr, Rgb{1, 1, 1, 0.18});
        cairo_fill(cr);
    }));
}

void Hud(std::vector<Recipe>& out)
{
    // The spin indicator: the cue ball's face with a cross and rings.
    AddAlphaPair(out, "pool_cueball", 128, 128, Hex("d8d4c8"), [](cairo_t* cr, int w, int h) {
        // r = 0.47 w leaves a 3.8 px margin in the 128 px picture for the 2.5 px gold rim stroked
        // at r − 1.
        const double cx = w / 2.0, cy = h / 2.0, r = w * 0.47;
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        // The gradient's inner circle is shifted up and left by 0.3 r and 0.35 r, putting a
        // highlight at the top left. The arc's path is still current, so the fill stays inside the
        // circle.
        cairo_pattern_t* face =
            cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(face, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(face, 0.7, 0.9, 0.88, 0.82, 0.9);
        cairo_pattern_add_color_stop_rgba(face, 1, 0.62, 0.6, 0.56, 0.9);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        SetColour(cr, Rgb{0.2, 0.25, 0.35, 0.55});
        cairo_set_line_width(cr, 1.2);
        // Two rings, at a third and two thirds of the radius, plus the cross through the centre
        // mark positions on the face, all under one translucent blue-grey.
        for (const double f : {0.33, 0.66}) {
            cairo_arc(cr, cx, cy, r * f, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx + r, cy);
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx, cy + r);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
        SetColour(cr, Rgb{0.9, 0.75, 0.4, 0.9});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    });
    // The bottom bar behind the status line, fading in from the left.
    AddAlphaPair(out, "pool_titledown", 512, 64, kInk, [](cairo_t* cr, int w, int h) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Rgb{0.13, 0.22, 0.35, 0.85}, Rgb{0.03, 0.06, 0.1, 0.95});
        cairo_rectangle(cr, 0, 0, w, 2);
        SetColour(cr, kGold);
        cairo_fill(cr);
        // Fade the left end out.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, w * 0.3, 0);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
        cairo_set_source(cr, fade);
        cairo_paint(cr);
        cairo_pattern_destroy(fade);
        // Without going back to OVER, the balls would be drawn with DEST_IN and cut the bar away
        // everywhere outside them.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (int i = 0; i < 3; ++i)
            DrawBall(cr, w - 26 - i * 30, h * 0.55, 11, Hex(kBallColours[i * 2]), 0, false);
    });
    // Name bars: the panels the rules write a player's name (top line) and state (second line)
    // on, from about a sixth of the width in.
    AddAlphaPair(out, "pool_namebar", 256, 128, kInk, [](cairo_t* cr, int w, int h) {
        GlassPanel(cr, 3, 3, w - 6, h - 6, 18, Rgb{0.14, 0.24, 0.4, 0.82},
                   Rgb{0.03, 0.07, 0.12, 0.88}, kGold);
        // The divider between the name line and the state line runs from x = 44 to 18 px short of
        // the right edge, just above mid-height. The cue ball at (24, 0.3 h) sits beside the name
        // line.
        cairo_rectangle(cr, 44, h * 0.47, w - 62, 2);
        SetColour(cr, Rgb{0.9, 0.75, 0.4, 0.5});
        cairo_fill(cr);
        DrawBall(cr, 24, h * 0.3, 12, Hex("f7f3e8"), 0, false);
    });
}

// The rules pictures: the game's name on a plate with a ball of the game beside it.
void RulesPictures(std::vector<Recipe>& out)
{
    // Each entry gives the recipe stem, the plate's text, and the ball number drawn beside it.
    struct Game {
        const char* stem;
        const char* title;
        int ball;
    };
    const Game games[] = {
        {"tv9rule", "TARVO (9)", 9}, {"tv15rule", "TARVO (15)", 15},   {"conrule", "TOURNAMENT", 9},
        {"3rule", "3-BALL", 3},      {"strrule", "STRAIGHT POOL", 14}, {"8rule", "8-BALL", 8},
        {"15rule", "15-BALL", 15},   {"9rule", "9-BALL", 9},           {"rotrule", "ROTATION", 1},
        {"10rule", "10-BALL", 10},   {"blarule", "BLACKJACK", 11}};
    // title and ball are copied into locals so the lambda captures a std::string and an int by
    // value.
    for (const Game& g : games) {
        const std::string title = g.title;
        const int ball = g.ball;
        AddAlphaPair(
            out, std::string("pool_") + g.stem, 256, 64, kInk,
            [title, ball](cairo_t* cr, int w, int h) {
                GlassPanel(cr, 2, 4, w - 4, h - 8, (h - 8) / 2.0, Rgb{0.14, 0.26, 0.42, 0.9},
                           Rgb{0.02, 0.06, 0.12, 0.92}, kGold);
                // The ball colour follows the Balls mapping. 8 is near-black, 1 to 7 use entry
                // ball − 1, and 9 to 15 use entry ball − 9, so "TARVO (15)" shows entry 6 and
                // "BLACKJACK" (11) shows entry 2.
                const Rgb colour =
                    ball == 8 ? Hex("121212") : Hex(kBallColours[ball <= 8 ? ball - 1 : ball - 9]);
                // The ball fills the plate's left square: centre at h/2 + 2 (34 px for h = 64),
                // radius 0.36 h ≈ 23 px. Numbers above 8 pass true as the last argument, as
                // Fittings does for ball 11.
                DrawBall(cr, h / 2.0 + 2, h / 2.0, h * 0.36, colour, ball, ball > 8);
                // The text is fitted to the width right of that square less 16 px (176 px for a
                // 256 × 64 plate), at most 24. It is centred in that space at (w + h)/2 = 160.
                const double size = FitSize(cr, title, 24, w - h - 16.0);
                CentredText(cr, title, (w + h) / 2.0, h / 2.0, size, true, kCream, &kShadow);
            });
    }
}

// The front end's buttons share one shape (bt1_a); "2" is the hovered look.
void Buttons(std::vector<Recipe>& out)
{
    auto button = [](const std::string& text, bool hover) {
        return [text, hover](cairo_t* cr, int w, int h) {
            GlassPanel(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0, hover ? Hex("f0a030") : Hex("2e8a52"),
                       hover ? Hex("8a3c00") : Hex("0c3a20"), hover ? Hex("fff0c0") : kGold);
            CentredText(cr, text, w / 2.0, h / 2.0, h * 0.5, true, hover ? Hex("ffffff") : kCream,
                        &kShadow);
        };
    };
    // The shared coverage: the rounded button shape.
    out.push_back(Recipe{"pool_bt1_a", 128, 32, false, [](cairo_t* cr, int w, int h) {
                             Fill(cr, Rgb{0, 0, 0, 1});
                             RoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
                             cairo_set_source_rgb(cr, 1, 1, 1);
                             cairo_fill(cr);
                         }});
    // Each stem yields a "1" (normal) and a "2" (hovered) colour picture, 14 in all, with the
    // label drawn at half the button's height.
    const std::pair<const char*, const char*> names[] = {
        {"newgamebt", "New Game"},  {"continuebt", "Continue"}, {"loginbt", "Login"},
        {"registerbt", "Register"}, {"leavebt", "Leave"},       {"moveonbt", "Next >>"},
        {"movebackbt", "<< Back"}};
    for (const auto& [stem, text] : names) {
        out.push_back(ColourOnly(std::string("pool_") + stem + "1", 128, 32, Hex("0c3a20"),
                                 button(text, false)));
        out.push_back(ColourOnly(std::string("pool_") + stem + "2", 128, 32, Hex("8a3c00"),
                                 button(text, true)));
    }
    // The room icon at the start of every lobby row: a little table seen from above.
    out.push_back(Opaque("pool_roomicon", 32, 32, [](cairo_t* cr, int w, int h) {
        Fill(cr, kInk);
        // A brown rim goes down first, then felt inset 3 px inside it. The six pockets sit at the
        // felt's corners and the middle of its long sides (x = 6, w/2, w − 6; y = 10, h − 10).
        RoundedRect(cr, 3, 7, w - 6, h - 14, 3);
        SetColour(cr, Hex("6a3a1a"));
        cairo_fill(cr);
        cairo_rectangle(cr, 6, 10, w - 12, h - 20);
        SetColour(cr, kFelt);
        cairo_fill(cr);
        for (const double x : {6.0, w / 2.0, w - 6.0})
            for (const double y : {10.0, h - 10.0}) {
                cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
                SetColour(cr, Hex("000000"));
                cairo_fill(cr);
            }
        DrawBall(cr, w * 0.4, h * 0.5, 2.5, Hex("f7f3e8"), 0, false);
        DrawBall(cr, w * 0.65, h * 0.5, 2.5, Hex("d42424"), 0, false);
    }));
}

// Titles of the front-end screens (150 x 32).
void Titles(std::vector<Recipe>& out)
{
    const std::pair<const char*, const char*> titles[] = {{"quickplay", "Quick Play"},
                                                          {"netplay", "Network Play"},
                                                          {"pref", "Preferences"},
                                                          {"highscore", "High Scores"},
                                                          {"help", "Help"}};
    for (const auto& [stem, text] : titles) {
        const std::string label = text;
        AddAlphaPair(out, std::string("pool_") + stem, 150, 32, kGold,
                     [label](cairo_t* cr, int w, int h) {
                         cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_ITALIC,
                                                CAIRO_FONT_WEIGHT_BOLD);
                         // Titles start at size 21 and shrink in proportion when wider than w − 8.
                         // For example, an advance of 170 px in the 150 px picture gives 21 × 142
                         // / 170 ≈ 17.5.
                         cairo_set_font_size(cr, 21);
                         cairo_text_extents_t e;
                         cairo_text_extents(cr, label.c_str(), &e);
                         if (e.x_advance > w - 8) {
                             cairo_set_font_size(cr, 21 * (w - 8) / e.x_advance);
                             cairo_text_extents(cr, label.c_str(), &e);
                         }
                         // This centres the ink box, not the advance: subtracting the bearings
                         // places the glyphs' visible extents in the middle of the picture.
                         const double x = (w - e.width) / 2 - e.x_bearing;
                         const double y = (h - e.height) / 2 - e.y_bearing;
                         // A shadow copy offset by 1.5 px at alpha 0.7 goes down first, then the
                         // text itself on top.
                         cairo_move_to(cr, x + 1.5, y + 1.5);
                         cairo_text_path(cr, label.c_str());
                         SetColour(cr, Rgb{0, 0, 0, 0.7});
                         cairo_fill(cr);
                         cairo_move_to(cr, x, y);
                         cairo_text_path(cr, label.c_str());
                         // The gradient spans from the top of the glyphs (y + y_bearing) to the
                         // baseline, pale at the top and darker gold at the base.
                         FillVertical(cr, y + e.y_bearing, y, Hex("fff4c8"), Hex("d8a040"));
                     });
    }
}

} // namespace

void PoolFrontEndPictures(std::vector<Recipe>& out);

std::vector<Recipe> PoolRecipes()
{
    // The order of these calls sets the order of the returned list; the scene recipes are moved in
    // last.
    std::vector<Recipe> out;
    Balls(out);
    Markers(out);
    Choosers(out);
    Hud(out);
    RulesPictures(out);
    Buttons(out);
    Titles(out);
    PoolFrontEndPictures(out);
    for (Recipe& r : PoolSceneRecipes())
        out.push_back(std::move(r));
    return out;
}
