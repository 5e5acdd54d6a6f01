/*
 * Gives WinSocket its POSIX body. Each socket owns a descriptor, a nonblocking eventfd used as a
 * stop signal, and at most one thread running RunThread in one of three roles. Create with
 * Connect, Listen, and Accept with StartReading each reset the per-connection state, drain the
 * eventfd and start the thread. Close signals the eventfd, joins the thread, and only then closes
 * the descriptor. Handlers run inside Guarded, so exceptions are logged through a shared
 * once-a-minute limit instead of leaving the thread. The last part records the host name and IPv4
 * addresses.
 */
#include "net/WinSocket.h"

#include "net/NetLog.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of the last recorded handler fault, shared by all sockets so a storm of
// faults is reported at most once a minute.
std::atomic<std::int64_t>& LastFaultTime()
{
    // Starting at min/2 keeps now - last from overflowing and makes the first fault more than
    // 60000 ms old, so it is logged.
    static std::atomic<std::int64_t> time{std::numeric_limits<std::int64_t>::min() / 2};
    return time;
}

std::int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

int RemainingMilliseconds(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // Rounding up makes a deadline 0.4 ms away wait 1 ms instead of polling with 0. The result is
    // 0 once the deadline has passed and is capped at 2^30 to fit poll's int.
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
}

bool SetNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

// The eventfd is nonblocking, so draining an unsignalled one returns at once. If it could not be
// made, stopEvent_ stays negative and Connect, Listen and StartReading refuse to start a thread.
WinSocket::WinSocket() : stopEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (stopEvent_ < 0) {
        NetLog(std::string("could not make the socket's stop event: ") + std::strerror(errno));
    }
}

WinSocket::~WinSocket()
{
    Close();
    if (stopEvent_ >= 0) {
        ::close(stopEvent_);
    }
}

int WinSocket::Create(const std::string& address, int port, int type)
{
    // Close joins any previous thread before the fields it reads are overwritten.
    Close();
    address_ = address;
    port_ = port;
    type_ = type;
    pendingConnectError_ = 0;
    readError_ = 0;
    sendFailed_ = false;
    StartConnection();
    // Close left the eventfd signalled; reading it resets the counter to 0, so the new thread's
    // poll does not stop at once.
    if (stopEvent_ >= 0) {
        std::uint64_t drained = 0;
        [[maybe_unused]] const ssize_t n = ::read(stopEvent_, &drained, sizeof drained);
    }
    // Type 1 maps to SOCK_STREAM; any other value is passed to socket() unchanged.
    const int sockType = type == 1 ? SOCK_STREAM : type;
    handle_ = ::socket(AF_INET, sockType | SOCK_CLOEXEC, 0);
    if (handle_ < 0) {
        handle_ = InvalidSocketHandle;
        return SocketCreateError;
    }
    stop_ = false;
    return SocketOk;
}

