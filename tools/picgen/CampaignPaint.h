// Shared pieces of the campaign's recipes: the one palette, the sheet layout every creature
// uses and the cell painter that cuts a picture into equal frames. Kept apart from Paint.h so
// the menu and pool recipes do not see quellbay's campaign layout.
#pragma once

#include "Paint.h"
#include "Recipe.h"

#include <functional>
#include <vector>

namespace campaign {

// The campaign palette: every sprite mixes from these.
namespace colour {
inline const Rgb kOutline = Hex("141820");
inline const Rgb kSteel = Hex("6f7a86");
inline const Rgb kSteelDark = Hex("39414b");
inline const Rgb kFloor = Hex("4a5058");
inline const Rgb kRust = Hex("a0522d");
inline const Rgb kTeal = Hex("2ab3a6");
inline const Rgb kCyan = Hex("5fe3ff");
inline const Rgb kRed = Hex("d8383a");
inline const Rgb kBlue = Hex("3a6fd8");
inline const Rgb kGold = Hex("e8b83a");
inline const Rgb kGreen = Hex("5cc85a");
inline const Rgb kPurple = Hex("8e4ad0");
inline const Rgb kOrange = Hex("e07a2a");
inline const Rgb kSkin = Hex("e0b090");
inline const Rgb kWhite = Hex("f4f6f8");
inline const Rgb kKey = Hex("ff00ff"); // colour key of the keyed thumbnails
} // namespace colour

// Creature sheets: 48 x 48 cells, one row per facing direction (north, north-west, west,
// south-west, south, south-east, east, north-east), each row holding every action group at the
// offsets below. The object files name these frames, so the layout is part of the content.
inline constexpr int kCreatureCell = 48;
inline constexpr int kCreatureRowFrames = 32;
enum class Action { Idle, Move, Fire, Melee, Special, Death, Vanish };
struct ActionFrames {
    Action action;
    int offset;
    int count;
};
inline constexpr ActionFrames kCreatureActions[] = {
    {Action::Idle, 0, 2},    {Action::Move, 2, 4},     {Action::Fire, 6, 3},
    {Action::Melee, 9, 4},   {Action::Special, 13, 4}, {Action::Death, 17, 6},
    {Action::Vanish, 23, 6},
};

// The unit step of a direction index 0..7 (north first, counter-clockwise), y downwards.
void DirectionStep(int direction, double& dx, double& dy);

// Paints `frames` cells of cw x ch, `perRow` to a row; each call sees its cell at the origin,
// clipped to it.
void PaintCells(cairo_t* cr, int frames, int perRow, int cw, int ch,
                const std::function<void(cairo_t*, int frame)>& paint);

// A dark outline stroke of the current path, keeping the path.
void Outline(cairo_t* cr, double width);
// A filled ellipse path centred on (cx, cy).
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a gradient lit from the top left.
void FillLit(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& base);

// The three groups of campaign recipes.
std::vector<Recipe> CreatureRecipes();
std::vector<Recipe> ObjectRecipes();
std::vector<Recipe> TileRecipes();

} // namespace campaign
