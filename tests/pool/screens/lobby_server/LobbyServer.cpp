/*
 * Runs a single-threaded lobby server on loopback for tests. Each record starts with a 16-byte
 * little-endian header: type, total length, user id and session. Run polls a stop descriptor, the
 * listening socket and every client in one loop. ReadFrom cuts complete records out of each
 * client's input and passes them to Handle by type. Send queues replies into a client's out queue,
 * and WriteTo drains that queue. Options can inject faults into outgoing traffic: split chunks,
 * delays, false length words and records cut short. Drop only marks a client dead; Run closes and
 * erases dead clients at the end of each pass, so references held during handling stay usable.
 */
#include "LobbyServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <thread>

namespace {

// Four 32-bit words: type, total length, user id and session.
constexpr std::size_t HeaderSize = 16;
// Any incoming record claiming more than this many bytes, or fewer than a header, drops the
// client.
constexpr std::uint32_t MaxClientRecord = 4096;

} // namespace

// Returns 0 when fewer than four bytes remain, so a truncated record reads as type 0 and is
// ignored by Handle.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    if (offset + 4 > bytes.size()) {
        return 0;
    }
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The length word counts the header too. For example, a 16-byte body gives a length of 32.
ServerRecord::ServerRecord(std::uint32_t type, std::size_t bodySize, std::uint32_t userId,
                           std::uint32_t session)
    : bytes_(HeaderSize + bodySize, 0)
{
    const std::uint32_t header[4] = {type, static_cast<std::uint32_t>(bytes_.size()), userId,
                                     session};
    for (std::size_t word = 0; word < 4; ++word) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes_[word * 4 + i] = static_cast<std::uint8_t>(header[word] >> (8 * i));
        }
    }
}

// bytes_.at throws if the word would pass the end of the body. Returning *this lets fields be
// chained.
ServerRecord& ServerRecord::U32(std::size_t bodyOffset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes_.at(HeaderSize + bodyOffset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return *this;
}

// Stores the float's raw bit pattern, lowest byte first.
ServerRecord& ServerRecord::F32(std::size_t bodyOffset, float value)
{
    return U32(bodyOffset, std::bit_cast<std::uint32_t>(value));
}

ServerRecord& ServerRecord::U8(std::size_t bodyOffset, std::uint8_t value)
{
    bytes_.at(HeaderSize + bodyOffset) = value;
    return *this;
}

// Fills a fixed-width text field. Normally it copies at most size-1 characters and zero-fills the
// rest, so the field always ends in NUL: "ab" in 4 bytes gives a, b, 0, 0. When unterminated, it
// repeats the text through all size bytes ("abab"), and empty text repeats "?".
ServerRecord& ServerRecord::Text(std::size_t bodyOffset, std::size_t size, const std::string& text,
                                 bool unterminated)
{
    const std::string source = text.empty() ? std::string("?") : text;
    for (std::size_t i = 0; i < size; ++i) {
        char c = 0;
        if (unterminated) {
            c = source[i % source.size()];
        } else if (i + 1 < size && i < text.size()) {
            c = text[i];
        }
        bytes_.at(HeaderSize + bodyOffset + i) = static_cast<std::uint8_t>(c);
    }
    return *this;
}

ServerRecord& ServerRecord::Bytes(std::size_t bodyOffset, const std::vector<std::uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(),
              bytes_.begin() + static_cast<std::ptrdiff_t>(HeaderSize + bodyOffset));
    return *this;
}

// A 32-byte stats record whose last body word is the online count.
std::vector<std::uint8_t> StatsRecord(std::uint32_t online)
{
    return ServerRecord(3778, 16).U32(0, 2).U32(4, 4).U32(8, 1).U32(12, online).Take();
}

void AppendRecord(std::vector<std::uint8_t>& stream, const std::vector<std::uint8_t>& record)
{
    stream.insert(stream.end(), record.begin(), record.end());
}

// The three built-in accounts are used only when the options supply none. The random generator is
// seeded from the options, so Random splits repeat from run to run.
LobbyServer::LobbyServer(LobbyServerOptions options)
    : options_(std::move(options)), random_(options_.seed)
{
    auto accounts = options_.accounts;
    if (accounts.empty()) {
        accounts = {{"alice", "alpha"}, {"bob", "bravo"}, {"carol", "charlie"}};
    }
    for (const auto& [login, password] : accounts) {
        accounts_.push_back({login, password});
    }
}

