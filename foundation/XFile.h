// A byte-exact file over a C stream with whole-file and whole-line reads and a last-error number
// (errno after a failed call, or the small codes below). Names may use '\' or '/': every path goes
// through ToNativePath before it reaches the file system.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class XFile {
public:
    // Modes, as passed to fopen; all untranslated.
    static constexpr int kModeRead = 0;      // "rb": an existing file
    static constexpr int kModeWrite = 1;     // "wb": create or truncate
    static constexpr int kModeReadWrite = 2; // "r+b": an existing file
    static constexpr int kModeAppend = 3;    // "a+b": read and append, create when missing

    // Last-error codes besides errno values.
    static constexpr int kErrorEndOfBlock = 1; // a block read met the end of the file
    static constexpr int kErrorNoMemory = 8;   // the buffer for a block read was not available
    static constexpr int kErrorEndOfFile = 38; // a line read met the end of the file

    XFile() = default;
    XFile(const std::string& name, int mode);
    ~XFile();

    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;

    // Closes any open stream first, then opens name with mode. On failure logs at level 1
    // "XFile::Open - Error opening file <name> with flags "<mode>" - 0x<errno in hex>".
    // True when the last error is 0.
    bool Open(const std::string& name, int mode);
    // Open without the log line, for the log's own file.
    bool OpenQuietly(const std::string& name, int mode);
    // fclose result; 0 when not open.
    int Close();
    bool IsOpen() const { return stream_ != nullptr; }

    bool Write(const void* bytes, std::size_t length);
    bool WriteString(std::string_view text);
    bool Flush();
    // Moves to offset bytes from the start.
    bool Seek(long offset);
    // Current offset; -1 when not open.
    long Tell();
    // Cuts the file at the current offset.
    bool Truncate();
    // Length in bytes; the offset stays. 0 (and a level-1 log line) when the end cannot be found.
    unsigned GetFileLength();

    // From the current offset to the end; "" when not open or empty.
    std::string ReadAll();
    // length bytes (0 = to the end, never more than what is left) into out; false with the
    // last error set when fewer bytes came, and out then holds only the bytes that came.
    bool ReadRest(std::string& out, std::size_t length);
    // The next line without LF or CR LF (and without anything after a CR in it), of any length.
    // At the end of the file the last error becomes 38; true while a line came or no error.
    bool ReadSingleLine(std::string& out);

    int GetLastError() const { return lastError_; }
    int GetMode() const { return mode_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    bool OpenStream(const std::string& name, int mode);

    std::FILE* stream_ = nullptr;
    int mode_ = 0;
    int lastError_ = 0;
    std::string fileName_;
};
