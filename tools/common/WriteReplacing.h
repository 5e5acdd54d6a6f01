// Writes a generated file safely: the bytes go to target + ".part" beside it, which is then
// renamed over the target, so a failed run never leaves half a file for the build to trust.
#pragma once

#include <filesystem>
#include <string>

// Creates the target's folder if needed. On failure the part file is removed, error says what
// went wrong and false is returned.
bool WriteReplacing(const std::filesystem::path& target, const std::string& bytes,
                    std::string& error);
