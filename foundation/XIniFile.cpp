/*
 * Settings are read and edited by loading the whole file into an IniText, which walks the bytes
 * line by line with a cursor and splices new or replaced lines into its in-memory copy. A lookup
 * calls FindEnvironment, FindSection and FindKey in that order, and each one continues from where
 * the previous one stopped. When a search fails, the insertion point marks where the missing part
 * belongs, so SetString inserts exactly there. The edited bytes are then written back whole
 * through WriteReplacing. XIniLine holds the per-line tests, which both the walk here and the
 * reader share.
 */
#include "XIniFile.h"

#include "XFile.h"
#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"

#include <cerrno>
#include <utility>

namespace {

using Size = std::string::size_type;

char LowerAscii(char c)
{
    // Only the ASCII letters A to Z are folded; every other byte, including non-ASCII bytes, must
    // match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (Size i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether line begins with open + name + close, the name compared without regard to case.
bool BeginsWithFramed(std::string_view line, std::string_view open, std::string_view name,
                      std::string_view close)
{
    // The size test comes first, so the substr calls never start past the end of the line.
    // Example: line "[Main] x" with open "[", name "main" and close "]" has length 8, which is at
    // least 6; "Main" matches "main", and "]" sits at offset 5.
    return line.size() >= open.size() + name.size() + close.size() && line.starts_with(open) &&
           EqualsIgnoringCase(line.substr(open.size(), name.size()), name) &&
           line.substr(open.size() + name.size(), close.size()) == close;
}

void LogStep(const std::string& text)
{
    XLogManager::Instance()->Log(1, text);
}

bool HoldsLineBreak(std::string_view text)
{
    // A CR or LF inside a part would split the written line into several lines, and later reads
    // would misparse them.
    return text.find_first_of("\r\n") != text.npos;
}

// The file's bytes walked line by line as the settings searches do, and edited in memory.
// A line is read up to its line feed; from its first carriage return on it is ignored.
class IniText {
public:
    explicit IniText(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& Bytes() const { return bytes_; }

    bool FindEnvironment(std::string_view name)
    {
        // All three offsets are reset so that every lookup starts from the top. With an empty name
        // the cursor stays at 0, so the section search scans the head of the file.
        next_ = insertionPoint_ = lineEnd_ = 0;
        if (name.empty()) {
            return true;
        }
        std::string_view line;
        while (ReadLine(line)) {
            if (!XIniLine::IsComment(line) && XIniLine::IsEnvironment(line, name)) {
                return true;
            }
        }
        return false;
    }

    bool FindSection(std::string_view name)
    {
        std::string_view line;
        while (ReadLine(line)) {
            if (XIniLine::IsComment(line)) {
                continue;
            }
            if (XIniLine::IsSection(line, name)) {
                return true;
            }
            // An environment header ends the current environment. The insertion point is left at
            // the start of that header, so a missing section is inserted before it, still inside
            // this environment.
            if (XIniLine::IsEnvironmentHeader(line)) {
                return false;
            }
        }
        return false;
    }

    std::optional<std::string> FindKey(std::string_view key)
    {
        std::string_view line;
        while (ReadLine(line)) {
            if (XIniLine::IsComment(line)) {
                continue;
            }
            if (const auto value = XIniLine::KeyValue(line, key)) {
                // The value is copied because bytes_ may be edited afterwards.
                return std::string(*value);
            }
            // A header ends the section, so a missing key lands just before that header line.
            if (XIniLine::IsSectionHeader(line) || XIniLine::IsEnvironmentHeader(line)) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Only ever called after the search ran to the end of the file.
    void InsertEnvironment(std::string_view name)
    {
        if (!name.empty()) {
            // The header starts with CR LF, which leaves a blank line before it even at the very
            // start of the file.
            InsertAtInsertionPoint("\r\n<<<" + std::string(name) + ">>>\r\n");
        }
    }

    void InsertSection(std::string_view name)
    {
        // The leading CR LF is left out only when inserting at offset 0, so a new file does not
        // begin with a blank line.
        const std::string header =
            (insertionPoint_ != 0 ? "\r\n[" : "[") + std::string(name) + "]\r\n";
        // These are only log lines at level 1; no file is touched here.
        LogStep("Seek From Beginning" + IntToString(static_cast<int>(insertionPoint_)));
        LogStep("Try to read the rest of the file");
        LogStep("Attempting to add the section");
        InsertAtInsertionPoint(header);
    }

    void InsertKeyLine(std::string_view key, std::string_view value)
    {
        // A last line without its line end would otherwise run into the new one.
        if (insertionPoint_ == bytes_.size() && !bytes_.empty() && bytes_.back() != '\n') {
            InsertAtInsertionPoint(bytes_.back() == '\r' ? "\n" : "\r\n");
        }
        InsertAtInsertionPoint(KeyLine(key, value));
    }

    // The key line found last is rewritten with the caller's key and the new value.
    void ReplaceKeyLine(std::string_view key, std::string_view value)
    {
        // The replacement covers the found line through its line feed. The caller's key is
        // written, so "Name=x\r\n" becomes "name=y\r\n" when the caller passes "name".
        bytes_.replace(insertionPoint_, lineEnd_ - insertionPoint_, KeyLine(key, value));
    }

private:
    static std::string KeyLine(std::string_view key, std::string_view value)
    {
        return std::string(key) + "=" + std::string(value) + "\r\n";
    }

    // The insertion point ends up just after the inserted text.
    void InsertAtInsertionPoint(const std::string& text)
    {
        bytes_.insert(insertionPoint_, text);
        insertionPoint_ += text.size();
        // Any later search or insert continues after the new text. This is why InsertSection
        // followed by InsertKeyLine puts the key after the header.
        lineEnd_ = next_ = insertionPoint_;
    }

    bool ReadLine(std::string_view& line)
    {
        if (next_ >= bytes_.size()) {
            // At the end of the file both offsets move to the size, so an insertion after a failed
            // search appends.
            insertionPoint_ = lineEnd_ = bytes_.size();
            return false;
        }
        const Size lineFeed = bytes_.find('\n', next_);
        const Size end = lineFeed == std::string::npos ? bytes_.size() : lineFeed;
        line = std::string_view(bytes_).substr(next_, end - next_);
        // Everything from the first CR onward is dropped; when there is no CR, find returns npos
        // and the whole line is kept.
        line = line.substr(0, line.find('\r'));
        insertionPoint_ = next_;
        // lineEnd_ includes the LF, so ReplaceKeyLine swaps out the line's own ending too.
        lineEnd_ = next_ = lineFeed == std::string::npos ? bytes_.size() : lineFeed + 1;
        return true;
    }

    std::string bytes_;
    Size next_ = 0;           // offset of the next line to read
    Size insertionPoint_ = 0; // start of the line read last, or where the search ended
    Size lineEnd_ = 0;        // offset just after the line read last
};

} // namespace

bool XIniLine::IsComment(std::string_view line)
{
    return line.starts_with("//") || line.starts_with(";");
}

bool XIniLine::IsEnvironmentHeader(std::string_view line)
{
    // Only the "<<<" start and some ">>>" later in the line are required; the name between them is
    // not checked.
    return line.starts_with("<<<") && line.find(">>>") != line.npos;
}

bool XIniLine::IsSectionHeader(std::string_view line)
{
    return line.starts_with("[") && line.find(']') != line.npos;
}

bool XIniLine::IsEnvironment(std::string_view line, std::string_view name)
{
    return BeginsWithFramed(line, "<<<", name, ">>>");
}

bool XIniLine::IsSection(std::string_view line, std::string_view name)
{
    return BeginsWithFramed(line, "[", name, "]");
}

std::optional<std::string_view> XIniLine::KeyValue(std::string_view line, std::string_view key)
{
    if (!BeginsWithFramed(line, "", key, "=")) {
        return std::nullopt;
    }
    // Leading blanks are kept. Example: "Size= 12 \t" gives " 12".
    std::string_view value = line.substr(key.size() + 1);
    const Size last = value.find_last_not_of(" \t");
    // A value made only of blanks and tabs gives an empty view rather than nothing.
    return last == value.npos ? std::string_view() : value.substr(0, last + 1);
}

XIniFile::XIniFile(std::string path) : path_(std::move(path))
{
}

std::string XIniFile::GetString(std::string_view environment, std::string_view section,
                                std::string_view key, std::string_view defaultValue) const
{
    if (path_.empty()) {
        return std::string(defaultValue);
    }
    XFile file;
    if (!file.Open(path_, XFile::kModeRead)) {
        return std::string(defaultValue);
    }
    // The whole file is read and closed before any searching starts.
    IniText text(file.ReadAll());
    file.Close();
    // The && order matters: FindSection must continue from the environment that was just found.
    if (text.FindEnvironment(environment) && text.FindSection(section)) {
        if (auto value = text.FindKey(key)) {
            return std::move(*value);
        }
    }
    return std::string(defaultValue);
}

int XIniFile::GetInt(std::string_view environment, std::string_view section, std::string_view key,
                     int defaultValue) const
{
    // No value holds a line feed, so one marks a missing key.
    const std::string missing("\n");
    const std::string value = GetString(environment, section, key, missing);
    // ReadLine cuts every line at its LF, so a value found in the file can never equal "\n".
    return value == missing ? defaultValue : StringToInt(value);
}

bool XIniFile::SetString(std::string_view environment, std::string_view section,
                         std::string_view key, std::string_view value)
{
    if (path_.empty()) {
        return false;
    }
    if (HoldsLineBreak(environment) || HoldsLineBreak(section) || HoldsLineBreak(key) ||
        HoldsLineBreak(value)) {
        LogStep("XIniFile::SetString - refused a line break in [" + std::string(section) + "] " +
                std::string(key) + " for file " + path_);
        return false;
    }
    XFile file;
    // Read-write mode fails with ENOENT on a missing file, which is what allows the create path
    // below. The file is closed before writing, because WriteReplacing opens the path on its own.
    if (file.Open(path_, XFile::kModeReadWrite)) {
        IniText text(file.ReadAll());
        const int readError = file.GetLastError();
        file.Close();
        if (readError != 0) {
            LogStep("Failed to read from the file");
            return false;
        }
        bool sectionFound = false;
        // When the environment is missing, the search has run to the end of the file. The
        // environment, the section and the key are then all appended there.
        if (!text.FindEnvironment(environment)) {
            text.InsertEnvironment(environment);
        } else {
            sectionFound = text.FindSection(section);
        }
        if (!sectionFound) {
            text.InsertSection(section);
            text.InsertKeyLine(key, value);
        } else if (text.FindKey(key)) {
            text.ReplaceKeyLine(key, value);
        } else {
            // The key goes where the section ended: either before the next header or at the end of
            // the file.
            text.InsertKeyLine(key, value);
        }
        return WriteReplacing(text.Bytes());
    }
    // Only a file that is not there is created; any other failure leaves the file alone.
    if (file.GetLastError() != ENOENT) {
        return false;
    }
    IniText text{std::string()};
    LogStep("Opened File In Write Mode");
    // This call only resets the offsets to 0 on the empty text.
    text.FindEnvironment("");
    // With an empty environment nothing is inserted here. Example: for environment "E", section
    // "Main", key "a" and value "1", the new file becomes "\r\n<<<E>>>\r\n\r\n[Main]\r\na=1\r\n".
    // With an empty environment it becomes "[Main]\r\na=1\r\n".
    text.InsertEnvironment(environment);
    LogStep("Added the Environment" + std::string(environment));
    text.InsertSection(section);
    LogStep("Added the section" + std::string(section));
    text.InsertKeyLine(key, value);
    LogStep("Added the key" + std::string(key) + "=" + std::string(value));
    return WriteReplacing(text.Bytes());
}

bool XIniFile::WriteReplacing(std::string_view bytes) const
{
    // The path is converted to the native form here, because this call does not go through XFile.
    if (WriteFileReplacing(ToNativePath(path_), bytes)) {
        return true;
    }
    LogStep("XIniFile - Error writing file " + path_);
    return false;
}

void XIniFile::Clear()
{
    if (!path_.empty()) {
        // Writing empty content leaves an existing file present but with no bytes.
        WriteReplacing("");
    }
}
