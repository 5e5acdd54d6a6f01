/*
 * Fills a DeviceState with its starting values, maps transform type codes to the three matrices,
 * copies a StateBlock's recorded entries to and from the device state, and rewrites a projection's
 * depth column. CaptureFrom only refreshes keys already in the block's maps, so deciding which
 * states a block holds happens elsewhere; ApplyTo writes exactly those keys back. TransformSlot
 * falls back to the world matrix for any unknown type, while FindTransform returns null for it.
 */
#include "DeviceState.h"

namespace platform {

void DeviceState::ResetToDefaults(bool depthBuffer)
{
    // Zeroing first means every render state not named below starts at 0.
    renderStates.fill(0);
    auto& rs = renderStates;
    rs[RS_ZENABLE] = depthBuffer ? 1 : 0;
    rs[RS_FILLMODE] = FILL_SOLID;
    rs[RS_SHADEMODE] = SHADE_GOURAUD;
    rs[RS_ZWRITEENABLE] = 1;
    rs[RS_ALPHATESTENABLE] = 0;
    rs[RS_SRCBLEND] = BLEND_ONE;
    rs[RS_DESTBLEND] = BLEND_ZERO;
    rs[RS_CULLMODE] = CULL_CCW;
    rs[RS_ZFUNC] = CMP_LESSEQUAL;
    rs[RS_ALPHAREF] = 0;
    rs[RS_ALPHAFUNC] = CMP_ALWAYS;
    rs[RS_DITHERENABLE] = 0;
    rs[RS_ALPHABLENDENABLE] = 0;
    rs[RS_FOGENABLE] = 0;
    rs[RS_SPECULARENABLE] = 0;
    rs[RS_STENCILENABLE] = 0;
    rs[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[RS_CLIPPING] = 1;
    rs[RS_LIGHTING] = 1;
    rs[RS_AMBIENT] = 0;
    rs[RS_COLORVERTEX] = 1;
    rs[RS_LOCALVIEWER] = 1;
    rs[RS_NORMALIZENORMALS] = 0;
    rs[RS_COLORWRITEENABLE] = 0xF;

    for (std::uint32_t stage = 0; stage < TextureStageCount; ++stage) {
        auto& ss = stageStates[stage];
        ss.fill(0);
        // Only stage 0 starts active, modulating the texture with the current colour and taking
        // alpha from the texture alone; every later stage starts disabled.
        ss[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
        ss[TSS_COLORARG1] = TA_TEXTURE;
        ss[TSS_COLORARG2] = TA_CURRENT;
        ss[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        ss[TSS_ALPHAARG1] = TA_TEXTURE;
        ss[TSS_ALPHAARG2] = TA_CURRENT;
        // Each stage reads the texture coordinate set of its own number, so stage 2 uses set 2.
        ss[TSS_TEXCOORDINDEX] = stage;
        ss[TSS_ADDRESSU] = TADDRESS_WRAP;
        ss[TSS_ADDRESSV] = TADDRESS_WRAP;
        ss[TSS_MAGFILTER] = TEXF_POINT;
        ss[TSS_MINFILTER] = TEXF_POINT;
        ss[TSS_MIPFILTER] = TEXF_NONE;
        ss[TSS_TEXTURETRANSFORMFLAGS] = 0;
        textures[stage].reset();
    }
    world = Identity();
    view = Identity();
    projection = Identity();
    lights.fill(Light{});
    lightEnabled.fill(false);
    material = Material{};
    vertexFormat = 0;
    // Resetting the shared pointers only drops this state's references; a buffer lives on while
    // other owners still hold it.
    stream.reset();
    streamStride = 0;
    indices.reset();
    baseVertexIndex = 0;
}

// Any type other than view or projection selects world, so this always yields a writable slot.
Matrix& TransformSlot(DeviceState& state, std::uint32_t type)
{
    switch (type) {
    case TS_VIEW:
        return state.view;
    case TS_PROJECTION:
        return state.projection;
    default:
        return state.world;
    }
}

const Matrix* FindTransform(const DeviceState& state, std::uint32_t type)
{
    switch (type) {
    case TS_VIEW:
        return &state.view;
    case TS_PROJECTION:
        return &state.projection;
    case TS_WORLD:
        return &state.world;
    default:
        return nullptr;
    }
}

// Overwrites values in place while walking each map; keys are never added or removed, so only
// states recorded earlier are refreshed.
void StateBlock::CaptureFrom(const DeviceState& state)
{
    for (auto& [type, value] : renderStates)
        value = state.renderStates[type];
    for (auto& [key, value] : stageStates)
        value = state.stageStates[key.first][key.second];
    for (auto& [stage, texture] : textures)
        texture = state.textures[stage];
    for (auto& [type, matrix] : transforms)
        if (const Matrix* current = FindTransform(state, type))
            matrix = *current;
    if (hasMaterial)
        material = state.material;
    if (hasVertexFormat)
        vertexFormat = state.vertexFormat;
}

void StateBlock::ApplyTo(DeviceState& state) const
{
    for (const auto& [type, value] : renderStates)
        state.renderStates[type] = value;
    for (const auto& [key, value] : stageStates)
        state.stageStates[key.first][key.second] = value;
    for (const auto& [stage, texture] : textures)
        state.textures[stage] = texture;
    for (const auto& [type, matrix] : transforms)
        TransformSlot(state, type) = matrix;
    if (hasMaterial)
        state.material = material;
    if (hasVertexFormat)
        state.vertexFormat = vertexFormat;
}

Matrix ProjectionDepthToGl(const Matrix& projection)
{
    Matrix result = projection;
    // With points as row vectors multiplied on the left, column 2 yields z and column 3 yields w,
    // so each column-2 entry becomes 2 times itself minus the column-3 entry. A point with z = 0,
    // w = 1 then gives z' = -1, and z = w = 1 gives z' = 1.
    for (int row = 0; row < 4; ++row)
        result.at(row, 2) = 2.0f * projection.at(row, 2) - projection.at(row, 3);
    return result;
}

} // namespace platform
