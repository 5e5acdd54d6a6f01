/*
 * Sends each network log line to one process-wide sink slot guarded by a mutex. When no sink is
 * set, the line goes to standard error with a fixed prefix. ScopedNetLogSink swaps a sink in and
 * restores the one it replaced, so nested scopes unwind in reverse order.
 */
#include "net/NetLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct SinkSlot {
    std::mutex mutex;
    NetLogSink sink;
};

SinkSlot& Slot()
{
    static SinkSlot slot;
    return slot;
}

} // namespace

void NetLog(std::string_view line)
{
    SinkSlot& slot = Slot();
    // The sink runs with this lock held, so a sink must not call NetLog itself.
    const std::lock_guard lock(slot.mutex);
    if (slot.sink) {
        slot.sink(line);
        return;
    }
    std::fprintf(stderr, "corvanta net: %.*s\n", static_cast<int>(line.size()), line.data());
}

ScopedNetLogSink::ScopedNetLogSink(NetLogSink sink)
{
    SinkSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    previous_ = std::exchange(slot.sink, std::move(sink));
}

ScopedNetLogSink::~ScopedNetLogSink()
{
    SinkSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    slot.sink = std::move(previous_);
}
