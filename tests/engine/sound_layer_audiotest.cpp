// Sound effects and music over SDL2_mixer with the dummy audio driver.
#include "MusicStream.h"
#include "SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes the low `bytes` bytes of value, least significant first. For example, 0x1234 with 2 bytes
// puts 0x34 and then 0x12.
void PutLittle(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A quiet 440 Hz tone, 16-bit mono PCM at 22050 Hz.
void WriteTone(const fs::path& path, int seconds)
{
    // The stream cannot open a file in a folder that does not exist yet.
    fs::create_directories(path.parent_path());
    constexpr std::uint32_t rate = 22050;
    // Ten seconds gives 22050 × 10 = 220500 frames of 2 bytes each.
    const std::uint32_t frames = rate * static_cast<std::uint32_t>(seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data header (36 in all), plus the samples.
    PutLittle(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    // The fmt chunk body is 16 bytes long for plain PCM.
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2); // PCM
    PutLittle(out, 1, 2); // mono
    PutLittle(out, rate, 4);
    // Byte rate, block alignment and bits per sample all follow from 2 bytes per mono 16-bit
    // frame.
    PutLittle(out, rate * 2, 4);
    PutLittle(out, 2, 2);
    PutLittle(out, 16, 2);
    out.write("data", 4);
    PutLittle(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // An amplitude of 3000 out of 32767 keeps the tone quiet.
        const double s = 3000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
        // Going through int16 keeps the two's complement bits, so the masked low 16 bits of −3000
        // are 0xF448.
        PutLittle(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(s)) & 0xffff, 2);
    }
}

// A data root of its own with two ten-second tones; a clock the test moves by hand.
class SoundLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::path(std::getenv("XDG_DATA_HOME")) / "data";
        // Sample names such as "sounds\\long.wav" are found under this root, where the two tones
        // are written.
        setenv("QUELLBAY_DATA_DIR", root_.c_str(), 1);
        WriteTone(root_ / "sounds" / "long.wav", 10);
        WriteTone(root_ / "sounds" / "other.wav", 10);
    }
    // Unsetting keeps this folder from leaking into later tests.
    void TearDown() override { unsetenv("QUELLBAY_DATA_DIR"); }

    SoundManager::Clock Clock()
    {
        // The lambda captures this and reads now_ on each call, so a test moves the manager's
        // clock by changing now_.
        return [this] { return now_; };
    }

    fs::path root_;
    std::uint32_t now_ = 5000;
};

// Play only queues a request, and Update starts it. Two requests in one turn give one channel, and
// a served request is not replayed.
TEST_F(SoundLayerTest, RequestsInOneTurnPlayOnceAtTheUpdate)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(8));
    ASSERT_FALSE(sound.IsSilent());
    SoundSample* const sample = sound.GetSample("sounds\\long.wav");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sound.GetSample("sounds\\long.wav"), sample) << "cached by name";

    EXPECT_TRUE(sample->Play());
    EXPECT_TRUE(sample->Play());
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing sounds before the update";
    sound.Update();
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(sample->IsPending());
    sound.Update();
    EXPECT_EQ(Mix_Playing(-1), 1) << "a served request does not play again";

    sample->Play();
    sound.Update();
    // The first ten-second tone is still sounding, so the new request needs a second channel.
    EXPECT_EQ(Mix_Playing(-1), 2) << "a new turn's request takes another channel";
}

TEST_F(SoundLayerTest, RequestsWhileDisabledAreDroppedNotPlayedLater)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(8));
    SoundSample* const early = sound.GetSample("sounds\\long.wav");
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->Play());

    // Turning sounds off clears the queued request, so turning them on again plays nothing.
    sound.EnableSounds(false);
    EXPECT_FALSE(early->IsPending());
    EXPECT_FALSE(early->Play());
    SoundSample* const late = sound.GetSample("sounds\\other.wav");
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->Play()) << "a sample fetched while off is off too";
    sound.Update();

    sound.EnableSounds(true);
    sound.Update();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundLayerTest, MissingFileIsNotCachedAndRetriedAtMostOncePerSecond)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(8));
    EXPECT_EQ(sound.GetSample("sounds\\late.wav"), nullptr);

    WriteTone(root_ / "sounds" / "late.wav", 1);
    // At 999 ms after the failed load, the file now exists but is not tried yet. At 1000 ms it
    // loads.
    now_ += 999;
    EXPECT_EQ(sound.GetSample("sounds\\late.wav"), nullptr) << "tried again too soon";
    now_ += 1;
    EXPECT_NE(sound.GetSample("sounds\\late.wav"), nullptr);
}

