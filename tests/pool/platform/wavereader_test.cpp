/*
 * Checks ParseWave on RIFF files built in memory by the wavebytes helpers. A parse either succeeds
 * with the format, the offset of the first sample and the number of data bytes, or fails with an
 * error whose text the cases search for. Accepted files are PCM of 8 or 16 bits, given directly or
 * in the extensible format with a PCM sub-format. Chunks may come in any order, and a data chunk
 * claiming more than the file holds is cut to the bytes present and then to whole frames.
 */
#include "WaveReader.h"

#include "WaveBytes.h"

#include <gtest/gtest.h>

using namespace wavebytes;

namespace {

// One file and what ParseWave must make of it; bits and dataSize are checked only when ok,
// errorPart only when refused.
struct WaveCase {
    const char* name;
    Bytes file;
    bool ok;
    std::uint16_t bits;    // when ok
    std::size_t dataSize;  // when ok
    const char* errorPart; // when refused
};

// The data chunk's bytes in the parsed file, for checking the offset points at the samples.
Bytes DataAt(const Bytes& file, const platform::WaveParse& parse)
{
    // Relies on the parse having kept offset plus size within the file, which the first test
    // asserts for its cases.
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(parse.dataOffset),
                 file.begin() + static_cast<std::ptrdiff_t>(parse.dataOffset + parse.dataSize));
}

