/*
 * Keeps an INI-style document as one byte string and answers every lookup by scanning that string.
 * Open and OpenBytes load the bytes, turning lone LFs into CR LF. IndexSections then records where
 * each header's name starts. Each setter edits the string in place and then re-indexes, because an
 * insert or replace shifts all later offsets. GetString and GetInt go FindSection, then FindKey,
 * then ReadValueAt, and report misses through ShowMessage. Save writes the current bytes
 * atomically but will not write over a file that existed and could not be read; Open records that
 * case and Close keeps it.
 */
#include "IniFile.h"

#include "DebugLog.h"
#include "Folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace {

// Ends a value: a value read back stops at tab, CR, LF, ';' or ']', so "speed=3\t; fast" reads as
// "3".
bool IsValueStop(char c)
{
    return c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ']';
}

// Ends a key: unlike the other two, '=' stops it and tab does not, so a tab inside a key in a read
// file is compared as part of the name.
bool IsKeyStop(char c)
{
    return c == '\r' || c == '\n' || c == ';' || c == '=';
}

// Ends a section name at the closing ']' or at anything a line can end or comment with;
// "[Game]\r\n" gives "Game".
bool IsSectionStop(char c)
{
    return c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ']';
}

// Every LF without a CR before it becomes CR LF; CR LF documents are left byte for byte.
std::string WithCrLf(const std::string& bytes)
{
    std::string result;
    // Only a lower bound: each added CR grows the string past it.
    result.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Checking the byte before keeps existing CR LF pairs intact, so "a\nb\r\nc" becomes
        // "a\r\nb\r\nc"; a LF at index 0 always gets a CR.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            result += '\r';
        result += bytes[i];
    }
    return result;
}

// Refuses a name that lookups could never match again. That covers a name cut short by its own
// stop byte, a tab, a bracket that would open or close a header, or a NUL. It also covers an empty
// name and one longer than the bytes FindKey compares.
bool UsableName(std::string_view name, bool (*isStop)(char))
{
    if (name.empty() || name.size() > IniFile::MaxNameLength)
        return false;
    for (const char c : name) {
        if (isStop(c) || c == '\t' || c == '[' || c == ']' || c == '\0')
            return false;
    }
    return true;
}

