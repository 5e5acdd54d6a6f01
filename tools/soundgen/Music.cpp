/*
 * Turns each song's text notation into stereo samples. The melody and chords are parsed first.
 * Every voice is then rendered note by note into a LoopBuffer whose writes wrap modulo the song's
 * length, so a tail that rings past the last bar lands on the opening frames. RenderSong drives it
 * all: it repeats the melody, cycles the chords bar by bar, and adds bass, pad, optional arpeggio
 * and drums. The lead goes into the mix and into a separate buffer, which AddEcho reads only after
 * every note is in. Snare and hat draw from one seeded Noise, so the drums depend on the order of
 * the calls.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

struct Note {
    int step = 0;   // sixteenths from the start of the song
    int length = 0; // sixteenths
    int pitch = -1; // midi; -1 = rest
};

struct Chord {
    int root = 0; // pitch class 0..11
    bool minor = false;
};

// Maps a note letter to its pitch class with C as 0. For example, 'E' is index 4 of the table and
// gives 4; anything outside A..G gives -1.
int PitchClass(char letter)
{
    static constexpr int classes[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    return letter >= 'A' && letter <= 'G' ? classes[letter - 'A'] : -1;
}

// "C#5", "Bb4", "r" -> midi or -1 for a rest; false when it is not a note.
bool ParsePitch(const std::string& text, int& pitch)
{
    if (text == "r") {
        pitch = -1;
        return true;
    }
    if (text.size() < 2 || PitchClass(text[0]) < 0) {
        return false;
    }
    int pc = PitchClass(text[0]);
    std::size_t at = 1;
    if (text[at] == '#' || text[at] == 'b') {
        pc += text[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit 0..8 must remain, so "C10" or "C#" is rejected.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') {
        return false;
    }
    // MIDI numbering with C4 as 60: "A4" gives 12*5+9 = 69 and "C#5" gives 12*6+1 = 73. A flat on
    // C reaches the octave below, so "Cb4" gives 59.
    pitch = 12 * (text[at] - '0' + 1) + pc;
    return true;
}

// Reads space-separated pitch:length tokens. Each note's start step is the running sum of the
// earlier lengths, so "A4:4 C5:2" puts C5 at step 4 and total at 6. Notes are appended, and an
// empty text fails because total stays 0.
bool ParseMelody(const char* text, std::vector<Note>& notes, int& total)
{
    std::istringstream in(text);
    std::string token;
    total = 0;
    while (in >> token) {
        const std::size_t colon = token.find(':');
        Note note;
        if (colon == std::string::npos || !ParsePitch(token.substr(0, colon), note.pitch)) {
            return false;
        }
        // atoi yields 0 for a missing or non-numeric length, which the range check rejects;
        // lengths run 1..64 sixteenths.
        note.length = std::atoi(token.c_str() + colon + 1);
        if (note.length <= 0 || note.length > 64) {
            return false;
        }
        note.step = total;
        total += note.length;
        notes.push_back(note);
    }
    return total > 0;
}

// One chord per token: a root letter, an optional # or b, then 'm' for minor. Any further
// characters are ignored, so "G7" is major and "Am7" minor.
bool ParseChords(const char* text, std::vector<Chord>& chords)
{
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        Chord chord;
        const int pc = PitchClass(token[0]);
        if (pc < 0) {
            return false;
        }
        std::size_t at = 1;
        chord.root = pc;
        if (at < token.size() && (token[at] == '#' || token[at] == 'b')) {
            chord.root += token[at] == '#' ? 1 : -1;
            ++at;
        }
        // Wraps accidentals into 0..11; for example, "Cb" is -1 + 12 = 11.
        chord.root = (chord.root + 12) % 12;
        chord.minor = at < token.size() && token[at] == 'm';
        chords.push_back(chord);
    }
    return !chords.empty();
}

// A stereo buffer written modulo its length, so tails wrap round to the start.
class LoopBuffer {
public:
    // Interleaved left/right floats, two per frame, starting at zero; the frame count must be
    // nonzero for the modulo in Add.
    explicit LoopBuffer(std::size_t frames) : frames_(frames), samples_(frames * 2, 0.0f) {}
    void Add(std::size_t frame, float left, float right)
    {
        // With 1000 frames, frame 1005 adds onto frame 5. Add sums rather than overwrites, so
        // voices mix.
        const std::size_t at = (frame % frames_) * 2;
        samples_[at] += left;
        samples_[at + 1] += right;
    }
    std::vector<float>& Samples() { return samples_; }
    std::size_t Frames() const { return frames_; }

private:
    std::size_t frames_;
    std::vector<float> samples_;
};

// Lead release in seconds; Lead renders this much past each note so the fade is not cut off.
constexpr double kRelease = 0.12;

void Lead(LoopBuffer& out, std::size_t start, double seconds, int pitch, LoopBuffer& echo)
{
    Oscillator tone;
    Oscillator edge;
    LowPass filter(2600.0);
    const double base = NoteFrequency(pitch);
    const std::size_t frames = static_cast<std::size_t>((seconds + kRelease) * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato waits 0.15 s so the attack stays on pitch, then swings the frequency by 0.4% at
        // 5.5 Hz.
        const double vibrato = t > 0.15 ? 1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * t) : 1.0;
        const double f = base * vibrato;
        const float raw = 0.6f * tone.Triangle(f) + 0.4f * edge.Pulse(f, 0.25);
        // The release begins 0.02 s before the note's nominal end, so back-to-back lead notes do
        // not pile up.
        const float s =
            filter.Process(raw) * Envelope(t, 0.01, 0.12, 0.7, seconds - 0.02, kRelease) * 0.26f;
        out.Add(start + i, s, s);
        echo.Add(start + i, s, s);
    }
}

void Bass(LoopBuffer& out, std::size_t start, double seconds, int pitch)
{
    Oscillator saw;
    // Two one-pole low-passes in series roll off above 520 Hz more steeply than one would.
    LowPass first(520.0);
    LowPass second(520.0);
    const double f = NoteFrequency(pitch);
    const std::size_t frames = static_cast<std::size_t>((seconds + 0.05) * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float s = second.Process(first.Process(saw.Saw(f))) *
                        Envelope(t, 0.005, 0.15, 0.55, seconds - 0.01, 0.05) * 0.42f;
        out.Add(start + i, s, s);
    }
}

void Pad(LoopBuffer& out, std::size_t start, double seconds, int pitch)
{
    Oscillator left;
    Oscillator right;
    LowPass leftFilter(1100.0);
    LowPass rightFilter(1100.0);
    const double f = NoteFrequency(pitch);
    const std::size_t frames = static_cast<std::size_t>((seconds + 0.4) * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float level = Envelope(t, 0.35, 0.2, 0.8, seconds - 0.1, 0.4) * 0.07f;
        // Each side plays its own saw, detuned by -0.2% and +0.2%, so the channels beat slowly
        // against each other and widen the pad.
        out.Add(start + i, leftFilter.Process(left.Saw(f * 0.998)) * level,
                rightFilter.Process(right.Saw(f * 1.002)) * level);
    }
}

void Pluck(LoopBuffer& out, std::size_t start, int pitch, float pan)
{
    Oscillator tone;
    const double f = NoteFrequency(pitch);
    const std::size_t frames = static_cast<std::size_t>(0.3 * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The exponential does the fading. The envelope's 1 s length exceeds the 0.3 s rendered,
        // so it only adds a 3 ms attack.
        const float s = tone.Triangle(f) * static_cast<float>(std::exp(-t * 14.0)) *
                        Envelope(t, 0.003, 0.0, 1.0, 1.0, 0.0) * 0.1f;
        // A pan of -0.3 gives 1.3 on the left and 0.7 on the right.
        out.Add(start + i, s * (1.0f - pan), s * (1.0f + pan));
    }
}

void Kick(LoopBuffer& out, std::size_t start, float velocity)
{
    Oscillator body;
    const std::size_t frames = static_cast<std::size_t>(0.3 * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch sweeps from 130 Hz at the hit down towards 45 Hz.
        const double f = 45.0 + 85.0 * std::exp(-t * 30.0);
        const float s = body.Sine(f) * static_cast<float>(std::exp(-t * 9.0)) *
                        Envelope(t, 0.002, 0.0, 1.0, 1.0, 0.0) * 0.55f * velocity;
        out.Add(start + i, s, s);
    }
}

void Snare(LoopBuffer& out, std::size_t start, float velocity, Noise& noise)
{
    Oscillator body;
    LowPass filter(5000.0);
    HighPass thin(400.0);
    const std::size_t frames = static_cast<std::size_t>(0.2 * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float rattle =
            thin.Process(filter.Process(noise.Next())) * static_cast<float>(std::exp(-t * 22.0));
        const float tone = body.Sine(190.0) * static_cast<float>(std::exp(-t * 30.0));
        const float s = (0.6f * rattle + 0.4f * tone) * Envelope(t, 0.001, 0.0, 1.0, 1.0, 0.0) *
                        0.32f * velocity;
        // The left channel is 0.9 of the right, leaning the snare right; Hat does the same at 0.7.
        out.Add(start + i, s * 0.9f, s);
    }
}

void Hat(LoopBuffer& out, std::size_t start, float velocity, Noise& noise)
{
    HighPass filter(7000.0);
    const std::size_t frames = static_cast<std::size_t>(0.06 * kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float s = filter.Process(noise.Next()) * static_cast<float>(std::exp(-t * 70.0)) *
                        0.12f * velocity;
        out.Add(start + i, s * 0.7f, s);
    }
}

// Any character other than 'x' or 'o' gives 0, which the caller treats as no hit.
float Velocity(char mark)
{
    return mark == 'x' ? 1.0f : mark == 'o' ? 0.55f : 0.0f;
}

// Ping-pong echo of the lead, three sixteenths apart, wrapping like everything else.
void AddEcho(LoopBuffer& out, LoopBuffer& dry, std::size_t delay)
{
    std::vector<float>& source = dry.Samples();
    const std::size_t frames = dry.Frames();
    // Each pass comes one more delay later and 0.45 times quieter: gains 0.32, 0.144 and 0.0648.
    // Odd passes lean right and even passes left, so the echo bounces.
    for (int pass = 1; pass <= 3; ++pass) {
        const float gain = 0.32f * std::pow(0.45f, static_cast<float>(pass - 1));
        const bool toLeft = pass % 2 == 0;
        for (std::size_t i = 0; i < frames; ++i) {
            // The dry lead is summed to mono. Because it is read from a separate buffer, echoes
            // never feed back into themselves.
            const float s = 0.5f * (source[i * 2] + source[i * 2 + 1]) * gain;
            out.Add(i + delay * static_cast<std::size_t>(pass), toLeft ? s : 0.3f * s,
                    toLeft ? 0.3f * s : s);
        }
    }
}

} // namespace

// A sixteenth is a quarter beat, so a step is rate * 60 / bpm / 4 frames, rounded. Song::Frames
// multiplies it by bars*16, so the length is a whole number of steps.
int Song::FramesPerStep() const
{
    return static_cast<int>(std::lround(kSampleRate * 60.0 / bpm / 4.0));
}

bool RenderSong(const Song& song, Audio& out, std::string& error)
{
    std::vector<Note> melody;
    int melodySteps = 0;
    std::vector<Chord> chords;
    const int songSteps = song.bars * 16;
    // The melody repeats to fill the song, so its length must divide bars*16. For example, 16 bars
    // give 256 steps, and a 64-step melody plays four times.
    if (!ParseMelody(song.melody, melody, melodySteps) || songSteps % melodySteps != 0) {
        error = "the melody does not parse or does not divide the song";
        return false;
    }
    if (!ParseChords(song.chords, chords)) {
        error = "the chords do not parse";
        return false;
    }
    const std::size_t step = static_cast<std::size_t>(song.FramesPerStep());
    const double stepSeconds = static_cast<double>(step) / kSampleRate;
    LoopBuffer mix(song.Frames());
    LoopBuffer lead(song.Frames());
    // A fixed seed makes every render of a song identical.
    Noise noise(0x5eed1u);

    for (int at = 0; at < songSteps; at += melodySteps) {
        for (const Note& note : melody) {
            if (note.pitch >= 0) {
                Lead(mix, (at + note.step) * step, note.length * stepSeconds, note.pitch, lead);
            }
        }
    }
    for (int bar = 0; bar < song.bars; ++bar) {
        // Chords cycle; four chords over 16 bars repeat four times.
        const Chord& chord = chords[static_cast<std::size_t>(bar) % chords.size()];
        const std::size_t barStart = static_cast<std::size_t>(bar) * 16 * step;
        const int third = chord.minor ? 3 : 4;
        // Keeps bass roots within MIDI 32..43. Roots C..G sit at 36..43 and higher ones drop an
        // octave, so A (9) gives 33 rather than 45.
        const int bassRoot = (36 + chord.root > 43) ? 24 + chord.root : 36 + chord.root;
        for (int beat = 0; beat < 8; ++beat) {
            // Eight bass notes per bar, one every two steps and each 1.8 steps long; the fourth
            // and eighth jump an octave.
            const int pitch = bassRoot + (beat % 4 == 3 ? 12 : 0);
            Bass(mix, barStart + static_cast<std::size_t>(beat) * 2 * step, 1.8 * stepSeconds,
                 pitch);
        }
        const int tones[3] = {chord.root, chord.root + third, chord.root + 7};
        for (const int tone : tones) {
            // Each chord tone is raised by octaves into 55..66. For example, C starts at 48 and
            // becomes 60, while G stays at 55.
            int pitch = 48 + tone;
            while (pitch < 55) {
                pitch += 12;
            }
            Pad(mix, barStart, 16 * stepSeconds, pitch);
        }
        if (song.arpeggio) {
            for (int s = 0; s < 16; ++s) {
                // Cycles root, third and fifth. Each group of three steps alternates octave: steps
                // 0..2 use 60+tone and steps 3..5 go an octave up.
                const int pitch = 60 + tones[s % 3] + (s / 3 % 2) * 12;
                Pluck(mix, barStart + static_cast<std::size_t>(s) * step, pitch,
                      s % 2 == 0 ? -0.3f : 0.3f);
            }
        }
        if (bar < song.drumsFromBar) {
            continue;
        }
        // The drum strings are indexed 0..15, so each needs at least 16 characters.
        for (std::size_t s = 0; s < 16; ++s) {
            const std::size_t when = barStart + s * step;
            if (const float v = Velocity(song.kick[s]); v > 0.0f) {
                Kick(mix, when, v);
            }
            if (const float v = Velocity(song.snare[s]); v > 0.0f) {
                Snare(mix, when, v, noise);
            }
            if (const float v = Velocity(song.hat[s]); v > 0.0f) {
                Hat(mix, when, v, noise);
            }
        }
    }
    // Runs after every lead note, so the echo buffer is complete.
    AddEcho(mix, lead, 3 * step);

    out.channels = 2;
    out.samples = std::move(mix.Samples());
    Normalise(out, 0.85f);
    FadeEnds(out, 0.003);
    return true;
}

const std::vector<Song>& Songs()
{
    // Built once, on the first call.
    static const std::vector<Song> songs = {
        {"intro", 100.0, 16, "Am F C G",
         "A4:4 C5:2 E5:2 A5:6 G5:2 F5:4 E5:2 C5:2 A4:8 G4:4 C5:2 E5:2 G5:4 E5:4 "
         "D5:6 B4:2 G4:8 E5:2 E5:2 D5:2 C5:2 B4:4 C5:4 A4:4 C5:4 F5:6 E5:2 "
         "E5:4 G5:4 C6:4 B5:2 A5:2 G5:4 D5:4 B4:4 E5:4",
         "x.......x.......", "....x.......x...", "o.o.o.o.o.o.o.o.", 4, true},
        {"music_hub", 88.0, 16, "Dm G Dm G Bb C Dm Dm",
         "D5:6 F5:2 A5:8 B5:4 A5:4 G5:8 F5:4 E5:2 D5:2 A4:8 B4:4 D5:4 G5:8 "
         "F5:4 D5:4 Bb4:8 C5:4 E5:4 G5:6 F5:2 E5:4 D5:4 A4:4 F5:4 D5:16",
         "x.........x.....", "................", "..o...o...o...o.", 0, true},
        {"music_action1", 136.0, 32, "Em C D B",
         "E5:2 E5:2 B4:2 E5:2 G5:3 F#5:1 E5:2 D5:2 C5:2 E5:2 G5:4 E5:2 C5:2 G4:4 "
         "D5:2 F#5:2 A5:4 F#5:2 D5:2 A4:4 B4:2 D#5:2 F#5:2 B5:2 A5:4 F#5:4 "
         "G5:4 F#5:2 E5:2 B5:6 A5:2 G5:4 E5:4 C5:4 E5:4 F#5:4 A5:4 D6:4 C6:2 A5:2 "
         "B5:8 D#5:4 F#5:4",
         "x...x...x...x...", "....x.......x..o", "o.x.o.x.o.x.o.x.", 0, false},
        {"music_action2", 124.0, 24, "Cm Ab Bb G",
         "C5:3 Eb5:3 G5:2 C6:4 G5:4 Ab5:3 G5:3 Eb5:2 C5:8 Bb4:2 D5:2 F5:4 Bb5:4 F5:4 "
         "G5:3 F5:3 D5:2 B4:8 G5:2 G5:2 Eb5:2 G5:2 C6:4 Bb5:2 G5:2 Ab5:4 Eb5:4 C5:4 Eb5:4 "
         "F5:4 D5:4 Bb4:4 D5:4 B4:4 D5:4 G5:8",
         "x.....x.x.......", "....x.......x...", "x.o.x.o.x.o.x.o.", 0, true},
    };
    return songs;
}
