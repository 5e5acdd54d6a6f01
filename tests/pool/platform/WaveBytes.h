// Builds RIFF/WAVE files byte by byte for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavebytes {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutU32(Bytes& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// A chunk with its header; an odd body gets its pad byte. sizeField overrides the stored size.
inline Bytes Chunk(const std::string& id, const Bytes& body, long long sizeField = -1)
{
    Bytes out(id.begin(), id.end());
    PutU32(out, sizeField < 0 ? static_cast<std::uint32_t>(body.size())
                              : static_cast<std::uint32_t>(sizeField));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

inline Bytes FmtChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                      std::uint16_t bits, std::size_t extraBytes = 0)
{
    Bytes body;
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    PutU16(body, tag);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * align);
    PutU16(body, align);
    PutU16(body, bits);
    if (extraBytes > 0)
        PutU16(body, static_cast<std::uint32_t>(extraBytes - 2));
    while (body.size() < 16 + extraBytes)
        body.push_back(0);
    return Chunk("fmt ", body);
}

// A "fmt " chunk in the extensible layout: the 16-byte core, the extra size, valid bits, channel
// mask and the sub-format GUID whose first word is subTag. extraSizeField overrides the stored
// extra size.
inline Bytes Extensible(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate,
                        std::uint16_t bits, long long extraSizeField = -1)
{
    Bytes body;
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    PutU16(body, 0xFFFE);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * align);
    PutU16(body, align);
    PutU16(body, bits);
    PutU16(body, extraSizeField < 0 ? 22u : static_cast<std::uint32_t>(extraSizeField));
    PutU16(body, bits);
    PutU32(body, channels == 1 ? 0x4u : 0x3u);
    PutU16(body, subTag);
    const Bytes guidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), guidTail.begin(), guidTail.end());
    return Chunk("fmt ", body);
}

inline Bytes Riff(const std::vector<Bytes>& chunks, const std::string& form = "WAVE")
{
    Bytes inner(form.begin(), form.end());
    for (const Bytes& chunk : chunks)
        inner.insert(inner.end(), chunk.begin(), chunk.end());
    Bytes out{'R', 'I', 'F', 'F'};
    PutU32(out, static_cast<std::uint32_t>(inner.size()));
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

// frames of 16-bit mono silence-free samples.
inline Bytes Samples16(std::size_t frames)
{
    Bytes out;
    for (std::size_t i = 0; i < frames; ++i)
        PutU16(out, static_cast<std::uint32_t>((i * 2000) & 0xFFFF));
    return out;
}

} // namespace wavebytes
