// The 3D device the pool game draws through: states, transforms, lights, materials, textures,
// buffers, the three draw calls, state blocks, clearing and presenting, written to behave as the
// fixed-function device the game was designed for. The device itself only keeps state and checks
// calls; a backend does the drawing (OpenGL, or a recorder that lets tests run without a screen).
#pragma once

#include "D3DTypes.h"
#include "DeviceResources.h"
#include "DeviceState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// One draw as the backend receives it; pointers stay valid for the call only.
struct DrawCall {
    PrimitiveType type = PT_TRIANGLELIST;
    std::uint32_t primitiveCount = 0;
    std::uint32_t vertexCount = 0;          // vertices the draw reads (non-indexed)
    const std::uint8_t* vertices = nullptr; // first vertex of the stream (not of the draw)
    std::uint32_t stride = 0;
    VertexBuffer* vertexBuffer = nullptr; // null for user-pointer draws
    std::uint32_t startVertex = 0;        // non-indexed: the first vertex drawn
    IndexBuffer* indexBuffer = nullptr;   // set for indexed draws
    std::uint32_t startIndex = 0;
    std::uint32_t baseVertex = 0;
};

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // The device was created or reset with these parameters: forget what was applied.
    virtual void Configure(const PresentParameters& parameters) = 0;
    // Brings the drawing API in line with state, then draws.
    virtual void Draw(const DeviceState& state, const DrawCall& call) = 0;
    // Clears with depth and colour writes forced on for the clear.
    virtual void Clear(std::uint32_t flags, std::uint32_t color, float z,
                       std::uint32_t stencil) = 0;
    virtual void Present() = 0;
    // The back buffer as 8-bit RGB rows, top row first (empty when there is none).
    virtual std::vector<std::uint8_t> ReadBackBuffer() { return {}; }
};

// Draws nothing; keeps every draw with the state it saw, and counts clears and presents.
class RecordingBackend : public DeviceBackend {
public:
    struct Record {
        DeviceState state;
        DrawCall call;
    };
    void Configure(const PresentParameters& parameters) override { configured = parameters; }
    void Draw(const DeviceState& state, const DrawCall& call) override
    {
        draws.push_back({state, call});
    }
    void Clear(std::uint32_t flags, std::uint32_t, float, std::uint32_t) override
    {
        clears.push_back(flags);
    }
    void Present() override { ++presents; }

    PresentParameters configured;
    std::vector<Record> draws;
    std::vector<std::uint32_t> clears;
    int presents = 0;
};

class Device {
public:
    Device(std::unique_ptr<DeviceBackend> backend, const PresentParameters& parameters,
           const DeviceCaps& caps);

    // 0, DeviceLost or DeviceNotReset. A size or mode change marks the device "not reset".
    DeviceResult TestCooperativeLevel() const;
    void MarkNotReset() { notReset_ = true; }
    // Reconfigures the back buffer; states go back to the defaults, as on a new device.
    DeviceResult Reset(const PresentParameters& parameters);

    DeviceResult BeginScene();
    DeviceResult EndScene();
    DeviceResult Present();
    DeviceResult Clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                       std::uint32_t color, float z, std::uint32_t stencil);

    DeviceResult SetRenderState(std::uint32_t type, std::uint32_t value);
    DeviceResult GetRenderState(std::uint32_t type, std::uint32_t* value) const;
    DeviceResult SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value);
    DeviceResult GetTextureStageState(std::uint32_t stage, std::uint32_t type,
                                      std::uint32_t* value) const;
    // A null texture draws as if the stage's texture were one opaque white texel.
    DeviceResult SetTexture(std::uint32_t stage, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::uint32_t stage) const;
    DeviceResult SetTransform(std::uint32_t type, const Matrix& matrix);
    DeviceResult GetTransform(std::uint32_t type, Matrix* matrix) const;
    DeviceResult SetMaterial(const Material& material);
    DeviceResult GetMaterial(Material* material) const;
    DeviceResult SetLight(std::uint32_t index, const Light& light);
    DeviceResult LightEnable(std::uint32_t index, bool enable);
    DeviceResult SetVertexShader(std::uint32_t fvf);
    DeviceResult SetStreamSource(std::uint32_t stream, std::shared_ptr<VertexBuffer> buffer,
                                 std::uint32_t stride);
    DeviceResult SetIndices(std::shared_ptr<IndexBuffer> buffer, std::uint32_t baseVertexIndex);

    DeviceResult DrawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                               std::uint32_t primitiveCount);
    // minIndex and vertexCount describe the vertex range the indices use (checked against the
    // stream); startIndex and primitiveCount pick the indices.
    DeviceResult DrawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex,
                                      std::uint32_t vertexCount, std::uint32_t startIndex,
                                      std::uint32_t primitiveCount);
    DeviceResult DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount,
                                 const void* vertices, std::uint32_t stride);

    // State blocks: between Begin and End the Set calls are recorded, not applied.
    DeviceResult BeginStateBlock();
    DeviceResult EndStateBlock(std::uint32_t* token);
    DeviceResult ApplyStateBlock(std::uint32_t token);
    DeviceResult CaptureStateBlock(std::uint32_t token);
    DeviceResult DeleteStateBlock(std::uint32_t token);

    DeviceResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                               Format format, std::shared_ptr<Texture>* texture);
    DeviceResult CreateVertexBuffer(std::uint32_t length, std::uint32_t fvf,
                                    std::shared_ptr<VertexBuffer>* buffer);
    DeviceResult CreateIndexBuffer(std::uint32_t length, Format format,
                                   std::shared_ptr<IndexBuffer>* buffer);

    const DeviceCaps& GetDeviceCaps() const { return caps_; }
    SurfaceDesc GetBackBufferDesc() const;
    const PresentParameters& GetPresentParameters() const { return parameters_; }
    void SetCursorPosition(int x, int y) { cursor_ = {x, y}; }

    const DeviceState& State() const { return state_; }
    DeviceBackend& Backend() { return *backend_; }

private:
    bool Recording() const { return recording_.has_value(); }
    DeviceResult Submit(DrawCall& call);

    std::unique_ptr<DeviceBackend> backend_;
    PresentParameters parameters_;
    DeviceCaps caps_;
    DeviceState state_;
    std::optional<StateBlock> recording_;
    std::map<std::uint32_t, StateBlock> blocks_;
    std::uint32_t nextBlock_ = 1;
    bool inScene_ = false;
    bool notReset_ = false;
    Rect cursor_;
};

} // namespace platform
