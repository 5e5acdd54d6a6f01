/*
 * Wraps one stdio stream per XFile, opened through a mode index into kModeText. Every operation
 * records its failure in lastError_, as an errno value or a kError code, and reports success as a
 * bool. Open adds a log line to OpenStream's opening. ReadRest, which ReadAll calls, sizes its
 * read from GetFileLength, which puts the stream position back when done.
 */
#include "XFile.h"

#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace {

constexpr const char* kModeText[] = {"rb", "wb", "r+b", "a+b"};
constexpr int kModeCount = 4;

const char* ModeText(int mode)
{
    return (mode >= 0 && mode < kModeCount) ? kModeText[mode] : "?";
}

// Callers zero errno before each library call, so a value here came from that call; EIO is used
// when the call failed without setting errno.
int ErrnoOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}

// getline's buffer, freed with free().
struct LineBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    ~LineBuffer() { std::free(data); }
};

} // namespace

XFile::XFile(const std::string& name, int mode) : mode_(mode)
{
    Open(name, mode);
}

XFile::~XFile()
{
    Close();
}

bool XFile::OpenStream(const std::string& name, int mode)
{
    // Closing first lets a reopened XFile drop the stream it held before.
    Close();
    fileName_ = name;
    mode_ = mode;
    lastError_ = 0;
    if (mode < 0 || mode >= kModeCount) {
        lastError_ = EINVAL;
        return false;
    }
    errno = 0;
    stream_ = std::fopen(ToNativePath(name).c_str(), kModeText[mode]);
    if (stream_ == nullptr) {
        lastError_ = ErrnoOr(EIO);
    }
    return lastError_ == 0;
}

bool XFile::OpenQuietly(const std::string& name, int mode)
{
    return OpenStream(name, mode);
}

bool XFile::Open(const std::string& name, int mode)
{
    if (OpenStream(name, mode)) {
        return true;
    }
    XLogManager::Instance()->Log(1, "XFile::Open - Error opening file " + name + " with flags \"" +
                                        ModeText(mode) + "\" - 0x" + IntToHexString(lastError_));
    return false;
}

int XFile::Close()
{
    if (stream_ == nullptr) {
        return 0;
    }
    const int result = std::fclose(stream_);
    stream_ = nullptr;
    return result;
}

bool XFile::Write(const void* bytes, std::size_t length)
{
    if (stream_ == nullptr) {
        lastError_ = EBADF;
        return false;
    }
    // fwrite with an item size of zero returns 0, which the check below would take as a failure.
    if (length == 0) {
        return true;
    }
    errno = 0;
    if (std::fwrite(bytes, length, 1, stream_) != 1) {
        lastError_ = ErrnoOr(EIO);
        return false;
    }
    return true;
}

bool XFile::WriteString(std::string_view text)
{
    return Write(text.data(), text.size());
}

bool XFile::Flush()
{
    if (stream_ == nullptr) {
        lastError_ = EBADF;
        return false;
    }
    errno = 0;
    if (std::fflush(stream_) != 0) {
        lastError_ = ErrnoOr(EIO);
        return false;
    }
    return true;
}

bool XFile::Seek(long offset)
{
    if (stream_ == nullptr) {
        lastError_ = EBADF;
        return false;
    }
    errno = 0;
    if (std::fseek(stream_, offset, SEEK_SET) != 0) {
        lastError_ = ErrnoOr(EIO);
        return false;
    }
    return true;
}

long XFile::Tell()
{
    return stream_ == nullptr ? -1 : std::ftell(stream_);
}

bool XFile::Truncate()
{
    // Flushing first puts buffered writes into the file and makes ftell give the logical position,
    // which is where the file is cut.
    if (stream_ == nullptr || std::fflush(stream_) != 0) {
        lastError_ = stream_ == nullptr ? EBADF : ErrnoOr(EIO);
        return false;
    }
    const long offset = std::ftell(stream_);
    errno = 0;
    if (offset < 0 || ::ftruncate(fileno(stream_), offset) != 0) {
        lastError_ = ErrnoOr(EIO);
        return false;
    }
    return true;
}

