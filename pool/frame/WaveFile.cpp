/*
 * Loads a whole WAVE file into memory, keeps its parsed format and the bounds of its data chunk,
 * and serves the sample bytes as a span or through a read cursor. Open finds and reads the file,
 * then passes the bytes to OpenFromMemory, the only place the fields are filled. Both open paths
 * call Close first, so a failed open leaves the object closed.
 */
#include "WaveFile.h"

#include "Folders.h"

#include <algorithm>
#include <cstring>
#include <optional>

HResult WaveFile::Open(const std::string& name)
{
    Close();
    if (name.empty())
        return ResultInvalidArgument;
    const std::optional<std::filesystem::path> found = platform::FindDataFile(name);
    if (!found) {
        error_ = name + " not found";
        return ResultFail;
    }
    std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(*found, MaxFileBytes);
    if (!bytes) {
        error_ = found->string() + " cannot be read or is too large";
        return ResultFail;
    }
    return OpenFromMemory(std::move(*bytes));
}

HResult WaveFile::OpenFromMemory(std::vector<std::uint8_t> bytes)
{
    Close();
    const platform::WaveParse parse = platform::ParseWave(bytes);
    if (!parse.ok) {
        error_ = parse.error;
        return ResultFail;
    }
    // Fields are set only after a successful parse; on failure the bytes are dropped and the
    // object stays closed with the parse error.
    file_ = std::move(bytes);
    format_ = parse.format;
    dataOffset_ = parse.dataOffset;
    dataSize_ = parse.dataSize;
    position_ = 0;
    open_ = true;
    return ResultOk;
}

HResult WaveFile::Rewind()
{
    if (!open_)
        return ResultNotInitialized;
    position_ = 0;
    return ResultOk;
}

HResult WaveFile::Read(std::uint8_t* destination, std::uint32_t length, std::uint32_t* bytesRead)
{
    if (!open_)
        return ResultNotInitialized;
    if (destination == nullptr || bytesRead == nullptr)
        return ResultInvalidArgument;
    // Copies at most what is left of the data chunk. Example: 1000 data bytes, position 900 and
    // length 256 give 100. At the end it returns ResultOk with 0 bytes.
    const std::size_t count = std::min<std::size_t>(length, dataSize_ - position_);
    std::memcpy(destination, file_.data() + dataOffset_ + position_, count);
    position_ += count;
    *bytesRead = static_cast<std::uint32_t>(count);
    return ResultOk;
}

std::uint32_t WaveFile::GetSize() const
{
    return open_ ? static_cast<std::uint32_t>(dataSize_) : 0;
}

HResult WaveFile::Close()
{
    open_ = false;
    file_.clear();
    format_ = {};
    dataOffset_ = dataSize_ = position_ = 0;
    error_.clear();
    return ResultOk;
}

std::span<const std::uint8_t> WaveFile::Samples() const
{
    if (!open_)
        return {};
    // The span points into file_ and lasts only until the next Open, OpenFromMemory or Close.
    return std::span<const std::uint8_t>(file_).subspan(dataOffset_, dataSize_);
}
