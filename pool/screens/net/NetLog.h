// Log lines of the network code (malformed records, dropped connections, thread faults). They
// go to one replaceable sink, standard error by default, so that the network thread never
// depends on the main thread's logging and tests can capture what was reported.
#pragma once

#include <functional>
#include <string>
#include <string_view>

using NetLogSink = std::function<void(std::string_view line)>;

// Writes one line through the current sink; callable from any thread.
void NetLog(std::string_view line);

// Replaces the sink for its lifetime and puts the previous one back afterwards.
class ScopedNetLogSink {
public:
    explicit ScopedNetLogSink(NetLogSink sink);
    ~ScopedNetLogSink();
    ScopedNetLogSink(const ScopedNetLogSink&) = delete;
    ScopedNetLogSink& operator=(const ScopedNetLogSink&) = delete;

private:
    NetLogSink previous_;
};
