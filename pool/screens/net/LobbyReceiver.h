// The lobby connection's receive dispatch: bytes are appended as they arrive, whole records are
// cut from them, checked (texts bounded, counts clamped, floats finite) and then stored, queued
// or announced. Malformed records are dropped with a log line and the previous store stays; a
// stream that cannot be framed any more, or that overfills a queue, is reported so that the
// connection gets closed.
#pragma once

#include "net/LobbyFramer.h"
#include "net/LobbyInbox.h"
#include "net/NetEvents.h"

#include <cstdint>
#include <span>
#include <vector>

// Who sends the stream: the lobby server, or in a peer-to-peer game the host (read by the
// joiner, who takes the game settings) or the joiner (read by the host, who takes its name).
// A peer's records are framed by the peer's sizes; what the other side does not send to this
// one is skipped as an unknown type.
enum class RecordSource { LobbyServer, PeerHost, PeerJoiner };

class LobbyReceiver {
public:
    LobbyReceiver(LobbyInbox& inbox, NetPost post, RecordSource source = RecordSource::LobbyServer);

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
    bool ApplyPeer(const FramedRecord& record);
    bool QueueGameMessage(const FramedRecord& record);
    void Post(std::uint32_t message) const;

    LobbyInbox& inbox_;
    NetPost post_;
    RecordSource source_;
    std::vector<std::uint8_t> pending_;
    std::vector<FramedRecord> framed_;
    bool corrupt_ = false;
};