LobbyServer::~LobbyServer()
{
    for (auto& [fd, client] : clients_) {
        ::close(fd);
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

// Binds to loopback only. A port of 0 lets the system choose, and getsockname then stores the
// actual port in port_. The socket is non-blocking so AcceptClients can drain pending connections
// without waiting.
bool LobbyServer::Listen(std::uint16_t port)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) {
        std::perror("lobby server: socket");
        return false;
    }
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 64) != 0) {
        std::perror("lobby server: bind/listen");
        return false;
    }
    socklen_t size = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    return true;
}

// Blocks until a stop signal or a poll error. The pollfd list is rebuilt each pass because clients
// come and go. Index 0 is the stop descriptor, index 1 the listener and the rest are clients. A
// client is polled for input only while reading is set, and for output only while it has queued
// chunks.
void LobbyServer::Run(int stopFd)
{
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({stopFd, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        for (const auto& [fd, client] : clients_) {
            const short events = static_cast<short>((client.reading ? POLLIN : 0) |
                                                    (client.out.empty() ? 0 : POLLOUT));
            fds.push_back({fd, events, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), -1);
        // A signal interrupting poll is not a reason to stop, so the pass restarts.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A negative stopFd is skipped by poll and is never taken as a stop request.
        if (ready < 0 || (stopFd >= 0 && fds[0].revents != 0)) {
            return;
        }
        if (fds[1].revents != 0) {
            AcceptClients();
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            // Each client is looked up again because handling an earlier client may have dropped
            // this one, for example as an opponent.
            Client* client = FindClient(fds[i].fd);
            if (client == nullptr || client->dead) {
                continue;
            }
            // Hang-up and error events also go through ReadFrom, whose recv then sees 0 or an
            // error and drops the client.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && client->reading) {
                ReadFrom(*client);
            }
            if ((fds[i].revents & POLLOUT) != 0 && !client->dead) {
                WriteTo(*client);
            }
        }
        // A client told to close whose last write went out in an earlier wake is closed here,
        // since a client with nothing to write is not polled for writing.
        for (auto& [fd, client] : clients_) {
            if (!client.dead && client.closeWhenSent && client.out.empty()) {
                Drop(client);
            }
        }
        // Descriptors are closed only here, after all handling for the pass is done.
        for (auto it = clients_.begin(); it != clients_.end();) {
            if (it->second.dead) {
                ::close(it->first);
                it = clients_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Accepts until accept4 fails, which on this non-blocking socket includes having no more
// connections waiting. TCP_NODELAY lets small records leave at once, and operator[] creates the
// client entry.
void LobbyServer::AcceptClients()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        clients_[fd].fd = fd;
    }
}

LobbyServer::Client* LobbyServer::FindClient(int fd)
{
    const auto it = clients_.find(fd);
    return it != clients_.end() ? &it->second : nullptr;
}

// Does one recv per wake, then handles as many whole records as are buffered. A record's length
// comes from the word at offset 4. For example, with 40 bytes buffered and a length of 32, one
// record is handled and 8 bytes wait for more input. A closed peer or a hard error drops the
// client; EAGAIN and EINTR just wait.
void LobbyServer::ReadFrom(Client& client)
{
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(client.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        Drop(client);
        return;
    }
    if (n < 0) {
        return;
    }
    client.in.insert(client.in.end(), chunk, chunk + n);
    // The loop stops when Handle drops the client or clears reading, leaving later bytes unread.
    while (!client.dead && client.reading && client.in.size() >= HeaderSize) {
        const std::uint32_t length = ReadU32(client.in, 4);
        if (length < HeaderSize || length > MaxClientRecord) {
            Drop(client);
            return;
        }
        if (client.in.size() < length) {
            return;
        }
        const std::vector<std::uint8_t> record(client.in.begin(), client.in.begin() + length);
        client.in.erase(client.in.begin(), client.in.begin() + length);
        Handle(client, record);
    }
}

// Sends queued chunks until the socket would block. A partial send trims the front chunk so the
// rest goes next time. With any split mode, only one chunk leaves per wake, so fragments arrive in
// separate packets. When everything has gone and closeWhenSent is set, the client is dropped.
void LobbyServer::WriteTo(Client& client)
{
    while (!client.out.empty()) {
        if (options_.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
        }
        std::vector<std::uint8_t>& chunk = client.out.front();
        const ssize_t n =
            ::send(client.fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno != EAGAIN && errno != EINTR) {
                Drop(client);
            }
            return;
        }
        chunk.erase(chunk.begin(), chunk.begin() + n);
        if (!chunk.empty()) {
            return;
        }
        client.out.pop_front();
        if (options_.split != LobbyServerOptions::Split::None) {
            return; // one write per wake, so the fragments travel apart
        }
    }
    if (client.closeWhenSent) {
        Drop(client);
    }
}

// Repeated calls do nothing once dead is set. The opponent is looked up before LeaveRoom runs, and
// is then taken out of the match and sent a fresh room state if it still sits in a room.
void LobbyServer::Drop(Client& client)
{
    if (client.dead) {
        return;
    }
    client.dead = true;
    if (client.account >= 0) {
        Trace("drop " + PlayerName(client));
    }
    Client* opponent = client.matchId != 0 ? FindClient(client.opponent) : nullptr;
    if (client.room >= 0) {
        LeaveRoom(client, false);
    }
    // The opponent's match ends as if the player had left it: both stand, a fresh room state.
    if (opponent != nullptr && !opponent->dead) {
        EndMatchOf(*opponent);
        if (opponent->room >= 0) {
            SendRoomState(*opponent);
        }
    }
}

// With nothing queued, the client is dropped at once. Otherwise WriteTo or the sweep in Run drops
// it after the last chunk leaves.
void LobbyServer::CloseWhenSent(Client& client)
{
    client.closeWhenSent = true;
    if (client.out.empty()) {
        Drop(client);
    }
}

// Records for a dead or closing client are discarded. With wrongLength, the length word is
// overwritten by four false values in turn; the counter is shared by all clients. With
// closeMidRecord, a record over 1000 bytes is cut to half and the client is closed after it. The
// record is then queued as one chunk, 1-byte chunks, or random chunks of 1 to 40 bytes. For
// example, a 32-byte record in byte mode becomes 32 chunks.
void LobbyServer::Send(Client& client, std::vector<std::uint8_t> record)
{
    if (client.dead || client.closeWhenSent) {
        return;
    }
    if (options_.wrongLength) {
        static constexpr std::uint32_t Lies[] = {0, 0xFFFFFFFFu, 20, 1000000};
        const std::uint32_t lie = Lies[lengthFault_++ % 4];
        for (std::size_t i = 0; i < 4; ++i) {
            record[4 + i] = static_cast<std::uint8_t>(lie >> (8 * i));
        }
    }
    if (options_.closeMidRecord && record.size() > 1000) {
        record.resize(record.size() / 2);
        client.closeWhenSent = true;
    }
    std::size_t at = 0;
    while (at < record.size()) {
        std::size_t size = record.size() - at;
        if (options_.split == LobbyServerOptions::Split::Bytes) {
            size = 1;
        } else if (options_.split == LobbyServerOptions::Split::Random) {
            size = std::min<std::size_t>(size, 1 + random_() % 40);
        }
        client.out.emplace_back(record.begin() + static_cast<std::ptrdiff_t>(at),
                                record.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
}

// Before login, only types 3778 and 3780 are accepted, and any other type drops the client. Fields
// are read at absolute offsets, so 16 and 24 are body offsets 0 and 8. The byte traced for 3787 is
// body byte 16, or 0 when the record is shorter. Types not listed are ignored.
void LobbyServer::Handle(Client& client, const std::vector<std::uint8_t>& record)
{
    const std::uint32_t type = ReadU32(record, 0);
    if (client.account < 0 && type != 3778 && type != 3780) {
        Drop(client);
        return;
    }
    switch (type) {
    case 3778:
        SendStats(client);
        break;
    case 3780:
        OnLogin(client, record);
        break;
    case 3783:
        OnTableAction(client, static_cast<std::int32_t>(ReadU32(record, 16)),
                      static_cast<std::int32_t>(ReadU32(record, 24)));
        break;
    case 3787:
        Trace("leave " + PlayerName(client) + " " +
              std::to_string(record.size() > 32 ? record[32] : 0));
        OnLeaveGame(client);
        break;
    case 3788:
        OnInfoRequest(client, ReadU32(record, 16));
        break;
    case 3789:
        OnMatchWon(client);
        break;
    case 3794:
        Drop(client);
        break;
    case 3795:
    case 3796:
    case 3797:
    case 3801:
        Relay(client, record);
        break;
    default:
        break;
    }
}
