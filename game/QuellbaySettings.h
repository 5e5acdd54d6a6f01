// The start-up values of the game: the settings file "quellbay.cfg" (every key at the top of
// the file, with its default beside it) overridden by the command-line words "log", "safemode",
// "windowed" and "nomusic". Values read from the file are held to their ranges.
#pragma once

class XCommandLine;
class XIniFile;

struct QuellbaySettings {
    int logLevel = 5;           // "log N"; a word that is no number gives 0
    bool fullScreen = true;     // video/fullscreen, off with "windowed"
    int bitDepth = 16;          // video/bitdepth
    bool drawShadows = true;    // video/drawshadows
    bool showFrameRate = false; // video/showfr
    bool showDebugInfo = false; // video/showdebuginfo
    bool soundEffects = true;   // audio/soundfx
    bool music = true;          // audio/music, off with "nomusic"
    int channels = 16;          // audio/channels, 1..256
    int musicVolume = 128;      // audio/musicvolume, 0..255
    int soundVolume = 255;      // audio/soundvolume, 0..255

    // Empties the file first when the command line holds "safemode" (the player's reset).
    static QuellbaySettings Read(XIniFile& file, const XCommandLine& words);
};
