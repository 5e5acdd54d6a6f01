// Other programs run from a test: a command's output, a bounded wait for a condition, and a
// spawned process that never outlives the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// The standard output of a shell command; empty when it cannot run.
std::string Output(const std::string& command);

// Polls the condition every `poll` for at most `limit`; whether it came true.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll = std::chrono::milliseconds(100));

// Where a started program's standard output goes: the test's own, or nowhere.
enum class StandardOutput { Kept, Dropped };

// A started program; killed and reaped when the object goes, if it has not ended by then.
class ProgramProcess {
public:
    // argv[0] is looked up on the PATH when it holds no slash. Standard error goes to
    // `errorFile`, emptied first. The "NAME=value" entries of `environment` replace this
    // process's own of the same names; the others are passed on.
    ProgramProcess(std::vector<std::string> argv, const std::filesystem::path& errorFile,
                   std::vector<std::string> environment = {},
                   StandardOutput output = StandardOutput::Kept);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return started_; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal) const;
    // Whether it ended within `limit`; an ended program is reaped and its status kept.
    bool Exited(std::chrono::milliseconds limit);
    // The exit code, or 128 + the signal that ended it; -1 until it is seen to end.
    int ExitStatus() const { return status_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool exited_ = false;
    int status_ = -1;
};

} // namespace testsupport