std::vector<WaveCase> Cases()
{
    const Bytes samples = Samples16(4); // 8 bytes
    const Bytes bytes8{0x80, 0x90, 0xA0};
    // Three 8-bit mono bytes are kept whole, since a frame is one byte; 10 bytes of 16-bit stereo
    // keep 8, two frames of 4 bytes. A data chunk claiming more than the file holds is accepted,
    // but any other chunk doing so is refused. The fmt chunk may follow data.
    return {
        {"pcm16", Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", samples)}), true, 16, 8, ""},
        {"pcm8_odd_data", Riff({FmtChunk(1, 1, 11025, 8), Chunk("data", bytes8)}), true, 8, 3, ""},
        {"fmt18_pcm", Riff({FmtChunk(1, 1, 22050, 16, 2), Chunk("data", samples)}), true, 16, 8,
         ""},
        {"odd_chunk_before_data",
         Riff({FmtChunk(1, 1, 22050, 16), Chunk("LIST", Bytes{1, 2, 3}), Chunk("data", samples)}),
         true, 16, 8, ""},
        {"fmt_after_data", Riff({Chunk("data", samples), FmtChunk(1, 1, 22050, 16)}), true, 16, 8,
         ""},
        {"stereo_torn_frame", Riff({FmtChunk(1, 2, 22050, 16), Chunk("data", Bytes(10, 1))}), true,
         16, 8, ""},
        {"no_fmt", Riff({Chunk("data", samples)}), false, 0, 0, "no 'fmt '"},
        {"no_data", Riff({FmtChunk(1, 1, 22050, 16)}), false, 0, 0, "no 'data'"},
        {"not_wave", Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", samples)}, "AVI "), false, 0, 0,
         "not WAVE"},
        {"not_riff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0,
         "not a RIFF"},
        {"too_short", Bytes{'R', 'I', 'F', 'F'}, false, 0, 0, "not a RIFF"},
        {"data_larger_than_file",
         Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", samples, 0x7FFFFFF0)}), true, 16, 8, ""},
        {"other_chunk_larger_than_file",
         Riff({FmtChunk(1, 1, 22050, 16), Chunk("LIST", Bytes{1, 2}, 0x7FFFFFF0),
               Chunk("data", samples)}),
         false, 0, 0, "past the end"},
        {"fmt_too_short", Riff({Chunk("fmt ", Bytes(14, 1)), Chunk("data", samples)}), false, 0, 0,
         "shorter than 16"},
        {"not_pcm", Riff({FmtChunk(2, 1, 22050, 4, 4), Chunk("data", samples)}), false, 0, 0,
         "not PCM"},
        {"24_bit", Riff({FmtChunk(1, 1, 22050, 24), Chunk("data", Bytes(6, 1))}), false, 0, 0,
         "24-bit"},
        {"zero_channels", Riff({FmtChunk(1, 0, 22050, 16), Chunk("data", samples)}), false, 0, 0,
         "0 channels"},
    };
}

} // namespace

TEST(WaveReader, AcceptsPcmAndRefusesDamagedFiles)
{
    for (const WaveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const platform::WaveParse parse = platform::ParseWave(c.file);
        // ASSERT stops this case on a wrong verdict and prints the parser's error.
        ASSERT_EQ(parse.ok, c.ok) << parse.error;
        if (c.ok) {
            EXPECT_EQ(parse.format.bitsPerSample, c.bits);
            EXPECT_EQ(parse.format.formatTag, platform::WaveFormatPcm);
            EXPECT_TRUE(parse.format.extra.empty());
            ASSERT_EQ(parse.dataSize, c.dataSize);
            ASSERT_LE(parse.dataOffset + parse.dataSize, c.file.size());
            // The data chunk header is 'data' followed by a 4-byte size, so the byte 8 before the
            // offset is its 'd'.
            EXPECT_EQ(c.file[parse.dataOffset - 8], 'd'); // offset is just after the header
        } else {
            EXPECT_NE(parse.error.find(c.errorPart), std::string::npos) << parse.error;
        }
    }
}

TEST(WaveReader, DataOffsetPointsAtTheSamples)
{
    const Bytes samples = Samples16(5);
    const Bytes file =
        Riff({Chunk("junk", Bytes{9}), Chunk("data", samples), FmtChunk(1, 1, 8000, 16)});
    const platform::WaveParse parse = platform::ParseWave(file);
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(DataAt(file, parse), samples);
    EXPECT_EQ(parse.format.samplesPerSecond, 8000u);
}

TEST(WaveReader, RiffSizeLargerThanTheFileIsClippedToTheFile)
{
    Bytes file = Riff({FmtChunk(1, 1, 22050, 16), Chunk("data", Samples16(2))});
    // Bytes 4 to 7 hold the RIFF size, least significant first; setting the two low bytes to FF
    // makes it far larger than the file.
    file[4] = 0xFF; // RIFF size far beyond the file; the chunks themselves fit
    file[5] = 0xFF;
    const platform::WaveParse parse = platform::ParseWave(file);
    ASSERT_TRUE(parse.ok) << parse.error;
    // Two 16-bit samples, 4 bytes, all present.
    EXPECT_EQ(parse.dataSize, 4u);
}

TEST(WaveReader, ExtensibleFormatIsAcceptedOnlyForPcm)
{
    const Bytes samples = Samples16(4);
    // An extensible chunk is accepted only when it names a PCM sub-format and its extra bytes fit
    // inside it.
    const struct {
        const char* name;
        Bytes fmt;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {"pcm16_mono", Extensible(1, 1, 22050, 16), true, ""},
        {"pcm16_stereo", Extensible(1, 2, 44100, 16), true, ""},
        {"pcm8_mono", Extensible(1, 1, 11025, 8), true, ""},
        {"float_sub_format", Extensible(3, 1, 22050, 32), false, "not PCM"},
        {"no_sub_format", Extensible(1, 1, 22050, 16, 0), false, "not PCM"},
        {"extra_size_past_chunk", Extensible(1, 1, 22050, 16, 30), false, "runs past its chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = Riff({c.fmt, Chunk("data", samples)});
        const platform::WaveParse parse = platform::ParseWave(file);
        ASSERT_EQ(parse.ok, c.ok) << parse.error;
        if (c.ok) {
            EXPECT_EQ(DataAt(file, parse), samples);
            // The tag stays extensible; it is not rewritten to plain PCM.
            EXPECT_EQ(parse.format.formatTag, platform::WaveFormatExtensible);
        } else {
            EXPECT_NE(parse.error.find(c.errorPart), std::string::npos) << parse.error;
        }
    }
}

TEST(WaveReader, NonPcmExtraSizeRunningPastTheChunkIsRefusedForIt)
{
    Bytes fmt = FmtChunk(2, 1, 22050, 4, 4); // extra size 2 in a 20-byte chunk
    // Byte 8 + 16 is the first byte after the chunk header and the 16 base fmt bytes, the low byte
    // of the extra size.
    fmt[8 + 16] = 3;                         // now 3: one byte past the chunk
    const platform::WaveParse parse = platform::ParseWave(Riff({fmt, Chunk("data", Bytes(8, 1))}));
    ASSERT_FALSE(parse.ok);
    EXPECT_NE(parse.error.find("runs past its chunk"), std::string::npos) << parse.error;
}

TEST(WaveReader, DataClaimingMoreThanTheFileHoldsYieldsExactlyTheBytesPresent)
{
    // kept is present cut down to whole frames: 2 channels of 16 bits make 4-byte frames, so 10
    // bytes keep 8.
    const struct {
        const char* name;
        std::uint16_t channels;
        std::uint16_t bits;
        std::size_t present;
        std::size_t claimed;
        std::size_t kept;
    } cases[] = {
        {"one byte more, 8-bit", 1, 8, 6, 7, 6},
        {"one byte more, 16-bit", 1, 16, 8, 9, 8},
        {"torn frame present", 2, 16, 10, 12, 8},
        {"absurd size", 1, 16, 8, 0xFFFFFFF0u, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes samples;
        for (std::size_t i = 0; i < c.present; ++i)
            samples.push_back(static_cast<std::uint8_t>(i + 1));
        // The file ends with the data; an exact-size copy lets the sanitizer see any overrun.
        Bytes file = Riff({FmtChunk(1, c.channels, 22050, c.bits), Chunk("data", samples)});
        // The data chunk is last, so its size field is the 4 bytes just before the samples;
        // claimed is written there, least significant first.
        file[file.size() - c.present - 4] = static_cast<std::uint8_t>(c.claimed);
        file[file.size() - c.present - 3] = static_cast<std::uint8_t>(c.claimed >> 8);
        file[file.size() - c.present - 2] = static_cast<std::uint8_t>(c.claimed >> 16);
        file[file.size() - c.present - 1] = static_cast<std::uint8_t>(c.claimed >> 24);
        const platform::WaveParse parse = platform::ParseWave(file);
        ASSERT_TRUE(parse.ok) << parse.error;
        ASSERT_EQ(parse.dataSize, c.kept);
        // The samples end exactly at the end of the file.
        EXPECT_EQ(parse.dataOffset + c.present, file.size());
        EXPECT_EQ(DataAt(file, parse), Bytes(samples.begin(), samples.begin() + c.kept));
    }
}
