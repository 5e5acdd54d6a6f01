// What a hostile or broken server cannot get past the lobby receive path: framing it cannot
// make the client skip by, values that are not numbers, and queues it cannot grow without end.
// The inbox is also driven from two threads at once (run it under ThreadSanitizer as well).
#include "LobbyServer.h"
#include "net/LobbyFramer.h"
#include "net/LobbyInbox.h"
#include "net/LobbyReceiver.h"
#include "net/NetLog.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts the log lines written while it lives.
struct LogLines {
    // Each line is copied as it arrives, because the sink hands over only a view of it.
    std::vector<std::string> lines;
    // The sink is a member, so lines are gathered only between this struct's construction and
    // destruction.
    ScopedNetLogSink sink{[this](std::string_view line) { lines.emplace_back(line); }};
    // Counts lines, not occurrences: a line holding the text twice still adds one.
    int Containing(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : lines) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST(LobbyFramerTest, AnUnknownRecordShorterThanAHeaderIsCorruptAndConsumesNothing)
{
    for (std::uint32_t length = 1; length < 16; ++length) {
        SCOPED_TRACE("length word " + std::to_string(length));
        // The body is not zero, so a framer that took the length word would read a bogus
        // record from it instead of stopping.
        Bytes record = ServerRecord(4000, 40).Take();
        // Bytes from offset 16 on become 0x40 plus their offset, e.g. 0x50 at offset 16 and 0x77
        // at the end of the 56-byte record, so none is zero.
        for (std::size_t i = 16; i < record.size(); ++i) {
            record[i] = static_cast<std::uint8_t>(0x40 + i);
        }
        // Byte 4 takes the length under test, so each pass gives the record a length word from 1
        // to 15, all shorter than the 16-byte header.
        record[4] = static_cast<std::uint8_t>(length);
        // The corrupt record is tried first in the stream and again after a good statistics
        // record, to see that what was framed before it survives.
        for (const bool afterARecord : {false, true}) {
            Bytes stream = afterARecord ? StatsRecord(1) : Bytes{};
            AppendRecord(stream, record);
            std::vector<FramedRecord> records;
            const FrameResult result = CutLobbyRecords(stream, records);
            EXPECT_TRUE(result.corrupt);
            // The 32 consumed bytes are the statistics record ahead of it; the framer stops at the
            // bad length word instead of stepping past it.
            EXPECT_EQ(result.consumed, afterARecord ? 32u : 0u);
            EXPECT_EQ(records.size(), afterARecord ? 1u : 0u);
        }
    }
}

// A game record whose floats are all finite except, perhaps, its last one.
Bytes GameRecord(std::uint32_t type, std::size_t body, float last)
{
    ServerRecord record(type, body, 1002, 5);
    record.U32(0, 9).U32(4, 1001);
    // Fills every float but the last, e.g. a 20-byte body gets 0.5 at offsets 8 and 12 and stops
    // before 16, which the next line writes.
    for (std::size_t offset = 8; offset + 4 < body; offset += 4) {
        record.F32(offset, 0.5f);
    }
    record.F32(body - 4, last);
    return record.Take();
}

TEST(LobbyReceiverTest, GameRecordsWithValuesThatAreNotNumbersStillReachTheTurn)
{
    const struct {
        const char* name;
        std::uint32_t type;
        std::size_t body;
    } records[] = {{"shot", 3795, 176}, {"cue ball placed", 3796, 20}, {"cue aim", 3801, 28}};
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const auto& r : records) {
        for (const float value : bad) {
            SCOPED_TRACE(std::string(r.name) + " ending in " + std::to_string(value));
            LogLines log;
            LobbyInbox inbox;
            RecordingPost posts;
            LobbyReceiver receiver(inbox, posts.Poster());
            Bytes stream = GameRecord(r.type, r.body, value);
            // A good record follows the bad one, so the test also proves that framing carries on
            // past the bad value.
            AppendRecord(stream, GameRecord(r.type, r.body, 2.0f));
            ASSERT_TRUE(receiver.Feed(stream));
            std::vector<std::uint8_t> queued;
            // The turn replaces such values by its own; dropping the record would stall it.
            ASSERT_TRUE(inbox.PopGameMessage(queued));
            // The queued bytes equal the whole record, header included, so the receiver passes
            // game records on unchanged.
            EXPECT_EQ(queued, GameRecord(r.type, r.body, value));
            ASSERT_TRUE(inbox.PopGameMessage(queued));
            EXPECT_EQ(queued, GameRecord(r.type, r.body, 2.0f));
            EXPECT_FALSE(inbox.PopGameMessage(queued));
            EXPECT_EQ(log.Containing("not a number"), 0);
        }
    }
}

