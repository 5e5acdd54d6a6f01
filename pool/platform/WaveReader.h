// Our own RIFF/WAVE reader: walks the chunks of a file already in memory and finds the PCM
// format and the sample data. Every size field is checked against the bytes actually present
// and nothing is allocated from a size the file claims, so a damaged file is refused, never
// trusted. Only uncompressed PCM of 8 or 16 bits is accepted, also when the format is written
// in the extensible layout. A data chunk that claims more than the file holds plays what is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The file's "fmt " chunk in the WAVEFORMATEX layout.
struct WaveFormat {
    std::uint16_t formatTag = 0; // 1 = PCM, 0xFFFE = extensible (sub-format in extra)
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::uint8_t> extra; // bytes after the extra-size word; empty for plain PCM
};

struct WaveParse {
    bool ok = false;
    std::string error; // why the file was refused, for the log
    WaveFormat format;
    std::size_t dataOffset = 0; // of the first sample byte within the file
    std::size_t dataSize = 0;   // bytes of whole sample frames
};

inline constexpr std::uint16_t WaveFormatPcm = 1;
inline constexpr std::uint16_t WaveFormatExtensible = 0xFFFE;

WaveParse ParseWave(std::span<const std::uint8_t> file);

} // namespace platform
