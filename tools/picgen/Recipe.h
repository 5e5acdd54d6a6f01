// A picture recipe: a name, a size and a function that paints the whole picture with Cairo.
// Recipes are grouped by the content they belong to (menus, campaign, pool); each group lives
// in its own file so the groups can grow apart. Painting must be deterministic: no clock, no
// unseeded randomness (use PaintRandom from Paint.h).
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct Recipe {
    std::string name;
    int width = 0;
    int height = 0;
    // False writes the picture without an alpha channel (24-bit TGA/BMP, JPEG).
    bool alpha = true;
    std::function<void(cairo_t*, int width, int height)> paint;
};

// quellbay's menu pictures (RecipesMenu.cpp).
std::vector<Recipe> MenuRecipes();
// quellbay's secondary menu screens (RecipesMenuScreens.cpp).
std::vector<Recipe> MenuScreenRecipes();
// quellbay's campaign: sprites, tiles, objects, HUD (RecipesCampaign.cpp).
std::vector<Recipe> CampaignRecipes();
// corvanta's pictures and textures (RecipesPool.cpp).
std::vector<Recipe> PoolRecipes();
