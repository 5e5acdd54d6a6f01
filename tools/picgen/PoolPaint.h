// Painting helpers of corvanta's pictures: pictures with an alpha companion (the colour over a
// matte and the coverage as a grey picture, painted from one drawing so the two always match),
// seeded grain and noise for the material textures, and the shared panel and button look.
#pragma once

#include "Paint.h"
#include "Recipe.h"

#include <functional>
#include <string>
#include <vector>

using PaintFn = std::function<void(cairo_t*, int width, int height)>;

Recipe Opaque(const std::string& name, int width, int height, PaintFn paint);
// Adds `name` (the drawing over `matte`) and `name`_a (its coverage, white = opaque).
void AddAlphaPair(std::vector<Recipe>& out, const std::string& name, int width, int height,
                  const Rgb& matte, const PaintFn& paint);
// Only the colour picture of a drawing whose coverage another picture's _a already gives.
Recipe ColourOnly(const std::string& name, int width, int height, const Rgb& matte, PaintFn paint);

// Multiplies every pixel's colour by 1 + amount * noise (noise in -1..1), seeded.
void AddNoise(cairo_t* cr, double amount, unsigned seed);
// Wavy wood grain over the whole picture; `along` the picture's x (true) or y.
void WoodGrain(cairo_t* cr, int width, int height, const Rgb& base, const Rgb& dark, unsigned seed,
               bool along);
// A rounded glassy panel: dark gradient, a light rim and a gloss band on its top half.
void GlassPanel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& top,
                const Rgb& bottom, const Rgb& rim);
// The whole picture filled with a flat colour.
void Fill(cairo_t* cr, const Rgb& colour);

// Ball colours of balls 1..7 (the stripes 9..15 repeat them) and the second set's 9..15.
extern const char* const kPoolBallColours[7];
extern const char* const kPoolSecondSet[7];
// A shaded ball as seen in a picture (not a texture), lit from the top left.
void DrawBall(cairo_t* cr, double cx, double cy, double r, const Rgb& colour, int number,
              bool stripe);
// The cue's texture: u round the cue, v from the tip (top row) to the butt; style 1 or 2.
void PaintCue(cairo_t* cr, int width, int height, int style);
// The largest size up to `size` at which bold DejaVu Sans text fits in `width` pixels.
double FitSize(cairo_t* cr, const std::string& text, double size, double width);
