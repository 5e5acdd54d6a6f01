/*
 * Every call is checked first, and each Set call is routed either into the live DeviceState or,
 * while a state block is open, into that recording. Draw calls check the bound stream and indices,
 * build a DrawCall and pass it through Submit, which checks the vertex format before handing the
 * current state to the backend. State blocks open with BeginStateBlock and are filed under a token
 * by EndStateBlock. ApplyStateBlock copies a block into the live state, and CaptureStateBlock
 * refreshes it from the live state. Construction and Reset restore default states and call the
 * backend's Configure.
 */
#include "Device.h"

namespace platform {

// The size is summed from the format bits. For example, FVF_XYZRHW | FVF_DIFFUSE | one set (0x144)
// gives 16 + 4 + 8 = 28 bytes.
std::uint32_t VertexSize(std::uint32_t fvf)
{
    std::uint32_t size = 0;
    switch (fvf & FVF_POSITION_MASK) {
    case FVF_XYZ:
        size += 12;
        break;
    case FVF_XYZRHW:
        size += 16;
        break;
    default:
        break;
    }
    if (fvf & FVF_NORMAL)
        size += 12;
    if (fvf & FVF_DIFFUSE)
        size += 4;
    if (fvf & FVF_SPECULAR)
        size += 4;
    // Each coordinate set counts as two floats, 8 bytes.
    size += ((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT) * 8;
    return size;
}

// Strips and fans share vertices between primitives, so 3 triangles in a strip use 3 + 2 = 5
// vertices, and 3 lines in a strip use 4.
std::uint32_t VerticesForPrimitives(PrimitiveType type, std::uint32_t count)
{
    // Returning early keeps a zero-count strip or fan from reporting 2 vertices. An unknown type
    // falls through to 0.
    if (count == 0)
        return 0;
    switch (type) {
    case PT_POINTLIST:
        return count;
    case PT_LINELIST:
        return count * 2;
    case PT_LINESTRIP:
        return count + 1;
    case PT_TRIANGLELIST:
        return count * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
        return count + 2;
    }
    return 0;
}

Device::Device(std::unique_ptr<DeviceBackend> backend, const PresentParameters& parameters,
               const DeviceCaps& caps)
    : backend_(std::move(backend)), parameters_(parameters), caps_(caps)
{
    // Defaults are set before the backend is configured, so the first draw sees a complete state.
    state_.ResetToDefaults(parameters_.EnableAutoDepthStencil);
    backend_->Configure(parameters_);
}

DeviceResult Device::TestCooperativeLevel() const
{
    // Only the mark set by MarkNotReset is consulted here, and Reset clears it.
    return notReset_ ? DeviceNotReset : DeviceOk;
}

DeviceResult Device::Reset(const PresentParameters& parameters)
{
    // Reset is refused while a block is recording, because it would discard the recording's target
    // state mid-way.
    if (Recording())
        return DeviceInvalidCall;
    parameters_ = parameters;
    state_.ResetToDefaults(parameters_.EnableAutoDepthStencil);
    // Clearing the blocks makes every earlier token fail in ApplyStateBlock afterwards. nextBlock_
    // keeps counting, so a new block never reuses an old token.
    blocks_.clear();
    inScene_ = false;
    notReset_ = false;
    backend_->Configure(parameters_);
    return DeviceOk;
}

DeviceResult Device::BeginScene()
{
    // Only this pair and Reset touch inScene_: a nested BeginScene or an unmatched EndScene
    // returns DeviceInvalidCall.
    if (inScene_)
        return DeviceInvalidCall;
    inScene_ = true;
    return DeviceOk;
}

DeviceResult Device::EndScene()
{
    if (!inScene_)
        return DeviceInvalidCall;
    inScene_ = false;
    return DeviceOk;
}

DeviceResult Device::Present()
{
    // Nothing reaches the backend until Reset clears the not-reset mark.
    if (notReset_)
        return DeviceLost;
    backend_->Present();
    return DeviceOk;
}

DeviceResult Device::Clear(std::uint32_t, const Rect*, std::uint32_t flags, std::uint32_t color,
                           float z, std::uint32_t stencil)
{
    // The rectangle count and list are not forwarded, so the backend clears according to the flags
    // alone.
    backend_->Clear(flags, color, z, stencil);
    return DeviceOk;
}

DeviceResult Device::SetRenderState(std::uint32_t type, std::uint32_t value)
{
    if (type >= RenderStateCount)
        return DeviceInvalidCall;
    // While recording, the value goes only into the block. The live state, and so GetRenderState,
    // stays unchanged until the block is applied.
    if (Recording())
        recording_->renderStates[type] = value;
    else
        state_.renderStates[type] = value;
    return DeviceOk;
}

DeviceResult Device::GetRenderState(std::uint32_t type, std::uint32_t* value) const
{
    if (type >= RenderStateCount || value == nullptr)
        return DeviceInvalidCall;
    *value = state_.renderStates[type];
    return DeviceOk;
}

DeviceResult Device::SetTextureStageState(std::uint32_t stage, std::uint32_t type,
                                          std::uint32_t value)
{
    if (stage >= TextureStageCount || type >= TextureStageStateCount)
        return DeviceInvalidCall;
    // The recording keys stage states by a (stage, type) pair, while the live state uses a
    // two-dimensional table indexed by the same numbers.
    if (Recording())
        recording_->stageStates[{stage, type}] = value;
    else
        state_.stageStates[stage][type] = value;
    return DeviceOk;
}

DeviceResult Device::GetTextureStageState(std::uint32_t stage, std::uint32_t type,
                                          std::uint32_t* value) const
{
    if (stage >= TextureStageCount || type >= TextureStageStateCount || value == nullptr)
        return DeviceInvalidCall;
    *value = state_.stageStates[stage][type];
    return DeviceOk;
}

DeviceResult Device::SetTexture(std::uint32_t stage, std::shared_ptr<Texture> texture)
{
    if (stage >= TextureStageCount)
        return DeviceInvalidCall;
    // The device shares ownership of the texture, so a bound texture stays alive while it is bound
    // even if the caller drops its pointer.
    if (Recording())
        recording_->textures[stage] = std::move(texture);
    else
        state_.textures[stage] = std::move(texture);
    return DeviceOk;
}

std::shared_ptr<Texture> Device::GetTexture(std::uint32_t stage) const
{
    return stage < TextureStageCount ? state_.textures[stage] : nullptr;
}

DeviceResult Device::SetTransform(std::uint32_t type, const Matrix& matrix)
{
    // The type is checked against the live state even while recording, so an unknown type is
    // refused in both modes.
    if (FindTransform(state_, type) == nullptr)
        return DeviceInvalidCall;
    if (Recording())
        recording_->transforms[type] = matrix;
    else
        TransformSlot(state_, type) = matrix;
    return DeviceOk;
}

DeviceResult Device::GetTransform(std::uint32_t type, Matrix* matrix) const
{
    const Matrix* current = FindTransform(state_, type);
    if (current == nullptr || matrix == nullptr)
        return DeviceInvalidCall;
    *matrix = *current;
    return DeviceOk;
}

DeviceResult Device::SetMaterial(const Material& material)
{
    if (Recording()) {
        // hasMaterial marks that a material was set during recording.
        recording_->hasMaterial = true;
        recording_->material = material;
    } else {
        state_.material = material;
    }
    return DeviceOk;
}

DeviceResult Device::GetMaterial(Material* material) const
{
    if (material == nullptr)
        return DeviceInvalidCall;
    *material = state_.material;
    return DeviceOk;
}

DeviceResult Device::SetLight(std::uint32_t index, const Light& light)
{
    if (index >= MaxLights)
        return DeviceInvalidCall;
    // Lights go straight to the live state even while a block is recording; the same is true of
    // LightEnable, SetStreamSource and SetIndices.
    state_.lights[index] = light;
    return DeviceOk;
}

DeviceResult Device::LightEnable(std::uint32_t index, bool enable)
{
    if (index >= MaxLights)
        return DeviceInvalidCall;
    state_.lightEnabled[index] = enable;
    return DeviceOk;
}

DeviceResult Device::SetVertexShader(std::uint32_t fvf)
{
    if (Recording()) {
        recording_->hasVertexFormat = true;
        recording_->vertexFormat = fvf;
    } else {
        state_.vertexFormat = fvf;
    }
    return DeviceOk;
}

DeviceResult Device::SetStreamSource(std::uint32_t stream, std::shared_ptr<VertexBuffer> buffer,
                                     std::uint32_t stride)
{
    // Only stream 0 exists.
    if (stream != 0)
        return DeviceInvalidCall;
    state_.stream = std::move(buffer);
    state_.streamStride = stride;
    return DeviceOk;
}

DeviceResult Device::SetIndices(std::shared_ptr<IndexBuffer> buffer, std::uint32_t baseVertexIndex)
{
    state_.indices = std::move(buffer);
    state_.baseVertexIndex = baseVertexIndex;
    return DeviceOk;
}

DeviceResult Device::Submit(DrawCall& call)
{
    // A zero-count draw is an accepted no-op in either mode. Any other draw while a block is
    // recording is refused.
    if (Recording() || call.primitiveCount == 0)
        return call.primitiveCount == 0 ? DeviceOk : DeviceInvalidCall;
    const std::uint32_t size = VertexSize(state_.vertexFormat);
    // A format with no recognised bits has size 0 and is refused. A stride shorter than the format
    // is refused too: format 0x112 needs 32 bytes, so a stride of 28 fails.
    if (size == 0 || call.stride < size)
        return DeviceInvalidCall;
    backend_->Draw(state_, call);
    return DeviceOk;
}

DeviceResult Device::DrawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                   std::uint32_t primitiveCount)
{
    VertexBuffer* buffer = state_.stream.get();
    const std::uint64_t count = VerticesForPrimitives(type, primitiveCount);
    // The product is computed in 64 bits so it cannot wrap. For example, 2 triangles in a list
    // from vertex 10 with stride 32 need (10 + 6) × 32 = 512 bytes of buffer.
    if (buffer == nullptr || state_.streamStride == 0 ||
        (static_cast<std::uint64_t>(startVertex) + count) * state_.streamStride > buffer->Length())
        return DeviceInvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = static_cast<std::uint32_t>(count);
    // This points at the start of the stream; startVertex travels separately so the backend can
    // offset it.
    call.vertices = buffer->Data();
    call.stride = state_.streamStride;
    call.vertexBuffer = buffer;
    call.startVertex = startVertex;
    return Submit(call);
}

DeviceResult Device::DrawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex,
                                          std::uint32_t vertexCount, std::uint32_t startIndex,
                                          std::uint32_t primitiveCount)
{
    VertexBuffer* buffer = state_.stream.get();
    IndexBuffer* indices = state_.indices.get();
    const std::uint64_t count = VerticesForPrimitives(type, primitiveCount);
    // The selected indices must lie inside the index buffer before any of them is read.
    if (buffer == nullptr || indices == nullptr || state_.streamStride == 0 ||
        static_cast<std::uint64_t>(startIndex) + count > indices->IndexCount())
        return DeviceInvalidCall;
    const std::uint64_t vertexEnd =
        static_cast<std::uint64_t>(state_.baseVertexIndex) + minIndex + vertexCount;
    // The caller's vertex range, shifted by the base vertex, must fit in the stream.
    if (vertexEnd * state_.streamStride > buffer->Length())
        return DeviceInvalidCall;
    // Indices outside the stream would read beyond the buffer: refuse the draw.
    const std::uint64_t streamVertices = buffer->Length() / state_.streamStride;
    // Every index is checked. With a 512-byte stream at stride 32 there are 16 vertices, so with
    // base 4 an index of 11 passes (15) and an index of 12 fails (16).
    for (std::uint64_t i = startIndex; i < startIndex + count; ++i)
        if (state_.baseVertexIndex +
                static_cast<std::uint64_t>(indices->IndexAt(static_cast<std::uint32_t>(i))) >=
            streamVertices)
            return DeviceInvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    // For indexed draws this is the caller's vertexCount, not the count derived from the
    // primitives.
    call.vertexCount = vertexCount;
    call.vertices = buffer->Data();
    call.stride = state_.streamStride;
    call.vertexBuffer = buffer;
    call.indexBuffer = indices;
    call.startIndex = startIndex;
    call.baseVertex = state_.baseVertexIndex;
    return Submit(call);
}

