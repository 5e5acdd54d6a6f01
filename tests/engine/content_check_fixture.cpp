/*
 * Locates the staged content and the generator tools from the compile-time stage folder. Runs a
 * shell command and captures its standard output. Lists staged resource files by name pattern, in
 * sorted order.
 */
#include "content_check.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace content_check {

std::filesystem::path StageRoot()
{
    return QUELLBAY_STAGE_DIR;
}

std::filesystem::path ToolPath(const std::string& tool)
{
    // The generators sit in the build tree's tools folder, beside the stage folder.
    return (std::filesystem::path(QUELLBAY_STAGE_DIR).parent_path() / "tools" / tool);
}

bool RunCapture(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), got);
    }
    // Returns true only when the command exits with status zero; output keeps what was read either
    // way.
    return pclose(pipe) == 0;
}

std::vector<std::filesystem::path> StagedFiles(const std::string& prefix, const std::string& suffix)
{
    std::vector<std::filesystem::path> found;
    // The error code turns a missing resources folder into an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(StageRoot() / "resources", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix)) {
            found.push_back(entry.path());
        }
    }
    // Sorted so the tests see a stable order.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace content_check
