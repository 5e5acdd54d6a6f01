/*
 * Textures and buffers are kept as byte vectors in memory. Locking hands out a pointer into those
 * bytes, and unlocking sets dirty so that GL data can be refreshed from them. A texture or buffer
 * that has a nonzero glName releases it on destruction through the callbacks registered with
 * SetGlReleaser.
 */
#include "DeviceResources.h"

#include <cstring>

namespace platform {

namespace {

// These stay null until SetGlReleaser is called, and the destructors skip the release while they
// are null.
void (*g_releaseTexture)(unsigned) = nullptr;
void (*g_releaseBuffer)(unsigned) = nullptr;

std::uint32_t TexelSize(Format format)
{
    return format == FMT_A4R4G4B4 ? 2u : 4u;
}

// Any other format is stored as 4-byte A8R8G8B8 texels; an R5G6B5 request, for example, gets
// 4-byte texels.
Format KeptFormat(Format format)
{
    switch (format) {
    case FMT_A4R4G4B4:
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return format;
    default:
        return FMT_A8R8G8B8;
    }
}

DeviceResult LockRange(std::vector<std::uint8_t>& bytes, std::uint32_t offset, std::uint32_t size,
                       std::uint8_t** data)
{
    // A size of 0 means everything from offset to the end. An offset equal to the length is
    // accepted and yields the end pointer.
    if (data == nullptr || offset > bytes.size() || (size != 0 && size > bytes.size() - offset)) {
        return DeviceInvalidCall;
    }
    *data = bytes.data() + offset;
    return DeviceOk;
}

} // namespace

void SetGlReleaser(void (*releaseTexture)(unsigned), void (*releaseBuffer)(unsigned))
{
    g_releaseTexture = releaseTexture;
    g_releaseBuffer = releaseBuffer;
}

Texture::Texture(std::uint32_t width, std::uint32_t height, Format format)
    : width_(width), height_(height), format_(KeptFormat(format)),
      bytes_(static_cast<std::size_t>(width) * height * TexelSize(format_), 0)
{
}

Texture::~Texture()
{
    if (glName != 0 && g_releaseTexture != nullptr)
        g_releaseTexture(glName);
}

DeviceResult Texture::LockRect(std::uint32_t level, LockedRect& locked)
{
    // Only level 0 exists, and a second lock before unlocking is refused.
    if (level != 0 || locked_)
        return DeviceInvalidCall;
    locked_ = true;
    locked.Pitch = static_cast<int>(width_ * TexelSize(format_));
    locked.Bits = bytes_.data();
    return DeviceOk;
}

DeviceResult Texture::UnlockRect(std::uint32_t level)
{
    if (level != 0 || !locked_)
        return DeviceInvalidCall;
    locked_ = false;
    dirty = true;
    return DeviceOk;
}

std::vector<std::uint8_t> Texture::ToRgba() const
{
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* out = &rgba[i * 4];
        if (format_ == FMT_A4R4G4B4) {
            // Each 4-bit channel is scaled by 17 to span 0 to 255. For example, texel 0xF80F gives
            // red 8 × 17 = 136, green 0, blue 255 and alpha 255.
            const unsigned texel = bytes_[i * 2] | (bytes_[i * 2 + 1] << 8);
            out[0] = static_cast<std::uint8_t>(((texel >> 8) & 0xF) * 17);
            out[1] = static_cast<std::uint8_t>(((texel >> 4) & 0xF) * 17);
            out[2] = static_cast<std::uint8_t>((texel & 0xF) * 17);
            out[3] = static_cast<std::uint8_t>(((texel >> 12) & 0xF) * 17);
        } else {
            // The bytes are stored as B, G, R, A in memory, so they are reordered to RGBA here;
            // X8R8G8B8 reads as opaque.
            out[0] = bytes_[i * 4 + 2];
            out[1] = bytes_[i * 4 + 1];
            out[2] = bytes_[i * 4 + 0];
            out[3] = format_ == FMT_X8R8G8B8 ? 255 : bytes_[i * 4 + 3];
        }
    }
    return rgba;
}

DeviceBuffer::DeviceBuffer(std::uint32_t length) : bytes_(length, 0)
{
}

DeviceBuffer::~DeviceBuffer()
{
    if (glName != 0 && g_releaseBuffer != nullptr)
        g_releaseBuffer(glName);
}

DeviceResult DeviceBuffer::Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                                std::uint32_t)
{
    return LockRange(bytes_, offset, size, data);
}

DeviceResult DeviceBuffer::Unlock()
{
    // Unlock does not check for a prior lock; it always marks the data for upload.
    dirty = true;
    return DeviceOk;
}

VertexBuffer::VertexBuffer(std::uint32_t length, std::uint32_t fvf)
    : DeviceBuffer(length), fvf_(fvf)
{
}

IndexBuffer::IndexBuffer(std::uint32_t length, Format format)
    : DeviceBuffer(length), format_(format == FMT_INDEX32 ? FMT_INDEX32 : FMT_INDEX16)
{
}

std::uint32_t IndexBuffer::IndexAt(std::uint32_t i) const
{
    if (format_ == FMT_INDEX32) {
        std::uint32_t value = 0;
        // memcpy reads the index without requiring an aligned address.
        std::memcpy(&value, Data() + static_cast<std::size_t>(i) * 4, 4);
        return value;
    }
    std::uint16_t value = 0;
    std::memcpy(&value, Data() + static_cast<std::size_t>(i) * 2, 2);
    return value;
}

} // namespace platform
