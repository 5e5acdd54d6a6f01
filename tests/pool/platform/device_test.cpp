/*
 * Exercises a Direct3D-style Device whose draws go to a RecordingBackend, which keeps each draw
 * together with the device state it was drawn with. The RecordedDevice fixture builds a 640 x 480
 * windowed device with an automatic depth buffer and sets the vertex format. DrawOnce then draws
 * one triangle from memory and hands back the state the backend recorded. Tests change state
 * through the device, draw, and read that recorded state. Stand-alone tests cover the projection
 * depth conversion, four-bit texel expansion and vertex sizes.
 */
#include "D3DMath.h"
#include "Device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

using namespace platform;

namespace {

// Eight floats, 32 bytes per vertex; sizeof(Vertex) is the stride given with every draw and buffer
// in these tests.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};
// The vertex format every fixture draw uses; it is set at construction and set again after Reset
// before drawing.
constexpr std::uint32_t kFvf = FVF_XYZ | FVF_NORMAL | 0x100;

class RecordedDevice : public testing::Test {
protected:
    RecordedDevice()
    {
        // The device takes ownership of the backend below, so the raw pointer is kept first; it
        // stays valid for as long as device holds the backend.
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        PresentParameters parameters;
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        parameters.Windowed = true;
        parameters.EnableAutoDepthStencil = true;
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
        device = std::make_unique<Device>(std::move(backend), parameters, caps);
        // The format must be set before DrawOnce, whose draw passes vertices from memory in this
        // format.
        device->SetVertexShader(kFvf);
    }

    // Draws one triangle from memory and returns the state the backend saw.
    const DeviceState& DrawOnce()
    {
        // All-zero vertices: only the recorded state matters, not what is drawn.
        const std::array<Vertex, 3> triangle{};
        EXPECT_EQ(device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, triangle.data(), sizeof(Vertex)),
                  DeviceOk);
        // The reference points into the recorder's list of draws, so tests read it before drawing
        // again.
        return recorder->draws.back().state;
    }

    // Not owning; the Device owns the backend this points to.
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<Device> device;
};

} // namespace

TEST(DeviceProjection, DepthRangeIsStretchedToMinusOneOne)
{
    // Field of view 0.8, aspect 4:3, near plane 1, far plane 100.
    const Matrix projection = PerspectiveFovLH(0.8f, 4.0f / 3.0f, 1.0f, 100.0f);
    const Matrix gl = ProjectionDepthToGl(projection);
    struct Case {
        float viewZ;
        float d3dDepth;
        float glDepth;
    };
    // At the near plane Direct3D depth is 0 and the converted depth is -1; at the far plane both
    // are 1, so the conversion sends depth d to 2d - 1.
    for (const Case c : {Case{1.0f, 0.0f, -1.0f}, Case{100.0f, 1.0f, 1.0f}}) {
        const Vector3 point{0.3f, -0.2f, c.viewZ};
        EXPECT_NEAR(TransformCoord(point, projection).z, c.d3dDepth, 1e-5f) << c.viewZ;
        EXPECT_NEAR(TransformCoord(point, gl).z, c.glDepth, 1e-5f) << c.viewZ;
        // x and y are untouched by the conversion.
        EXPECT_NEAR(TransformCoord(point, gl).x, TransformCoord(point, projection).x, 1e-6f);
        EXPECT_NEAR(TransformCoord(point, gl).y, TransformCoord(point, projection).y, 1e-6f);
    }
    // Half way in depth buffer terms: d3d 0.5 becomes 0.
    const float z = 1.0f / (1.0f - 0.5f * (1.0f - 1.0f / 100.0f)); // view z with d3d depth 0.5
    // z = 1 / (1 - 0.5 * 0.99) = 1 / 0.505, about 1.980, where the projection gives depth 0.5; 2 *
    // 0.5 - 1 is 0, checked to a looser 1e-4.
    EXPECT_NEAR(TransformCoord({0, 0, z}, gl).z, 0.0f, 1e-4f);
}

