// WinSocket: one TCP stream socket with its own network thread (AcceptThread), which waits in
// poll on the socket and a stop eventfd and calls the virtual handlers. Only the thread reads;
// the owner's thread sends and destroys. The descriptor is closed only by its owner, after the
// thread has been joined, so a descriptor number is never reused under a running thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>

// Result codes of the socket operations.
inline constexpr int SocketOk = 0;
inline constexpr int SocketNoHandle = -1;
inline constexpr int SocketAcceptError = 1;
inline constexpr int SocketAvailableError = 1;
inline constexpr int SocketStartupError = 1;
inline constexpr int SocketCreateError = 4;
inline constexpr int SocketThreadError = 5;
inline constexpr int SocketBindError = 6;
inline constexpr int SocketSelectError = 7;
inline constexpr int SocketSendError = 10;
inline constexpr int SocketRecvError = 11;

inline constexpr int InvalidSocketHandle = -1;

// A framed packet: byte 0 kind, bytes 1-4 value, bytes 5-8 length, then the data.
struct SocketPacket {
    std::uint8_t kind = 0;
    std::uint32_t value = 0;
    std::vector<std::uint8_t> data;
};

class WinSocket;

// The network thread's body: waits for the socket's events until the stop flag or the stop
// event is set. Returns -1 for a null socket, else 0.
int AcceptThread(WinSocket* socket);

class WinSocket {
public:
    WinSocket();
    virtual ~WinSocket();
    WinSocket(const WinSocket&) = delete;
    WinSocket& operator=(const WinSocket&) = delete;

    // Makes the socket for an IPv4 dotted address; a socket made before is closed first.
    int Create(const std::string& address, int port, int type);
    // Starts the connection attempt and the thread; the outcome arrives as OnConnect.
    int Connect();
    // Takes the next pending connection of a listening socket; starts no thread.
    int Accept(const WinSocket& listener);
    // Listens on every local IPv4 address at `port`; the thread calls OnAccept for each pending
    // connection. 4 when no socket could be made, 6 when the port is taken, 7 when listening
    // failed, 5 when the thread could not start.
    int Listen(int port);
    // After a successful Accept: starts the thread that reads the accepted connection (OnRead,
    // then OnClose once), as a connected socket's does.
    int StartReading();

    // Sends the whole block or fails: never reports a partial send as success. A send that
    // stalls longer than the send time-out fails, and any failed send shuts the connection
    // down: a record cut short leaves the peer unable to find the next one, and a peer that
    // stopped reading would make every later send wait out the whole time-out again.
    virtual int Send(const std::uint8_t* bytes, std::size_t length);
    virtual int SendPacket(const SocketPacket& packet);
    // Receives exactly `size` bytes, waiting at most the receive time-out for them.
    virtual int Recv(std::uint8_t* buffer, std::size_t size);
    int Available(int& count) const;

    // Stops and joins the thread, then closes the descriptor; safe to call more than once.
    // From the network thread itself it only stops the thread.
    int Close();

    // Handlers, called on the network thread with this socket and the event's error code
    // (an errno value, 0 for none). They may read and post, never block for long, and must
    // not destroy the socket. Their results are ignored.
    virtual int OnAccept(WinSocket& socket, int error);
    // Once per connection attempt, also when it failed or timed out (error != 0).
    virtual int OnConnect(WinSocket& socket, int error);
    // Data is waiting; the default appends it to the receive buffer.
    virtual int OnRead(WinSocket& socket, int error);
    virtual int OnWrite(WinSocket& socket, int error);
    // Once, when the peer closed or reset the connection, after the data before it was read.
    virtual int OnClose(WinSocket& socket, int error);

    int Handle() const { return handle_; }
    int Port() const { return port_; }
    const std::string& Address() const { return address_; }
    bool Stopped() const { return stop_.load(); }
    bool Faulted() const { return fault_.load(); }
    // Takes the bytes the default read handler has collected.
    std::vector<std::uint8_t> TakeReceived();

    void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
    void SetSendTimeout(std::chrono::milliseconds timeout) { sendTimeout_ = timeout; }
    void SetRecvTimeout(std::chrono::milliseconds timeout) { recvTimeout_ = timeout; }

protected:
    // Called by Create and Accept once the previous connection's thread is gone, so that a
    // subclass can drop whatever it kept of that connection.
    virtual void StartConnection() {}
    // Reads what is waiting, without blocking, into `out` (at most `limit` bytes). Returns the
    // count read; 0 when nothing was waiting or the peer has closed (the thread notices that).
    std::size_t ReadWaiting(std::vector<std::uint8_t>& out, std::size_t limit);

private:
    friend int AcceptThread(WinSocket* socket);

    void RunThread();
    void WaitAccepts();
    void WaitConnected();
    void WaitConnection();
    template <typename Handler> void Guarded(Handler&& handler);
    void RecordFault(const char* what);
    bool PeerClosed(int& error) const;
    // Waits until the socket shows one of `events`, the deadline passes (none: no limit) or a
    // stop is signalled; a signal does not end the wait. The socket's events, 0 when the
    // deadline passed; nothing on a stop or a failed poll.
    std::optional<short>
    PollSocket(short events, std::optional<std::chrono::steady_clock::time_point> deadline) const;
    // Whether the socket showed one of `events` before the deadline and no stop came.
    bool WaitFor(short events, std::chrono::steady_clock::time_point deadline) const;
    void StopThread();
    enum class Role { Connecting, Accepted, Listening };
    // Starts the network thread in `role`; SocketThreadError when no thread could be made.
    int StartThread(Role role);

    int port_ = 5555;
    int type_ = 1;
    std::string address_ = "NULL";
    std::atomic<bool> stop_{true};
    std::atomic<bool> fault_{false};
    int handle_ = InvalidSocketHandle;
    int stopEvent_ = -1;           // eventfd; readable once the thread is asked to stop
    Role role_ = Role::Connecting; // what the thread does: set before it starts
    int pendingConnectError_ = 0;
    int readError_ = 0;       // network thread only: the error a read ran into
    bool sendFailed_ = false; // owner's thread: the connection was shut down after a failed send
    std::thread thread_;
    sockaddr_in peer_{};
    std::mutex receivedLock_;
    std::vector<std::uint8_t> received_;
    std::chrono::milliseconds connectTimeout_{10000};
    std::chrono::milliseconds sendTimeout_{5000};
    std::chrono::milliseconds recvTimeout_{5000};
};

// Records the local host's name and its IPv4 addresses; returns 1 when they cannot be read.
int InitWinsock();
// The n-th (from 1) local IPv4 address as dotted text, loopback addresses last; empty when
// there is none.
std::string GetLocalAddress(int n);
// The local host's name as InitWinsock read it.
std::string GetLocalHostName();
