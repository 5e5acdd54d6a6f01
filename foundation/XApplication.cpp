/*
 * Holds the process's one registered application and caches the program file's folder and name
 * after their first lookup. Console text goes straight through the standard input and output
 * descriptors. XApplicationMain runs Setup, Init and Run on the registered object and shuts the
 * log down afterwards.
 */
#include "XApplication.h"

#include "XLogManager.h"
#include "XPaths.h"

#include <cstdio>
#include <unistd.h>

namespace {

// The registered application; set by the constructor, cleared by its own destructor.
XApplication* g_application = nullptr;

constexpr std::size_t kConsoleReadSize = 256;

} // namespace

XApplication::XApplication()
{
    g_application = this;
}

XApplication::~XApplication()
{
    // A later-constructed application may have replaced the registration, so only the registered
    // object clears it.
    if (g_application == this) {
        g_application = nullptr;
    }
}

XApplication* XApplication::Instance()
{
    return g_application;
}

std::string XApplication::ExeDirectory()
{
    // An empty result is not cached, so a failed lookup is tried again on the next call.
    if (exeDirectory_.empty()) {
        exeDirectory_ = GetExeDirectory();
    }
    return exeDirectory_;
}

std::string XApplication::ExeFileName()
{
    if (exeFileName_.empty()) {
        exeFileName_ = GetExeFileName();
    }
    return exeFileName_;
}

bool XApplication::OpenConsole()
{
    return true;
}

bool XApplication::CloseConsole()
{
    return true;
}

long XApplication::WriteConsole(const std::string& text)
{
    // A single write call can write fewer bytes than text holds; the returned count says how many
    // were written.
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    return static_cast<long>(written);
}

std::string XApplication::ReadConsole()
{
    char buffer[kConsoleReadSize];
    // A single read of up to 256 bytes, so a longer input line arrives over several calls.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

void XApplication::SetActive(bool active)
{
    active_ = active;
}

bool XApplication::IsActive()
{
    return active_;
}

bool XApplication::Setup(int argc, const char* const* argv)
{
    std::vector<std::string> words;
    // argv[0], the program name, is skipped, as are null entries; a null argv gives no words.
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr) {
            words.emplace_back(argv[i]);
        }
    }
    commandLine_.SetWords(std::move(words));
    return true;
}

int XApplicationMain(int argc, const char* const* argv)
{
    XApplication* const application = XApplication::Instance();
    if (application == nullptr) {
        std::fputs("No application object is registered; nothing to run.\n", stderr);
        return 1;
    }
    int result = 1;
    application->Setup(argc, argv);
    if (application->Init()) {
        result = application->Run();
    } else {
        std::string where = "the console output above";
        // The log file is named only when the log manager is running and writes to a file;
        // otherwise the message points at the console.
        if (XLogManager::IsRunning() && XLogManager::Instance()->GetLog()->HasFile()) {
            where = XLogManager::Instance()->GetLog()->GetFilePath();
        }
        std::fprintf(stderr, "%s: start-up failed; the reason is logged in %s\n",
                     application->ExeFileName().c_str(), where.c_str());
    }
    XLogManager::Shutdown();
    return result;
}
