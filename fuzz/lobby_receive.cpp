// Feeds arbitrary bytes to the lobby connection's receive dispatch as the network thread does:
// the first byte picks the sizes of the reads the stream is cut into, the rest is the stream.
// Every record the dispatch keeps must then read back within its bounds, and the game messages
// and room events it queued must go through their readers without reading past them.
#include "net/LobbyInbox.h"
#include "net/LobbyReceiver.h"
#include "net/NetLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckStores(const LobbyInbox& inbox)
{
    const LoginReply reply = inbox.GetLoginReply();
    Check(reply.roomCount >= 0 && reply.roomCount <= static_cast<std::int32_t>(MaxRoomCount));
    const PlayerProfile profile = inbox.GetProfile();
    Check(profile.nickName.size() <= 16 && profile.profileTextA.size() <= 16 &&
          profile.profileTextB.size() <= 16);
    Check(inbox.GetChat().text.size() <= 80);
    Check(inbox.GetRoomState().players.size() <= MaxRoomPlayers);
    for (const RoomPlayer& player : inbox.GetRoomState().players)
        Check(player.name.size() <= 16);
    (void)inbox.GetNews();
    (void)inbox.GetServerStats();
    (void)inbox.GetContestRack();
}

void Drain(LobbyInbox& inbox)
{
    std::vector<std::uint8_t> record;
    while (inbox.PopRoomEvent(record)) {
        Check(record.size() >= MessageHeaderSize);
        (void)ParseTableActionEvent(record);
        Check(ParsePlayerEntered(record).name.size() <= 16);
        (void)ParseMatchStart(record);
    }
    while (inbox.PopGameMessage(record)) {
        Check(record.size() >= MessageHeaderSize);
        if (const auto shot = ParseGameShot(record))
            Check(shot->balls.size() <= 16);
        (void)ParseCueBallPlaced(record);
        (void)ParseCueAim(record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScopedNetLogSink quiet([](std::string_view) {});
    if (size == 0)
        return 0;
    // Read sizes 1..256 from the low bits, or the whole rest at once for 0.
    const std::size_t cut = data[0];
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    LobbyInbox inbox;
    int posts = 0;
    LobbyReceiver receiver(inbox, [&posts](std::uint32_t, int) { ++posts; });
    std::size_t at = 0;
    std::size_t step = cut == 0 ? stream.size() : cut;
    while (at < stream.size()) {
        const std::size_t count = std::min(step, stream.size() - at);
        const bool alive = receiver.Feed(stream.subspan(at, count));
        at += count;
        // A partial record is never longer than the largest record the dispatch will cut.
        Check(receiver.PendingBytes() <= MaxSkippedRecord + MessageHeaderSize + 4096);
        if (!alive)
            break;
        // The main thread takes its queues now and then while bytes keep coming.
        if ((at / std::max<std::size_t>(step, 1)) % 3 == 0)
            Drain(inbox);
        step = cut == 0 ? step : 1 + (step * 7 + cut) % 256;
    }
    CheckStores(inbox);
    Drain(inbox);
    return 0;
}
