/*
 * Answers the device's adapter queries from SDL's video displays: each display is an adapter, its
 * desktop and listed modes become DisplayMode values, and capabilities are fixed apart from the
 * largest texture size, which comes from GL. CreateDevice creates one GL context the first time it
 * passes its argument checks, reads the texture limit and turns vsync off, then reuses that
 * context for later devices by making it current on their window before building a Device over a
 * GlBackend. The destructor releases and deletes that context.
 */
#include "AppWindow.h"
#include "Direct3D.h"
#include "GlBackend.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>

namespace platform {

// Both 24-bit byte orders map to R8G8B8; any other SDL format is reported as X8R8G8B8.
Format FormatFromSdl(std::uint32_t sdlPixelFormat)
{
    switch (sdlPixelFormat) {
    case SDL_PIXELFORMAT_ARGB8888:
        return FMT_A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
        return FMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
        return FMT_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
        return FMT_A1R5G5B5;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24:
        return FMT_R8G8B8;
    default:
        return FMT_X8R8G8B8;
    }
}

namespace {

// Relies on the Format values from FMT_R8G8B8 to FMT_A4R4G4B4 forming one contiguous range.
bool KnownDisplayFormat(Format format)
{
    return format >= FMT_R8G8B8 && format <= FMT_A4R4G4B4;
}

DisplayMode FromSdl(const SDL_DisplayMode& mode)
{
    DisplayMode result;
    result.Width = static_cast<std::uint32_t>(mode.w);
    result.Height = static_cast<std::uint32_t>(mode.h);
    result.RefreshRate = static_cast<std::uint32_t>(mode.refresh_rate);
    result.PixelFormat = FormatFromSdl(mode.format);
    return result;
}

} // namespace

GraphicsSystem::GraphicsSystem()
{
    // With no video subsystem or no display, GetAdapterCount returns 0 and so every adapter query
    // fails.
    valid_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetNumVideoDisplays() > 0;
}

GraphicsSystem::~GraphicsSystem()
{
    if (context_ != nullptr) {
        // The releaser is cleared and the context released from the thread before it is deleted.
        SetGlReleaser(nullptr, nullptr);
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context_);
    }
}

std::uint32_t GraphicsSystem::GetAdapterCount() const
{
    if (!valid_)
        return 0;
    const int count = SDL_GetNumVideoDisplays();
    return count > 0 ? static_cast<std::uint32_t>(count) : 0u;
}

DeviceResult GraphicsSystem::GetAdapterIdentifier(std::uint32_t adapter,
                                                  AdapterIdentifier* identifier) const
{
    if (identifier == nullptr || adapter >= GetAdapterCount())
        return DeviceInvalidCall;
    *identifier = AdapterIdentifier{};
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* name = SDL_GetDisplayName(static_cast<int>(adapter));
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", driver ? driver : "");
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                  name ? name : "display");
    return DeviceOk;
}

DeviceResult GraphicsSystem::GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const
{
    // Reports the desktop mode, not the mode of any window.
    SDL_DisplayMode desktop{};
    if (mode == nullptr || adapter >= GetAdapterCount() ||
        SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &desktop) != 0)
        return DeviceInvalidCall;
    *mode = FromSdl(desktop);
    return DeviceOk;
}

std::uint32_t GraphicsSystem::GetAdapterModeCount(std::uint32_t adapter) const
{
    if (adapter >= GetAdapterCount())
        return 0;
    const int count = SDL_GetNumDisplayModes(static_cast<int>(adapter));
    return count > 0 ? static_cast<std::uint32_t>(count) : 0u;
}

DeviceResult GraphicsSystem::EnumAdapterModes(std::uint32_t adapter, std::uint32_t index,
                                              DisplayMode* mode) const
{
    SDL_DisplayMode sdlMode{};
    // The mode-count check also rejects a bad adapter, since the count is 0 then.
    if (mode == nullptr || index >= GetAdapterModeCount(adapter) ||
        SDL_GetDisplayMode(static_cast<int>(adapter), static_cast<int>(index), &sdlMode) != 0)
        return DeviceInvalidCall;
    *mode = FromSdl(sdlMode);
    return DeviceOk;
}

