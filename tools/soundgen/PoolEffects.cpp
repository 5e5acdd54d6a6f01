#include "PoolEffects.h"
#include "Effects.h"

#include <cmath>

namespace {

struct PoolRecipe {
    const char* name;
    double seconds;
    float (*sample)(double t, EffectState& state);
};

float Decay(double t, double rate)
{
    return static_cast<float>(std::exp(-t * rate));
}

// Two hard resin balls: a bright knock of inharmonic partials that dies in a few ms.
float BallClick(double t, EffectState& s)
{
    const float ring = 0.55f * s.a.Sine(3150.0) * Decay(t, 95.0) +
                       0.35f * s.b.Sine(4870.0) * Decay(t, 130.0) +
                       0.25f * s.c.Sine(7230.0) * Decay(t, 170.0);
    const float tick = s.high.Process(s.noise.Next()) * Decay(t, 900.0);
    return ring + 0.6f * tick;
}

// A ball falling into a pocket: a knock on the liner, a hollow thud and a short rattle.
float PocketDrop(double t, EffectState& s)
{
    const float knock = (0.5f * s.a.Sine(1900.0) + 0.3f * s.b.Sine(2650.0)) * Decay(t, 70.0);
    const double late = t - 0.09;
    const float thud =
        late > 0 ? s.c.Sine(140.0 + 60.0 * std::exp(-late * 30.0)) * Decay(late, 11.0) : 0.0f;
    s.low.SetCutoff(900.0);
    float rattle = 0.0f;
    for (const double at : {0.16, 0.23, 0.28, 0.32}) {
        const double d = t - at;
        if (d > 0)
            rattle += static_cast<float>(0.35 * std::exp(-d * 60.0));
    }
    return knock + 0.9f * thud + rattle * s.low.Process(s.noise.Next()) * 1.6f;
}

// A ball against a rubber cushion: a dull, damped knock.
float CushionKnock(double t, EffectState& s)
{
    s.low.SetCutoff(1200.0);
    const float body = 0.7f * s.a.Sine(210.0 - 40.0 * t) * Decay(t, 28.0) +
                       0.35f * s.b.Sine(520.0) * Decay(t, 45.0);
    const float slap = s.low.Process(s.noise.Next()) * Decay(t, 120.0);
    return body + 0.8f * slap;
}

// The leather tip on the cue ball: a soft woody click.
float CueHit(double t, EffectState& s)
{
    s.low.SetCutoff(3500.0);
    const float wood = 0.5f * s.a.Sine(1320.0) * Decay(t, 55.0) +
                       0.35f * s.b.Sine(2210.0) * Decay(t, 80.0) +
                       0.3f * s.c.Sine(420.0) * Decay(t, 35.0);
    const float puff = s.low.Process(s.noise.Next()) * Decay(t, 300.0);
    return wood + 0.7f * puff;
}

// The notice at the end of a game: two bell-like notes, a fourth apart.
float Chime(double t, EffectState& s)
{
    auto bell = [](double f, double age, Oscillator& o) {
        if (age < 0)
            return 0.0f;
        const float attack = static_cast<float>(std::min(1.0, age / 0.004));
        return attack * static_cast<float>(std::exp(-age * 4.5)) *
               (o.Sine(f) * 0.7f + 0.2f * static_cast<float>(std::sin(2 * kPi * f * 2.76 * age)) +
                0.1f * static_cast<float>(std::sin(2 * kPi * f * 5.4 * age)));
    };
    return bell(659.26, t, s.a) + bell(880.0, t - 0.18, s.b);
}

const PoolRecipe kRecipes[] = {
    {"clickbb", 0.14, BallClick}, {"poolpot", 0.55, PocketDrop}, {"clicke", 0.20, CushionKnock},
    {"hit", 0.16, CueHit},        {"info", 1.10, Chime},
};

} // namespace

bool IsPoolEffect(const std::string& name)
{
    for (const PoolRecipe& r : kRecipes)
        if (name == r.name)
            return true;
    return false;
}

std::vector<float> RenderPoolEffect(const std::string& name)
{
    for (const PoolRecipe& r : kRecipes) {
        if (name != r.name)
            continue;
        EffectState state;
        Audio audio;
        const auto frames = static_cast<std::size_t>(r.seconds * kSampleRate);
        audio.samples.resize(frames);
        for (std::size_t i = 0; i < frames; ++i)
            audio.samples[i] = r.sample(static_cast<double>(i) / kSampleRate, state);
        Normalise(audio, 0.8f);
        FadeEnds(audio, 0.001);
        // Halve the rate: the mean of each pair is a gentle low-pass as well.
        std::vector<float> out(frames / 2);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = 0.5f * (audio.samples[2 * i] + audio.samples[2 * i + 1]);
        return out;
    }
    return {};
}
