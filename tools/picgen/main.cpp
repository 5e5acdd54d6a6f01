// picgen: paints one of the programs' pictures with Cairo.
//   picgen NAME OUTPUT     writes one picture; the type follows OUTPUT's extension
//   picgen --list          prints every recipe: name, width, height
#include "ImageFile.h"
#include "Recipe.h"
#include "WriteReplacing.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "picgen: %s\n", message.c_str());
    return 1;
}

// Cairo's font cache and the fontconfig state that the first text drawn sets up are freed
// before exit: fontconfig leaks a little each time Cairo initialises it, and a sanitizer build
// then checks the tool itself for leaks.
struct FontCachesFreedAtExit {
    ~FontCachesFreedAtExit()
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

std::vector<Recipe> AllRecipes()
{
    std::vector<Recipe> all = MenuRecipes();
    for (auto group : {MenuScreenRecipes(), CampaignRecipes(), PoolRecipes()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    const FontCachesFreedAtExit freed;
    const std::vector<Recipe> recipes = AllRecipes();
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Recipe& recipe : recipes)
            std::printf("%s %d %d\n", recipe.name.c_str(), recipe.width, recipe.height);
        return 0;
    }
    if (argc != 3)
        return Fail("usage: picgen NAME OUTPUT | picgen --list");
    const std::string name = argv[1];
    const std::filesystem::path output = argv[2];
    for (const Recipe& recipe : recipes) {
        if (recipe.name != name)
            continue;
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, recipe.width, recipe.height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
        recipe.paint(cr, recipe.width, recipe.height);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        std::string bytes;
        std::string error;
        const bool encoded =
            status == CAIRO_STATUS_SUCCESS &&
            EncodeImage(surface, recipe.alpha, output.extension().string(), bytes, error);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            return Fail(name + ": " + cairo_status_to_string(status));
        if (!encoded)
            return Fail(name + ": " + error);
        if (!WriteReplacing(output, bytes, error))
            return Fail(error);
        return 0;
    }
    return Fail("unknown picture " + name);
}
