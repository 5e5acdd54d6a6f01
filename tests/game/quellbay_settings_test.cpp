// Start-up values: what the settings file says, what the command line overrides, and the
// ranges read values are held to.
#include "QuellbaySettings.h"
#include "XCommandLine.h"
#include "XIniFile.h"

#include "test_files.h"

#include <gtest/gtest.h>

namespace {

// One start-up case: the command-line words, the text of the settings file, and the six values
// expected once both are read.
struct SettingsCase {
    const char* name;
    std::vector<std::string> words;
    std::string file; // quellbay.cfg as written before start
    int logLevel;
    bool fullScreen;
    bool music;
    bool showFrameRate;
    int musicVolume;
    int channels;
};

class Settings : public testing::TestWithParam<SettingsCase> {};

// Writes the file fresh for each case, reads it with the words, and checks all six values.
TEST_P(Settings, CommandLineOverSettingsFile)
{
    const SettingsCase& c = GetParam();
    const auto path = testfiles::Scratch() / "quellbay.cfg";
    ASSERT_TRUE(testfiles::Write(path, c.file));
    XIniFile file(path.string());
    XCommandLine words;
    words.SetWords(c.words);
    const QuellbaySettings s = QuellbaySettings::Read(file, words);
    EXPECT_EQ(s.logLevel, c.logLevel);
    EXPECT_EQ(s.fullScreen, c.fullScreen);
    EXPECT_EQ(s.music, c.music);
    EXPECT_EQ(s.showFrameRate, c.showFrameRate);
    EXPECT_EQ(s.musicVolume, c.musicVolume);
    EXPECT_EQ(s.channels, c.channels);
}

// A file with lines ending in CRLF that sets every value away from its default: windowed, frame
// rate shown, music off, volume 40, 8 channels.
const std::string kCustom =
    "[video]\r\nfullscreen=0\r\nshowfr=1\r\n[audio]\r\nmusic=0\r\nmusicvolume=40\r\n"
    "channels=8\r\n";

// Defaults are log 5, full screen, music on, no frame rate, volume 128 and 16 channels. "log"
// followed by a non-number, or with nothing after it, gives 0. Volume 999 is held to 255 and −4
// channels to 1. The lambda turns each case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Quellbay, Settings,
    testing::Values(
        SettingsCase{"Defaults", {}, "", 5, true, true, false, 128, 16},
        SettingsCase{"FileValues", {}, kCustom, 5, false, false, true, 40, 8},
        SettingsCase{"LogLevel", {"log", "100"}, "", 100, true, true, false, 128, 16},
        SettingsCase{"LogWordNotANumber", {"log", "loud"}, "", 0, true, true, false, 128, 16},
        SettingsCase{"LogLastWord", {"windowed", "log"}, "", 0, false, true, false, 128, 16},
        SettingsCase{"WindowedOverridesFullScreen",
                     {"windowed"},
                     "[video]\r\nfullscreen=1\r\n",
                     5,
                     false,
                     true,
                     false,
                     128,
                     16},
        SettingsCase{"NoMusicOverridesFile",
                     {"nomusic"},
                     "[audio]\r\nmusic=1\r\n",
                     5,
                     true,
                     false,
                     false,
                     128,
                     16},
        SettingsCase{
            "SafeModeTakesEveryDefault", {"safemode"}, kCustom, 5, true, true, false, 128, 16},
        SettingsCase{"ValuesHeldToRange",
                     {},
                     "[audio]\r\nmusicvolume=999\r\nchannels=-4\r\n",
                     5,
                     true,
                     true,
                     false,
                     255,
                     1}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// Safe mode empties the file on disk. A later write creates only the key it sets, so "fullscreen"
// falls back to its default of 1 while "music" reads the 0 just written.
TEST(SettingsSafeMode, EmptiesTheFileSoLaterWritesRebuildIt)
{
    const auto path = testfiles::Scratch() / "quellbay.cfg";
    ASSERT_TRUE(testfiles::Write(path, kCustom));
    XIniFile file(path.string());
    XCommandLine words;
    words.SetWords({"safemode"});
    QuellbaySettings::Read(file, words);
    EXPECT_EQ(testfiles::Read(path), "");
    ASSERT_TRUE(file.SetString("", "audio", "music", "0"));
    EXPECT_EQ(file.GetInt("", "video", "fullscreen", 1), 1);
    EXPECT_EQ(file.GetInt("", "audio", "music", 1), 0);
}

} // namespace
