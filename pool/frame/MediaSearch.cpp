/*
 * Resolves a media file name to a path. It tries the platform's data-file search first, then the
 * folder named by CORVANTA_MEDIA_DIR. On a miss it hands back the name with slashes made forward
 * and ResultFail.
 */
#include "MediaSearch.h"

#include "Folders.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

std::string GetMediaPath()
{
    const char* value = std::getenv("CORVANTA_MEDIA_DIR");
    if (value == nullptr || *value == '\0')
        return {};
    std::string path = value;
    // Appended so that a name can be joined directly: "media" becomes "media/".
    if (path.back() != '/')
        path += '/';
    return path;
}

HResult FindMediaFile(std::string& path, std::string_view name)
{
    if (name.empty())
        return ResultInvalidArgument;
    if (const std::optional<std::filesystem::path> found = platform::FindDataFile(name)) {
        path = found->string();
        return ResultOk;
    }
    const std::string relative = platform::ToSlashes(name);
    const std::string media = GetMediaPath();
    if (!media.empty()) {
        const std::string candidate = media + relative;
        std::error_code ec;
        // The error_code form makes an unreachable path count as not found rather than throw.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            path = candidate;
            return ResultOk;
        }
    }
    path = relative;
    return ResultFail;
}