TEST(LobbyReceiverTest, AFloodThatOverfillsAQueueLogsOnceAndGivesTheStreamUp)
{
    const struct {
        const char* name;
        Bytes record;
        bool gameMessage;
    } cases[] = {
        {"table actions", ServerRecord(3783, 12).U32(0, 2).Take(), false},
        {"players entering", ServerRecord(3784, 28).Text(0, 16, "ann").Take(), false},
        {"match starts", ServerRecord(3786, 12).U32(8, 3).Take(), false},
        {"cue aims", GameRecord(3801, 28, 1.0f), true},
    };
    const std::size_t max = LobbyInbox::MaxQueuedRecords;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        LobbyInbox inbox;
        RecordingPost posts;
        LobbyReceiver receiver(inbox, posts.Poster());
        Bytes flood;
        // Fifty more copies than a queue holds, so the queue overflows on copy max + 1.
        for (std::size_t i = 0; i < max + 50; ++i) {
            AppendRecord(flood, c.record);
        }
        // A feed that overflows a queue returns false.
        EXPECT_FALSE(receiver.Feed(flood));
        // Once given up, the receiver handles not even a valid statistics record, so the online
        // count stays at its initial 0.
        EXPECT_FALSE(receiver.Feed(StatsRecord(4))); // nothing more is handled
        EXPECT_EQ(inbox.GetServerStats().playersOnline, 0);
        // Only one line is logged for all fifty records that did not fit.
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.Containing("queue full"), 1);
        std::size_t kept = 0;
        std::vector<std::uint8_t> record;
        // Game messages and room events go to separate queues, so each case drains the queue its
        // record goes to.
        while (c.gameMessage ? inbox.PopGameMessage(record) : inbox.PopRoomEvent(record)) {
            EXPECT_EQ(record, c.record);
            ++kept;
        }
        // The first max records are kept and the overflow is dropped.
        EXPECT_EQ(kept, max);
    }
}

TEST(LobbyReceiverTest, AResetReceiverStartsAFreshStream)
{
    const ScopedNetLogSink quiet([](std::string_view) {});
    const Bytes stats = StatsRecord(7);
    const struct {
        const char* name;
        Bytes stale;
    } cases[] = {
        {"half a record left", Bytes(stats.begin(), stats.begin() + 20)},
        {"corrupt stream", Bytes(40, 0xFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyInbox inbox;
        RecordingPost posts;
        LobbyReceiver receiver(inbox, posts.Poster());
        // The feed's result is ignored; only the state it leaves behind matters here.
        receiver.Feed(c.stale);
        // Without the reset the new record would be cut behind the 20 stale bytes, or rejected as
        // part of a corrupt stream.
        receiver.Reset();
        EXPECT_EQ(receiver.PendingBytes(), 0u);
        ASSERT_TRUE(receiver.Feed(StatsRecord(9)));
        EXPECT_EQ(inbox.GetServerStats().playersOnline, 9);
        EXPECT_EQ(posts.Count(WM_NET_STATS), 1);
    }
}

TEST(LobbyInboxTest, GameMessagesPushedAndPoppedFromTwoThreadsArriveWholeAndInOrder)
{
    LobbyInbox inbox;
    constexpr std::uint32_t count = 20000;
    std::thread network([&] {
        for (std::uint32_t i = 0; i < count;) {
            Bytes record = ServerRecord(3796, 20).U32(0, i).U32(4, ~i).Take();
            // A false push leaves i unchanged, so the same record is retried.
            if (inbox.PushGameMessage(record)) {
                ++i;
            } else {
                std::this_thread::yield(); // full: the main thread catches up
            }
        }
    });
    std::uint32_t next = 0;
    std::uint32_t broken = 0;
    std::vector<std::uint8_t> record;
    const bool done = WaitUntil([&] {
        while (inbox.PopGameMessage(record)) {
            // Each record carries i and its complement, e.g. 3 and 0xFFFFFFFC, and the body starts
            // at offset 16 of the 36 bytes, so a mixed or reordered record fails one of the
            // checks.
            const bool whole =
                record.size() == 36 && ReadU32(record, 16) == next && ReadU32(record, 20) == ~next;
            broken += whole ? 0 : 1;
            // next advances even past a broken record, so a single fault is counted once and does
            // not shift every later check.
            ++next;
        }
        return next == count;
    });
    network.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(next, count);
    EXPECT_EQ(broken, 0u);
}

} // namespace
