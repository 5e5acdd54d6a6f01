/*
 * Tests WaveFile against RIFF images built byte by byte, opened from a user file or from memory.
 * Reads from the data chunk come back in pieces, with the last piece cut to what remains and 0
 * bytes at the end, and Rewind restarts them. Bad names, missing or truncated files and calls on
 * an unopened object each return their own result code.
 */
#include "WaveFile.h"

#include "Folders.h"

#include "../platform/WaveBytes.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace wavebytes;

TEST(WaveFile, ReadsTheDataChunkInPiecesAndRewinds)
{
    // 5 frames of 16-bit mono give 10 bytes.
    const Bytes samples = Samples16(5); // 10 bytes
    const Bytes file = Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", samples)});
    // Open takes a name relative to the user file folder, so the test writes its image there
    // first.
    std::ofstream(platform::UserFilePath("hit.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));

    WaveFile wave;
    ASSERT_EQ(wave.Open("hit.wav"), ResultOk) << wave.Error();
    EXPECT_EQ(wave.GetSize(), 10u);
    std::uint8_t buffer[16] = {};
    std::uint32_t got = 0;
    ASSERT_EQ(wave.Read(buffer, 6, &got), ResultOk);
    EXPECT_EQ(got, 6u);
    // Asking for 10 bytes when 4 remain returns Ok with got = 4.
    ASSERT_EQ(wave.Read(buffer + 6, 10, &got), ResultOk);
    EXPECT_EQ(got, 4u); // cut to what is left
    EXPECT_EQ(Bytes(buffer, buffer + 10), samples);
    // At the end of the data a read still succeeds, with got = 0.
    ASSERT_EQ(wave.Read(buffer, 10, &got), ResultOk);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(wave.Rewind(), ResultOk);
    ASSERT_EQ(wave.Read(buffer, 2, &got), ResultOk);
    EXPECT_EQ(buffer[0], samples[0]);
    EXPECT_EQ(wave.Read(nullptr, 2, &got), ResultInvalidArgument);
}

TEST(WaveFile, MissingBadAndClosedFiles)
{
    WaveFile wave;
    EXPECT_EQ(wave.Open(""), ResultInvalidArgument);
    EXPECT_EQ(wave.Open("wav\\missing.wav"), ResultFail);
    // A buffer holding only the "RIFF" tag fails to open and leaves an error message.
    EXPECT_EQ(wave.OpenFromMemory(Bytes{'R', 'I', 'F', 'F'}), ResultFail);
    EXPECT_FALSE(wave.Error().empty());
    EXPECT_EQ(wave.GetSize(), 0u);
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    // After the failed opens nothing is loaded, so Read and Rewind report NotInitialized.
    EXPECT_EQ(wave.Read(&byte, 1, &got), ResultNotInitialized);
    EXPECT_EQ(wave.Rewind(), ResultNotInitialized);
}

TEST(WaveFile, ACutOffDataChunkPlaysTheBytesThatArePresent)
{
    const Bytes samples = Samples16(3); // 6 bytes, the last of the file
    Bytes file = Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", samples)});
    // With an even sample count there is no pad byte, so this is the low byte of the data chunk's
    // size field; 8 claims 8 bytes where only 6 are present.
    file[file.size() - samples.size() - 4] = 8; // claims one frame more than the file holds
    WaveFile wave;
    ASSERT_EQ(wave.OpenFromMemory(file), ResultOk) << wave.Error();
    EXPECT_EQ(wave.GetSize(), 6u);
    std::uint8_t buffer[16] = {};
    std::uint32_t got = 0;
    ASSERT_EQ(wave.Read(buffer, sizeof buffer, &got), ResultOk);
    EXPECT_EQ(Bytes(buffer, buffer + got), samples);
}