TEST_F(RecordedDevice, NewDeviceDrawsWithTheDefaultStates)
{
    // One draw is enough: every state compared below comes from the device's defaults, since
    // nothing but the vertex format was set.
    const DeviceState& s = DrawOnce();
    struct Case {
        std::uint32_t state;
        std::uint32_t value;
    };
    for (const Case c : {Case{RS_ZENABLE, 1},
                         {RS_ZWRITEENABLE, 1},
                         {RS_ZFUNC, CMP_LESSEQUAL},
                         {RS_CULLMODE, CULL_CCW},
                         {RS_LIGHTING, 1},
                         {RS_SPECULARENABLE, 0},
                         {RS_SRCBLEND, BLEND_ONE},
                         {RS_DESTBLEND, BLEND_ZERO},
                         {RS_ALPHABLENDENABLE, 0},
                         {RS_ALPHATESTENABLE, 0},
                         {RS_ALPHAREF, 0},
                         {RS_ALPHAFUNC, CMP_ALWAYS},
                         {RS_AMBIENT, 0},
                         {RS_LOCALVIEWER, 1},
                         {RS_NORMALIZENORMALS, 0},
                         {RS_FILLMODE, FILL_SOLID}})
        EXPECT_EQ(s.renderStates[c.state], c.value) << "render state " << c.state;
    // Texture stage states, indexed by stage then state type: stage 0 modulates its texture with
    // the current colour, stage 1 is off, and each stage reads the texture coordinate set of its
    // own number.
    struct StageCase {
        std::uint32_t stage;
        std::uint32_t type;
        std::uint32_t value;
    };
    for (const StageCase c : {StageCase{0, TSS_COLOROP, TOP_MODULATE},
                              {0, TSS_COLORARG1, TA_TEXTURE},
                              {0, TSS_COLORARG2, TA_CURRENT},
                              {0, TSS_ALPHAOP, TOP_SELECTARG1},
                              {0, TSS_ALPHAARG1, TA_TEXTURE},
                              {1, TSS_COLOROP, TOP_DISABLE},
                              {1, TSS_ALPHAOP, TOP_DISABLE},
                              {0, TSS_TEXCOORDINDEX, 0},
                              {1, TSS_TEXCOORDINDEX, 1},
                              {2, TSS_TEXCOORDINDEX, 2},
                              {0, TSS_MINFILTER, TEXF_POINT},
                              {1, TSS_MAGFILTER, TEXF_POINT},
                              {0, TSS_ADDRESSU, TADDRESS_WRAP}})
        EXPECT_EQ(s.stageStates[c.stage][c.type], c.value)
            << "stage " << c.stage << " state " << c.type;
    // No texture is bound at stage 0 on a new device.
    EXPECT_EQ(s.textures[0], nullptr);
}

