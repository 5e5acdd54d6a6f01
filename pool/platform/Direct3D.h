// The graphics system the framework enumerates and creates devices from: adapters (one per SDL
// display), their display modes with the format codes the game compares, one hardware device type
// with its capabilities, format checks and device creation. An interface, so the framework's mode
// tables can be tested on invented machines; GraphicsSystem is the real one over SDL and OpenGL.
#pragma once

#include "D3DTypes.h"
#include "Device.h"

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace platform {

class AppWindow;

class Direct3D {
public:
    virtual ~Direct3D() = default;
    virtual std::uint32_t GetAdapterCount() const = 0;
    virtual DeviceResult GetAdapterIdentifier(std::uint32_t adapter,
                                              AdapterIdentifier* identifier) const = 0;
    virtual DeviceResult GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const = 0;
    virtual std::uint32_t GetAdapterModeCount(std::uint32_t adapter) const = 0;
    virtual DeviceResult EnumAdapterModes(std::uint32_t adapter, std::uint32_t index,
                                          DisplayMode* mode) const = 0;
    virtual DeviceResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t type,
                                       DeviceCaps* caps) const = 0;
    virtual DeviceResult CheckDeviceType(std::uint32_t adapter, std::uint32_t type,
                                         Format displayFormat, Format backBufferFormat,
                                         bool windowed) const = 0;
    // Whether a depth-stencil surface of depthFormat can be made beside displayFormat.
    virtual DeviceResult CheckDepthFormat(std::uint32_t adapter, std::uint32_t type,
                                          Format displayFormat, Format depthFormat) const = 0;
    virtual DeviceResult CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t type,
                                                Format displayFormat, Format targetFormat,
                                                Format depthFormat) const = 0;
    // Makes the device drawing into window (which may be null for a device that draws nowhere).
    virtual DeviceResult CreateDevice(std::uint32_t adapter, std::uint32_t type, AppWindow* window,
                                      std::uint32_t behaviour, const PresentParameters& parameters,
                                      std::unique_ptr<Device>* device) = 0;
};

// SDL display format to the format code the game compares (X8R8G8B8 for anything unknown).
Format FormatFromSdl(std::uint32_t sdlPixelFormat);

// The real system: SDL displays, SDL modes and one GL context for the whole run, made with the
// first device and kept when later devices replace it.
class GraphicsSystem : public Direct3D {
public:
    GraphicsSystem();
    ~GraphicsSystem() override;
    GraphicsSystem(const GraphicsSystem&) = delete;
    GraphicsSystem& operator=(const GraphicsSystem&) = delete;

    // False when SDL's video could not start (no display).
    bool Valid() const { return valid_; }

    std::uint32_t GetAdapterCount() const override;
    DeviceResult GetAdapterIdentifier(std::uint32_t adapter,
                                      AdapterIdentifier* identifier) const override;
    DeviceResult GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const override;
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter) const override;
    DeviceResult EnumAdapterModes(std::uint32_t adapter, std::uint32_t index,
                                  DisplayMode* mode) const override;
    DeviceResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t type,
                               DeviceCaps* caps) const override;
    DeviceResult CheckDeviceType(std::uint32_t adapter, std::uint32_t type, Format displayFormat,
                                 Format backBufferFormat, bool windowed) const override;
    DeviceResult CheckDepthFormat(std::uint32_t adapter, std::uint32_t type, Format displayFormat,
                                  Format depthFormat) const override;
    DeviceResult CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t type,
                                        Format displayFormat, Format targetFormat,
                                        Format depthFormat) const override;
    DeviceResult CreateDevice(std::uint32_t adapter, std::uint32_t type, AppWindow* window,
                              std::uint32_t behaviour, const PresentParameters& parameters,
                              std::unique_ptr<Device>* device) override;

private:
    bool valid_ = false;
    SDL_Window* contextWindow_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    int maxTextureSize_ = 2048;
};

} // namespace platform