int WinSocket::Connect()
{
    // A joinable thread means Connect already ran on this descriptor.
    if (handle_ < 0 || thread_.joinable()) {
        return SocketNoHandle;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Binding any address with port 0 lets the kernel choose the local port.
    if (::bind(handle_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        return SocketBindError;
    }
    // Returns SocketSelectError both when nonblocking mode fails and when there is no stop event.
    if (!SetNonBlocking(handle_) || stopEvent_ < 0) {
        return SocketSelectError;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port_));
    // A bad address or an immediate connect error is not returned here. It is stored in
    // pendingConnectError_, and the thread reports it through OnConnect, so every outcome reaches
    // the handler the same way. EINPROGRESS is the normal answer of a nonblocking connect.
    if (inet_pton(AF_INET, address_.c_str(), &server.sin_addr) != 1) {
        pendingConnectError_ = EINVAL;
    } else if (::connect(handle_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 &&
               errno != EINPROGRESS && errno != EINTR) {
        pendingConnectError_ = errno;
    }
    return StartThread(Role::Connecting);
}

int WinSocket::Accept(const WinSocket& listener)
{
    Close();
    sendFailed_ = false;
    readError_ = 0;
    StartConnection();
    if (stopEvent_ >= 0) {
        std::uint64_t drained = 0; // Close signalled it; the reading thread must not see that
        [[maybe_unused]] const ssize_t n = ::read(stopEvent_, &drained, sizeof drained);
    }
    stop_ = false;
    socklen_t size = sizeof peer_;
    // accept4 returns the new descriptor already nonblocking. getpeername then fills port_ and
    // address_ with the remote end's values.
    handle_ = ::accept4(listener.handle_, reinterpret_cast<sockaddr*>(&peer_), &size,
                        SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (handle_ < 0) {
        handle_ = InvalidSocketHandle;
        return SocketAcceptError;
    }
    sockaddr_in peer{};
    socklen_t peerSize = sizeof peer;
    if (::getpeername(handle_, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0) {
        char text[INET_ADDRSTRLEN] = {};
        port_ = ntohs(peer.sin_port);
        if (inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) != nullptr) {
            address_ = text;
        }
    }
    return SocketOk;
}

int WinSocket::Listen(int port)
{
    Close();
    port_ = port;
    address_ = "0.0.0.0";
    pendingConnectError_ = 0;
    readError_ = 0;
    sendFailed_ = false;
    StartConnection();
    if (stopEvent_ >= 0) {
        std::uint64_t drained = 0;
        [[maybe_unused]] const ssize_t n = ::read(stopEvent_, &drained, sizeof drained);
    }
    handle_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle_ < 0 || stopEvent_ < 0) {
        // Every failure after socket() goes through Close, so no descriptor is left open.
        Close();
        return SocketCreateError;
    }
    const int one = 1;
    ::setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(handle_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        Close();
        return SocketBindError;
    }
    if (::listen(handle_, 4) != 0) {
        Close();
        return SocketSelectError;
    }
    if (const int started = StartThread(Role::Listening); started != SocketOk) {
        Close();
        return started;
    }
    return SocketOk;
}

int WinSocket::StartReading()
{
    if (handle_ < 0 || thread_.joinable() || stopEvent_ < 0) {
        return SocketNoHandle;
    }
    return StartThread(Role::Accepted);
}

int WinSocket::StartThread(Role role)
{
    // stop_ is cleared before the thread exists, since the wait loops leave as soon as they see it
    // set. It is set back when no thread could be made.
    stop_ = false;
    role_ = role;
    try {
        thread_ = std::thread(AcceptThread, this);
    } catch (const std::system_error&) {
        stop_ = true;
        return SocketThreadError;
    }
    return SocketOk;
}

std::optional<short> WinSocket::PollSocket(short events,
                                           std::optional<Clock::time_point> deadline) const
{
    // poll skips a negative descriptor: without a stop event only the socket is watched.
    pollfd fds[2] = {{handle_, events, 0}, {stopEvent_, POLLIN, 0}};
    for (;;) {
        // Each retry after EINTR recomputes the time left, so interrupts do not stretch the
        // deadline.
        const int ready = ::poll(fds, 2, deadline ? RemainingMilliseconds(*deadline) : -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A stop signal wins over socket events, even when both are ready at once.
        if (ready < 0 || fds[1].revents != 0) {
            return std::nullopt;
        }
        // poll also sets POLLERR, POLLHUP or POLLNVAL unasked, so a non-zero result may be an
        // error rather than the requested event.
        return fds[0].revents;
    }
}

bool WinSocket::WaitFor(short events, Clock::time_point deadline) const
{
    const std::optional<short> shown = PollSocket(events, deadline);
    return shown.has_value() && *shown != 0;
}

int WinSocket::Send(const std::uint8_t* bytes, std::size_t length)
{
    if (handle_ < 0) {
        return SocketNoHandle;
    }
    // One deadline covers the whole block, not each partial send. With 5000 ms and stalls of 2000
    // ms, the third wait has 1000 ms left and fails if the socket is still not writable.
    const Clock::time_point deadline = Clock::now() + sendTimeout_;
    std::size_t sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. MSG_DONTWAIT keeps each call from
        // blocking even on a descriptor made blocking by Create.
        const ssize_t n = ::send(handle_, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(POLLOUT, deadline)) {
            continue;
        }
        // error stays 0 when the wait ran out or send returned 0; the log then says the send timed
        // out.
        const int error = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK ? errno : 0;
        // The log is written once per connection, since Create, Accept and Listen reset
        // sendFailed_; every failure still shuts the connection down.
        if (!sendFailed_) {
            sendFailed_ = true;
            NetLog(std::string("a send failed after ") + std::to_string(sent) + " of " +
                   std::to_string(length) + " bytes (" +
                   (error != 0 ? std::strerror(error) : "timed out") +
                   "); shutting the connection down");
        }
        ::shutdown(handle_, SHUT_RDWR);
        return SocketSendError;
    }
    return SocketOk;
}

int WinSocket::SendPacket(const SocketPacket& packet)
{
    // The header is little-endian whatever the host order: value 0x01020304 becomes bytes 04 03 02
    // 01 at offsets 1 to 4. The length is cut to 32 bits.
    const auto length = static_cast<std::uint32_t>(packet.data.size());
    std::vector<std::uint8_t> block(9 + packet.data.size());
    block[0] = packet.kind;
    for (int i = 0; i < 4; ++i) {
        block[1 + i] = static_cast<std::uint8_t>(packet.value >> (8 * i));
        block[5 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    std::copy(packet.data.begin(), packet.data.end(), block.begin() + 9);
    return Send(block.data(), block.size());
}

int WinSocket::Recv(std::uint8_t* buffer, std::size_t size)
{
    if (handle_ < 0) {
        return SocketNoHandle;
    }
    // A peer that closes before size bytes arrive gives recv 0, which also ends in
    // SocketRecvError.
    const Clock::time_point deadline = Clock::now() + recvTimeout_;
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(handle_, buffer + got, size - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(POLLIN, deadline)) {
            continue;
        }
        return SocketRecvError;
    }
    return SocketOk;
}

int WinSocket::Available(int& count) const
{
    count = 0;
    // FIONREAD gives the number of bytes queued for reading; count is forced to 0 on any failure.
    if (handle_ < 0 || ::ioctl(handle_, FIONREAD, &count) != 0) {
        count = 0;
        return SocketAvailableError;
    }
    return SocketOk;
}

std::size_t WinSocket::ReadWaiting(std::vector<std::uint8_t>& out, std::size_t limit)
{
    // out grows to limit, then shrinks to what recv returned, so it comes back empty on 0 or an
    // error.
    out.resize(limit);
    for (;;) {
        const ssize_t n = ::recv(handle_, out.data(), limit, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            readError_ = errno; // reported once by the kernel; kept for the close handler
        }
        const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
        out.resize(count);
        return count;
    }
}

void WinSocket::StopThread()
{
    // The flag alone cannot wake a thread blocked in poll with no deadline; writing the eventfd
    // does.
    stop_ = true;
    if (stopEvent_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopEvent_, &one, sizeof one);
    }
}

int WinSocket::Close()
{
    StopThread();
    if (thread_.joinable()) {
        // A handler calling Close on the network thread cannot join itself. It only asks for the
        // stop, and the descriptor stays open until the owner's own Close.
        if (thread_.get_id() == std::this_thread::get_id()) {
            return SocketOk;
        }
        thread_.join();
    }
    if (handle_ >= 0) {
        ::close(handle_);
        handle_ = InvalidSocketHandle;
    }
    return SocketOk;
}

int WinSocket::OnAccept(WinSocket&, int)
{
    return 0;
}

int WinSocket::OnConnect(WinSocket&, int)
{
    return 0;
}

int WinSocket::OnRead(WinSocket&, int)
{
    int count = 0;
    // Reads exactly what FIONREAD reported. A count of 0, as after the peer closed, reads nothing
    // and leaves the close to PeerClosed.
    if (Available(count) != SocketOk || count <= 0) {
        return 0;
    }
    std::vector<std::uint8_t> block;
    ReadWaiting(block, static_cast<std::size_t>(count));
    // Only the append is locked, so TakeReceived waits at most for this copy.
    const std::lock_guard lock(receivedLock_);
    received_.insert(received_.end(), block.begin(), block.end());
    return 0;
}

int WinSocket::OnWrite(WinSocket&, int)
{
    return 0;
}

int WinSocket::OnClose(WinSocket&, int)
{
    return 0;
}

std::vector<std::uint8_t> WinSocket::TakeReceived()
{
    const std::lock_guard lock(receivedLock_);
    // Swapping in an empty vector hands each received byte out once.
    return std::exchange(received_, {});
}

void WinSocket::RecordFault(const char* what)
{
    const std::int64_t now = NowMilliseconds();
    std::int64_t last = LastFaultTime().load();
    // The compare-exchange lets one thread log per minute; another thread faulting in the same
    // window sees last changed and skips. fault_ is set only on the socket whose fault was logged.
    if (now - last >= 60000 && LastFaultTime().compare_exchange_strong(last, now)) {
        fault_ = true;
        NetLog(std::string("network handler fault: ") + what);
    }
}

template <typename Handler> void WinSocket::Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& fault) {
        RecordFault(fault.what());
    } catch (...) {
        RecordFault("not a standard exception");
    }
}