unsigned XFile::GetFileLength()
{
    if (stream_ == nullptr) {
        return 0;
    }
    const long offset = std::ftell(stream_);
    if (std::fseek(stream_, 0, SEEK_SET) != 0) {
        lastError_ = ErrnoOr(EIO);
    }
    if (std::fseek(stream_, 0, SEEK_END) != 0) {
        XLogManager::Instance()->Log(1, "XFile::GetFileLength - seek error");
        return 0;
    }
    const long length = std::ftell(stream_);
    // The caller's position is restored, so ReadRest can take ftell before calling this.
    std::fseek(stream_, offset, SEEK_SET);
    return length < 0 ? 0u : static_cast<unsigned>(length);
}

bool XFile::ReadRest(std::string& out, std::size_t length)
{
    lastError_ = 0;
    out.clear();
    if (stream_ == nullptr) {
        lastError_ = EBADF;
        return false;
    }
    // Never trust a length beyond what the file holds: it only sizes the buffer.
    const long offset = std::ftell(stream_);
    const unsigned fileLength = GetFileLength();
    const std::size_t left =
        (offset >= 0 && fileLength > static_cast<unsigned long>(offset)) ? fileLength - offset : 0;
    // A length of 0 means the rest of the file. For a 100-byte file at position 40 with length 80,
    // left is 60 and wanted is 60; because 60 < 80, the 60 bytes are kept but the call returns
    // false with kErrorEndOfBlock.
    const std::size_t wanted = (length == 0 || length > left) ? left : length;
    if (wanted == 0) {
        if (length != 0) {
            lastError_ = kErrorEndOfBlock;
        }
        return lastError_ == 0;
    }
    try {
        out.resize(wanted);
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return false;
    }
    errno = 0;
    const std::size_t got = std::fread(out.data(), 1, wanted, stream_);
    // A short read keeps only the bytes that arrived.
    out.resize(got);
    if (got < wanted || wanted < length) {
        lastError_ = std::ferror(stream_) ? ErrnoOr(EIO) : kErrorEndOfBlock;
    }
    return lastError_ == 0;
}

std::string XFile::ReadAll()
{
    std::string out;
    if (stream_ == nullptr) {
        return out;
    }
    ReadRest(out, 0);
    return out;
}

bool XFile::ReadSingleLine(std::string& out)
{
    lastError_ = 0;
    out.clear();
    if (stream_ == nullptr) {
        lastError_ = EBADF;
        return false;
    }
    LineBuffer line;
    errno = 0;
    // getline allocates or grows line.data as needed, and LineBuffer frees it on every return.
    const ssize_t got = ::getline(&line.data, &line.capacity, stream_);
    if (got > 0) {
        out.assign(line.data, static_cast<std::size_t>(got));
    }
    const std::size_t lineFeed = out.find('\n');
    if (lineFeed != std::string::npos) {
        out.resize(lineFeed);
    } else if (std::ferror(stream_)) {
        lastError_ = ErrnoOr(EIO);
    } else {
        // A last line without a line end counts as meeting the end of the file.
        XLogManager::Instance()->Log(100, "XFile::ReadSingleLine - Reached end of file" +
                                              IntToString(errno) + " for file: " + fileName_);
        lastError_ = kErrorEndOfFile;
    }
    // Cuts at the first carriage return anywhere in the line, which also drops the '\r' of a
    // "\r\n" line end.
    const std::size_t carriageReturn = out.find('\r');
    if (carriageReturn != std::string::npos) {
        out.resize(carriageReturn);
    }
    // A last line without a line end still returns true, with its text and kErrorEndOfFile. At the
    // very end of the file, out is empty and false is returned.
    return !out.empty() || lastError_ == 0;
}