// Reads the leading decimal number like atoi but clamps to int: "42abc" gives 42, "abc" gives 0,
// "99999999999" gives INT_MAX and its negative INT_MIN; strtoll skips leading whitespace and takes
// a sign.
int ParseLeadingInt(const std::string& text)
{
    // Cleared so that an ERANGE left by an earlier call is not taken for an overflow here.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    if (value > INT_MAX || (errno == ERANGE && value > 0))
        return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

IniFile::IniFile(const std::string& path)
{
    Open(path);
}

void IniFile::Open(const std::string& path)
{
    path_ = path;
    // Each Open starts over, so a failed read of an earlier file does not block Save for this one.
    unreadable_ = false;
    data_.clear();
    sections_.clear();
    // A file found nowhere leaves an empty document with unreadable_ false, so Save may create it.
    if (const std::optional<std::filesystem::path> found = platform::FindDataFile(path)) {
        if (auto bytes = platform::ReadWholeFile(*found, MaxFileBytes)) {
            data_ = WithCrLf(std::string(bytes->begin(), bytes->end()));
        } else {
            // Set when the file exists but its bytes are not available, including a file over
            // MaxFileBytes; data_ stays empty.
            unreadable_ = true;
            DebugLog("IniFile: " + found->string() +
                     " cannot be read or is too large; ignored and never saved over");
        }
    }
    // Runs on every path, which also clears positions left from an earlier document.
    IndexSections();
}

void IniFile::OpenBytes(const std::string& path, std::string_view bytes)
{
    path_ = path;
    // Oversize bytes count as an unreadable file: the document is empty and Save refuses the same
    // path.
    unreadable_ = bytes.size() > MaxFileBytes;
    data_ = unreadable_ ? std::string() : WithCrLf(std::string(bytes));
    IndexSections();
}

void IniFile::Close()
{
    // Only the content is dropped: path_ and unreadable_ stay, so a later Save writes an empty
    // document to path_ unless that file was unreadable.
    data_.clear();
    sections_.clear();
}

bool IniFile::Save(const std::string& path)
{
    // An empty argument saves back to the path the document was opened with.
    const std::string& target = path.empty() ? path_ : path;
    const std::filesystem::path destination = Destination(target);
    std::string error;
    // Only the original file is guarded; saving an unreadable document under another name goes
    // ahead with whatever data_ now holds.
    if (unreadable_ && !destination.empty() && destination == Destination(path_))
        error = target + " could not be read; not saved over";
    // An empty destination fails with no log line, since error is still empty; any text in error,
    // from the refusal above or from the write, is logged.
    if (!error.empty() || destination.empty() ||
        !platform::WriteFileAtomically(destination, data_.data(), data_.size(), &error,
                                       fileMode_)) {
        if (!error.empty())
            DebugLog("IniFile::Save: " + error);
        ShowMessage("Can't save %s ", target.c_str());
        return false;
    }
    return true;
}

std::filesystem::path IniFile::Destination(const std::string& path) const
{
    // A name starting with '/' is used as is; any other goes under the user folder, so "pool.ini"
    // becomes UserFilePath("pool.ini").
    const std::string name = platform::ToSlashes(path);
    if (name.empty())
        return {};
    return name.front() == '/' ? std::filesystem::path(name) : platform::UserFilePath(name);
}

std::string IniFile::GetString(std::string_view section, std::string_view key)
{
    const std::string sectionText(section);
    const std::string keyText(key);
    // FindSection answers with the first header of this exact name; a later duplicate section is
    // never read.
    const int at = FindSection(section);
    if (at < 0) {
        ShowMessage("Can't find [%s] in file '%s'!", sectionText.c_str(), path_.c_str());
        return {};
    }
    // The key search runs past this section, so a key missing here may be answered from a
    // following section.
    const int value = FindKey(at, key);
    if (value < 0) {
        ShowMessage("Can't find [%s]-'%s' in file '%s'!", sectionText.c_str(), keyText.c_str(),
                    path_.c_str());
        return {};
    }
    // FindKey gives the offset just after '='; ReadValueAt returns "" when that offset is the end
    // of data_.
    return ReadValueAt(static_cast<std::size_t>(value));
}

int IniFile::GetInt(std::string_view section, std::string_view key)
{
    const std::string sectionText(section);
    const std::string keyText(key);
    const int at = FindSection(section);
    if (at < 0) {
        ShowMessage("Can't find [%s] in file <%s>", sectionText.c_str(), path_.c_str());
        return MissingInt;
    }
    const int value = FindKey(at, key);
    if (value < 0) {
        ShowMessage("Can't find [%s] '%s' in file <%s>", sectionText.c_str(), keyText.c_str(),
                    path_.c_str());
        return MissingInt;
    }
    // A value that is present but not numeric gives 0, not MissingInt.
    return ParseLeadingInt(ReadValueAt(static_cast<std::size_t>(value)));
}

bool IniFile::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    // Checked before anything changes, so a refused call leaves data_ and sections_ as they were.
    if (!UsableName(section, IsSectionStop) || !UsableName(key, IsKeyStop)) {
        DebugLog("IniFile::SetString: refused section or key '" + std::string(key) + "'");
        return false;
    }
    std::size_t kept = 0;
    // Cuts at the first stop byte or NUL: "10;x" is stored as "10", and "a\r\nb=c" as "a".
    while (kept < value.size() && !IsValueStop(value[kept]) && value[kept] != '\0')
        ++kept;
    const std::string_view written = value.substr(0, kept);

    int at = FindSection(section);
    if (at < 0) {
        // The leading CR LF makes the '[' start a line even when the document did not end in one,
        // which IndexSections needs in order to see a header. Because the name passed UsableName,
        // the second FindSection finds it.
        data_ += "\r\n[" + std::string(section) + "]\r\n";
        IndexSections();
        at = FindSection(section);
    }
    const int found = FindKey(at, key);
    // The entry found may lie in a later section, since FindKey runs on; that entry is then
    // changed and nothing is added here.
    if (found >= 0) {
        const std::size_t begin = static_cast<std::size_t>(found);
        // Only the old value up to its stop byte is replaced, so a trailing "; note" stays on the
        // line.
        data_.replace(begin, ValueEnd(begin) - begin, written);
    } else {
        std::size_t lineStart = data_.find('\n', static_cast<std::size_t>(at));
        if (lineStart == std::string::npos) {
            // A header on the last line without its line end would swallow the new entry.
            data_ += "\r\n";
            lineStart = data_.size();
        } else {
            ++lineStart;
        }
        // The new entry goes directly under the header, as the first line of its section.
        data_.insert(lineStart, std::string(key) + "=" + std::string(written) + "\r\n");
    }
    // Needed after both branches: every header after the edit has moved by the change in length.
    IndexSections();
    return true;
}

