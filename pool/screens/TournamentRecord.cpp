/*
 * Handles one fixed 216-byte tournament record. Make builds the three score words and the two
 * texts. Encode and Decode map these to fixed little-endian offsets. CheckContestRecord and
 * SaveContestScore both read the current contest id first, then the stored record, and write a new
 * record only when ContestRecordIsStale or ContestScoreReplaces allows it. Every write replaces
 * the user-folder file as a whole.
 */
#include "TournamentRecord.h"

#include "ByteWords.h"
#include "Folders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kContestFileName = "contest.dat";
// Room for a record with trailing bytes we do not read; anything larger is not a record.
constexpr std::size_t kMaxRecordFileBytes = 4096;
// Layout: two words at 0 and 4, texts at 8 and 108, words at 208 and 212. That ends at 216, which
// is kBytes.
constexpr std::size_t kDisplayOffset = 8;
constexpr std::size_t kLetterOffset = kDisplayOffset + ContestRecord::kTextBytes;
constexpr std::size_t kLessenedOffset = kLetterOffset + ContestRecord::kTextBytes;
constexpr std::size_t kContestOffset = kLessenedOffset + 4;

// a * score + offset in 32-bit two's complement, without signed overflow.
std::int32_t WrappedWord(std::uint32_t factor, int score, std::int32_t offset)
{
    // Unsigned arithmetic wraps modulo 2^32. For example, factor 1, score 5 and offset -88 gives 5
    // + (2^32 - 88), which wraps to -83.
    return static_cast<std::int32_t>(factor * static_cast<std::uint32_t>(score) +
                                     static_cast<std::uint32_t>(offset));
}

void CopyText(std::string_view text, std::array<char, ContestRecord::kTextBytes>& field)
{
    // Zero-filling first and copying at most 99 bytes keeps the last byte NUL. A 150-character
    // text keeps its first 99 characters.
    field.fill('\0');
    const std::size_t length = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), length, field.begin());
}

std::string FieldText(const std::array<char, ContestRecord::kTextBytes>& field)
{
    // strnlen bounds the scan, so a decoded field with no NUL yields all 100 bytes.
    return std::string(field.data(), strnlen(field.data(), field.size()));
}

} // namespace

ContestRecord ContestRecord::Make(int score, std::string_view display, std::string_view letters,
                                  std::int32_t contestId)
{
    ContestRecord record;
    record.doubledScore = WrappedWord(2, score, kOffset);
    record.tripledScore = WrappedWord(3, score, kOffset);
    CopyText(display, record.displayText);
    CopyText(letters, record.letterText);
    record.lessenedScore = WrappedWord(1, score, -kOffset);
    record.contestId = contestId;
    return record;
}

ContestRecord ContestRecord::Empty(std::int32_t contestId)
{
    return Make(0, " ", " ", contestId);
}

int ContestRecord::WriterScore() const
{
    // The subtraction is done in 64 bits so it cannot overflow, and the division rounds toward
    // zero. Word 98 gives 5, and word 87 gives -1 / 2, which is 0.
    return static_cast<int>((static_cast<std::int64_t>(doubledScore) - kOffset) / 2);
}

int ContestRecord::ShownScore() const
{
    return static_cast<int>((static_cast<std::int64_t>(tripledScore) - kOffset) / 3);
}

std::string ContestRecord::DisplayText() const
{
    return FieldText(displayText);
}

std::string ContestRecord::LetterText() const
{
    return FieldText(letterText);
}

std::array<std::uint8_t, ContestRecord::kBytes> ContestRecord::Encode() const
{
    std::array<std::uint8_t, kBytes> bytes{};
    platform::PutLittleWord(&bytes[0], doubledScore);
    platform::PutLittleWord(&bytes[4], tripledScore);
    std::memcpy(&bytes[kDisplayOffset], displayText.data(), kTextBytes);
    std::memcpy(&bytes[kLetterOffset], letterText.data(), kTextBytes);
    platform::PutLittleWord(&bytes[kLessenedOffset], lessenedScore);
    platform::PutLittleWord(&bytes[kContestOffset], contestId);
    return bytes;
}

// Bytes after the first 216 are ignored.
std::optional<ContestRecord> ContestRecord::Decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kBytes)
        return std::nullopt;
    ContestRecord record;
    record.doubledScore = platform::GetLittleWord(&bytes[0]);
    record.tripledScore = platform::GetLittleWord(&bytes[4]);
    std::memcpy(record.displayText.data(), &bytes[kDisplayOffset], kTextBytes);
    std::memcpy(record.letterText.data(), &bytes[kLetterOffset], kTextBytes);
    record.lessenedScore = platform::GetLittleWord(&bytes[kLessenedOffset]);
    record.contestId = platform::GetLittleWord(&bytes[kContestOffset]);
    return record;
}

std::int32_t ReadContestId()
{
    const auto path = platform::FindDataFile(kContestFileName);
    const auto bytes = path ? platform::ReadWholeFile(*path, kMaxRecordFileBytes) : std::nullopt;
    if (!bytes || bytes->size() < 4)
        return 0;
    // The id is the first four bytes, little-endian; anything after them is not read.
    return platform::GetLittleWord(bytes->data());
}

std::optional<ContestRecord> ReadContestRecord()
{
    const auto path = platform::FindDataFile(ContestRecord::kFileName);
    if (!path)
        return std::nullopt;
    const auto bytes = platform::ReadWholeFile(*path, kMaxRecordFileBytes);
    std::optional<ContestRecord> record =
        bytes ? ContestRecord::Decode(*bytes) : std::optional<ContestRecord>();
    // A file that is missing stays silent. A file that is found but unreadable or shorter than 216
    // bytes is reported.
    if (!record)
        std::fprintf(stderr, "%s is not a tournament record; ignored\n", path->c_str());
    return record;
}

bool WriteContestRecord(const ContestRecord& record)
{
    const auto bytes = record.Encode();
    std::string error;
    if (!platform::WriteFileAtomically(platform::UserFilePath(ContestRecord::kFileName),
                                       bytes.data(), bytes.size(), &error)) {
        std::fprintf(stderr, "%s not saved: %s\n", ContestRecord::kFileName, error.c_str());
        return false;
    }
    return true;
}

bool ContestRecordIsStale(const ContestRecord& stored, std::int32_t currentContest)
{
    // Equal ids are not stale, so a record of the current contest is kept.
    return currentContest > stored.contestId;
}

bool ContestScoreReplaces(const std::optional<ContestRecord>& stored, int score,
                          std::int32_t currentContest)
{
    // An equal score does not replace. The comparison uses WriterScore, not the ShownScore the
    // screens display.
    return !stored || ContestRecordIsStale(*stored, currentContest) ||
           score > stored->WriterScore();
}

bool CheckContestRecord()
{
    const std::int32_t current = ReadContestId();
    const std::optional<ContestRecord> stored = ReadContestRecord();
    // With no stored record, or a record of the current contest, nothing is written.
    if (!stored || !ContestRecordIsStale(*stored, current))
        return false;
    return WriteContestRecord(ContestRecord::Empty(current));
}

bool SaveContestScore(int score, std::string_view display, std::string_view letters)
{
    const std::int32_t current = ReadContestId();
    if (!ContestScoreReplaces(ReadContestRecord(), score, current))
        return false;
    return WriteContestRecord(ContestRecord::Make(score, display, letters, current));
}
