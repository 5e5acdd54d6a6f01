// Helpers of the generated-content checks: where the build put the content and the
// generators, and running a generator.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content_check {

std::filesystem::path StageRoot();
std::filesystem::path ToolPath(const std::string& tool);
// Runs the command line through the shell; its standard output, or nullopt-like false.
bool RunCapture(const std::string& command, std::string& output);
// Files of the stage's resources folder whose names start with prefix and end with suffix.
std::vector<std::filesystem::path> StagedFiles(const std::string& prefix,
                                               const std::string& suffix);

} // namespace content_check
