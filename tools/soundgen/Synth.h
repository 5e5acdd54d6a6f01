// Small deterministic synthesis kit for the generated sound effects and music: oscillators,
// envelopes, one-pole filters and a seeded noise source. Everything is plain float arithmetic
// in a fixed order, so the same build renders the same samples on every run.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Mono or interleaved stereo samples in -1..1 at kSampleRate.
struct Audio {
    int channels = 1;
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// The C library's classic generator constants, as used elsewhere in the project.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // Uniform in -1..1.
    float Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<float>((state_ >> 16) & 0x7fff) / 16383.5f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
public:
    explicit LowPass(double cutoff) { SetCutoff(cutoff); }
    void SetCutoff(double cutoff);
    float Process(float in)
    {
        state_ += coefficient_ * (in - state_);
        return state_;
    }

private:
    float coefficient_ = 1.0f;
    float state_ = 0.0f;
};

// One-pole high-pass (the input minus its low-passed self).
class HighPass {
public:
    explicit HighPass(double cutoff) : low_(cutoff) {}
    float Process(float in) { return in - low_.Process(in); }

private:
    LowPass low_;
};

// Phase-accumulating oscillator; frequency may change every sample.
class Oscillator {
public:
    float Sine(double frequency) { return static_cast<float>(std::sin(Advance(frequency))); }
    float Triangle(double frequency);
    float Saw(double frequency);
    float Pulse(double frequency, double duty);

private:
    double Advance(double frequency);
    double phase_ = 0.0; // 0..1
};

// Attack, decay to sustain level, release at `length` seconds; times in seconds.
float Envelope(double t, double attack, double decay, double sustain, double length,
               double release);

float Clamp(float value, float low, float high);

// Midi note number to Hz (69 = A4 = 440 Hz).
double NoteFrequency(double note);

// Scales the whole buffer so that its largest magnitude is `peak` (0 < peak < 1).
void Normalise(Audio& audio, float peak);
// Linear fades of `seconds` at both ends, so no sound starts or stops with a click.
void FadeEnds(Audio& audio, double seconds);