TEST_F(RecordedDevice, StatesCarryFromOneDrawToTheNextAndResetRestoresDefaults)
{
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    device->SetTransform(TS_WORLD, Translation(1, 2, 3));
    // The first draw shows that drawing clears nothing; the second must still carry every setting.
    DrawOnce();
    const DeviceState& second = DrawOnce();
    EXPECT_EQ(second.renderStates[RS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(second.stageStates[1][TSS_COLOROP], static_cast<std::uint32_t>(TOP_MODULATE));
    // Translation puts its offsets in row 3, so the y offset 2 is at (3, 1).
    EXPECT_EQ(second.world.at(3, 1), 2.0f);

    // Makes the device act as though it had been lost and now waits for Reset: the cooperative
    // level reports NotReset and Present fails with DeviceLost.
    device->MarkNotReset();
    EXPECT_EQ(device->TestCooperativeLevel(), DeviceNotReset);
    EXPECT_EQ(device->Present(), DeviceLost);
    // Reset with the device's own current parameters; afterwards the level is DeviceOk again.
    ASSERT_EQ(device->Reset(device->GetPresentParameters()), DeviceOk);
    EXPECT_EQ(device->TestCooperativeLevel(), DeviceOk);
    // The vertex format is set again before drawing, as the fixture did after construction.
    device->SetVertexShader(kFvf);
    const DeviceState& after = DrawOnce();
    // Both changes made before Reset are back at the defaults checked in the previous test.
    EXPECT_EQ(after.renderStates[RS_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(after.stageStates[1][TSS_COLOROP], static_cast<std::uint32_t>(TOP_DISABLE));
}

TEST_F(RecordedDevice, StateBlocksRecordWithoutApplyingThenCaptureAndApply)
{
    std::shared_ptr<Texture> atlas;
    // A 16 x 16 texture with one level, bound only inside the state blocks.
    ASSERT_EQ(device->CreateTexture(16, 16, 1, FMT_A4R4G4B4, &atlas), DeviceOk);
    // Two blocks recorded with the same calls: the first is later overwritten by capture, the
    // second is applied as recorded.
    std::uint32_t blocks[2] = {};
    for (std::uint32_t& block : blocks) {
        // Between Begin and End the Set calls below are written into the block instead of changing
        // the device.
        ASSERT_EQ(device->BeginStateBlock(), DeviceOk);
        device->SetTexture(0, atlas);
        device->SetRenderState(RS_ALPHABLENDENABLE, 1);
        device->SetRenderState(RS_ALPHAREF, 8);
        device->SetRenderState(RS_ZENABLE, 0);
        ASSERT_EQ(device->EndStateBlock(&block), DeviceOk);
    }
    // Recording changed nothing on the device.
    EXPECT_EQ(DrawOnce().renderStates[RS_ALPHABLENDENABLE], 0u);
    // The texture set while recording is not bound either.
    EXPECT_EQ(device->GetTexture(0), nullptr);

    // The caller's own state, captured into the first block, comes back after the second.
    device->SetRenderState(RS_ZENABLE, 1);
    device->SetRenderState(RS_ALPHAREF, 200);
    // Capture replaces the values block 0 recorded with the device's current ones for the same
    // states: texture 0 unbound, alpha blending 0, alpha reference 200 and depth test 1.
    ASSERT_EQ(device->CaptureStateBlock(blocks[0]), DeviceOk);
    // Applying block 1 sets the four recorded values on the device.
    ASSERT_EQ(device->ApplyStateBlock(blocks[1]), DeviceOk);
    const DeviceState& during = DrawOnce();
    EXPECT_EQ(during.renderStates[RS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(during.renderStates[RS_ALPHAREF], 8u);
    EXPECT_EQ(during.renderStates[RS_ZENABLE], 0u);
    EXPECT_EQ(during.textures[0], atlas);
    // Block 0 now puts back exactly what was captured, including unbinding the texture.
    ASSERT_EQ(device->ApplyStateBlock(blocks[0]), DeviceOk);
    const DeviceState& after = DrawOnce();
    EXPECT_EQ(after.renderStates[RS_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(after.renderStates[RS_ALPHAREF], 200u);
    EXPECT_EQ(after.renderStates[RS_ZENABLE], 1u);
    EXPECT_EQ(after.textures[0], nullptr);

    EXPECT_EQ(device->DeleteStateBlock(blocks[0]), DeviceOk);
    // Once deleted, the handle is no longer a valid block.
    EXPECT_EQ(device->ApplyStateBlock(blocks[0]), DeviceInvalidCall);
}

TEST_F(RecordedDevice, DrawsOutsideTheirBuffersAreRefused)
{
    std::shared_ptr<VertexBuffer> vertices;
    std::shared_ptr<IndexBuffer> indices;
    // Room for four vertices, 128 bytes.
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(Vertex), kFvf, &vertices), DeviceOk);
    // Six 16-bit indices, 12 bytes.
    ASSERT_EQ(device->CreateIndexBuffer(6 * 2, FMT_INDEX16, &indices), DeviceOk);
    std::uint8_t* data = nullptr;
    // All 12 bytes are written after this lock at offset 0 with size 0, so the lock reaches the
    // whole buffer.
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), DeviceOk);
    const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 7}; // 7 lies beyond the four vertices
    std::memcpy(data, quad, sizeof quad);
    indices->Unlock();
    // Locking one byte past the 128-byte buffer is refused.
    EXPECT_EQ(vertices->Lock(0, 4 * sizeof(Vertex) + 1, &data, 0), DeviceInvalidCall);
    device->SetStreamSource(0, vertices, sizeof(Vertex));
    device->SetIndices(indices, 0);

    struct Case {
        const char* what;
        DeviceResult result;
        DeviceResult expected;
    };
    // Each draw runs as the array is built, in this order. A list of two triangles needs 6
    // vertices of 4. A strip of two needs 4 from vertex 0, but 5 when it starts at 1. Indices 3 to
    // 5 are 0, 2, 7, and 7 is past the 4 vertices. Two triangles from index 3 need indices 3 to 8
    // of a buffer holding 6.
    const Case cases[] = {
        {"two triangles from four list vertices", device->DrawPrimitive(PT_TRIANGLELIST, 0, 2),
         DeviceInvalidCall},
        {"a strip of two", device->DrawPrimitive(PT_TRIANGLESTRIP, 0, 2), DeviceOk},
        {"a strip starting one late", device->DrawPrimitive(PT_TRIANGLESTRIP, 1, 2),
         DeviceInvalidCall},
        {"the first indexed triangle", device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 4, 0, 1),
         DeviceOk},
        {"the triangle with index 7", device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 4, 3, 1),
         DeviceInvalidCall},
        {"more indices than the buffer", device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 4, 3, 2),
         DeviceInvalidCall},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // Only the two accepted draws reached the backend; a refused draw records nothing.
    EXPECT_EQ(recorder->draws.size(), 2u);
}

TEST(DeviceTexture, FourBitTexelsExpandToEightBits)
{
    // Two texels in one row, made without a device.
    Texture texture(2, 1, FMT_A4R4G4B4);
    LockedRect locked;
    ASSERT_EQ(texture.LockRect(0, locked), DeviceOk);
    // Two texels of 2 bytes each.
    EXPECT_EQ(locked.Pitch, 4);
    const std::uint16_t texels[2] = {0x8F3A, 0x0000};
    std::memcpy(locked.Bits, texels, sizeof texels);
    // A second lock while the first is held is refused.
    EXPECT_EQ(texture.LockRect(0, locked), DeviceInvalidCall) << "already locked";
    ASSERT_EQ(texture.UnlockRect(0), DeviceOk);
    const std::vector<std::uint8_t> rgba = texture.ToRgba();
    // 0x8F3A holds alpha 8, red F, green 3, blue A; each nibble is repeated into both halves of
    // its byte and output in red, green, blue, alpha order. The zero texel stays all zero.
    const std::vector<std::uint8_t> expected = {0xFF, 0x33, 0xAA, 0x88, 0, 0, 0, 0};
    EXPECT_EQ(rgba, expected);
}

TEST(DeviceFormats, VertexSizes)
{
    struct Case {
        std::uint32_t fvf;
        std::uint32_t size;
    };
    // Each case pairs a vertex-format word with its size in bytes; a failure prints the format in
    // hex.
    for (const Case c : {Case{0x112, 32}, {0x212, 40}, {0x144, 28}, {0x042, 16}, {0x004, 16}})
        EXPECT_EQ(VertexSize(c.fvf), c.size) << std::hex << c.fvf;
}
