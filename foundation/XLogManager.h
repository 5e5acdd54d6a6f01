// The process-wide front of the log: made by the first Instance call, ended by Shutdown.
// Call sites never keep it: XLogManager::Instance()->Log(level, text) each time. The file is
// "<program name>.log" in the "Logs" folder of the player data folder.
#pragma once

#include "XLog.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class XLogManager {
public:
    static constexpr std::size_t kNameSize = 33; // 32 characters and the terminating zero

    // The manager; made on the first call (level 20). Never nullptr.
    static XLogManager* Instance();
    // Closes the file and deletes the manager; the next Instance call makes a new one.
    static void Shutdown();
    // Whether a manager exists now (asking does not make one).
    static bool IsRunning();

    // The log name for a program file name: cut before the last '.', then to 32 characters.
    static std::string LogNameFromFileName(std::string_view fileName);

    void Log(int level, const std::string& text);
    void LogFormat(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Stores the level and passes it to the log.
    void SetLevel(int level);
    int GetLevel() const { return level_; }
    const char* GetName() const { return name_.data(); }
    // The log itself, for its raw, test and output-switch operations.
    XLog* GetLog() { return log_.get(); }

    XLogManager(const XLogManager&) = delete;
    XLogManager& operator=(const XLogManager&) = delete;

private:
    XLogManager(std::string_view name, int level);

    int level_ = 20;
    std::unique_ptr<XLog> log_;
    std::array<char, kNameSize> name_{};
};
