/*
 * Holds the two top-player lists and moves them to and from the file: Load undoes the line-end
 * translation and lets Decode fill the entries, Save runs Encode and ExpandLineEnds before an
 * atomic write, and Insert changes a list and saves at once. The image is 1680 bytes, list 0
 * first, 56 bytes per entry: name at 0, reserved bytes at 48, little-endian score at 52.
 */
#include "HighScoreTable.h"

#include "ByteWords.h"
#include "Folders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::size_t kReservedOffset = HighScoreEntry::kNameBytes;
constexpr std::size_t kScoreOffset = kReservedOffset + 4;

} // namespace

std::string HighScoreEntry::Name() const
{
    const std::size_t length = strnlen(name.data(), kNameBytes - 1);
    return std::string(name.data(), length);
}

// A missing file resets the lists without a message; a file that is found but yields no bytes is
// reported on standard error.
void HighScoreTable::Load()
{
    const auto path = platform::FindDataFile(kFileName);
    const auto bytes = path ? platform::ReadWholeFile(*path, kMaxFileBytes) : std::nullopt;
    if (!bytes) {
        if (path)
            std::fprintf(stderr, "%s is not a top-player file; the lists start empty\n",
                         path->c_str());
        lists_ = {};
        return;
    }
    Decode(CollapseLineEnds(*bytes));
}

bool HighScoreTable::Save() const
{
    const auto image = Encode();
    const std::vector<std::uint8_t> bytes = ExpandLineEnds(image);
    std::string error;
    if (!platform::WriteFileAtomically(platform::UserFilePath(kFileName), bytes.data(),
                                       bytes.size(), &error)) {
        std::fprintf(stderr, "%s not saved: %s\n", kFileName, error.c_str());
        return false;
    }
    return true;
}

// With top scores 900, 800, 800, 700, a new 800 finds the first lower score at index 3, so the
// earlier 800s stay ahead. A score not above the last entry finds nothing, and both the list and
// the file stay as they were.
bool HighScoreTable::Insert(int score, int list, std::string_view playerName)
{
    if (list < 0 || list >= kLists)
        return false;
    List& entries = lists_[static_cast<std::size_t>(list)];
    const auto lower = std::find_if(entries.begin(), entries.end(),
                                    [score](const HighScoreEntry& e) { return e.score < score; });
    if (lower == entries.end())
        return false;
    // Entries below move one place down; the last one leaves. The new entry keeps the reserved
    // bytes of the slot it takes, as the slot's previous owner moved on with its own copy.
    std::copy_backward(lower, entries.end() - 1, entries.end());
    const std::string_view name =
        playerName.substr(0, std::min(playerName.size(), HighScoreEntry::kNameBytes - 1));
    lower->name.fill('\0');
    std::copy(name.begin(), name.end(), lower->name.begin());
    lower->score = score;
    Save();
    // Save's result is not reflected; false here only marks a score that landed at index 14.
    return lower != entries.end() - 1;
}

std::array<std::uint8_t, HighScoreTable::kTableBytes> HighScoreTable::Encode() const
{
    std::array<std::uint8_t, kTableBytes> image{};
    std::uint8_t* out = image.data();
    for (const List& entries : lists_) {
        for (const HighScoreEntry& entry : entries) {
            std::memcpy(out, entry.name.data(), entry.name.size());
            std::memcpy(out + kReservedOffset, entry.reserved.data(), entry.reserved.size());
            platform::PutLittleWord(out + kScoreOffset, entry.score);
            out += kEntryBytes;
        }
    }
    return image;
}

void HighScoreTable::Decode(std::span<const std::uint8_t> bytes)
{
    // Byte by byte, so a file cut inside an entry changes only the fields it reaches.
    std::array<std::uint8_t, kTableBytes> image = Encode();
    // A file longer than the table is cut to 1680 bytes; a shorter one leaves the tail of the
    // Encode image, that is, the current entries.
    const std::size_t count = std::min(bytes.size(), image.size());
    std::copy_n(bytes.begin(), count, image.begin());
    const std::uint8_t* in = image.data();
    for (List& entries : lists_) {
        for (HighScoreEntry& entry : entries) {
            std::memcpy(entry.name.data(), in, entry.name.size());
            std::memcpy(entry.reserved.data(), in + kReservedOffset, entry.reserved.size());
            entry.score = platform::GetLittleWord(in + kScoreOffset);
            in += kEntryBytes;
        }
    }
}

// Built on the first call with empty entries and zero scores; the file's content arrives only
// through Load.
HighScoreTable& GetHighScoreTable()
{
    static HighScoreTable table;
    return table;
}

// An existing 0x0D 0x0A becomes 0x0D 0x0D 0x0A, which CollapseLineEnds turns back into 0x0D 0x0A,
// so the round trip keeps every byte; the reserve is only an estimate of one extra byte per eight.
std::vector<std::uint8_t> ExpandLineEnds(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const std::uint8_t byte : bytes) {
        if (byte == kLineFeed)
            out.push_back(kCarriageReturn);
        out.push_back(byte);
    }
    return out;
}

std::vector<std::uint8_t> CollapseLineEnds(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kCarriageReturn && i + 1 < bytes.size() && bytes[i + 1] == kLineFeed)
            continue; // the LF that follows is taken on the next step
        out.push_back(bytes[i]);
    }
    return out;
}

// With limit 3, "abc" sums to 300003 and becomes "ab*", while "ABC" passes the bound at the second
// capital (300002) and becomes "A*"; the extra 1 per character means exactly `limit` small letters
// do not fit.
std::string FitText(std::string_view text, int limit)
{
    // Widths in hundred-thousandths so the small extra per character compares exactly.
    constexpr std::int64_t kCapital = 150001;
    constexpr std::int64_t kOther = 100001;
    const std::int64_t bound = static_cast<std::int64_t>(limit) * 100000;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        sum += (c >= 'A' && c <= 'Z') ? kCapital : kOther;
        if (sum > bound)
            return std::string(text.substr(0, i)) + '*';
    }
    return std::string(text);
}
