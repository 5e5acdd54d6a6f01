// corvanta's entry: the one application object, the framework's Create and, when that
// succeeds, its frame loop. A failed start-up exits with status 1 after saying why.
#include "GlyphSource.h"
#include "PoolGameApp.h"

#include <SDL.h>

#include <cstdio>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "corvanta: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        PoolGameApp application;
        if (Failed(application.Create()))
            std::fprintf(stderr, "corvanta: start-up failed\n");
        else
            status = application.Run();
    }
    SDL_Quit();
    platform::ReleaseFontLookups();
    return status;
}
