// Runs the test lobby server by hand: corvanta_lobby_server [--port N] [switches].
#include "LobbyServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Usage()
{
    std::fprintf(stderr,
                 "usage: corvanta_lobby_server [--port N] [--split bytes|random] [--seed N]\n"
                 "  [--delay MS] [--wrong-length] [--oversized-counts] [--unterminated]\n"
                 "  [--extreme-numbers] [--nan] [--close-mid-record] [--stop-reading] "
                 "[--close-after N] [--burst N]\n"
                 "  [--account LOGIN:PASSWORD]...\n");
}

} // namespace

int main(int argc, char** argv)
{
    LobbyServerOptions options;
    // Used when --port is not given; --port 0 asks for an ephemeral port.
    long port = 5556;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A switch that needs a value but comes last falls through to the usage message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            // strtol is unchecked: text that is not a number gives 0, which means an ephemeral
            // port.
            port = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--split" && hasValue) {
            const std::string mode = argv[++i];
            // Any mode other than "bytes" chooses random fragments; no argument selects None.
            options.split = mode == "bytes" ? LobbyServerOptions::Split::Bytes
                                            : LobbyServerOptions::Split::Random;
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--delay" && hasValue) {
            options.delayMs = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (arg == "--wrong-length") {
            options.wrongLength = true;
        } else if (arg == "--oversized-counts") {
            options.oversizedCounts = true;
        } else if (arg == "--unterminated") {
            options.unterminatedTexts = true;
        } else if (arg == "--extreme-numbers") {
            options.extremeNumbers = true;
        } else if (arg == "--nan") {
            options.nanFloats = true;
        } else if (arg == "--close-mid-record") {
            options.closeMidRecord = true;
        } else if (arg == "--stop-reading") {
            options.stopReading = true;
        } else if (arg == "--close-after" && hasValue) {
            options.closeAfterRecords = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (arg == "--burst" && hasValue) {
            options.burstRecords = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
        } else if (arg == "--account" && hasValue) {
            const std::string account = argv[++i];
            // The text is split at the first colon, so a password may contain colons: "ann:a:b"
            // gives login "ann" and password "a:b".
            const std::size_t colon = account.find(':');
            if (colon == std::string::npos) {
                Usage();
                return 2;
            }
            options.accounts.emplace_back(account.substr(0, colon), account.substr(colon + 1));
        } else {
            Usage();
            return 2;
        }
    }
    // A burst beyond the client's queue bound tests nothing more and only costs memory here.
    if (port < 0 || port > 65535 || options.closeAfterRecords < 0 || options.burstRecords < 0 ||
        options.burstRecords > 4096) {
        // Exit code 2 means bad arguments; 1 means listening failed.
        Usage();
        return 2;
    }
    LobbyServer server(options);
    if (!server.Listen(static_cast<std::uint16_t>(port))) {
        return 1;
    }
    // Prints the port actually bound, which differs from the requested one when 0 was asked for.
    // The flush lets a script reading a pipe see it before Run blocks.
    std::printf("lobby server listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    // With -1 there is no stop descriptor, so the server serves until the process is ended.
    server.Run(-1);
    return 0;
}
