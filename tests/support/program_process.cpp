/*
 * Runs other programs for tests. Output collects a shell command's standard output through popen,
 * and WaitUntil polls a condition until it holds or a time limit passes. ProgramProcess spawns a
 * program with the given environment entries placed over the inherited ones and its standard error
 * sent to a truncated file. Exited polls for the program's end through WaitUntil and keeps the
 * reaped status. The destructor uses a zero-limit Exited to decide whether it must still kill and
 * reap.
 */
#include "program_process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace testsupport {

std::string Output(const std::string& command)
{
    std::string out;
    // When popen fails the result is empty; a command that fails after writing still returns what
    // it wrote.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // Lines longer than the buffer arrive in pieces, appended in order.
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is checked before the clock, so even a zero limit polls once; the last sleep
    // can overrun the limit by up to one poll.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(poll);
    }
    return true;
}

namespace {

// Pointers into the strings, ended by a null pointer, as exec takes them.
std::vector<char*> NullEnded(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramProcess::ProgramProcess(std::vector<std::string> argv,
                               const std::filesystem::path& errorFile,
                               std::vector<std::string> environment, StandardOutput output)
{
    // With no argv nothing starts: Signal and the destructor do nothing, and Exited returns false.
    if (argv.empty()) {
        return;
    }
    // This process's own entries follow, less those the given ones replace.
    const std::vector<std::string> given = environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const auto equals = entry.find('=');
        // The name keeps its '=', so "DISPLAY=:5" replaces "DISPLAY=:0" but not "DISPLAYX=1"; an
        // entry without '=' gets an empty name and is always passed on.
        const auto name = entry.substr(0, equals == std::string_view::npos ? 0 : equals + 1);
        const bool replaced =
            !name.empty() && std::any_of(given.begin(), given.end(), [&](const std::string& mine) {
                return mine.starts_with(name);
            });
        if (!replaced) {
            environment.emplace_back(entry);
        }
    }
    // These point into argv and environment, which live until the constructor returns, past the
    // spawn.
    const std::vector<char*> args = NullEnded(argv);
    const std::vector<char*> envp = NullEnded(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == StandardOutput::Dropped) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    started_ = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

ProgramProcess::~ProgramProcess()
{
    // A zero limit makes Exited check once without waiting, so a program still running is killed
    // and reaped rather than left unreaped.
    if (started_ && !Exited(std::chrono::milliseconds(0))) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ProgramProcess::Signal(int signal) const
{
    if (started_) {
        kill(pid_, signal);
    }
}

bool ProgramProcess::Exited(std::chrono::milliseconds limit)
{
    if (!started_) {
        return false;
    }
    // exited_ keeps waitpid from being called again on a pid already reaped; a program ended by
    // SIGKILL (9) reports 137.
    return exited_ || WaitUntil(
                          [&] {
                              int status = 0;
                              if (waitpid(pid_, &status, WNOHANG) == pid_) {
                                  exited_ = true;
                                  status_ = WIFEXITED(status) ? WEXITSTATUS(status)
                                                              : 128 + WTERMSIG(status);
                              }
                              return exited_;
                          },
                          limit);
}

} // namespace testsupport
