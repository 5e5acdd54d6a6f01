// One log: time-stamped lines to a file (flushed per line), standard output and a debug channel.
// Lines are built in a fixed 1024-byte buffer, so an over-long message is cut, never overrun;
// without a writable folder the log runs on with console and debug outputs only.
#pragma once

#include "XLocalTime.h"

#include <cstdarg>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

class XFile;

class XLog {
public:
    static constexpr std::size_t kLineBufferSize = 1024; // stamp, name, text and line end

    // name: printed in every stamped line; level: the filter (see SetLevel);
    // timeStamped: the file name gets "_YYYYMMDDhhmmss"; folder: where the file goes, created
    // when missing (empty = no file); clock: source of the stamps (defaults to the system's).
    // The file is created or emptied; opening it never logs, so it cannot recurse into a log.
    XLog(const std::string& name, unsigned level, bool timeStamped,
         const std::filesystem::path& folder, XLocalClock clock = CurrentLocalTime);
    virtual ~XLog();

    XLog(const XLog&) = delete;
    XLog& operator=(const XLog&) = delete;

    // A message is written when its level, taken as unsigned, is at most this level
    // (so negative levels are never written).
    virtual void SetLevel(unsigned level);
    virtual unsigned GetLevel() const;

    // time stamp + "    " + name + ": " + text + "\r\n", when level passes the filter.
    virtual void Log(int level, const std::string& text);
    // printf-style; leading '`' drop the stamp and leading '~' drop the line end (any order,
    // any number). The whole line is cut to fit kLineBufferSize bytes, keeping the line end.
    virtual void LogFormat(int level, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    virtual void LogFormatV(int level, const char* format, va_list args)
        __attribute__((format(printf, 3, 0)));
    // The text alone followed by a single '\n'.
    virtual void LogRaw(int level, const std::string& text);
    virtual void LogRawText(int level, const char* characters, std::size_t length);

    virtual bool HasFile() const;
    virtual void UseFileOutput(bool on);
    virtual void UseConsoleOutput(bool on);
    // The debug channel goes to standard error only when QUELLBAY_DEBUG_OUTPUT=1 was set when
    // the log was made; otherwise it goes nowhere whatever this switch says.
    virtual void UseDebuggerOutput(bool on);

    // Whatever the level: [stamp] + "PASS: " or "FAIL: " + the whole text + ["\r\n"], the
    // stamp and line end dropped by the text's leading '`' and '~' (which are still printed).
    virtual bool LogTest(bool pass, const std::string& text);

    // "hh:mm:ss.mmm" from the log's clock.
    std::string TimeStamp() const;
    // Full path of the log file; empty when no folder was given.
    const std::string& GetFilePath() const { return filePath_; }
    const std::string& GetName() const { return name_; }

private:
    void WriteLine(const char* text, std::size_t length);

    std::string filePath_;
    std::string name_;
    std::string folder_;
    unsigned level_ = 0;
    std::unique_ptr<XFile> file_; // null when the file could not be opened
    bool fileOutput_ = true;
    bool consoleOutput_ = true;
    bool debuggerOutput_ = true;
    bool debugChannelEnabled_ = false; // QUELLBAY_DEBUG_OUTPUT=1
    XLocalClock clock_;
};
