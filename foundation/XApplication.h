// Base of the process's one application object and the entry function that drives it:
// Setup, Init, Run, then the log's shut-down. A failed Init ends the program with status 1
// and a line on standard error, where the design returned 0 silently.
#pragma once

#include "XCommandLine.h"

#include <string>

class XApplication {
public:
    // Registers this object as the process's application (the last one constructed wins).
    XApplication();
    // Unregisters the object when it is still the registered one, so Instance never dangles.
    virtual ~XApplication();

    XApplication(const XApplication&) = delete;
    XApplication& operator=(const XApplication&) = delete;

    // The registered application, or nullptr when none exists.
    static XApplication* Instance();

    // Called once by the entry function after Setup; the result becomes the exit status.
    virtual int Run() = 0;
    // Called once by the entry function after Setup; false ends the program (Run is skipped).
    virtual bool Init() = 0;

    // Folder of the program file (no trailing '/'); "" when /proc/self/exe cannot be read.
    virtual std::string ExeDirectory();
    // Name of the program file without its folder; "" when /proc/self/exe cannot be read.
    virtual std::string ExeFileName();

    // Standard output and input are always there on Linux: opening and closing succeed.
    virtual bool OpenConsole();
    virtual bool CloseConsole();
    // Writes text to standard output; bytes written, or -1 on failure.
    virtual long WriteConsole(const std::string& text);
    // One read of at most 256 bytes from standard input; "" at its end or on failure.
    virtual std::string ReadConsole();

    // Called by the platform layer on focus changes; read by the main loop.
    virtual void SetActive(bool active);
    virtual bool IsActive();

    // Stores the command-line words argv[1..argc). Always true.
    bool Setup(int argc, const char* const* argv);
    XCommandLine& GetCommandLine() { return commandLine_; }
    const XCommandLine& GetCommandLine() const { return commandLine_; }

private:
    XCommandLine commandLine_;
    std::string exeDirectory_; // empty until ExeDirectory first finds it
    std::string exeFileName_;  // empty until ExeFileName first finds it
    bool active_ = true;
};

// The program's entry: fetches the application, Setup(argc, argv), Init, Run when Init succeeded,
// then XLogManager::Shutdown in every case. Returns Run's result; 1 when there is no application
// or Init failed (after saying so on standard error).
int XApplicationMain(int argc, const char* const* argv);
