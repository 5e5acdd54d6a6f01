// Cuts whole lobby records out of the bytes received so far. A known type is cut by its fixed
// body size (its length word is not trusted); an unknown one is skipped by its length word when
// that is sane. A pure function, so the stream's framing can be tested without a socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct FramedRecord {
    std::uint32_t type = 0;
    bool known = false;                  // false: an unknown type, skipped whole
    std::span<const std::uint8_t> bytes; // header and body, a view into the framed buffer
};

struct FrameResult {
    std::size_t consumed = 0; // bytes of the whole records cut, from the buffer's start
    bool corrupt = false;     // an unknown type with an insane length word; stream is lost
};

// Appends every whole record at the front of `buffer` to `records` and says how many bytes
// they took. A trailing partial record is left for the next call. Never reads past `buffer`.
FrameResult CutLobbyRecords(std::span<const std::uint8_t> buffer,
                            std::vector<FramedRecord>& records);

// The body size of each type one side knows; nothing for a type it does not.
using BodySizeOf = std::optional<std::size_t> (*)(std::uint32_t type);
// The same cut with the record sizes of another side (a peer's, PeerBodySize).
FrameResult CutRecords(std::span<const std::uint8_t> buffer, std::vector<FramedRecord>& records,
                       BodySizeOf bodySize);