bool IniFile::SetInt(std::string_view section, std::string_view key, int value)
{
    // to_string writes plain decimal, such as "-5", which GetInt reads back unchanged.
    return SetString(section, key, std::to_string(value));
}

int IniFile::FindSection(std::string_view name) const
{
    // Linear in the number of headers; names are compared exactly, case included.
    for (const std::size_t position : sections_) {
        if (ReadSectionNameAt(position) == name)
            return static_cast<int>(position);
    }
    return -1;
}

int IniFile::FindKey(int start, std::string_view key) const
{
    if (start < 0)
        return -1;
    const std::size_t size = data_.size();
    std::size_t p = static_cast<std::size_t>(start);
    // Each pass first moves to the start of the next line, so the header line is never read as an
    // entry.
    while (p < size) {
        const std::size_t lineFeed = data_.find('\n', p);
        p = lineFeed == std::string::npos ? size : lineFeed + 1;
        if (p >= size)
            break; // nothing after the last line feed: no key there
        std::size_t stop = p;
        // At most MaxNameLength bytes are read; a longer name stops short of '=' and so is not an
        // entry.
        while (stop < size && stop - p < MaxNameLength && !IsKeyStop(data_[stop]))
            ++stop;
        const std::string_view read(data_.data() + p, stop - p);
        // Only a real entry matches: a line that stops at CR or ";" before any "=" has no
        // value, and answering with the bytes after it would hand out the next line.
        const bool isEntry = stop < size && data_[stop] == '=';
        // Moves past '=' for an entry, otherwise past the stop byte; the next pass then skips to
        // the following line.
        p = stop < size ? stop + 1 : size;
        // The offset fits int because documents are capped at MaxFileBytes.
        if (isEntry && read == key)
            return static_cast<int>(p);
    }
    return -1;
}

void IniFile::IndexSections()
{
    sections_.clear();
    for (std::size_t i = 0; i < data_.size(); ++i) {
        // Only a '[' at the start of a line opens a section; one inside a value, as in "k=[x]",
        // does not.
        if (data_[i] == '[' && (i == 0 || data_[i - 1] == '\n'))
            sections_.push_back(i + 1);
    }
}

std::size_t IniFile::ValueEnd(std::size_t position) const
{
    std::size_t end = position;
    while (end < data_.size() && !IsValueStop(data_[end]))
        ++end;
    return end;
}

std::string IniFile::ReadValueAt(std::size_t position) const
{
    // A key whose '=' is the last byte of the document has an empty value.
    if (position >= data_.size())
        return {};
    return data_.substr(position, ValueEnd(position) - position);
}

std::string IniFile::ReadSectionNameAt(std::size_t position) const
{
    std::size_t end = position;
    while (end < data_.size() && !IsSectionStop(data_[end]))
        ++end;
    return data_.substr(position, end - position);
}
