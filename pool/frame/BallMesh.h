// The one sphere every ball is drawn with: rings from the top pole down, each ring 2n + 1
// vertices (the seam is not shared, u runs 0 to -2 so a ball picture wraps twice), the two poles
// at the end, and a clockwise triangle list. The arrays are kept to refill the buffers.
#pragma once

#include "ResultCodes.h"
#include "SceneObject.h"

#include "Device.h"

#include <cstdint>
#include <memory>
#include <vector>

class BallMesh {
public:
    // Builds the arrays for radius and segments (rings) and fills new buffers from them.
    HResult Create(platform::Device* device, float radius, std::uint32_t segments);
    // New buffers from the kept arrays; a failure is returned (nothing is drawn then).
    HResult RestoreDeviceObjects(platform::Device* device);
    HResult InvalidateDeviceObjects() { return ResultOk; }
    void Release();
    // Draws the whole sphere; the caller has set the vertex format, world, material and texture.
    void Draw(platform::Device* device);

    std::shared_ptr<platform::VertexBuffer> vertexBuffer;
    std::shared_ptr<platform::IndexBuffer> indexBuffer;
    std::uint32_t vertexCount = 0;
    std::uint32_t triangleCount = 0;
    std::vector<SceneVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t indexCount = 0;
};

// Builds the sphere arrays without a device.
void BuildBallSphere(float radius, std::uint32_t segments, std::vector<SceneVertex>& vertices,
                     std::vector<std::uint16_t>& indices);
