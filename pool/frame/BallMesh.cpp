/*
 * Builds a sphere's vertex and index arrays on the CPU and uploads them to device buffers. Create
 * checks the ring count, builds the arrays, records the counts and fills buffers through
 * RestoreDeviceObjects. The arrays are kept so a lost device can be refilled from them. Release
 * drops only the buffers, and Draw does nothing until both buffers exist.
 */
#include "BallMesh.h"

#include <cmath>
#include <cstring>

using namespace platform;

void BuildBallSphere(float r, std::uint32_t n, std::vector<SceneVertex>& vertices,
                     std::vector<std::uint16_t>& indices)
{
    // Each ring has 2n + 1 vertices, the last repeating the first position with its own u. For n =
    // 2, delta is about 1.571, and phi runs from 0 to about 6.283 over 5 vertices while u goes
    // from 0 to about -2.
    const std::uint32_t ring = 2 * n + 1;
    vertices.clear();
    indices.clear();
    vertices.reserve(n * ring + 2);
    indices.reserve(12 * n * n);
    const float delta = 3.1415925f / static_cast<float>(n);
    float theta = 0.0f;
    // theta grows before it is used, so the n rings sit at delta, 2·delta and so on up to n·delta
    // below the top pole.
    for (std::uint32_t i = 0; i < n; ++i) {
        theta += delta;
        for (std::uint32_t j = 0; j < ring; ++j) {
            const float phi = static_cast<float>(j) * delta;
            const float nx = std::sin(theta) * std::sin(phi);
            const float ny = std::cos(theta);
            const float nz = std::sin(theta) * std::cos(phi);
            const auto u = static_cast<float>(-phi * 0.31830988148145367);
            const auto v = static_cast<float>(theta * 0.31830988148145367);
            vertices.push_back({r * nx, r * ny, r * nz, nx, ny, nz, u, v});
        }
    }
    // The two pole vertices come after all the rings, at indices n·ring and n·ring + 1.
    const auto top = static_cast<std::uint16_t>(n * ring);
    const auto bottom = static_cast<std::uint16_t>(n * ring + 1);
    vertices.push_back({0.0f, r, 0.0f, 0.0f, 1.0f, 0.0f, -0.5f, 0.0f});
    vertices.push_back({0.0f, -r, 0.0f, 0.0f, -1.0f, 0.0f, -0.5f, 1.0f});
    const auto add = [&indices](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                                       static_cast<std::uint16_t>(c)});
    };
    // Each of the n - 1 bands between ring i and ring i + 1 is split into two triangles per
    // segment, with 2n segments around.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = 0; j < 2 * n; ++j) {
            const std::uint32_t a = i * ring + j;
            const std::uint32_t b = a + ring;
            add(a, b, a + 1);
            add(a + 1, b, b + 1);
        }
    }
    // Fans join the bottom pole to the last ring and the top pole to the first ring. Together with
    // the bands this gives 12n² indices, which matches the reserve.
    const std::uint32_t last = (n - 1) * ring;
    for (std::uint32_t j = 0; j < 2 * n; ++j)
        add(bottom, last + j, last + j + 1);
    for (std::uint32_t j = 0; j < 2 * n; ++j)
        add(top, j, j + 1);
}

// At 180 rings there are 180 · 361 + 2 = 64982 vertices, which fits 16-bit indices; 181 rings
// would need 65705.
HResult BallMesh::Create(Device* device, float radius, std::uint32_t segments)
{
    // 16-bit indices hold at most 180 rings.
    if (segments == 0 || segments > 180)
        return ResultInvalidArgument;
    BuildBallSphere(radius, segments, vertices, indices);
    vertexCount = static_cast<std::uint32_t>(vertices.size());
    indexCount = static_cast<std::uint32_t>(indices.size());
    triangleCount = indexCount / 3;
    return RestoreDeviceObjects(device);
}

HResult BallMesh::RestoreDeviceObjects(Device* device)
{
    if (device == nullptr || vertices.empty())
        return ResultFail;
    std::shared_ptr<VertexBuffer> newVertices;
    std::shared_ptr<IndexBuffer> newIndices;
    // If either buffer cannot be created, the old buffers stay in place and ResultOutOfMemory is
    // returned. The index buffer holds 2 bytes per index.
    if (Failed(device->CreateVertexBuffer(vertexCount * sizeof(SceneVertex), SceneVertexFvf,
                                          &newVertices)) ||
        Failed(device->CreateIndexBuffer(indexCount * 2, FMT_INDEX16, &newIndices)))
        return ResultOutOfMemory;
    std::uint8_t* data = nullptr;
    newVertices->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(SceneVertex));
    newVertices->Unlock();
    newIndices->Lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indices.size() * 2);
    newIndices->Unlock();
    // The new buffers replace the old ones only after both have been filled.
    vertexBuffer = std::move(newVertices);
    indexBuffer = std::move(newIndices);
    return ResultOk;
}

void BallMesh::Release()
{
    indexBuffer.reset();
    vertexBuffer.reset();
}

void BallMesh::Draw(Device* device)
{
    if (!vertexBuffer || !indexBuffer)
        return;
    device->SetStreamSource(0, vertexBuffer, sizeof(SceneVertex));
    device->SetIndices(indexBuffer, 0);
    device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, vertexCount, 0, triangleCount);
}
