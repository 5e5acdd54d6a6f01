// The generated sounds and music: every file the generator lists is staged, decodes with
// SDL2_mixer at its listed length without clipping, and two runs give the same bytes.
#include "SoundManager.h"
#include "content_check.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

using namespace content_check;

// One entry of the generator's list: a sound's name, its channel count and its length in sample
// frames.
struct Listed {
    std::string name;
    int channels = 0;
    long frames = 0;
};

// Runs the generator with --list and reads name, channels, frames triples from its output; a
// failed run gives an empty list, which the size check in the test then rejects.
std::vector<Listed> ListSounds()
{
    std::string output;
    std::vector<Listed> sounds;
    if (!RunCapture(ToolPath("soundgen").string() + " --list", output)) {
        return sounds;
    }
    std::istringstream in(output);
    Listed sound;
    // Extraction stops at the first incomplete or non-numeric triple, so a malformed entry ends
    // the list there.
    while (in >> sound.name >> sound.channels >> sound.frames) {
        sounds.push_back(sound);
    }
    return sounds;
}

// Lets unique_ptr free a decoded chunk on every way out of a loop pass, including the ASSERT
// returns.
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

TEST(GeneratedSounds, EveryListedSoundDecodesAtItsLength)
{
    SoundManager sound;
    ASSERT_TRUE(sound.Init(8));
    ASSERT_FALSE(sound.IsSilent());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns 0 when no device is open; the 16-bit format check is what lets the
    // peak loop read the chunk buffer as int16_t.
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);

    const std::vector<Listed> sounds = ListSounds();
    ASSERT_GE(sounds.size(), 20u);
    bool sawMusic = false;
    for (const Listed& listed : sounds) {
        SCOPED_TRACE(listed.name);
        const std::string path = (StageRoot() / "resources" / (listed.name + ".ogg")).string();
        Mix_Music* const music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        // Frames are taken at 44100 per second, so 88200 listed frames mean 2.0 seconds, and the
        // decoder's duration must fall within 30 ms of that.
        const double seconds = listed.frames / 44100.0;
        EXPECT_NEAR(Mix_MusicDuration(music), seconds, 0.03);
        Mix_FreeMusic(music);
        // Music counts as present when any listed sound is stereo and lasts 30 to 90 seconds.
        sawMusic = sawMusic || (listed.channels == 2 && seconds >= 30.0 && seconds <= 90.0);

        // Mix_LoadWAV decodes the same file to the device format, so alen is a byte count of
        // 16-bit samples over all channels.
        const std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(path.c_str()));
        ASSERT_TRUE(chunk) << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        // The peak must stay under 32000, just below the 16-bit maximum of 32767, and above 3000.
        EXPECT_LT(peak, 32000) << "no clipping";
        EXPECT_GT(peak, 3000) << "not silent";
    }
    EXPECT_TRUE(sawMusic);
    // These sounds are required by name, whether or not the list includes them.
    for (const char* needed : {"intro", "outoftime", "ship_doorsopen", "ship_cleararea"}) {
        EXPECT_TRUE(
            std::filesystem::exists(StageRoot() / "resources" / (std::string(needed) + ".ogg")))
            << needed;
    }
}

TEST(SoundGenerator, TwoRunsGiveTheSameBytes)
{
    const std::filesystem::path folder = std::getenv("XDG_DATA_HOME");
    for (const char* name : {"pickup_key", "intro"}) {
        SCOPED_TRACE(name);
        std::string output;
        for (const char* run : {"first", "second"}) {
            // Both runs take the same sound name and write to different files; only the exit
            // status is checked, not the captured output.
            ASSERT_TRUE(RunCapture(ToolPath("soundgen").string() + " " + name + " " +
                                       (folder / (std::string(run) + ".ogg")).string(),
                                   output));
        }
        const std::string first = testfiles::Read(folder / "first.ogg");
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, testfiles::Read(folder / "second.ogg"));
        // The generated bytes must also match the file staged for the build.
        EXPECT_EQ(first, testfiles::Read(StageRoot() / "resources" / (std::string(name) + ".ogg")))
            << "the build's file is the same";
    }
}

} // namespace
