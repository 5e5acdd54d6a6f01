// A device whose draws are kept as screen-space shapes: every pre-transformed draw becomes its
// corner points with the texture, colour and blend state it was drawn with, so a test can ask
// which rectangles a screen or the overlay put where. Other draws are only counted.
#pragma once

#include "Device.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct Shape2D {
    platform::PrimitiveType type = platform::PT_TRIANGLELIST;
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<std::uint32_t> colours; // per vertex, when the format has a colour
    std::shared_ptr<platform::Texture> texture;
    bool blended = false;

    // The bounding rectangle, as integers.
    int Left() const { return static_cast<int>(*std::min_element(xs.begin(), xs.end())); }
    int Top() const { return static_cast<int>(*std::min_element(ys.begin(), ys.end())); }
    int Right() const { return static_cast<int>(*std::max_element(xs.begin(), xs.end())); }
    int Bottom() const { return static_cast<int>(*std::max_element(ys.begin(), ys.end())); }
};

class Recording2DBackend : public platform::DeviceBackend {
public:
    void Configure(const platform::PresentParameters&) override {}
    void Draw(const platform::DeviceState& state, const platform::DrawCall& call) override
    {
        if ((state.vertexFormat & platform::FVF_POSITION_MASK) != platform::FVF_XYZRHW ||
            call.indexBuffer != nullptr) {
            ++sceneDraws;
            return;
        }
        Shape2D shape;
        shape.type = call.type;
        shape.texture = state.textures[0];
        shape.blended = state.renderStates[platform::RS_ALPHABLENDENABLE] != 0;
        const bool coloured = (state.vertexFormat & platform::FVF_DIFFUSE) != 0;
        for (std::uint32_t i = 0; i < call.vertexCount; ++i) {
            const std::uint8_t* v = call.vertices + (call.startVertex + i) * call.stride;
            float xy[2];
            std::memcpy(xy, v, sizeof xy);
            shape.xs.push_back(xy[0]);
            shape.ys.push_back(xy[1]);
            if (coloured) {
                std::uint32_t colour = 0;
                std::memcpy(&colour, v + 16, 4);
                shape.colours.push_back(colour);
            }
        }
        shapes.push_back(std::move(shape));
    }
    void Clear(std::uint32_t flags, std::uint32_t, float, std::uint32_t) override
    {
        clears.push_back(flags);
    }
    void Present() override { ++presents; }

    std::vector<Shape2D> shapes;
    std::vector<std::uint32_t> clears;
    int sceneDraws = 0;
    int presents = 0;
};

// A device over a Recording2DBackend of the given back-buffer size.
inline std::unique_ptr<platform::Device> MakeRecordingDevice(Recording2DBackend** backend,
                                                             std::uint32_t width = 1024,
                                                             std::uint32_t height = 768)
{
    auto owned = std::make_unique<Recording2DBackend>();
    *backend = owned.get();
    platform::PresentParameters parameters;
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.Windowed = true;
    platform::DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
    return std::make_unique<platform::Device>(std::move(owned), parameters, caps);
}
