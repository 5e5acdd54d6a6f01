/*
 * Tests loading and playing sounds through DirectSoundManager on SDL_mixer channels. The WAV
 * images are built in memory with the wavebytes helpers or written into the user data folder. Each
 * SoundBuffer reports the channels it plays on, and the tests compare these with the platform's
 * count of playing channels.
 */
#include "DirectSoundManager.h"

#include "Folders.h"

#include "../platform/WaveBytes.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace wavebytes;

namespace {

// A second of sound, long enough to be still playing when the test looks.
Bytes OneSecond(std::uint16_t bits)
{
    // Both variants hold 22050 mono samples at 22050 Hz. The 16-bit ones come from Samples16; the
    // 8-bit ones are 22050 bytes of one constant value.
    Bytes samples = bits == 16 ? Samples16(22050) : Bytes(22050, 0x90);
    return Riff({FmtChunk(1, 1, 22050, bits), Chunk("data", samples)});
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here stops each test before its body runs.
        ASSERT_EQ(manager_.Initialize(2, 22050, 16), ResultOk) << "dummy audio driver expected";
    }
    DirectSoundManager manager_;
};

} // namespace

TEST_F(SoundTest, ReplayRestartsOnTheSameChannel)
{
    std::unique_ptr<SoundBuffer> click;
    std::unique_ptr<SoundBuffer> pocket;
    ASSERT_EQ(manager_.CreateSoundFromMemory(click, OneSecond(16), "click"), ResultOk);
    ASSERT_EQ(manager_.CreateSoundFromMemory(pocket, OneSecond(8), "pocket"), ResultOk);
    ASSERT_EQ(click->Channels().size(), 1u);
    EXPECT_NE(click->Channels()[0], pocket->Channels()[0]);

    // Two rounds of Reset and Play still leave one channel playing. A replay therefore restarts
    // the sound on its own channel instead of taking another.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(click->Reset(), ResultOk);
        EXPECT_EQ(click->Play(0, 0, -1250), ResultOk);
    }
    EXPECT_EQ(platform::PlayingChannelCount(), 1);
    EXPECT_TRUE(platform::IsChannelPlaying(click->Channels()[0]));
    // Mix_Volume with -1 only reads the volume. The -1250 passed to Play leaves 30 on SDL_mixer's
    // 0 to 128 scale.
    EXPECT_EQ(Mix_Volume(click->Channels()[0], -1), 30);

    EXPECT_EQ(pocket->Play(0, 0, 0), ResultOk);
    EXPECT_EQ(platform::PlayingChannelCount(), 2);
    pocket.reset(); // a deleted sound stops
    EXPECT_EQ(platform::PlayingChannelCount(), 1);
}

TEST_F(SoundTest, SoundsLoadFromTheDataFoldersAndBadOnesAreRefused)
{
    const Bytes file = OneSecond(16);
    std::filesystem::create_directories(platform::UserFolder() / "wav");
    std::ofstream(platform::UserFolder() / "wav" / "hit.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    std::unique_ptr<SoundBuffer> hit;
    // The backslash path is found in the user folder written above. Its 22050 16-bit samples give
    // 44100 bytes.
    ASSERT_EQ(manager_.CreateSound(hit, "wav\\hit.wav"), ResultOk);
    EXPECT_EQ(hit->Size(), 44100u);

    std::unique_ptr<SoundBuffer> none;
    EXPECT_EQ(manager_.CreateSound(none, "wav\\missing.wav"), ResultFail);
    // An explicit 0 as the third argument is refused as an invalid argument, even for a file that
    // exists.
    EXPECT_EQ(manager_.CreateSound(none, "wav\\hit.wav", 0), ResultInvalidArgument);
    // A RIFF image without a data chunk, or with an empty one, fails. After every failure, none is
    // still empty.
    EXPECT_EQ(manager_.CreateSoundFromMemory(none, Riff({FmtChunk(1, 1, 22050, 16)}), "no data"),
              ResultFail);
    EXPECT_EQ(manager_.CreateSoundFromMemory(
                  none, Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", Bytes{})}), "empty"),
              ResultFail);
    EXPECT_EQ(none, nullptr);
}

TEST(SoundWithoutDevice, IsHarmless)
{
    DirectSoundManager manager;
    std::unique_ptr<SoundBuffer> sound;
    // A manager that was never initialized refuses to create sounds.
    EXPECT_EQ(manager.CreateSoundFromMemory(sound, OneSecond(16), "click"), ResultNotInitialized);
    // A buffer made with no device and no bytes can still be asked to play or reset. Both calls
    // report it as not initialized.
    SoundBuffer empty(nullptr, {}, 0);
    EXPECT_EQ(empty.Play(0, 0, 0), ResultNotInitialized);
    EXPECT_EQ(empty.Reset(), ResultNotInitialized);
}
