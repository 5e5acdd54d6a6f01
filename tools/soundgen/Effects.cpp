/*
 * Builds each sound effect one mono sample at a time. A per-effect function turns the seconds
 * since the start, together with an EffectState holding oscillators, filters and a noise source,
 * into one sample. EffectRecipes pairs each name with a length and its function. RenderEffect
 * calls that function once per frame with rising t, on one fresh state, then passes the result to
 * Normalise and FadeEnds. The oscillator calls take only a frequency, never t, so the functions
 * rely on being called exactly once per frame, in order.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace {

// For example, rate 14 at t = 0.1 s gives e^−1.4 ≈ 0.25.
double Exp(double t, double rate)
{
    return std::exp(-t * rate);
}

// Frequency gliding exponentially from `from` to `to` over `span` seconds.
double Glide(double t, double from, double to, double span)
{
    const double x = std::min(1.0, t / span);
    return from * std::pow(to / from, x);
}

float ShotLaser(double t, EffectState& s)
{
    const double f = Glide(t, 1800.0, 260.0, 0.2);
    const float tone = 0.6f * s.a.Saw(f) + 0.4f * s.b.Pulse(f * 0.5, 0.3);
    return s.low.Process(tone) * static_cast<float>(Exp(t, 14.0));
}

float ShotBlaster(double t, EffectState& s)
{
    // The cutoff is reset every sample, so the noise burst darkens from 5000 to 400 Hz over 0.25
    // s.
    s.low.SetCutoff(Glide(t, 5000.0, 400.0, 0.25));
    const float burst = s.low.Process(s.noise.Next()) * static_cast<float>(Exp(t, 18.0));
    const float thump = s.a.Sine(Glide(t, 220.0, 70.0, 0.15)) * static_cast<float>(Exp(t, 16.0));
    return 0.7f * burst + 0.8f * thump;
}

float ShotPlasma(double t, EffectState& s)
{
    const double wobble = 1.0 + 0.3 * s.b.Sine(38.0);
    const double f = Glide(t, 900.0, 350.0, 0.3) * wobble;
    return s.low.Process(s.a.Triangle(f)) * Envelope(t, 0.005, 0.1, 0.5, 0.2, 0.12);
}

float HitFlesh(double t, EffectState& s)
{
    s.low.SetCutoff(1200.0);
    const float smack = s.low.Process(s.noise.Next()) * static_cast<float>(Exp(t, 35.0));
    const float thud = s.a.Sine(Glide(t, 160.0, 60.0, 0.12)) * static_cast<float>(Exp(t, 22.0));
    return 0.8f * smack + thud;
}

// The partials at 523, 1371 and 2217 Hz decay together at rate 9. The high-filtered noise tick
// dies far faster, at rate 60.
float HitMetal(double t, EffectState& s)
{
    // Inharmonic partials ring like struck plate.
    const float ring = 0.5f * s.a.Sine(523.0) + 0.35f * s.b.Sine(1371.0) + 0.25f * s.c.Sine(2217.0);
    const float tick = s.high.Process(s.noise.Next()) * static_cast<float>(Exp(t, 60.0));
    return ring * static_cast<float>(Exp(t, 9.0)) + 0.5f * tick;
}

// Every timing scales with length: the cutoff sweep takes 0.8 of it and the boom glide 0.5. The
// final decay, rate 2.5/length, has fallen to e^−2.5 ≈ 0.08 at t = length. The small and big
// recipes run 0.9 and 2.0 s, a little past the lengths 0.8 and 1.8 used here.
float Explosion(double t, EffectState& s, double length)
{
    s.low.SetCutoff(Glide(t, 3000.0, 150.0, length * 0.8));
    // Two low-pass stages in series: the swept one, then low2.
    const float rumble = s.low2.Process(s.low.Process(s.noise.Next()));
    const float boom = s.a.Sine(Glide(t, 90.0, 35.0, length * 0.5));
    const float body = 1.6f * rumble + 0.8f * boom;
    return body * Envelope(t, 0.004, 0.1, 0.7, length * 0.35, length * 0.6) *
           static_cast<float>(Exp(t, 2.5 / length));
}

float ExplosionSmall(double t, EffectState& s)
{
    return Explosion(t, s, 0.8);
}

float ExplosionBig(double t, EffectState& s)
{
    return Explosion(t, s, 1.8);
}

// Tones stepping through `notes` (midi), each `step` seconds, with a bell-like decay.
float Steps(double t, EffectState& s, const double* notes, int count, double step, double decay)
{
    // index is clamped to count − 1, so the last note keeps ringing after count·step. local
    // restarts at each step, which restarts the envelope and decay for each note. In PickupItem, t
    // = 0.15 gives index 1 and local 0.07, and note 83 is held from 0.08 s to the recipe's 0.22 s
    // end. count must be at least 1.
    const int index = std::min(count - 1, static_cast<int>(t / step));
    const double local = t - index * step;
    const double f = NoteFrequency(notes[index]);
    const float tone = 0.7f * s.a.Sine(f) + 0.2f * s.b.Sine(f * 2.0) + 0.1f * s.c.Triangle(f * 3.0);
    return tone * Envelope(local, 0.004, 0.05, 0.6, step, 0.02) *
           static_cast<float>(Exp(local, decay));
}

float PickupItem(double t, EffectState& s)
{
    static constexpr double notes[] = {76.0, 83.0};
    return Steps(t, s, notes, 2, 0.08, 8.0);
}

float PickupHealth(double t, EffectState& s)
{
    static constexpr double notes[] = {72.0, 76.0, 79.0, 84.0};
    return Steps(t, s, notes, 4, 0.07, 6.0);
}

float PickupKey(double t, EffectState& s)
{
    const float bell = 0.6f * s.a.Sine(1568.0) + 0.3f * s.b.Sine(2352.0) + 0.2f * s.c.Sine(3920.0);
    return bell * Envelope(t, 0.002, 0.05, 0.8, 0.6, 0.0) * static_cast<float>(Exp(t, 5.0));
}

float PickupCrystal(double t, EffectState& s)
{
    // The 1% shimmer at 18 Hz is computed from t directly rather than from an oscillator.
    const double shimmer = 1.0 + 0.01 * std::sin(2.0 * kPi * 18.0 * t);
    const float sparkle = 0.5f * s.a.Sine(1318.5 * shimmer) + 0.4f * s.b.Sine(1975.5 * shimmer) +
                          0.2f * s.c.Sine(2637.0);
    return sparkle * Envelope(t, 0.003, 0.08, 0.5, 0.35, 0.1) * static_cast<float>(Exp(t, 4.0));
}

float Door(double t, EffectState& s, bool opening)
{
    const double length = 0.7;
    // Opening sweeps the cutoff up from 600 to 4000 Hz with the motor rising from 90 Hz. Closing
    // sweeps it down, with the motor falling from 130 Hz.
    s.low.SetCutoff(opening ? Glide(t, 600.0, 4000.0, length) : Glide(t, 4000.0, 500.0, length));
    const float hiss = s.low.Process(s.noise.Next()) * Envelope(t, 0.05, 0.1, 0.7, 0.5, 0.2);
    const float motor = s.low2.Process(s.a.Saw(opening ? 90.0 + 40.0 * t : 130.0 - 40.0 * t)) *
                        Envelope(t, 0.03, 0.1, 0.6, 0.55, 0.15);
    const double clunkAt = opening ? 0.0 : 0.55;
    // The clunk lands at the start when opening and at 0.55 s when closing. Before clunkAt, b is
    // still called each frame but its output is multiplied by zero.
    const float clunk = s.b.Sine(Glide(std::max(0.0, t - clunkAt), 140.0, 50.0, 0.1)) *
                        (t >= clunkAt ? static_cast<float>(Exp(t - clunkAt, 25.0)) : 0.0f);
    return 0.6f * hiss + 0.5f * motor + 0.9f * clunk;
}

float DoorOpen(double t, EffectState& s)
{
    return Door(t, s, true);
}

float DoorClose(double t, EffectState& s)
{
    return Door(t, s, false);
}

float Teleport(double t, EffectState& s)
{
    // Frequency modulation: b runs at 1.5 times the carrier and swings it by up to 0.8 f. The
    // tremolo uses std::sin of t, so its gain stays within 0.4..1.0 at 14 Hz.
    const double f = Glide(t, 200.0, 2400.0, 0.9);
    const double modulator = s.b.Sine(f * 1.5) * f * 0.8;
    const float tone = s.a.Sine(f + modulator);
    const float tremolo = 0.7f + 0.3f * static_cast<float>(std::sin(2.0 * kPi * 14.0 * t));
    return s.low.Process(tone) * tremolo * Envelope(t, 0.05, 0.2, 0.8, 0.75, 0.25);
}

float CreatureDeath(double t, EffectState& s)
{
    s.low.SetCutoff(Glide(t, 1500.0, 300.0, 0.6));
    const double f = Glide(t, 220.0, 55.0, 0.6) * (1.0 + 0.05 * s.b.Sine(23.0));
    const float growl = s.low.Process(s.a.Saw(f) + 0.3f * s.noise.Next());
    return growl * Envelope(t, 0.01, 0.15, 0.7, 0.45, 0.15);
}

float PlayerHurt(double t, EffectState& s)
{
    s.low.SetCutoff(900.0);
    const double f = Glide(t, 190.0, 120.0, 0.25);
    const float voice = s.low.Process(s.a.Saw(f)) + 0.3f * s.low2.Process(s.b.Pulse(f * 2.0, 0.4));
    return voice * Envelope(t, 0.01, 0.06, 0.6, 0.18, 0.07);
}

// Two short alarm beeps; the level plays it once per second near the end of the time limit.
float OutOfTime(double t, EffectState& s)
{
    // The first beep, at 988 Hz, plays for t < 0.16. The second, at 784 Hz, follows, with its
    // envelope clock starting at 0.2 s.
    const double beep = t < 0.16 ? t : t - 0.2;
    const double f = t < 0.16 ? 988.0 : 784.0;
    const float tone = 0.7f * s.a.Triangle(f) + 0.3f * s.b.Sine(f * 2.0);
    return s.low.Process(tone) * Envelope(beep, 0.005, 0.03, 0.8, 0.12, 0.03);
}

// Heavy bulkheads unlocking everywhere: a clunk, a long hiss and a two-tone chime.
float ShipDoorsOpen(double t, EffectState& s)
{
    s.low.SetCutoff(Glide(t, 800.0, 5000.0, 1.2));
    const float hiss = s.low.Process(s.noise.Next()) * Envelope(t, 0.15, 0.3, 0.6, 1.2, 0.4);
    const float clunk = s.a.Sine(Glide(t, 110.0, 40.0, 0.15)) * static_cast<float>(Exp(t, 12.0));
    // The chime starts 0.25 s in. It plays 659.3 Hz for 0.3 s, then 523.3 Hz with its envelope
    // restarted.
    const double chimeT = t - 0.25;
    const double chimeF = chimeT < 0.3 ? 659.3 : 523.3;
    const float chime = chimeT < 0.0
                            ? 0.0f
                            : s.b.Sine(chimeF) * Envelope(chimeT < 0.3 ? chimeT : chimeT - 0.3,
                                                          0.005, 0.1, 0.5, 0.25, 0.3);
    return 0.45f * hiss + 0.9f * clunk + 0.5f * chime;
}

// A rising major arpeggio ending on a held chord.
float ShipClearArea(double t, EffectState& s)
{
    static constexpr double notes[] = {72.0, 76.0, 79.0, 84.0};
    // index steps every 0.12 s and stops at 3. Steps 0..2 stack notes 72, then 72+76, then
    // 72+76+79. From 0.36 s the three oscillators shift to 76, 79 and 84 for the held chord. That
    // chord's envelope restarts at 0.36 s with a 0.9 s hold instead of 0.12. For example, t = 0.25
    // gives index 2, notes 72, 76 and 79, and local 0.01.
    const int index = std::min(3, static_cast<int>(t / 0.12));
    float sum = 0.0f;
    Oscillator* oscillators[] = {&s.a, &s.b, &s.c};
    // Capped at 2 because only three oscillators exist.
    for (int i = 0; i <= std::min(index, 2); ++i) {
        const double f = NoteFrequency(notes[i + (index == 3 ? 1 : 0)]);
        sum += 0.4f * oscillators[i]->Triangle(f);
    }
    const double local = index == 3 ? t - 0.36 : t - index * 0.12;
    return s.low.Process(sum) * Envelope(local, 0.005, 0.08, 0.7, index == 3 ? 0.9 : 0.12, 0.3);
}

} // namespace

const std::vector<EffectRecipe>& EffectRecipes()
{
    // Built once, on the first call, and returned by reference after that. Each entry's second
    // field is the rendered length in seconds.
    static const std::vector<EffectRecipe> recipes = {
        {"shot_laser", 0.25, ShotLaser},         {"shot_blaster", 0.3, ShotBlaster},
        {"shot_plasma", 0.35, ShotPlasma},       {"hit_flesh", 0.2, HitFlesh},
        {"hit_metal", 0.45, HitMetal},           {"explosion_small", 0.9, ExplosionSmall},
        {"explosion_big", 2.0, ExplosionBig},    {"pickup_item", 0.22, PickupItem},
        {"pickup_health", 0.4, PickupHealth},    {"pickup_key", 0.7, PickupKey},
        {"pickup_crystal", 0.5, PickupCrystal},  {"door_open", 0.75, DoorOpen},
        {"door_close", 0.75, DoorClose},         {"teleport", 1.0, Teleport},
        {"creature_death", 0.65, CreatureDeath}, {"player_hurt", 0.3, PlayerHurt},
        {"outoftime", 0.4, OutOfTime},           {"ship_doorsopen", 1.7, ShipDoorsOpen},
        {"ship_cleararea", 1.6, ShipClearArea},
    };
    return recipes;
}

Audio RenderEffect(const EffectRecipe& recipe)
{
    Audio audio;
    audio.channels = 1;
    const std::size_t frames = static_cast<std::size_t>(recipe.seconds * kSampleRate);
    audio.samples.resize(frames);
    EffectState state;
    for (std::size_t i = 0; i < frames; ++i) {
        audio.samples[i] = recipe.sample(static_cast<double>(i) / kSampleRate, state);
    }
    Normalise(audio, 0.7f);
    FadeEnds(audio, 0.005);
    return audio;
}
