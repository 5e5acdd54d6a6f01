/*
 * Writes generated bytes to a file named after the target with ".part" added, then renames that
 * file over the target. If the write or the rename fails, it removes the part file and returns
 * false with error set.
 */
#include "WriteReplacing.h"

#include <fstream>
#include <system_error>

bool WriteReplacing(const std::filesystem::path& target, const std::string& bytes,
                    std::string& error)
{
    std::error_code ec;
    // A failure here is not reported on its own; the write below then fails.
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream is closed before its state is checked, so a failure to flush counts as a
        // write failure.
        out.close();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error = "cannot rename " + temporary.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
