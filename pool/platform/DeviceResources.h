// Textures and vertex and index buffers of the device. Each keeps its contents in memory (so a
// lock hands out a plain pointer and nothing is lost when the device is reset); the drawing
// backend uploads a changed resource at its next use. Sizes are fixed at creation.
#pragma once

#include "D3DTypes.h"

#include <cstdint>
#include <vector>

namespace platform {

class Texture {
public:
    // Formats kept: A4R4G4B4 (2 bytes a texel), A8R8G8B8 and X8R8G8B8 (4 bytes, B G R A in
    // memory). Anything else is stored as A8R8G8B8.
    Texture(std::uint32_t width, std::uint32_t height, Format format);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    Format PixelFormat() const { return format_; }
    SurfaceDesc GetLevelDesc() const { return {format_, width_, height_}; }

    // Only level 0 exists. The pitch is width x texel size.
    DeviceResult LockRect(std::uint32_t level, LockedRect& locked);
    DeviceResult UnlockRect(std::uint32_t level);

    // Texels as 8-bit R G B A rows, top row first: A4R4G4B4 channels become (v >> 4) * 17 of
    // the stored nibble, X8R8G8B8 gets alpha 255.
    std::vector<std::uint8_t> ToRgba() const;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    // Backend bookkeeping: the uploaded copy and whether the memory copy changed since.
    unsigned glName = 0;
    bool dirty = true;

private:
    std::uint32_t width_;
    std::uint32_t height_;
    Format format_;
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
};

// What vertex and index buffers share: the memory copy, locked by byte range, and the uploaded
// copy's GL name, released when the buffer goes.
class DeviceBuffer {
public:
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    // offset and size in bytes; size 0 means to the end. Out of range gives DeviceInvalidCall.
    DeviceResult Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                      std::uint32_t flags);
    DeviceResult Unlock();
    std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::uint8_t* Data() const { return bytes_.data(); }

    // Backend bookkeeping: the uploaded copy and whether the memory copy changed since.
    unsigned glName = 0;
    bool dirty = true;

protected:
    explicit DeviceBuffer(std::uint32_t length);
    ~DeviceBuffer();

private:
    std::vector<std::uint8_t> bytes_;
};

class VertexBuffer : public DeviceBuffer {
public:
    VertexBuffer(std::uint32_t length, std::uint32_t fvf);

    std::uint32_t Fvf() const { return fvf_; }

private:
    std::uint32_t fvf_;
};

class IndexBuffer : public DeviceBuffer {
public:
    IndexBuffer(std::uint32_t length, Format format);

    Format IndexFormat() const { return format_; }
    std::uint32_t IndexSize() const { return format_ == FMT_INDEX32 ? 4u : 2u; }
    std::uint32_t IndexCount() const { return Length() / IndexSize(); }
    // The index at position i (no range check beyond the buffer: callers validate).
    std::uint32_t IndexAt(std::uint32_t i) const;

private:
    Format format_;
};

// Releases a GL object name later on the thread that owns the context; names are handed over
// by the destructors above. Set by the backend while a context exists.
void SetGlReleaser(void (*releaseTexture)(unsigned), void (*releaseBuffer)(unsigned));

} // namespace platform
