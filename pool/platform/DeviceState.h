// The state a draw call sees: render states, texture-stage states, bound textures and buffers,
// transforms, lights and the material, kept as plain values. Setting a state only writes it here;
// the backend brings the drawing API in line at the next draw, so whatever one draw leaves set
// carries into the next exactly as callers expect. State blocks are recorded sets of these values.
#pragma once

#include "D3DMath.h"
#include "D3DTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace platform {

class Texture;
class VertexBuffer;
class IndexBuffer;

struct DeviceState {
    std::array<std::uint32_t, RenderStateCount> renderStates{};
    std::array<std::array<std::uint32_t, TextureStageStateCount>, TextureStageCount> stageStates{};
    std::array<std::shared_ptr<Texture>, TextureStageCount> textures;
    Matrix world;
    Matrix view;
    Matrix projection;
    std::array<Light, MaxLights> lights{};
    std::array<bool, MaxLights> lightEnabled{};
    Material material;
    std::uint32_t vertexFormat = 0;
    std::shared_ptr<VertexBuffer> stream;
    std::uint32_t streamStride = 0;
    std::shared_ptr<IndexBuffer> indices;
    std::uint32_t baseVertexIndex = 0;

    // The values a freshly created device starts with; depthBuffer says whether the device got
    // an automatic depth buffer (depth testing starts on only then).
    void ResetToDefaults(bool depthBuffer);
};

// A recorded subset of the device state. Recording notes which states were set and their values;
// Capture refreshes those values from the device; Apply sets them on the device.
class StateBlock {
public:
    std::map<std::uint32_t, std::uint32_t> renderStates;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> stageStates; // (stage, type)
    std::map<std::uint32_t, std::shared_ptr<Texture>> textures;                   // by stage
    std::map<std::uint32_t, Matrix> transforms;                                   // by type
    bool hasMaterial = false;
    Material material;
    bool hasVertexFormat = false;
    std::uint32_t vertexFormat = 0;

    void CaptureFrom(const DeviceState& state);
    void ApplyTo(DeviceState& state) const;
};

Matrix& TransformSlot(DeviceState& state, std::uint32_t type);
const Matrix* FindTransform(const DeviceState& state, std::uint32_t type);

// The projection as the drawing API wants it: depth from [0, 1] stretched to [-1, 1]
// (z' = 2z - w for every transformed point).
Matrix ProjectionDepthToGl(const Matrix& projection);

} // namespace platform
