// The device's drawing backend over OpenGL fixed function (compatibility context). At each draw it
// compares the device state with what it last applied and sets only what changed; stages map onto
// GL_COMBINE, the projection's depth range is converted on upload, and pre-transformed vertices
// are drawn through an orthographic pass. In full screen, and whenever the back buffer's size
// differs from the window's real size, frames are drawn off screen and letterboxed at present, so
// read-backs always see the back buffer itself and no display mode is ever changed.
#pragma once

#include "Device.h"

#include <array>
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

class GlBackend : public DeviceBackend {
public:
    // The window's GL context must be current.
    explicit GlBackend(SDL_Window* window);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void Configure(const PresentParameters& parameters) override;
    void Draw(const DeviceState& state, const DrawCall& call) override;
    void Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    void Present() override;
    std::vector<std::uint8_t> ReadBackBuffer() override;

private:
    // Chooses the window or the off-screen buffer by the drawable's size; only at a frame's
    // start (configure, after present), so one frame never switches targets half way.
    void ChooseTarget();
    void BindTarget();
    void ApplyRenderStates(const DeviceState& state, bool pretransformed);
    void ApplyTransformsAndLights(const DeviceState& state, bool pretransformed);
    void ApplyStages(const DeviceState& state);
    void BindArrays(const DrawCall& call, const DeviceState& state);
    // ARGB to four floats 0..1 (r, g, b, a).
    static void ToFloats(std::uint32_t argb, float out[4]);

    SDL_Window* window_;
    std::uint32_t width_ = 0;  // back buffer
    std::uint32_t height_ = 0; // back buffer
    bool windowed_ = true;
    unsigned framebuffer_ = 0; // off-screen back buffer, 0 when drawing to the window
    unsigned colourBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned arrayBuffer_ = 0; // bound GL_ARRAY_BUFFER
    bool statesValid_ = false;
    std::array<std::uint32_t, RenderStateCount> appliedStates_{};
    bool appliedPretransformed_ = false;
    int enabledUnits_ = -1;
};

} // namespace platform
