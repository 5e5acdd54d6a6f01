/*
 * Small synthesis blocks: phase-accumulating oscillators, a one-pole filter coefficient, a linear
 * envelope, and level and fade passes over interleaved Audio.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

void LowPass::SetCutoff(double cutoff)
{
    const double clamped = std::clamp(cutoff, 1.0, kSampleRate * 0.45);
    // The clamp keeps the one-pole coefficient 1 - exp(-2π·fc/fs) strictly between 0 and 1.
    coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * clamped / kSampleRate));
}

double Oscillator::Advance(double frequency)
{
    // Phase is kept in cycles within [0, 1). The angle returned is the one before stepping, so a
    // fresh oscillator starts at phase 0.
    const double angle = phase_ * 2.0 * kPi;
    phase_ += frequency / kSampleRate;
    phase_ -= std::floor(phase_);
    return angle;
}

float Oscillator::Triangle(double frequency)
{
    const double p = Advance(frequency) / (2.0 * kPi);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float Oscillator::Saw(double frequency)
{
    const double p = Advance(frequency) / (2.0 * kPi);
    return static_cast<float>(2.0 * p - 1.0);
}

float Oscillator::Pulse(double frequency, double duty)
{
    const double p = Advance(frequency) / (2.0 * kPi);
    return p < duty ? 1.0f : -1.0f;
}

float Envelope(double t, double attack, double decay, double sustain, double length, double release)
{
    if (t < 0.0) {
        return 0.0f;
    }
    double level = 0.0;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    } else {
        level = sustain;
    }
    // The release fades linearly from the level reached at length; the inner call passes length +
    // 1 so it skips this branch. With attack 0.1, decay 0.2, sustain 0.6, length 0.4 and release
    // 0.2, t = 0.5 gives 0.6 * 0.5 = 0.3.
    if (t > length) {
        const double held = Envelope(length, attack, decay, sustain, length + 1.0, release);
        level = release <= 0.0 ? 0.0 : held * std::max(0.0, 1.0 - (t - length) / release);
    }
    return static_cast<float>(level);
}

float Clamp(float value, float low, float high)
{
    return std::min(high, std::max(low, value));
}

double NoteFrequency(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Normalise(Audio& audio, float peak)
{
    float largest = 0.0f;
    for (const float s : audio.samples) {
        largest = std::max(largest, std::fabs(s));
    }
    if (largest <= 0.0f) {
        return;
    }
    const float gain = peak / largest;
    for (float& s : audio.samples) {
        s *= gain;
    }
}

void FadeEnds(Audio& audio, double seconds)
{
    const std::size_t frames = audio.Frames();
    // Capped at half the frames so the two ramps never overlap; the first and last frames end at
    // 0.
    const std::size_t fade = std::min(frames / 2, static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < audio.channels; ++c) {
            audio.samples[i * audio.channels + c] *= gain;
            audio.samples[(frames - 1 - i) * audio.channels + c] *= gain;
        }
    }
}