DeviceResult GraphicsSystem::GetDeviceCaps(std::uint32_t adapter, std::uint32_t type,
                                           DeviceCaps* caps) const
{
    if (caps == nullptr || adapter >= GetAdapterCount())
        return DeviceInvalidCall;
    // Other device types get DeviceNotAvailable rather than DeviceInvalidCall.
    if (type != DEVTYPE_HAL)
        return DeviceNotAvailable;
    *caps = DeviceCaps{};
    caps->DeviceType = DEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    caps->Caps2 = CAPS2_CANRENDERWINDOWED;
    caps->DevCaps = DEVCAPS_HWTRANSFORMANDLIGHT;
    caps->TextureCaps = PTEXTURECAPS_ALPHA;
    // Until CreateDevice has read GL_MAX_TEXTURE_SIZE, this is maxTextureSize_'s initial value.
    caps->MaxTextureWidth = static_cast<std::uint32_t>(maxTextureSize_);
    caps->MaxTextureHeight = static_cast<std::uint32_t>(maxTextureSize_);
    caps->MaxActiveLights = MaxLights;
    caps->MaxSimultaneousTextures = TextureStageCount;
    return DeviceOk;
}

DeviceResult GraphicsSystem::CheckDeviceType(std::uint32_t adapter, std::uint32_t type,
                                             Format displayFormat, Format backBufferFormat,
                                             bool) const
{
    // The windowed flag is ignored; any pair within the known display formats is accepted.
    if (adapter >= GetAdapterCount() || type != DEVTYPE_HAL)
        return DeviceNotAvailable;
    return KnownDisplayFormat(displayFormat) && KnownDisplayFormat(backBufferFormat)
               ? DeviceOk
               : DeviceNotAvailable;
}

DeviceResult GraphicsSystem::CheckDepthFormat(std::uint32_t adapter, std::uint32_t type, Format,
                                              Format depthFormat) const
{
    if (adapter >= GetAdapterCount() || type != DEVTYPE_HAL)
        return DeviceNotAvailable;
    // The display format is ignored; these four depth formats are accepted on every display.
    switch (depthFormat) {
    case FMT_D16:
    case FMT_D24X8:
    case FMT_D24S8:
    case FMT_D32:
        return DeviceOk;
    default:
        return DeviceNotAvailable;
    }
}

DeviceResult GraphicsSystem::CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t type,
                                                    Format displayFormat, Format,
                                                    Format depthFormat) const
{
    // The render-target format is ignored, so this gives the same answer as CheckDepthFormat.
    return CheckDepthFormat(adapter, type, displayFormat, depthFormat);
}

DeviceResult GraphicsSystem::CreateDevice(std::uint32_t adapter, std::uint32_t type,
                                          AppWindow* window, std::uint32_t,
                                          const PresentParameters& parameters,
                                          std::unique_ptr<Device>* device)
{
    if (device == nullptr || window == nullptr || window->Sdl() == nullptr ||
        adapter >= GetAdapterCount() || type != DEVTYPE_HAL)
        return DeviceInvalidCall;
    // SDL_GL_CreateContext makes the new context current, so the texture limit can be read at
    // once; a failed or zero query keeps the previous value.
    if (context_ == nullptr) {
        context_ = SDL_GL_CreateContext(window->Sdl());
        if (context_ == nullptr)
            return DeviceNotAvailable;
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        if (size > 0)
            maxTextureSize_ = size;
        // A swap interval of 0 presents without waiting for vertical sync.
        SDL_GL_SetSwapInterval(0);
    }
    // Later devices reuse the one context, made current on their own window, since GlBackend needs
    // a current context.
    if (SDL_GL_MakeCurrent(window->Sdl(), context_) != 0)
        return DeviceNotAvailable;
    contextWindow_ = window->Sdl();
    DeviceCaps caps;
    GetDeviceCaps(adapter, type, &caps);
    *device =
        std::make_unique<Device>(std::make_unique<GlBackend>(window->Sdl()), parameters, caps);
    return DeviceOk;
}

} // namespace platform
