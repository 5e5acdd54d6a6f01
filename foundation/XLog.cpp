/*
 * Every output path checks the level filter except LogTest, which always writes. Each path builds
 * one line, stamped from clock_, and hands it to WriteLine, which copies it to standard error,
 * standard output and the file according to the three switches. The constructor derives the file
 * name, creates the folder and opens the file quietly, leaving file_ null on failure.
 */
#include "XLog.h"

#include "XFile.h"
#include "XString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kLineEndLength = 2;

bool DebugChannelRequested()
{
    // The variable is read once, when the log is constructed.
    const char* value = std::getenv("QUELLBAY_DEBUG_OUTPUT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

struct Prefixes {
    bool stamp = true;
    bool lineEnd = true;
    std::size_t length = 0; // how many leading '`' and '~' there were
};

Prefixes ReadPrefixes(const char* text)
{
    Prefixes prefixes;
    // The loop counts the leading prefix characters. Example: "`~x" sets stamp and lineEnd to
    // false with a length of 2.
    for (; text[prefixes.length] == '`' || text[prefixes.length] == '~'; ++prefixes.length) {
        if (text[prefixes.length] == '`') {
            prefixes.stamp = false;
        } else {
            prefixes.lineEnd = false;
        }
    }
    return prefixes;
}

bool Passes(int level, unsigned filter)
{
    // A negative level converts to a very large unsigned value.
    return static_cast<unsigned>(level) <= filter;
}

} // namespace

XLog::XLog(const std::string& name, unsigned level, bool timeStamped,
           const std::filesystem::path& folder, XLocalClock clock)
    : name_(name), folder_(folder.string()), level_(level),
      debugChannelEnabled_(DebugChannelRequested()), clock_(std::move(clock))
{
    if (folder_.empty()) {
        return;
    }
    // Example: folder "logs", name "app" and a stamp time of 2004-03-05 07:08:09 give
    // "logs/app_20040305070809.log".
    filePath_ = folder_ + "/" + name_;
    if (timeStamped) {
        const XLocalTime now = clock_();
        filePath_ += '_';
        filePath_ += IntToString(now.year);
        for (const int part : {now.month, now.day, now.hour, now.minute, now.second}) {
            filePath_ += IntToPaddedString(part, 2);
        }
    }
    filePath_ += ".log";
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be created makes the open fail, and file_
    // stays null.
    std::filesystem::create_directories(folder, ec);
    // Opened without logging: this log does not exist yet, so a report here would recurse.
    auto file = std::make_unique<XFile>();
    if (file->OpenQuietly(filePath_, XFile::kModeWrite)) {
        file_ = std::move(file);
    }
}

XLog::~XLog() = default;

void XLog::SetLevel(unsigned level)
{
    level_ = level;
}

unsigned XLog::GetLevel() const
{
    return level_;
}

std::string XLog::TimeStamp() const
{
    const XLocalTime now = clock_();
    char buffer[32];
    // Each field is padded with zeros, so 9:05:03 and 7 ms give "09:05:03.007".
    std::snprintf(buffer, sizeof buffer, "%.2d:%.2d:%.2d.%.3d", now.hour, now.minute, now.second,
                  now.millisecond);
    return buffer;
}

void XLog::WriteLine(const char* text, std::size_t length)
{
    // Standard error gets the line only when both the switch and the environment variable allow
    // it.
    if (debuggerOutput_ && debugChannelEnabled_) {
        std::fwrite(text, 1, length, stderr);
    }
    if (consoleOutput_) {
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
    }
    if (fileOutput_ && file_ != nullptr) {
        file_->Write(text, length);
        file_->Flush();
    }
}

void XLog::Log(int level, const std::string& text)
{
    if (!Passes(level, level_)) {
        return;
    }
    // This line is built in a std::string, so it is never cut, and '`' and '~' are printed as
    // text.
    const std::string line = TimeStamp() + "    " + name_ + ": " + text + kLineEnd;
    WriteLine(line.data(), line.size());
}

void XLog::LogFormat(int level, const char* format, ...)
{
    if (!Passes(level, level_)) {
        return;
    }
    va_list args;
    va_start(args, format);
    LogFormatV(level, format, args);
    va_end(args);
}

void XLog::LogFormatV(int level, const char* format, va_list args)
{
    if (!Passes(level, level_) || format == nullptr) {
        return;
    }
    const Prefixes prefixes = ReadPrefixes(format);
    char buffer[kLineBufferSize] = {};
    // Room for the line end is kept back, so a cut line still ends its line.
    const std::size_t textLimit = kLineBufferSize - kLineEndLength - 1;
    std::size_t used = 0;
    if (prefixes.stamp) {
        const std::string stamp = TimeStamp() + "    " + name_ + ": ";
        used = std::min(stamp.size(), textLimit);
        std::memcpy(buffer, stamp.data(), used);
    }
    const int expanded =
        std::vsnprintf(buffer + used, textLimit + 1 - used, format + prefixes.length, args);
    // A negative result, meaning an encoding error, adds no text.
    if (expanded > 0) {
        used += std::min(static_cast<std::size_t>(expanded), textLimit - used);
    }
    if (prefixes.lineEnd) {
        std::memcpy(buffer + used, kLineEnd, kLineEndLength);
        used += kLineEndLength;
    }
    WriteLine(buffer, used);
}

void XLog::LogRaw(int level, const std::string& text)
{
    LogRawText(level, text.data(), text.size());
}

void XLog::LogRawText(int level, const char* characters, std::size_t length)
{
    if (!Passes(level, level_)) {
        return;
    }
    std::string line(characters, length);
    // Only LF is added, with no stamp and no CR, unlike the other paths.
    line += '\n';
    WriteLine(line.data(), line.size());
}

bool XLog::HasFile() const
{
    return file_ != nullptr;
}

void XLog::UseFileOutput(bool on)
{
    fileOutput_ = on;
}

void XLog::UseConsoleOutput(bool on)
{
    consoleOutput_ = on;
}

void XLog::UseDebuggerOutput(bool on)
{
    debuggerOutput_ = on;
}

bool XLog::LogTest(bool pass, const std::string& text)
{
    // The prefixes are only inspected; the full text, prefixes included, is still printed.
    const Prefixes prefixes = ReadPrefixes(text.c_str());
    std::string line;
    if (prefixes.stamp) {
        line = TimeStamp() + "    " + name_ + ": ";
    }
    line += pass ? "PASS: " : "FAIL: ";
    line += text;
    if (prefixes.lineEnd) {
        line += kLineEnd;
    }
    WriteLine(line.data(), line.size());
    return pass;
}
