/*
 * Holds the process-wide logger behind a global pointer made on first use: Instance builds it from
 * the program file name at level 20, and Shutdown deletes it and clears the pointer so that a
 * later Instance starts afresh. The constructor copies the name into a fixed buffer and opens an
 * XLog in the Logs subfolder of the player data folder. When there is no data folder, it passes an
 * empty folder instead. Log, LogFormat and SetLevel all forward to that XLog.
 */
#include "XLogManager.h"

#include "XPaths.h"

#include <algorithm>
#include <cstring>

namespace {

// The one manager; only Instance and Shutdown touch it.
XLogManager* g_manager = nullptr;

} // namespace

XLogManager* XLogManager::Instance()
{
    if (g_manager == nullptr) {
        g_manager = new XLogManager(LogNameFromFileName(GetExeFileName()), 20);
        // Checked straight after construction, once g_manager is set, so that the first line of a
        // run without a file says why.
        if (!g_manager->log_->HasFile()) {
            g_manager->Log(1, "XLogManager - no log file could be opened in the player data "
                              "folder; logging to the console only");
        }
    }
    return g_manager;
}

void XLogManager::Shutdown()
{
    delete g_manager;
    g_manager = nullptr;
}

bool XLogManager::IsRunning()
{
    return g_manager != nullptr;
}

std::string XLogManager::LogNameFromFileName(std::string_view fileName)
{
    // Cut at the last '.', so "game.bin.x" gives "game.bin", a name without '.' stays whole, and
    // ".hidden" gives an empty name.
    const std::size_t point = fileName.rfind('.');
    if (point != std::string_view::npos) {
        fileName = fileName.substr(0, point);
    }
    return std::string(fileName.substr(0, kNameSize - 1));
}

XLogManager::XLogManager(std::string_view name, int level) : level_(level)
{
    // A name longer than 32 characters is cut short; the terminator is written explicitly at the
    // cut.
    const std::size_t length = std::min(name.size(), kNameSize - 1);
    std::memcpy(name_.data(), name.data(), length);
    name_[length] = '\0';
    const std::filesystem::path dataFolder = PlayerDataFolder();
    // With no player data folder, XLog gets an empty folder rather than a relative "Logs".
    const std::filesystem::path logFolder =
        dataFolder.empty() ? std::filesystem::path() : dataFolder / "Logs";
    log_ = std::make_unique<XLog>(name_.data(), static_cast<unsigned>(level), false, logFolder);
}

void XLogManager::Log(int level, const std::string& text)
{
    log_->Log(level, text);
}

void XLogManager::LogFormat(int level, const char* format, ...)
{
    va_list args;
    // The va_list is handed on to LogFormatV and must be ended here, after that call and before
    // returning.
    va_start(args, format);
    log_->LogFormatV(level, format, args);
    va_end(args);
}

void XLogManager::SetLevel(int level)
{
    // level_ is kept alongside the log's own level so that GetLevel answers without asking the
    // log.
    level_ = level;
    log_->SetLevel(static_cast<unsigned>(level));
}
