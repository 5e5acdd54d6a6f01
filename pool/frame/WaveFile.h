// A RIFF/WAVE sound read wholly into memory and handed out as PCM bytes from the start of its
// data chunk. Files are looked up like every data file (user folder, then the data root) and
// refused when larger than MaxFileBytes, so a file is never trusted as a buffer size.
#pragma once

#include "ResultCodes.h"
#include "WaveReader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class WaveFile {
public:
    static constexpr std::size_t MaxFileBytes = 32u * 1024u * 1024u;

    // Reads and checks the file; ResultFail when it is missing or not a PCM WAVE file (Error()
    // says why), ResultInvalidArgument for an empty name.
    HResult Open(const std::string& name);
    // The same from bytes already in memory.
    HResult OpenFromMemory(std::vector<std::uint8_t> bytes);
    // Back to the first sample byte.
    HResult Rewind();
    // Copies up to length bytes from the reading position; bytesRead may be less at the end.
    HResult Read(std::uint8_t* destination, std::uint32_t length, std::uint32_t* bytesRead);
    // Bytes of sample data; 0 when nothing is open.
    std::uint32_t GetSize() const;
    HResult Close();

    bool IsOpen() const { return open_; }
    const platform::WaveFormat& Format() const { return format_; }
    std::span<const std::uint8_t> Samples() const;
    const std::string& Error() const { return error_; }

private:
    bool open_ = false;
    std::vector<std::uint8_t> file_;
    platform::WaveFormat format_;
    std::size_t dataOffset_ = 0;
    std::size_t dataSize_ = 0;
    std::size_t position_ = 0; // bytes of the data chunk already read
    std::string error_;
};
