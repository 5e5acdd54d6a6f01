// The numbers and records of the device interface the pool game is written against: render and
// texture-stage state ids with their values, vertex formats, formats, materials, lights,
// capabilities and display modes. The values are the ones stored in files and compared by callers.
#pragma once

#include <cstdint>

namespace platform {

using DeviceResult = std::int32_t; // 0 or positive success, negative failure

// Each failure code below has its top bit set, so after the cast to a signed 32-bit value it is
// negative and the "negative failure" rule holds. DeviceOk is the only success value the device
// code returns.
inline constexpr DeviceResult DeviceOk = 0;
inline constexpr DeviceResult DeviceFail = static_cast<DeviceResult>(0x80004005u);
inline constexpr DeviceResult DeviceInvalidCall = static_cast<DeviceResult>(0x8876086Cu);
// Device::Present returns DeviceLost while the device is marked not reset, and
// TestCooperativeLevel returns DeviceNotReset in that same condition. Reset clears the mark, so
// both calls then succeed again.
inline constexpr DeviceResult DeviceLost = static_cast<DeviceResult>(0x88760868u);
inline constexpr DeviceResult DeviceNotReset = static_cast<DeviceResult>(0x88760869u);
inline constexpr DeviceResult DeviceNotAvailable = static_cast<DeviceResult>(0x8876086Au);
inline constexpr DeviceResult DeviceOutOfVideoMemory = static_cast<DeviceResult>(0x8876017Cu);

// Render states (numbers as the game stores them).
enum RenderStateType : std::uint32_t {
    // Only these ids are named. The device accepts any id below RenderStateCount and stores its
    // value untouched, so an unnamed state can still be set and read back.
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24, // 0..255
    RS_ALPHAFUNC = 25,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_SPECULARENABLE = 29,
    RS_EDGEANTIALIAS = 40,
    RS_STENCILENABLE = 52,
    RS_TEXTUREFACTOR = 60,
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139, // ARGB
    RS_COLORVERTEX = 141,
    RS_LOCALVIEWER = 142,
    RS_NORMALIZENORMALS = 143,
    RS_VERTEXBLEND = 151,
    RS_CLIPPLANEENABLE = 152,
    RS_INDEXEDVERTEXBLENDENABLE = 167,
    RS_COLORWRITEENABLE = 168,
};
// Size of the render-state table. SetRenderState and GetRenderState refuse any type of 256 or more
// with DeviceInvalidCall, so every id above must stay below it; the largest, 168, does.
inline constexpr std::uint32_t RenderStateCount = 256;

// The values start at 1, so 0 names none of these functions.
enum CompareFunc : std::uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,
};

enum BlendFactor : std::uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
};

// As with the comparisons and blend factors, numbering starts at 1 and 0 is not a member of these
// enums.
enum CullMode : std::uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum FillMode : std::uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum ShadeMode : std::uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };

// Texture-stage states.
enum TextureStageStateType : std::uint32_t {
    // Each id indexes a table of TextureStageStateCount entries per stage, so an id must stay
    // below 32 to be accepted.
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
    TSS_ADDRESSU = 13,
    TSS_ADDRESSV = 14,
    TSS_MAGFILTER = 16,
    TSS_MINFILTER = 17,
    TSS_MIPFILTER = 18,
    TSS_TEXTURETRANSFORMFLAGS = 24,
};
// SetTextureStageState and GetTextureStageState refuse a type of 32 or more and a stage of 4 or
// more. The live state keeps a table of TextureStageCount by TextureStageStateCount values.
inline constexpr std::uint32_t TextureStageStateCount = 32;
// SetTexture also refuses a stage of 4 or more, while GetTexture returns null for one instead of
// failing.
inline constexpr std::uint32_t TextureStageCount = 4; // stages the device offers

enum TextureOp : std::uint32_t {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
    TOP_ADDSIGNED = 8,
    TOP_SUBTRACT = 10,
};

