// State application of the OpenGL backend: render states, transforms and lights, texture
// stages and vertex arrays, each brought in line with the device state at a draw.
#include "GlBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

// Maps the device's comparison function to GL's; any value not listed becomes GL_ALWAYS, so an
// unknown value never rejects pixels.
GLenum GlCompare(std::uint32_t func)
{
    switch (func) {
    case CMP_NEVER:
        return GL_NEVER;
    case CMP_LESS:
        return GL_LESS;
    case CMP_EQUAL:
        return GL_EQUAL;
    case CMP_LESSEQUAL:
        return GL_LEQUAL;
    case CMP_GREATER:
        return GL_GREATER;
    case CMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case CMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Maps a blend factor to GL's; any value not listed falls to GL_ONE.
GLenum GlBlend(std::uint32_t factor)
{
    switch (factor) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}
// SetColour and SetLightColour repack a ColorValue as GL's r, g, b, a float array for glMaterialfv
// and glLightfv.
void SetColour(GLenum face, GLenum name, const ColorValue& c)
{
    const float v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(face, name, v);
}

void SetLightColour(GLenum light, GLenum name, const ColorValue& c)
{
    const float v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, name, v);
}

// Source and operand of one combiner argument.
struct CombineSource {
    GLint source;
    GLint operand;
};

// Picks the GL combiner source for a stage argument. TA_CURRENT on stage 0 reads the vertex
// colour, since no earlier stage exists; unknown selectors keep GL_PREVIOUS. The alpha group
// always takes alpha operands, the colour group only with TA_ALPHAREPLICATE, and TA_COMPLEMENT
// turns either into one minus it. Example: TA_TEXTURE with TA_COMPLEMENT in the colour group gives
// GL_TEXTURE with GL_ONE_MINUS_SRC_COLOR.
CombineSource ArgumentSource(std::uint32_t arg, std::uint32_t stage, bool alpha)
{
    GLint source = GL_PREVIOUS;
    switch (arg & TA_SELECTMASK) {
    case TA_DIFFUSE:
        source = GL_PRIMARY_COLOR;
        break;
    case TA_CURRENT:
        source = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
        break;
    case TA_TEXTURE:
        source = GL_TEXTURE;
        break;
    case TA_TFACTOR:
        source = GL_CONSTANT;
        break;
    default:
        break;
    }
    const bool complement = (arg & TA_COMPLEMENT) != 0;
    GLint operand = 0;
    if (alpha || (arg & TA_ALPHAREPLICATE))
        operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return {source, operand};
}

// One channel group (colour or alpha) of a combiner stage.
void SetCombine(std::uint32_t stage, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2,
                bool alpha)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
    const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    // Unlisted operations, TOP_MODULATE among them, stay GL_MODULATE at scale 1; the 2X and 4X
    // forms are the same product scaled by GL_RGB_SCALE or GL_ALPHA_SCALE, so MODULATE2X of 0.4
    // and 0.6 gives 0.48.
    GLint mode = GL_MODULATE;
    float scale = 1.0f;
    std::uint32_t first = arg1;
    std::uint32_t second = arg2;
    switch (op) {
    case TOP_SELECTARG1:
        mode = GL_REPLACE;
        break;
    // GL_REPLACE outputs source 0, so selecting the second argument moves arg2 into that slot.
    case TOP_SELECTARG2:
        mode = GL_REPLACE;
        first = arg2;
        break;
    case TOP_MODULATE2X:
        scale = 2.0f;
        break;
    case TOP_MODULATE4X:
        scale = 4.0f;
        break;
    case TOP_ADD:
        mode = GL_ADD;
        break;
    case TOP_ADDSIGNED:
        mode = GL_ADD_SIGNED;
        break;
    case TOP_SUBTRACT:
        mode = GL_SUBTRACT;
        break;
    case TOP_DISABLE:
        // Alpha disabled under an enabled colour operation passes the alpha on unchanged.
        mode = GL_REPLACE;
        first = TA_CURRENT;
        break;
    default:
        break;
    }
    const CombineSource a = ArgumentSource(first, stage, alpha);
    const CombineSource b = ArgumentSource(second, stage, alpha);
    // Both sources are always set, even for GL_REPLACE, which reads only source 0.
    glTexEnvi(GL_TEXTURE_ENV, combine, mode);
    glTexEnvi(GL_TEXTURE_ENV, src0, a.source);
    glTexEnvi(GL_TEXTURE_ENV, operand0, a.operand);
    glTexEnvi(GL_TEXTURE_ENV, src1, b.source);
    glTexEnvi(GL_TEXTURE_ENV, operand1, b.operand);
    glTexEnvf(GL_TEXTURE_ENV, scaleName, scale);
}

