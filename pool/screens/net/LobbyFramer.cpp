/*
 * Cuts whole records from the front of a byte buffer: the lobby version passes the lobby body
 * sizes to the general cut, which walks record by record and stops at a partial record or at an
 * unknown type whose length cannot be trusted.
 */
#include "net/LobbyFramer.h"

#include "net/LobbyRecords.h"

FrameResult CutLobbyRecords(std::span<const std::uint8_t> buffer,
                            std::vector<FramedRecord>& records)
{
    return CutRecords(buffer, records, LobbyBodySize);
}

FrameResult CutRecords(std::span<const std::uint8_t> buffer, std::vector<FramedRecord>& records,
                       BodySizeOf bodySize)
{
    FrameResult result;
    // The loop runs only while a whole header is left, so the header is never read past the
    // buffer's end.
    while (buffer.size() - result.consumed >= MessageHeaderSize) {
        const std::span<const std::uint8_t> rest = buffer.subspan(result.consumed);
        const MessageHeader header = RecordReader(rest).Header();
        std::size_t size = 0;
        bool known = false;
        if (const auto body = bodySize(header.type)) {
            size = MessageHeaderSize + *body;
            known = true;
        } else if (header.length >= MessageHeaderSize && header.length <= MaxSkippedRecord) {
            size = header.length;
        } else {
            result.corrupt = true;
            return result;
        }
        // A partial record leaves consumed at its start, so the next call, with more bytes, cuts
        // it again from there.
        if (rest.size() < size) {
            break;
        }
        records.push_back({header.type, known, rest.first(size)});
        result.consumed += size;
    }
    return result;
}