DeviceResult Device::DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount,
                                     const void* vertices, std::uint32_t stride)
{
    // The device cannot measure user memory, so only a null pointer and a zero stride are caught;
    // vertexBuffer stays null.
    if (vertices == nullptr || stride == 0)
        return DeviceInvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = VerticesForPrimitives(type, primitiveCount);
    call.vertices = static_cast<const std::uint8_t*>(vertices);
    call.stride = stride;
    return Submit(call);
}

DeviceResult Device::BeginStateBlock()
{
    // A block that is already recording cannot be nested.
    if (Recording())
        return DeviceInvalidCall;
    recording_.emplace();
    return DeviceOk;
}

DeviceResult Device::EndStateBlock(std::uint32_t* token)
{
    if (!Recording() || token == nullptr)
        return DeviceInvalidCall;
    *token = nextBlock_++;
    blocks_[*token] = std::move(*recording_);
    recording_.reset();
    return DeviceOk;
}

DeviceResult Device::ApplyStateBlock(std::uint32_t token)
{
    const auto found = blocks_.find(token);
    // Applying and capturing are refused while recording.
    if (found == blocks_.end() || Recording())
        return DeviceInvalidCall;
    found->second.ApplyTo(state_);
    return DeviceOk;
}

DeviceResult Device::CaptureStateBlock(std::uint32_t token)
{
    const auto found = blocks_.find(token);
    if (found == blocks_.end() || Recording())
        return DeviceInvalidCall;
    found->second.CaptureFrom(state_);
    return DeviceOk;
}