// Binds the texture on the active unit, creating its GL name on first use, and re-uploads the
// pixels as RGBA only when dirty; a clean texture is just bound.
void UploadTexture(Texture& texture)
{
    if (texture.glName == 0)
        glGenTextures(1, &texture.glName);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    if (!texture.dirty)
        return;
    const std::vector<std::uint8_t> rgba = texture.ToRgba();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is uploaded; capping the level range at 0 keeps the texture complete without
    // mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(texture.Width()),
                 static_cast<GLsizei>(texture.Height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    texture.dirty = false;
}

// TEXF_POINT and TEXF_NONE sample nearest, every other filter linear; no mipmap filter is ever
// chosen, in line with the single uploaded level.
GLint GlFilter(std::uint32_t filter)
{
    return filter == TEXF_POINT || filter == TEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

// Any address mode not listed repeats.
GLint GlAddress(std::uint32_t address)
{
    switch (address) {
    case TADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}
} // namespace

// Splits ARGB by bytes into r, g, b, a order over 255. Example: 0x80FF4000 gives 1.0, about 0.251,
// 0.0 and about 0.502.
void GlBackend::ToFloats(std::uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}
// Skips every GL call when the render states and the pretransformed flag equal those applied last;
// statesValid_ false forces the first pass. The flag is part of the key because lighting depends
// on it. Code that changes these GL states elsewhere must clear statesValid_, or the next draw
// keeps the changed values.
void GlBackend::ApplyRenderStates(const DeviceState& state, bool pretransformed)
{
    const auto& rs = state.renderStates;
    if (statesValid_ && rs == appliedStates_ && pretransformed == appliedPretransformed_)
        return;
    const auto toggle = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
    toggle(GL_DEPTH_TEST, rs[RS_ZENABLE] != 0);
    glDepthFunc(GlCompare(rs[RS_ZFUNC]));
    glDepthMask(rs[RS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    toggle(GL_BLEND, rs[RS_ALPHABLENDENABLE] != 0);
    glBlendFunc(GlBlend(rs[RS_SRCBLEND]), GlBlend(rs[RS_DESTBLEND]));
    toggle(GL_ALPHA_TEST, rs[RS_ALPHATESTENABLE] != 0);
    // The reference is the low byte over 255: an RS_ALPHAREF of 0x80 tests against about 0.502.
    glAlphaFunc(GlCompare(rs[RS_ALPHAFUNC]), static_cast<float>(rs[RS_ALPHAREF] & 0xFF) / 255.0f);
    // CULL_CW declares counter-clockwise as front and culls the back; CULL_NONE turns culling off
    // and every other value declares clockwise as front.
    switch (rs[RS_CULLMODE]) {
    case CULL_NONE:
        glDisable(GL_CULL_FACE);
        break;
    case CULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    default:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        break;
    }
    glPolygonMode(GL_FRONT_AND_BACK, rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                                     : rs[RS_FILLMODE] == FILL_POINT   ? GL_POINT
                                                                       : GL_FILL);
    glShadeModel(rs[RS_SHADEMODE] == SHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    toggle(GL_DITHER, rs[RS_DITHERENABLE] != 0);
    // Stencil and fog stay off whatever the device state holds.
    toggle(GL_STENCIL_TEST, false);
    toggle(GL_FOG, false);
    // Bit 0 writes red, bit 1 green, bit 2 blue and bit 3 alpha: a mask of 0x7 leaves alpha
    // untouched.
    const std::uint32_t mask = rs[RS_COLORWRITEENABLE];
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    // Lighting: pre-transformed vertices are never lit.
    toggle(GL_LIGHTING, rs[RS_LIGHTING] != 0 && !pretransformed);
    toggle(GL_NORMALIZE, rs[RS_NORMALIZENORMALS] != 0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[RS_LOCALVIEWER] != 0 ? 1 : 0);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                  rs[RS_SPECULARENABLE] != 0 ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    // The global ambient term comes from an ARGB render state.
    float ambient[4];
    ToFloats(rs[RS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    appliedStates_ = rs;
    appliedPretransformed_ = pretransformed;
    statesValid_ = true;
}

void GlBackend::ApplyTransformsAndLights(const DeviceState& state, bool pretransformed)
{
    // Pre-transformed vertices already hold screen pixels, so only a pixel-space projection and an
    // identity modelview are loaded; lights and materials are left as they were.
    glMatrixMode(GL_PROJECTION);
    if (pretransformed) {
        glLoadIdentity();
        // Maps x 0..width_ and y 0..height_ with y growing downward; near 0 and far -1 turn depth
        // into 2z - 1, so a vertex z of 0.5 lands at depth 0.5 and z passes straight into the
        // depth buffer.
        glOrtho(0.0, width_, height_, 0.0, 0.0, -1.0);
        // Pixel centres sit on whole coordinates in the device's screen space. GL breaks ties on
        // an edge through a centre the other way up in y; a slight bias keeps top edges in.
        glTranslatef(0.5f, 0.5f - 1.0f / 64.0f, 0.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    glLoadMatrixf(ProjectionDepthToGl(state.projection).data());
    glMatrixMode(GL_MODELVIEW);
    if (state.renderStates[RS_LIGHTING] != 0) {
        // Light positions and directions are given in world space: load them under the view.
        glLoadMatrixf(state.view.data());
        // GL fixes a light's position with the modelview current at the glLightfv call, so the
        // view is loaded before this loop and world times view only after it.
        for (std::uint32_t i = 0; i < MaxLights; ++i) {
            const GLenum id = GL_LIGHT0 + i;
            if (!state.lightEnabled[i]) {
                glDisable(id);
                continue;
            }
            const Light& light = state.lights[i];
            glEnable(id);
            SetLightColour(id, GL_DIFFUSE, light.Diffuse);
            SetLightColour(id, GL_SPECULAR, light.Specular);
            SetLightColour(id, GL_AMBIENT, light.Ambient);
            if (light.Type == LIGHT_DIRECTIONAL) {
                // GL takes a w = 0 position as the direction towards the light, so the device's
                // direction is negated; a cutoff of 180 makes the light non-spot.
                const float towards[4] = {-light.Direction[0], -light.Direction[1],
                                          -light.Direction[2], 0.0f};
                glLightfv(id, GL_POSITION, towards);
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            } else {
                const float position[4] = {light.Position[0], light.Position[1], light.Position[2],
                                           1.0f};
                glLightfv(id, GL_POSITION, position);
                if (light.Type == LIGHT_SPOT) {
                    glLightfv(id, GL_SPOT_DIRECTION, light.Direction);
                    // Phi is taken as the full cone angle in radians: halved, turned into degrees
                    // and capped at GL's 90 limit. A Phi of 1.0 gives about 28.65 degrees.
                    glLightf(id, GL_SPOT_CUTOFF, std::min(90.0f, light.Phi * 0.5f * 57.29578f));
                    // GL accepts spot exponents and shininess only within 0..128, hence the clamps
                    // here and on Power.
                    glLightf(id, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.0f, 128.0f));
                } else {
                    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
                }
            }
            glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
        }
        const Material& m = state.material;
        // Colour tracking from the previous draw would overwrite the diffuse set here; the
        // vertex arrays turn it back on when this draw's vertices carry colours.
        glDisable(GL_COLOR_MATERIAL);
        SetColour(GL_FRONT_AND_BACK, GL_DIFFUSE, m.Diffuse);
        SetColour(GL_FRONT_AND_BACK, GL_AMBIENT, m.Ambient);
        SetColour(GL_FRONT_AND_BACK, GL_EMISSION, m.Emissive);
        // Without specular lighting no highlight is drawn, whatever the material says.
        SetColour(GL_FRONT_AND_BACK, GL_SPECULAR,
                  state.renderStates[RS_SPECULARENABLE] != 0 ? m.Specular : ColorValue{});
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
    }
    // Geometry is drawn under world then view, loaded after the lights so their positions stay in
    // world space.
    glLoadMatrixf(Multiply(state.world, state.view).data());
}

// Enables one GL unit per stage up to the first stage whose colour op is TOP_DISABLE; stages after
// it are ignored even if set, so a disabled colour op never reaches SetCombine. Every enabled unit
// gets the texture factor as GL_TEXTURE_ENV_COLOR, the source behind TA_TFACTOR.
void GlBackend::ApplyStages(const DeviceState& state)
{
    float factor[4];
    ToFloats(state.renderStates[RS_TEXTUREFACTOR], factor);
    int units = 0;
    for (std::uint32_t stage = 0; stage < TextureStageCount; ++stage) {
        const auto& ss = state.stageStates[stage];
        if (ss[TSS_COLOROP] == TOP_DISABLE)
            break;
        glActiveTexture(GL_TEXTURE0 + stage);
        glEnable(GL_TEXTURE_2D);
        // A stage without a texture binds whiteTexture_ in place of whatever was last bound on
        // that unit.
        if (Texture* texture = state.textures[stage].get())
            UploadTexture(*texture);
        else
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        // Filters and addressing belong to the stage here but to the texture in GL.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilter(ss[TSS_MINFILTER]));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GlFilter(ss[TSS_MAGFILTER]));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlAddress(ss[TSS_ADDRESSU]));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlAddress(ss[TSS_ADDRESSV]));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombine(stage, ss[TSS_COLOROP], ss[TSS_COLORARG1], ss[TSS_COLORARG2], false);
        SetCombine(stage, ss[TSS_ALPHAOP], ss[TSS_ALPHAARG1], ss[TSS_ALPHAARG2], true);
        ++units;
    }
    // Units past the count are disabled only if they were enabled last time; an enabledUnits_ of
    // -1, before the first draw, disables every unit above the count. Example: 3 units last draw
    // and 1 now disables units 1 and 2.
    const int previous = enabledUnits_ < 0 ? static_cast<int>(TextureStageCount) : enabledUnits_;
    for (int unit = units; unit < previous; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisable(GL_TEXTURE_2D);
    }
    enabledUnits_ = units;
    // Later texture calls (uploads at the next draw) expect unit 0 active.
    glActiveTexture(GL_TEXTURE0);
}

// Points GL's client arrays at this draw's vertices, from the call's vertex buffer or its raw
// pointer, walking the vertex format in order: position, normal, diffuse, specular, then texture
// coordinate sets.
void GlBackend::BindArrays(const DrawCall& call, const DeviceState& state)
{
    const std::uint32_t fvf = state.vertexFormat;
    const std::uint8_t* base = call.vertices;
    // A vertex buffer gets its GL name on first use and is re-uploaded only when dirty.
    if (call.vertexBuffer != nullptr) {
        VertexBuffer& buffer = *call.vertexBuffer;
        if (buffer.glName == 0)
            glGenBuffers(1, &buffer.glName);
        glBindBuffer(GL_ARRAY_BUFFER, buffer.glName);
        if (buffer.dirty) {
            glBufferData(GL_ARRAY_BUFFER, buffer.Length(), buffer.Data(), GL_STATIC_DRAW);
            buffer.dirty = false;
        }
        base = nullptr; // offsets into the bound buffer
    } else {
        // With no buffer bound, GL reads the array pointers as memory addresses.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // With a bound buffer the "pointer" is a byte offset into it: made from the integer, since
    // adding to a null pointer is undefined.
    const auto at = [base](std::size_t offset) {
        return base != nullptr ? static_cast<const void*>(base + offset)
                               : reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
    };
    const GLsizei stride = static_cast<GLsizei>(call.stride);
    std::size_t offset = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, at(offset));
    // XYZRHW positions take 16 bytes but only x, y and z are read. Example for XYZ, normal,
    // diffuse and one set: normal at 12, diffuse at 24, coordinates at 28.
    offset += (fvf & FVF_POSITION_MASK) == FVF_XYZRHW ? 16 : 12;
    if (fvf & FVF_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, at(offset));
        offset += 12;
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // Without a normal array the current normal is zeroed, so no value from an earlier draw
        // carries over.
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    // Matches ApplyRenderStates: XYZRHW vertices are never lit.
    const bool lit =
        state.renderStates[RS_LIGHTING] != 0 && (fvf & FVF_POSITION_MASK) != FVF_XYZRHW;
    if (fvf & FVF_DIFFUSE) {
        glEnableClientState(GL_COLOR_ARRAY);
        // The packed ARGB colour is read as BGRA bytes; without it the current colour is opaque
        // white.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at(offset));
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Lit vertices with their own colour take it as the diffuse material colour.
    if (lit && (fvf & FVF_DIFFUSE) && state.renderStates[RS_COLORVERTEX] != 0) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    // Specular is only stepped over, never bound.
    if (fvf & FVF_SPECULAR)
        offset += 4;
    // Each coordinate set is two floats, 8 bytes.
    const std::uint32_t sets = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
    for (std::uint32_t stage = 0; stage < TextureStageCount; ++stage) {
        glClientActiveTexture(GL_TEXTURE0 + stage);
        // The low 16 bits of TSS_TEXCOORDINDEX choose the set, so set 1 reads at offset + 8. Only
        // units below enabledUnits_, as left by ApplyStages, get coordinates; a set the format
        // lacks gives the constant (0, 0).
        const std::uint32_t set = state.stageStates[stage][TSS_TEXCOORDINDEX] & 0xFFFF;
        if (static_cast<int>(stage) < enabledUnits_ && set < sets) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, at(offset + set * 8));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glMultiTexCoord2f(GL_TEXTURE0 + stage, 0.0f, 0.0f);
        }
    }
    // Leaves client unit 0 active, as ApplyStages does for the server unit.
    glClientActiveTexture(GL_TEXTURE0);
}
} // namespace platform
