// Feeds arbitrary bytes to corvanta's small record files as the program reads them from the user
// folder: the first byte picks the file (pref.dat, pic.dat, contest.dat, game.dat, screen.dat),
// the rest is its content. Each reader must keep to its block's size and give values its users
// can take through their guards.
#include "AppFramework.h"
#include "Folders.h"
#include "HighScoreTable.h"
#include "PreferenceBlock.h"
#include "TournamentRecord.h"
#include "scratch_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Write(std::string_view name, const std::uint8_t* bytes, std::size_t size)
{
    std::ofstream file(platform::UserFilePath(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void ReadPreferences(const std::uint8_t* bytes, std::size_t size)
{
    Write(PreferenceBlock::FileName, bytes, size);
    PreferenceBlock block;
    block.SetStartDefaults();
    const PreferenceBlock before = block;
    // A file over 64 KB is not trusted at all.
    Check(block.Load() == (size <= 64 * 1024));
    const std::size_t kept = std::min(size, PreferenceBlock::Size);
    if (size <= 64 * 1024) {
        // The file's bytes over the old block, each value out of range replaced by its default.
        PreferenceBlock expected = before;
        expected.Overlay(bytes, kept);
        const bool damaged = !expected.ReplaceOutOfRange(kept).empty();
        Check(block.Bytes() == expected.Bytes());
        Check(block.UserCopyDamaged() == damaged);
        Check(block.ReplaceOutOfRange(kept).empty());
    }
    const int rules = GuardedRulesIndex(block.GameType());
    Check(rules >= 0 && rules <= 10);
    const int level = GuardedLevel(block.Level());
    Check(level >= 0 && level <= 4);
    const int entry = GuardedDisplayModeEntry(block.DisplayModeEntry());
    const DisplaySize display = FullscreenSizeOf(entry);
    Check(display.width >= 0 && display.height >= 0);
    (void)ShotFrameIntervalFor(block.BallSpeed());
}

void ReadRecord(const std::uint8_t* bytes, std::size_t size)
{
    Write(ContestRecord::kFileName, bytes, size);
    const std::optional<ContestRecord> record = ReadContestRecord();
    Check(record.has_value() == (size >= ContestRecord::kBytes && size <= 4096));
    if (!record)
        return;
    Check(record->DisplayText().size() < ContestRecord::kTextBytes + 1);
    Check(record->LetterText().size() < ContestRecord::kTextBytes + 1);
    Check(std::memcmp(record->Encode().data(), bytes, ContestRecord::kBytes) == 0);
    (void)record->WriterScore();
    (void)record->ShownScore();
    (void)ContestRecordIsStale(*record, record->contestId);
    (void)ContestScoreReplaces(record, record->ShownScore(), record->contestId);
}

void ReadContest(const std::uint8_t* bytes, std::size_t size)
{
    Write("contest.dat", bytes, size);
    const std::int32_t id = ReadContestId();
    if (size < 4)
        Check(id == 0);
}

void ReadHighScores(const std::uint8_t* bytes, std::size_t size)
{
    Write(HighScoreTable::kFileName, bytes, size);
    HighScoreTable table;
    table.Load();
    for (int list = 0; list < HighScoreTable::kLists; ++list) {
        for (const HighScoreEntry& entry : table.Entries(list)) {
            const std::string name = entry.Name();
            Check(name.size() < HighScoreEntry::kNameBytes);
            Check(FitText(name, 12).size() <= name.size() + 1);
        }
    }
    const auto encoded = table.Encode();
    HighScoreTable again;
    again.Decode(encoded);
    Check(again.Encode() == encoded);
}

void ReadScreen(const std::uint8_t* bytes, std::size_t size)
{
    ScreenSettings settings;
    ApplyScreenSettings(std::string_view(reinterpret_cast<const char*>(bytes), size), 1920, 1080,
                        settings);
    Check(settings.width <= 1920 && settings.height <= 1080);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string& created = fuzzing::ScratchFolder("pool");
    const char* made = created.c_str();
    // An empty data root, so that only the user folder's copy is ever read.
    const std::string root = created + "/data";
    std::filesystem::create_directories(root);
    setenv("CORVANTA_DATA_DIR", root.c_str(), 1);
    setenv("XDG_DATA_HOME", made, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* bytes = data + 1;
    const std::size_t count = size - 1;
    switch (data[0] % 5) {
    case 0:
        ReadPreferences(bytes, count);
        break;
    case 1:
        ReadRecord(bytes, count);
        break;
    case 2:
        ReadContest(bytes, count);
        break;
    case 3:
        ReadHighScores(bytes, count);
        break;
    default:
        ReadScreen(bytes, count);
        break;
    }
    return 0;
}
