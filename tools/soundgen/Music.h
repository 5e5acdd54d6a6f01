// The looping music tracks: each song is a chord per bar, a melody written as note names and
// lengths in sixteenths, and drum patterns, played by a few synthesised instruments. Notes
// that ring past the last bar wrap round to the start, so the file loops without a seam.
#pragma once

#include "Synth.h"

#include <string>
#include <vector>

struct Song {
    const char* name; // file name without ".ogg", under resources/
    double bpm;
    int bars;           // 4/4 bars; the chords and the melody repeat to fill them
    const char* chords; // one chord per bar, e.g. "Am F C G"; minor with a trailing 'm'
    const char* melody; // "A4:4 C5:2 r:2 ...": note name and octave, or r, then sixteenths
    const char* kick;   // 16 steps per bar: 'x' hit, 'o' soft hit, '.' nothing
    const char* snare;
    const char* hat;
    int drumsFromBar; // bars before this one play without drums
    bool arpeggio;

    int FramesPerStep() const;
    std::size_t Frames() const
    {
        return static_cast<std::size_t>(bars) * 16 * static_cast<std::size_t>(FramesPerStep());
    }
};

const std::vector<Song>& Songs();

// Stereo render of a song; false with a message in error when its notation does not parse.
bool RenderSong(const Song& song, Audio& out, std::string& error);
