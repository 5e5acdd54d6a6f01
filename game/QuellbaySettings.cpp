/*
 * Builds the start-up settings from the settings file and the command-line words. A key counts as
 * on for any nonzero value, the numeric audio values are clamped to their ranges, and command-line
 * words either override values or wipe the file before it is read.
 */
#include "QuellbaySettings.h"

#include "XCommandLine.h"
#include "XIniFile.h"
#include "XString.h"

#include <algorithm>

namespace {

bool Flag(const XIniFile& file, const char* section, const char* key, int fallback)
{
    return file.GetInt("", section, key, fallback) != 0;
}

int Bounded(const XIniFile& file, const char* section, const char* key, int fallback, int low,
            int high)
{
    return std::clamp(file.GetInt("", section, key, fallback), low, high);
}

} // namespace

QuellbaySettings QuellbaySettings::Read(XIniFile& file, const XCommandLine& words)
{
    QuellbaySettings s;
    const int log = words.FindArg("log");
    // Without "log" the level is 5; with "log 3" it is the number after the word, here 3.
    s.logLevel = log >= 0 ? StringToInt(words.GetArg(log + 1)) : 5;
    if (words.FindArg("safemode") >= 0) {
        // Clearing before any read makes every key below fall back to its default.
        file.Clear();
    }
    s.fullScreen = words.FindArg("windowed") < 0 && Flag(file, "video", "fullscreen", 1);
    s.bitDepth = file.GetInt("", "video", "bitdepth", 16);
    s.drawShadows = Flag(file, "video", "drawshadows", 1);
    s.showFrameRate = Flag(file, "video", "showfr", 0);
    s.showDebugInfo = Flag(file, "video", "showdebuginfo", 0);
    s.soundEffects = Flag(file, "audio", "soundfx", 1);
    s.music = Flag(file, "audio", "music", 1) && words.FindArg("nomusic") < 0;
    // For example, a channels value of 0 becomes 1 and one of 300 becomes 256.
    s.channels = Bounded(file, "audio", "channels", 16, 1, 256);
    s.musicVolume = Bounded(file, "audio", "musicvolume", 128, 0, 255);
    s.soundVolume = Bounded(file, "audio", "soundvolume", 255, 0, 255);
    return s;
}
