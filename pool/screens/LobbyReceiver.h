// The lobby connection's receive dispatch: bytes are appended as they arrive, whole records are
// cut from them, checked (texts bounded, counts clamped, floats finite) and then stored, queued
// or announced. Malformed records are dropped with a log line and the previous store stays; a
// stream that cannot be framed any more, or that overfills a queue, is reported so that the
// connection gets closed.
#pragma once

#include "LobbyFramer.h"
#include "LobbyInbox.h"
#include "NetEvents.h"

#include <cstdint>
#include <span>
#include <vector>

class LobbyReceiver {
public:
    LobbyReceiver(LobbyInbox& inbox, NetPost post);

    // Takes the next bytes of the stream in any fragmentation. Returns false once the stream is
    // corrupt; from then on nothing more is handled.
    bool Feed(std::span<const std::uint8_t> bytes);
    // Bytes of a partial record waiting for the rest.
    std::size_t PendingBytes() const { return pending_.size(); }
    // Forgets the stream so far, for a new connection.
    void Reset();

private:
    // False when the record cannot be kept (its queue is full): the stream is then given up.
    bool Apply(const FramedRecord& record);
    void Post(std::uint32_t message) const;

    LobbyInbox& inbox_;
    NetPost post_;
    std::vector<std::uint8_t> pending_;
    std::vector<FramedRecord> framed_;
    bool corrupt_ = false;
};
