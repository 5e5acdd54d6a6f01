/*
 * Encodes float samples as one little-endian byte string: a 44-byte mono 16-bit PCM WAVE header,
 * then two bytes per clamped, rounded sample.
 */
#include "WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Low byte first, as RIFF requires; bits above 16 are dropped.
void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

} // namespace

std::string EncodeWave(const std::vector<float>& samples, int rate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts everything after this field: 4 ("WAVE") + 24 (fmt chunk) + 8 (data header) + data.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    // Byte rate is rate times the 2-byte frame, e.g. 44100 gives 88200.
    Put32(out, static_cast<std::uint32_t>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (const float s : samples) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps -1 and 1 symmetric; 0.5 gives 16383.5, which lround takes to
        // 16384.
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(value));
    }
    return out;
}
