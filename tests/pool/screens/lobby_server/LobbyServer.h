// A lobby server for tests and for playing on one machine: one thread, one poll loop on
// loopback, accounts and rooms in memory. It encodes its records itself, independently of the
// client's code, and can damage what it sends (fragments, delays, wrong length words, oversized
// counts, unterminated texts, extreme numbers, NaN floats, a close inside a record, a reader that
// stops, a match cut off after some relayed records, a burst of game records behind the match
// start).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

struct LobbyServerOptions {
    enum class Split { None, Bytes, Random };
    Split split = Split::None;    // how each record is cut into writes
    unsigned seed = 1;            // for the random fragments
    int delayMs = 0;              // pause before each write
    bool wrongLength = false;     // length words of the records sent are wrong
    bool oversizedCounts = false; // room and player counts far beyond their arrays
    bool unterminatedTexts = false;
    bool extremeNumbers = false; // every count, rate and score shown is -2147483648
    bool nanFloats = false;      // the tournament rack is all NaN
    bool closeMidRecord = false; // a room state is cut off halfway and the connection closed
    bool stopReading = false;    // after the login the client's records are no longer read
    int closeAfterRecords =
        0; // both players closed after this many relayed game records; 0 = never
    int burstRecords =
        0; // cue-aim records joined to the match start of the player who does not break
    std::vector<std::pair<std::string, std::string>> accounts; // login id, password
    // Called on the server's thread with a line for each step a test watches from outside:
    // "login <login>", "enter <login> <room>", "sit <login> <table>", "match <breaker> <other>",
    // "leave <login> <forfeit flag>", "shot <login>" (a relayed game shot), "chat <login> <text>",
    // "drop <login>".
    std::function<void(const std::string&)> trace;
};

class LobbyServer {
public:
    explicit LobbyServer(LobbyServerOptions options);
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Listens on 127.0.0.1:port (0 = an ephemeral port); false with a message on failure.
    bool Listen(std::uint16_t port);
    std::uint16_t Port() const { return port_; }
    // Serves until `stopFd` becomes readable (-1: forever).
    void Run(int stopFd);

    static constexpr int RoomCount = 4;
    static constexpr int TableCount = 72;

private:
    struct Client {
        int fd = -1;
        std::vector<std::uint8_t> in;
        std::deque<std::vector<std::uint8_t>> out; // pending writes, one chunk per write
        bool closeWhenSent = false;
        bool dead = false;
        bool reading = true;
        int account = -1; // -1 until logged in
        std::uint32_t userId = 0;
        std::uint32_t session = 0;
        int room = -1;
        int table = -1;
        std::uint32_t matchId = 0; // 0 = no match
        int opponent = -1;         // fd of the opponent during a match
        int relayed = 0;           // game records relayed in the current match, both directions
    };
    struct Account {
        std::string login;
        std::string password;
        std::int32_t rate = 1500;
        std::int32_t wins = 0;
        std::int32_t losses = 0;
        std::int32_t coins = 100;
    };

    void AcceptClients();
    void ReadFrom(Client& client);
    void WriteTo(Client& client);
    void Drop(Client& client);
    // Drops the client once its pending writes have gone out.
    void CloseWhenSent(Client& client);
    void Handle(Client& client, const std::vector<std::uint8_t>& record);
    void Send(Client& client, std::vector<std::uint8_t> record);

    // Messages of the lobby (LobbyServer_rooms.cpp).
    void OnLogin(Client& client, const std::vector<std::uint8_t>& record);
    void OnTableAction(Client& client, std::int32_t subCode, std::int32_t index);
    void OnLeaveGame(Client& client);
    void OnInfoRequest(Client& client, std::uint32_t wanted);
    void OnMatchWon(Client& client);
    void Relay(Client& client, const std::vector<std::uint8_t>& record);
    void LeaveRoom(Client& client, bool tellSelf);
    void StartMatch(Client& breaker, Client& other);
    void EndMatchOf(Client& player);
    std::vector<std::uint8_t> BurstBehindMatchStart(const Client& breaker, const Client& other,
                                                    std::uint32_t matchId) const;
    // A count, rate or score as sent: -2147483648 with extreme numbers.
    std::uint32_t Shown(std::uint32_t value) const;
    void SendStats(Client& client);
    void SendLoginReply(Client& client);
    void SendProfile(Client& client);
    void SendNews(Client& client);
    void SendRoomState(Client& client);
    void SendContestInfo(Client& client);
    void SendTableEvent(Client& to, std::int32_t subCode, std::int32_t userId, std::int32_t table);
    void BroadcastToRoom(int room, std::int32_t subCode, std::int32_t userId, std::int32_t table);
    std::vector<std::uint8_t> RoomPlayerBytes(const Client& client) const;
    std::vector<Client*> RoomMembers(int room);
    Client* FindClient(int fd);
    std::string PlayerName(const Client& client) const;
    void Trace(const std::string& line) const;

    LobbyServerOptions options_;
    std::vector<Account> accounts_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::map<int, Client> clients_; // by descriptor
    std::uint32_t nextMatchId_ = 1;
    std::uint32_t nextSession_ = 0x5E551000;
    std::uint32_t lengthFault_ = 0;
    std::mt19937 random_;
};

// Little-endian record building for the server's own records.
class ServerRecord {
public:
    ServerRecord(std::uint32_t type, std::size_t bodySize, std::uint32_t userId = 0,
                 std::uint32_t session = 0);
    ServerRecord& U32(std::size_t bodyOffset, std::uint32_t value);
    ServerRecord& F32(std::size_t bodyOffset, float value);
    ServerRecord& U8(std::size_t bodyOffset, std::uint8_t value);
    // Copies the text and zero-fills the rest of the field; with `unterminated` the field is
    // filled to its last byte with the text repeated.
    ServerRecord& Text(std::size_t bodyOffset, std::size_t size, const std::string& text,
                       bool unterminated = false);
    ServerRecord& Bytes(std::size_t bodyOffset, const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A statistics record of two game servers, four rooms, one contest and `online` players.
std::vector<std::uint8_t> StatsRecord(std::uint32_t online);
// Appends a record to a stream of records, as the network thread reads them one after another.
void AppendRecord(std::vector<std::uint8_t>& stream, const std::vector<std::uint8_t>& record);

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t offset);
