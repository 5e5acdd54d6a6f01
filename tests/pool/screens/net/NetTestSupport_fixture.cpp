/*
 * Implements the helpers the header declares. RecordingPost appends each post under a mutex and
 * wakes every waiter, so WaitFor, Count and All on the test thread see one ordered list while a
 * network thread posts. RawListener binds a loopback socket to port 0 and reads back the port the
 * kernel chose; ClosedPort opens one and drops it at once. Descriptor and thread counts are entry
 * counts of /proc directories, and DescribeInbox prints the inbox's stores and then drains both of
 * its queues.
 */
#include "net/NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

NetPost RecordingPost::Poster()
{
    // The lambda captures this, so the RecordingPost must outlive every socket that holds this
    // poster.
    return [this](std::uint32_t message, int error) {
        {
            const std::lock_guard lock(lock_);
            posts_.push_back({message, error});
        }
        // Notifying after the lock is released lets a woken WaitFor take the lock at once.
        changed_.notify_all();
    };
}

bool RecordingPost::WaitFor(std::uint32_t message, int count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(lock_);
    // The predicate is checked again on every wake, so spurious wakes are harmless, and the result
    // is false only when the timeout passes first. Counts are cumulative: with one post of a
    // message already recorded, WaitFor(message, 2) waits for just one more.
    return changed_.wait_for(lock, timeout, [&] {
        return std::count_if(posts_.begin(), posts_.end(), [&](const PostedMessage& post) {
                   return post.message == message;
               }) >= count;
    });
}

int RecordingPost::Count(std::uint32_t message) const
{
    const std::lock_guard lock(lock_);
    return static_cast<int>(
        std::count_if(posts_.begin(), posts_.end(),
                      [&](const PostedMessage& post) { return post.message == message; }));
}

std::vector<PostedMessage> RecordingPost::All() const
{
    const std::lock_guard lock(lock_);
    return posts_;
}

RawListener::RawListener(int backlog)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // If any step fails, port_ stays 0, and a socket that was opened is still closed by the
    // destructor.
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
        ::listen(fd_, backlog) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        // The address was bound with port 0, so only getsockname tells which port the kernel
        // picked.
        port_ = ntohs(address.sin_port);
    }
}

RawListener::~RawListener()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int RawListener::AcceptOne(std::chrono::milliseconds timeout)
{
    pollfd entry{fd_, POLLIN, 0};
    // poll returns 1 only when a connection is pending; a timeout (0) and an error (-1) both give
    // -1. A timeout of 0 makes this a check that does not wait.
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) != 1) {
        return -1;
    }
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

int ClosedPort()
{
    // The listener is destroyed on return, so the port it was given is closed again.
    RawListener listener;
    return listener.Port();
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. A
        // result of 0 also counts as failure, so the loop cannot spin without progress.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

int CountEntries(const char* folder)
{
    int count = 0;
    // Each entry is one descriptor or one thread. The iterator's own open descriptor can appear in
    // the fd listing, but it does so in every call alike, so two counts still compare.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

} // namespace

int CountOpenDescriptors()
{
    return CountEntries("/proc/self/fd");
}

int CountThreads()
{
    return CountEntries("/proc/self/task");
}

std::string DescribeInbox(LobbyInbox& inbox)
{
    std::ostringstream out;
    const ServerStats stats = inbox.GetServerStats();
    out << "stats " << stats.gameServers << ' ' << stats.gameRooms << ' ' << stats.runningContests
        << ' ' << stats.playersOnline << '\n';
    const LoginReply reply = inbox.GetLoginReply();
    out << "login " << reply.header.userId << ' ' << reply.header.session << ' ' << reply.roomCount;
    // All MaxRoomCount slots are printed, not just the first roomCount of them, so a difference in
    // an unused slot also shows up.
    for (std::size_t i = 0; i < MaxRoomCount; ++i) {
        out << ' ' << reply.roomPlayers[i] << '/' << int(reply.roomGameType[i]) << '/'
            << int(reply.roomOpen[i]);
    }
    const PlayerProfile profile = inbox.GetProfile();
    out << "\nprofile " << profile.rate << ' ' << profile.wins << ' ' << profile.losses << ' '
        << profile.coins << " [" << profile.nickName << "][" << profile.profileTextA << "]["
        << profile.profileTextB << "] " << profile.clubMember << '\n';
    out << "news [" << inbox.GetNews() << "]\n";
    const ChatMessage chat = inbox.GetChat();
    out << "chat " << chat.matchId << ' ' << chat.opponentId << " [" << chat.text << "] "
        << chat.lastWord << '\n';
    for (const BallXZ& ball : inbox.GetContestRack()) {
        out << "rack " << ball.x << ' ' << ball.z << '\n';
    }
    for (const RoomPlayer& player : inbox.GetRoomState().players) {
        out << "player [" << player.name << "] " << player.userId << ' ' << player.rate << ' '
            << player.table << '\n';
    }
    // The queues are emptied here, so a second DescribeInbox on the same inbox lists no room
    // events or game messages.
    std::vector<std::uint8_t> record;
    while (inbox.PopRoomEvent(record)) {
        out << "room event";
        for (const std::uint8_t byte : record) {
            out << ' ' << int(byte);
        }
        out << '\n';
    }
    while (inbox.PopGameMessage(record)) {
        out << "game message";
        for (const std::uint8_t byte : record) {
            out << ' ' << int(byte);
        }
        out << '\n';
    }
    return out.str();
}