bool WinSocket::PeerClosed(int& error) const
{
    // A read error stored by ReadWaiting counts as a close with that errno.
    if (readError_ != 0) {
        error = readError_;
        return true;
    }
    char probe = 0;
    for (;;) {
        // Peeking one byte leaves the data in place. A result of 0 is an orderly close; EAGAIN
        // means the connection is open with nothing waiting.
        const ssize_t n = ::recv(handle_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            error = 0;
            return true;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error = errno;
            return true;
        }
        return false;
    }
}

void WinSocket::WaitConnected()
{
    if (stop_) {
        return;
    }
    // Writable means the nonblocking connect finished, with or without success; SO_ERROR then
    // tells which.
    const std::optional<short> shown = PollSocket(POLLOUT, Clock::now() + connectTimeout_);
    if (stop_ || !shown) {
        return;
    }
    // A result of 0 means the connect time-out passed. It is reported as ETIMEDOUT and the thread
    // ends.
    if (*shown == 0) {
        Guarded([this] { OnConnect(*this, ETIMEDOUT); });
        stop_ = true;
        return;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
    }
    Guarded([this, error] { OnConnect(*this, error); });
    // Only a failed connect stops the thread; on success RunThread goes on to WaitConnection.
    if (error != 0) {
        stop_ = true;
    }
}