// An argument is a source in the low four bits, picked out with TA_SELECTMASK, optionally ORed
// with the modifier bits. For example, TA_TEXTURE | TA_COMPLEMENT is 0x12, and 0x12 & 0x0F gives
// back 2, the texture source.
enum TextureArg : std::uint32_t {
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    TA_SELECTMASK = 0x0F,
    TA_COMPLEMENT = 0x10,
    TA_ALPHAREPLICATE = 0x20,
};

enum TextureFilter : std::uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2 };
enum TextureAddress : std::uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3 };

// The three values are not contiguous. SetTransform and GetTransform accept a type only when
// FindTransform finds a slot for it, and refuse every other value with DeviceInvalidCall.
enum TransformType : std::uint32_t {
    TS_VIEW = 2,
    TS_PROJECTION = 3,
    TS_WORLD = 256,
};

// Vertex format bits.
inline constexpr std::uint32_t FVF_XYZ = 0x002;
// The position field is the bits under FVF_POSITION_MASK. VertexSize counts 12 bytes for FVF_XYZ,
// 16 for FVF_XYZRHW and nothing for any other value.
inline constexpr std::uint32_t FVF_XYZRHW = 0x004;
inline constexpr std::uint32_t FVF_POSITION_MASK = 0x00E;
inline constexpr std::uint32_t FVF_NORMAL = 0x010;
inline constexpr std::uint32_t FVF_DIFFUSE = 0x040;
inline constexpr std::uint32_t FVF_SPECULAR = 0x080;
// The number of texture coordinate sets, 0 to 15, sits in bits 8 to 11. For example, 0x112 is XYZ,
// a normal and one set, which VertexSize gives as 12 + 12 + 8 = 32 bytes.
inline constexpr std::uint32_t FVF_TEXCOUNT_MASK = 0xF00;
inline constexpr std::uint32_t FVF_TEXCOUNT_SHIFT = 8;

// Size in bytes of one vertex of the format (positions, normal, colours, 2-float coordinates).
std::uint32_t VertexSize(std::uint32_t fvf);

enum PrimitiveType : std::uint32_t {
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6,
};
// Vertices a draw of count primitives of the type uses.
std::uint32_t VerticesForPrimitives(PrimitiveType type, std::uint32_t count);

// Textures keep only FMT_A4R4G4B4, FMT_A8R8G8B8 and FMT_X8R8G8B8 and store any other requested
// format as FMT_A8R8G8B8. CreateIndexBuffer accepts only the two index formats.
enum Format : std::uint32_t {
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_D32 = 71,
    FMT_D15S1 = 73,
    FMT_D24S8 = 75,
    FMT_D24X8 = 77,
    FMT_D24X4S4 = 79,
    FMT_D16 = 80,
    FMT_INDEX16 = 101,
    FMT_INDEX32 = 102,
};

// These flags are ORed together for Device::Clear, which hands them unchanged to the backend.
inline constexpr std::uint32_t CLEAR_TARGET = 1;
inline constexpr std::uint32_t CLEAR_ZBUFFER = 2;
inline constexpr std::uint32_t CLEAR_STENCIL = 4;

// DeviceBuffer::Lock takes a flags word but checks only the offset and size, so these flags do not
// change what a lock returns.
inline constexpr std::uint32_t LOCK_DISCARD = 0x2000;
inline constexpr std::uint32_t LOCK_NOSYSLOCK = 0x800;

// The defaulted == compares the four floats exactly, member by member; every component starts at
// zero.
struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const ColorValue&) const = default;
};

struct Material {
    ColorValue Diffuse;
    ColorValue Ambient;
    ColorValue Specular;
    ColorValue Emissive;
    float Power = 0.0f;
    bool operator==(const Material&) const = default;
};

// Light types are numbered from 1; a default Light is a point light.
enum LightType : std::uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };

struct Light {
    LightType Type = LIGHT_POINT;
    ColorValue Diffuse;
    ColorValue Specular;
    ColorValue Ambient;
    float Position[3] = {0.0f, 0.0f, 0.0f};  // world space
    float Direction[3] = {0.0f, 0.0f, 1.0f}; // the way the light travels, world space
    float Range = 0.0f;                      // not applied: the game's lights reach everything
    float Falloff = 0.0f;
    float Attenuation0 = 1.0f;
    float Attenuation1 = 0.0f;
    float Attenuation2 = 0.0f;
    float Theta = 0.0f; // spot inner cone, radians
    float Phi = 0.0f;   // spot outer cone, radians
    bool operator==(const Light&) const = default;
};
// SetLight and LightEnable refuse an index of 8 or more, and the live state holds this many
// lights.
inline constexpr std::uint32_t MaxLights = 8;

// Capability words the game tests.
inline constexpr std::uint32_t CAPS2_CANRENDERWINDOWED = 0x80000;
inline constexpr std::uint32_t DEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
inline constexpr std::uint32_t DEVCAPS_PUREDEVICE = 0x100000;
inline constexpr std::uint32_t PTEXTURECAPS_ALPHA = 0x4;

// CreateTexture refuses any width or height above MaxTextureWidth or MaxTextureHeight. With these
// zero defaults, every texture creation fails until the caps are filled in.
struct DeviceCaps {
    // The default of 1 equals DEVTYPE_HAL.
    std::uint32_t DeviceType = 1; // 1 HAL, 2 REF
    std::uint32_t AdapterOrdinal = 0;
    std::uint32_t Caps = 0;
    std::uint32_t Caps2 = 0;
    std::uint32_t DevCaps = 0;
    std::uint32_t TextureCaps = 0;
    std::uint32_t MaxTextureWidth = 0;
    std::uint32_t MaxTextureHeight = 0;
    std::uint32_t MaxActiveLights = 0;
    std::uint32_t MaxSimultaneousTextures = 0;
};

inline constexpr std::uint32_t DEVTYPE_HAL = 1;
inline constexpr std::uint32_t DEVTYPE_REF = 2;

// Behaviour flags a device is created with.
inline constexpr std::uint32_t CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr std::uint32_t CREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr std::uint32_t CREATE_MIXED_VERTEXPROCESSING = 0x80;
inline constexpr std::uint32_t CREATE_PUREDEVICE = 0x10;

// The defaulted == compares all four fields, so two modes are equal only when their size, refresh
// rate and format all match.
struct DisplayMode {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t RefreshRate = 0;
    Format PixelFormat = FMT_UNKNOWN;
    bool operator==(const DisplayMode&) const = default;
};

// These are zero-filled fixed buffers, so they read as empty C strings until something is written
// into them.
struct AdapterIdentifier {
    char Driver[512] = {};
    char Description[512] = {};
    std::uint32_t VendorId = 0;
    std::uint32_t DeviceId = 0;
};

// The device keeps a copy of these parameters. The constructor and Reset store it, pass it to the
// backend's Configure, and use EnableAutoDepthStencil when resetting states to their defaults;
// GetBackBufferDesc reports the back-buffer fields.
struct PresentParameters {
    std::uint32_t BackBufferWidth = 0;
    std::uint32_t BackBufferHeight = 0;
    Format BackBufferFormat = FMT_UNKNOWN;
    std::uint32_t BackBufferCount = 0;
    std::uint32_t MultiSampleType = 0;
    std::uint32_t SwapEffect = 0;
    bool Windowed = false;
    bool EnableAutoDepthStencil = false;
    Format AutoDepthStencilFormat = FMT_UNKNOWN;
};

// GetBackBufferDesc fills this by brace initialisation in the order format, width, height.
// Exchanging Width and Height here would silently swap the reported size.
struct SurfaceDesc {
    Format PixelFormat = FMT_UNKNOWN;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

// Texture::LockRect sets Pitch to width times texel size, for example 64 × 2 = 128 for a 64-wide
// A4R4G4B4 texture, and sets Bits to the start of its byte storage.
struct LockedRect {
    int Pitch = 0; // bytes per row
    void* Bits = nullptr;
};

// Device::Clear takes a list of these but does not pass it on: the backend receives only the
// flags, colour, depth and stencil.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

} // namespace platform
