#include "WaveReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace platform {
namespace {

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool IdIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* id)
{
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

std::string IdText(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(bytes[at + i]);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

WaveParse Refuse(std::string why)
{
    WaveParse result;
    result.error = std::move(why);
    return result;
}

struct Chunk {
    std::size_t body = 0; // offset of the chunk's first byte after its 8-byte header
    std::size_t size = 0;
};

// Reads the 16-byte core and, for anything but PCM, the extra bytes the chunk says follow.
std::optional<std::string> ReadFormat(std::span<const std::uint8_t> file, const Chunk& chunk,
                                      WaveFormat& format)
{
    if (chunk.size < 16)
        return "'fmt ' chunk shorter than 16 bytes";
    const std::size_t at = chunk.body;
    format.formatTag = ReadU16(file, at);
    format.channels = ReadU16(file, at + 2);
    format.samplesPerSecond = ReadU32(file, at + 4);
    format.averageBytesPerSecond = ReadU32(file, at + 8);
    format.blockAlign = ReadU16(file, at + 12);
    format.bitsPerSample = ReadU16(file, at + 14);
    format.extra.clear();
    if (format.formatTag != WaveFormatPcm && chunk.size >= 18) {
        const std::size_t extraSize = ReadU16(file, at + 16);
        if (extraSize > chunk.size - 18)
            return "'fmt ' extra size runs past its chunk";
        format.extra.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 18),
                            file.begin() + static_cast<std::ptrdiff_t>(at + 18 + extraSize));
    }
    return std::nullopt;
}

// The extensible layout's extra bytes: valid bits (2), channel mask (4), then the sub-format
// GUID, whose first two bytes are the plain format tag.
constexpr std::size_t ExtensibleExtraBytes = 22;
constexpr std::uint8_t GuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool IsPcm(const WaveFormat& format)
{
    if (format.formatTag == WaveFormatPcm)
        return true;
    if (format.formatTag != WaveFormatExtensible || format.extra.size() < ExtensibleExtraBytes)
        return false;
    const std::span<const std::uint8_t> guid(format.extra.data() + 6, 16);
    return ReadU16(guid, 0) == WaveFormatPcm &&
           std::equal(std::begin(GuidTail), std::end(GuidTail), guid.begin() + 2);
}

std::optional<std::string> CheckPlayable(const WaveFormat& format)
{
    if (!IsPcm(format))
        return "format " + std::to_string(format.formatTag) + " is not PCM";
    if (format.channels < 1 || format.channels > 8)
        return std::to_string(format.channels) + " channels";
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return std::to_string(format.bitsPerSample) + "-bit samples";
    if (format.samplesPerSecond < 1000 || format.samplesPerSecond > 384000)
        return std::to_string(format.samplesPerSecond) + " samples per second";
    return std::nullopt;
}

} // namespace

WaveParse ParseWave(std::span<const std::uint8_t> file)
{
    if (file.size() < 12 || !IdIs(file, 0, "RIFF"))
        return Refuse("not a RIFF file");
    if (!IdIs(file, 8, "WAVE"))
        return Refuse("RIFF form is not WAVE");
    // Writers that stream often leave the RIFF size wrong; the chunks themselves must fit the
    // bytes that are really there.
    const std::size_t riffEnd = std::min<std::size_t>(
        file.size(), static_cast<std::size_t>(ReadU32(file, 4)) + std::size_t{8});

    std::optional<Chunk> fmt;
    std::optional<Chunk> data;
    std::size_t at = 12;
    while (at + 8 <= riffEnd && !(fmt && data)) {
        std::size_t size = ReadU32(file, at + 4);
        const bool isData = IdIs(file, at, "data") && !data;
        if (size > riffEnd - (at + 8)) {
            // A cut-off recording still plays what it holds; any other chunk cut short is damage.
            if (!isData)
                return Refuse("chunk '" + IdText(file, at) + "' of " + std::to_string(size) +
                              " bytes runs past the end of the file");
            size = riffEnd - (at + 8);
        }
        const Chunk chunk{at + 8, size};
        if (IdIs(file, at, "fmt ") && !fmt)
            fmt = chunk;
        else if (isData)
            data = chunk;
        // Chunks start on even offsets; an odd chunk is followed by one pad byte.
        at = chunk.body + size + (size & 1u);
    }
    if (!fmt)
        return Refuse("no 'fmt ' chunk");
    if (!data)
        return Refuse("no 'data' chunk");

    WaveParse result;
    if (const std::optional<std::string> why = ReadFormat(file, *fmt, result.format))
        return Refuse(*why);
    if (const std::optional<std::string> why = CheckPlayable(result.format))
        return Refuse(*why);
    const std::size_t frameBytes =
        static_cast<std::size_t>(result.format.channels) * (result.format.bitsPerSample / 8u);
    result.dataOffset = data->body;
    result.dataSize = data->size - data->size % frameBytes; // a torn last frame is dropped
    result.ok = true;
    return result;
}

} // namespace platform
