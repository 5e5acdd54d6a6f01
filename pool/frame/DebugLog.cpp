/*
 * Writes the shell's messages and log. ShowMessage formats into a box, and DebugLog appends
 * numbered entries under a mutex that also guards the run's counter.
 */
#include "DebugLog.h"

#include "Folders.h"
#include "Hooks.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::mutex& LogMutex()
{
    // Built on first use, so logging works whatever the order of static initialisation.
    static std::mutex mutex;
    return mutex;
}

int entryCounter = 0; // guarded by LogMutex(); restarts every run

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int ShowMessage(const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return platform::ShowMessageBox(
        {text, "Message", platform::MessageButtons::Ok, platform::MessageResultOk});
}

void DebugLog(std::string_view text)
{
    const std::string entryText(text);
    std::unique_lock lock(LogMutex());
    const std::filesystem::path path = platform::UserFilePath("debug.txt");
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "ab"));
    if (!file) {
        // The box is shown without the mutex held, so other threads can still log while it is
        // open.
        lock.unlock();
        ShowMessage("Can't open Debug.txt (%s)", entryText.c_str());
        return;
    }
    // Counted only once the file has opened.
    ++entryCounter;
    // The log is a text-mode file: every line feed, the text's own included, is stored as CR LF.
    std::string entry = "\r\n" + std::to_string(entryCounter) + ":";
    for (const char c : entryText) {
        if (c == '\n')
            entry += '\r';
        entry += c;
    }
    std::fwrite(entry.data(), 1, entry.size(), file.get());
}

void Trace(const char*, ...)
{
}

int DebugLogEntryCount()
{
    const std::lock_guard lock(LogMutex());
    return entryCounter;
}

void RestartDebugLogNumbering()
{
    const std::lock_guard lock(LogMutex());
    entryCounter = 0;
}
