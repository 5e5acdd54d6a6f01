// An invented machine for the framework's tests: adapters with the display modes a test lists,
// a hardware device type only, and devices that record their draws instead of drawing.
#pragma once

#include "Direct3D.h"

#include <memory>
#include <vector>

// Default desktop mode is 1024 x 768 with refresh 0; modes is what EnumAdapterModes returns, in
// the order given.
struct FakeAdapter {
    platform::DisplayMode desktop{1024, 768, 0, platform::FMT_X8R8G8B8};
    std::vector<platform::DisplayMode> modes;
    // When false, GetDeviceCaps leaves out CAPS2_CANRENDERWINDOWED for this adapter.
    bool windowed = true; // whether the hardware device can draw in a window
};

// Each adapter is looked up with at(), so an index past the list throws std::out_of_range instead
// of returning an error result.
class FakeDirect3D : public platform::Direct3D {
public:
    explicit FakeDirect3D(std::vector<FakeAdapter> adapters) : adapters_(std::move(adapters)) {}

    std::uint32_t GetAdapterCount() const override
    {
        return static_cast<std::uint32_t>(adapters_.size());
    }
    // Reports success but leaves the identifier exactly as the caller passed it.
    platform::DeviceResult GetAdapterIdentifier(std::uint32_t,
                                                platform::AdapterIdentifier*) const override
    {
        return platform::DeviceOk;
    }
    platform::DeviceResult GetAdapterDisplayMode(std::uint32_t adapter,
                                                 platform::DisplayMode* mode) const override
    {
        *mode = adapters_.at(adapter).desktop;
        return platform::DeviceOk;
    }
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter) const override
    {
        return static_cast<std::uint32_t>(adapters_.at(adapter).modes.size());
    }
    platform::DeviceResult EnumAdapterModes(std::uint32_t adapter, std::uint32_t index,
                                            platform::DisplayMode* mode) const override
    {
        *mode = adapters_.at(adapter).modes.at(index);
        return platform::DeviceOk;
    }
    platform::DeviceResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t type,
                                         platform::DeviceCaps* caps) const override
    {
        *caps = platform::DeviceCaps{};
        if (type != platform::DEVTYPE_HAL)
            return platform::DeviceNotAvailable;
        caps->Caps2 = adapters_.at(adapter).windowed ? platform::CAPS2_CANRENDERWINDOWED : 0;
        caps->DevCaps = platform::DEVCAPS_HWTRANSFORMANDLIGHT;
        caps->TextureCaps = platform::PTEXTURECAPS_ALPHA;
        caps->MaxTextureWidth = caps->MaxTextureHeight = 2048;
        return platform::DeviceOk;
    }
    platform::DeviceResult CheckDeviceType(std::uint32_t, std::uint32_t type, platform::Format,
                                           platform::Format, bool) const override
    {
        // Display and back-buffer formats and the windowed flag are ignored; only HAL passes.
        return type == platform::DEVTYPE_HAL ? platform::DeviceOk : platform::DeviceNotAvailable;
    }
    platform::DeviceResult CheckDepthFormat(std::uint32_t, std::uint32_t, platform::Format,
                                            platform::Format depth) const override
    {
        // D16 and D24X8 are the only depth formats accepted, whatever the adapter or colour
        // format.
        return depth == platform::FMT_D16 || depth == platform::FMT_D24X8
                   ? platform::DeviceOk
                   : platform::DeviceNotAvailable;
    }
    platform::DeviceResult CheckDepthStencilMatch(std::uint32_t a, std::uint32_t t,
                                                  platform::Format f, platform::Format,
                                                  platform::Format depth) const override
    {
        // The render-target format is dropped, so any depth format that CheckDepthFormat accepts
        // matches every target.
        return CheckDepthFormat(a, t, f, depth);
    }
    platform::DeviceResult CreateDevice(std::uint32_t adapter, std::uint32_t type,
                                        platform::AppWindow*, std::uint32_t behaviour,
                                        const platform::PresentParameters& parameters,
                                        std::unique_ptr<platform::Device>* device) override
    {
        // Kept so tests can see which vertex-processing flags the framework asked for.
        lastBehaviour = behaviour;
        platform::DeviceCaps caps;
        // The result is ignored, so a non-HAL request still creates a device, one that carries
        // zeroed caps.
        GetDeviceCaps(adapter, type, &caps);
        *device = std::make_unique<platform::Device>(std::make_unique<platform::RecordingBackend>(),
                                                     parameters, caps);
        return platform::DeviceOk;
    }

    // Stays 0 until the first CreateDevice and then holds the flags of the most recent call.
    std::uint32_t lastBehaviour = 0;

private:
    std::vector<FakeAdapter> adapters_;
};