void WinSocket::WaitConnection()
{
    while (!stop_) {
        // POLLRDHUP wakes the thread when the peer shuts its writing side, even with no data
        // waiting.
        const std::optional<short> shown = PollSocket(POLLIN | POLLRDHUP, std::nullopt);
        if (stop_ || !shown) {
            return;
        }
        if ((*shown & POLLIN) != 0) {
            Guarded([this] { OnRead(*this, 0); });
        }
        int error = 0;
        // This runs after OnRead on each wakeup, and setting stop_ ends the loop, so OnClose comes
        // at most once per thread.
        if (!stop_ && PeerClosed(error)) {
            Guarded([this, error] { OnClose(*this, error); });
            stop_ = true;
        }
    }
}

void WinSocket::WaitAccepts()
{
    while (!stop_) {
        const std::optional<short> shown = PollSocket(POLLIN, std::nullopt);
        if (stop_ || !shown) {
            return;
        }
        if ((*shown & POLLIN) != 0) {
            Guarded([this] { OnAccept(*this, 0); });
        } else if ((*shown & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return; // the listening socket is gone
        }
    }
}

void WinSocket::RunThread()
{
    if (role_ == Role::Listening) {
        WaitAccepts();
        return;
    }
    if (role_ == Role::Accepted) {
        WaitConnection();
        return;
    }
    // A connect that failed before the thread started is reported without waiting on the socket.
    if (pendingConnectError_ != 0) {
        Guarded([this] { OnConnect(*this, pendingConnectError_); });
        stop_ = true;
        return;
    }
    WaitConnected();
    WaitConnection();
}

int AcceptThread(WinSocket* socket)
{
    if (socket == nullptr) {
        return -1;
    }
    socket->RunThread();
    return 0;
}

namespace {

struct LocalHost {
    std::mutex lock;
    std::string name;
    std::vector<std::string> addresses;
};

LocalHost& GetLocalHost()
{
    static LocalHost host;
    return host;
}

} // namespace

int InitWinsock()
{
    char name[80] = {};
    std::vector<std::string> outside;
    std::vector<std::string> loopback;
    // Passing size - 1 keeps the zeroed last byte as the terminator even when the name is cut.
    if (::gethostname(name, sizeof name - 1) != 0) {
        name[0] = 0;
    }
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return SocketStartupError;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) {
            continue;
        }
        const bool isLoopback = (ntohl(address->sin_addr.s_addr) >> 24) == 127;
        (isLoopback ? loopback : outside).emplace_back(text);
    }
    ::freeifaddrs(list);
    // Loopback addresses go last, so GetLocalAddress(1) is an outside address whenever one exists.
    outside.insert(outside.end(), loopback.begin(), loopback.end());
    LocalHost& host = GetLocalHost();
    // Both fields are replaced under the lock, so a reader never pairs a name from one call with
    // addresses from another.
    const std::lock_guard lock(host.lock);
    host.name = name;
    host.addresses = std::move(outside);
    return SocketOk;
}

std::string GetLocalAddress(int n)
{
    LocalHost& host = GetLocalHost();
    const std::lock_guard lock(host.lock);
    // n counts from 1. With two addresses, n = 2 gives index 1, while n = 0 or n = 3 gives an
    // empty string.
    if (n < 1 || static_cast<std::size_t>(n) > host.addresses.size()) {
        return {};
    }
    return host.addresses[static_cast<std::size_t>(n) - 1];
}

std::string GetLocalHostName()
{
    LocalHost& host = GetLocalHost();
    const std::lock_guard lock(host.lock);
    return host.name;
}