TEST_F(SoundLayerTest, NoFreeChannelLeavesOtherChannelsAlone)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(1));
    SoundSample* const first = sound.GetSample("sounds\\long.wav");
    SoundSample* const second = sound.GetSample("sounds\\other.wav");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->Play();
    sound.Update();
    ASSERT_EQ(Mix_Playing(0), 1);
    // Volume 17 marks channel 0, so a later request that wrongly took that channel would show up
    // as a changed volume.
    Mix_Volume(0, 17);

    second->Play();
    sound.Update();
    EXPECT_EQ(Mix_Volume(0, -1), 17);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_FALSE(second->IsPending()) << "the request is dropped, not kept for later";
}

TEST_F(SoundLayerTest, VolumeReachesChannelsMusicAndCachedSamples)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(4));
    SoundSample* const sample = sound.GetSample("sounds\\long.wav");
    ASSERT_NE(sample, nullptr);
    // The manager's 0–255 scale is halved onto the mixer's 0–128: 128 gives 64 for channels and
    // music, while the sample keeps 128.
    sound.SetVolume(128);
    EXPECT_EQ(sample->GetVolume(), 128);
    EXPECT_EQ(Mix_Volume(-1, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    sample->Play();
    sound.Update();
    EXPECT_EQ(Mix_Volume(0, -1), 64);

    // 400 is clamped to 255, which maps to the mixer's maximum of 128.
    sound.SetVolume(400);
    EXPECT_EQ(sound.GetVolume(), 255);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(SoundLayerTest, PauseAllHoldsChannelsAndMusic)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(4));
    SoundSample* const sample = sound.GetSample("sounds\\long.wav");
    ASSERT_NE(sample, nullptr);
    sample->Play();
    sound.Update();
    MusicStream music("sounds\\other.wav");
    ASSERT_EQ(music.Play(), 0);

    sound.PauseAll(true);
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    sound.PauseAll(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(SoundLayerTest, MusicKeepsItsVolumeUntilPlayedAndKnowsItsLength)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(4));
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    MusicStream music("sounds\\long.wav");
    ASSERT_TRUE(music.IsOpen());
    // Ten seconds of tone is about 10000 ms; the 20 ms margin allows for the decoder's rounding.
    EXPECT_NEAR(music.GetLength(), 10000, 20);
    EXPECT_EQ(music.GetChannel(), -1);

    // 64 on the 0–255 scale becomes 32 on the mixer, but only once Play applies it.
    music.SetVolume(64);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "stored, not applied, before playing";
    EXPECT_EQ(music.Play(), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    music.SetVolume(255);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(SoundLayerTest, StoppingAStreamHaltsOnlyItsOwnMusic)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(4));
    MusicStream playing("sounds\\long.wav");
    MusicStream idle("sounds\\other.wav");
    ASSERT_EQ(playing.Play(), 0);

    // Stop succeeds on a stream that never played, but it must not halt or change the volume of
    // the other stream's music.
    EXPECT_TRUE(idle.Stop());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    idle.SetVolume(10);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    EXPECT_TRUE(playing.Stop());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(playing.IsOpen()) << "a stopped stream stays open";
}

TEST_F(SoundLayerTest, MissingMusicIsAStreamWithoutAStream)
{
    SoundManager sound(Clock());
    ASSERT_TRUE(sound.Init(4));
    MusicStream music("sounds\\missing.ogg");
    EXPECT_FALSE(music.IsOpen());
    EXPECT_EQ(music.GetLength(), 0);
    EXPECT_EQ(music.Play(), -1);
    EXPECT_FALSE(music.Stop());
}

TEST_F(SoundLayerTest, WithoutAnAudioDeviceTheGameRunsSilent)
{
    // An unknown driver makes opening the device fail. Init still succeeds and every later call
    // must run without sound.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        SoundManager sound(Clock());
        EXPECT_TRUE(sound.Init(8));
        EXPECT_TRUE(sound.IsSilent());
        EXPECT_EQ(sound.GetSample("sounds\\long.wav"), nullptr);
        sound.Update();
        sound.SetVolume(10);
        sound.PauseAll(true);
        MusicStream music("sounds\\long.wav");
        EXPECT_EQ(music.Play(), -1);
    }
    // Set back to the dummy driver the other tests use. The inner scope has already destroyed the
    // manager by this point.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
