// A private X server for one test, so that the windows of tests running beside it never take
// the keyboard or pointer from the window under test.
#pragma once

#include <string>
#include <sys/types.h>

class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N"; empty when the server did not start.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::string name_;
};
