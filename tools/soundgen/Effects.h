// The recipes of the generated sound effects: short mono sounds, each a few oscillators and
// filtered noise under an envelope. Lengths are fixed per recipe, so a sound's duration is
// known without rendering it.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

struct EffectRecipe {
    const char* name; // file name without ".ogg", under resources/
    double seconds;
    float (*sample)(double t, struct EffectState& state);
};

// Per-sound running state of one render.
struct EffectState {
    Oscillator a;
    Oscillator b;
    Oscillator c;
    Noise noise{12345u};
    LowPass low{2000.0};
    LowPass low2{2000.0};
    HighPass high{2000.0};
};

const std::vector<EffectRecipe>& EffectRecipes();

// Renders, normalises and fades one recipe.
Audio RenderEffect(const EffectRecipe& recipe);
