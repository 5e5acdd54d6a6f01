// Helpers of the network tests: a poster that records what the network thread posts, a
// loopback listener the tests drive by hand, descriptor and thread counts, and a text dump of
// an inbox so two runs can be compared whole.
#pragma once

#include "net/LobbyInbox.h"
#include "net/NetEvents.h"
#include "program_process.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct PostedMessage {
    std::uint32_t message = 0;
    int error = 0;
};

class RecordingPost {
public:
    NetPost Poster();
    // Waits (bounded) until `message` has been posted at least `count` times.
    bool WaitFor(std::uint32_t message, int count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    int Count(std::uint32_t message) const;
    std::vector<PostedMessage> All() const;

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<PostedMessage> posts_;
};

// A listening socket on 127.0.0.1 with an ephemeral port.
class RawListener {
public:
    explicit RawListener(int backlog = 64);
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    int Port() const { return port_; }
    int Fd() const { return fd_; }
    // Waits (bounded) for one connection; -1 when none came.
    int AcceptOne(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    int fd_ = -1;
    int port_ = 0;
};

// A descriptor a test accepted, closed when the test is done with it.
struct Accepted {
    explicit Accepted(int descriptor) : fd(descriptor) {}
    Accepted(const Accepted&) = delete;
    Accepted& operator=(const Accepted&) = delete;
    ~Accepted()
    {
        if (fd >= 0)
            ::close(fd);
    }

    int fd;
};

// A loopback port on which nothing listens.
int ClosedPort();
// Writes the whole block to a blocking descriptor; false on failure.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes);

int CountOpenDescriptors();
int CountThreads();

// Waits (bounded) until `done` returns true; loopback events come within milliseconds, so it
// is asked every millisecond.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return testsupport::WaitUntil(done, timeout, std::chrono::milliseconds(1));
}

// Everything the inbox holds, queues drained, as text.
std::string DescribeInbox(LobbyInbox& inbox);
