#include "Paint.h"
#include "Recipe.h"

std::vector<Recipe> PoolRecipes()
{
    return {};
}