DeviceResult Device::DeleteStateBlock(std::uint32_t token)
{
    // erase returns the number removed, so an unknown or already deleted token fails.
    return blocks_.erase(token) == 1 ? DeviceOk : DeviceInvalidCall;
}

DeviceResult Device::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t,
                                   Format format, std::shared_ptr<Texture>* texture)
{
    // The level count is not used. Dimensions are checked against the caps, so with zero caps
    // every size is refused.
    if (texture == nullptr || width == 0 || height == 0 || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight)
        return DeviceInvalidCall;
    *texture = std::make_shared<Texture>(width, height, format);
    return DeviceOk;
}

DeviceResult Device::CreateVertexBuffer(std::uint32_t length, std::uint32_t fvf,
                                        std::shared_ptr<VertexBuffer>* buffer)
{
    if (buffer == nullptr || length == 0)
        return DeviceInvalidCall;
    *buffer = std::make_shared<VertexBuffer>(length, fvf);
    return DeviceOk;
}

DeviceResult Device::CreateIndexBuffer(std::uint32_t length, Format format,
                                       std::shared_ptr<IndexBuffer>* buffer)
{
    // Only FMT_INDEX16 and FMT_INDEX32 are accepted here.
    if (buffer == nullptr || length == 0 || (format != FMT_INDEX16 && format != FMT_INDEX32))
        return DeviceInvalidCall;
    *buffer = std::make_shared<IndexBuffer>(length, format);
    return DeviceOk;
}

SurfaceDesc Device::GetBackBufferDesc() const
{
    return {parameters_.BackBufferFormat, parameters_.BackBufferWidth,
            parameters_.BackBufferHeight};
}

} // namespace platform
