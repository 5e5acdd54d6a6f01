/*
 * Tests building the ball sphere and ball mesh, placing and drawing the ball shadow, easing the
 * cue stick's queued turns, and composing a scene object's world matrix. Geometry is checked
 * directly on the built vertex and index arrays. Drawing goes through a Device over a
 * RecordingBackend. Each recorded draw keeps the render and stage states that were active at that
 * call, so a test can compare the state during a draw with what the device reports afterwards.
 */
#include "BallMesh.h"
#include "SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace platform;

namespace {

// Builds a Device with a 2048 by 2048 texture limit over a recording backend. recorder is taken
// before the backend is moved into the Device, so tests can still reach the recorded draws after
// the move.
struct SceneFixture : public testing::Test {
    SceneFixture()
    {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
        device = std::make_unique<Device>(std::move(backend), PresentParameters{}, caps);
    }
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<Device> device;
};

// Compares all sixteen elements within 1e-5. A failure is labelled with what and the row and
// column digits, such as "idle 23".
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, const char* what)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), 1e-5f) << what << " " << r << c;
}

// Keeps only the position of a vertex, so positions can be subtracted and measured as Vector3.
Vector3 At(const SceneVertex& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

TEST(BallSphere, CountsSeamAndClockwiseWindingSeenFromOutside)
{
    struct Case {
        std::uint32_t segments;
        std::size_t vertices;
        std::size_t indices;
    };
    // The counts are n rings of 2n + 1 vertices plus two more, and 4n² triangles. For n = 18 that
    // is 18 × 37 + 2 = 668 vertices and 1296 triangles, or 3888 indices. For n = 14 it is 14 × 29
    // + 2 = 408 vertices and 784 triangles, or 2352 indices.
    for (const Case c : {Case{18, 668, 3888}, Case{14, 408, 2352}}) {
        std::vector<SceneVertex> vertices;
        std::vector<std::uint16_t> indices;
        BuildBallSphere(0.89f, c.segments, vertices, indices);
        ASSERT_EQ(vertices.size(), c.vertices);
        ASSERT_EQ(indices.size(), c.indices);
        // Every index must address a vertex that was actually built.
        for (const std::uint16_t index : indices)
            ASSERT_LT(index, vertices.size());
        // The seam: j = 2n repeats j = 0's position with u = -2.
        const std::uint32_t ring = 2 * c.segments + 1;
        // Row i starts at i × ring. Its first and last vertex must coincide in space while their u
        // differ.
        for (std::uint32_t i = 0; i < c.segments; ++i) {
            const SceneVertex& first = vertices[i * ring];
            const SceneVertex& last = vertices[i * ring + ring - 1];
            EXPECT_NEAR(Length(At(first) - At(last)), 0.0f, 1e-5f) << i;
            EXPECT_FLOAT_EQ(first.u, 0.0f);
            EXPECT_NEAR(last.u, -2.0f, 1e-6f);
        }
        // The first vertex after the n rings is the top pole, straight above the origin at the
        // radius.
        EXPECT_EQ(At(vertices[c.segments * ring]), Vector3(0, 0.89f, 0)) << "top pole";
        // Every triangle with an area faces outwards when its corners run clockwise.
        int checked = 0;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const Vector3 a = At(vertices[indices[t]]);
            const Vector3 b = At(vertices[indices[t + 1]]);
            const Vector3 d = At(vertices[indices[t + 2]]);
            // The sum of the three corners points away from the origin at the sphere's centre. A
            // positive dot product therefore means the cross product of the edges from a faces
            // outwards.
            const Vector3 normal = Cross(b - a, d - a);
            // Triangles with near-zero area have no reliable normal and are skipped.
            if (Length(normal) < 1e-6f)
                continue;
            EXPECT_GT(Dot(normal, a + b + d), 0.0f) << "triangle " << t / 3;
            ++checked;
        }
        // At most 2 × ring triangles may be skipped. For n = 18, more than 1296 - 74 = 1222
        // triangles must have been checked.
        EXPECT_GT(checked, static_cast<int>(indices.size() / 3) - 2 * static_cast<int>(ring));
    }
}

TEST_F(SceneFixture, BallMeshDrawsItsTrianglesAndRefusesBadInput)
{
    BallMesh ball;
    EXPECT_EQ(ball.RestoreDeviceObjects(device.get()), ResultFail) << "nothing built yet";
    // Segment counts of 0 and 181 are refused. A count of 18 gives the same 668 vertices and 1296
    // triangles as BuildBallSphere above.
    EXPECT_EQ(ball.Create(device.get(), 1.0f, 0), ResultInvalidArgument);
    EXPECT_EQ(ball.Create(device.get(), 1.0f, 181), ResultInvalidArgument);
    ASSERT_EQ(ball.Create(device.get(), 0.89f, 18), ResultOk);
    EXPECT_EQ(ball.vertexCount, 668u);
    EXPECT_EQ(ball.triangleCount, 1296u);
    device->SetVertexShader(SceneVertexFvf);
    ball.Draw(device.get());
    ASSERT_EQ(recorder->draws.size(), 1u);
    EXPECT_EQ(recorder->draws[0].call.primitiveCount, 1296u);
    // After Release, Draw records nothing, yet RestoreDeviceObjects succeeds again, so the built
    // arrays outlive Release.
    ball.Release();
    ball.Draw(device.get());
    EXPECT_EQ(recorder->draws.size(), 1u);
    ASSERT_EQ(ball.RestoreDeviceObjects(device.get()), ResultOk) << "rebuilt from the arrays";
}

TEST(ShadowPlacement, UnderTheLightFarOutAndEachQuadrant)
{
    // The light hangs 40 units above the origin. Every ball rests at y = 1, so its shadow is
    // expected ShadowBallRadius below the ball.
    const Vector3 light{0, 40, 0};
    const float r = ShadowBallRadius;
    struct Case {
        const char* what;
        Vector3 ball;
        float stretch;
        Vector3 position;
        float turn;
    };
    // The shadow is expected to shift outwards by the ball's horizontal distance over the light's
    // height, times the radius: 33 / 40 × r for a ball 33 units out.
    const float s33 = 33.0f / 40.0f * r;
    const Case cases[] = {
        {"straight under", {0, 1, 0}, 1.0f, {0, 1 - r, 0}, 0.5f * std::numbers::pi_v<float>},
        {"+x", {33, 1, 0}, 1.7695f, {33 + s33, 1 - r, 0}, 0.0f},
        {"-x", {-33, 1, 0}, 1.7695f, {-33 - s33, 1 - r, 0}, std::numbers::pi_v<float>},
        {"+z", {0, 1, 33}, 1.7695f, {0, 1 - r, 33 + s33}, 1.5f * std::numbers::pi_v<float>},
        {"-z", {0, 1, -33}, 1.7695f, {0, 1 - r, -33 - s33}, 0.5f * std::numbers::pi_v<float>},
    };
    // The turn is 0 for +x, half π for -z, π for -x and 1.5 π for +z. A ball straight under the
    // light has no direction, and half π is expected there.
    for (const Case& c : cases) {
        const ShadowPlacement p = PlaceShadow(c.ball, light);
        EXPECT_NEAR(p.stretch, c.stretch, 1e-3f) << c.what;
        EXPECT_NEAR(p.position.x, c.position.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.position.y, c.position.y, 1e-5f) << c.what;
        EXPECT_NEAR(p.position.z, c.position.z, 1e-4f) << c.what;
        EXPECT_NEAR(p.turn, c.turn, 1e-5f) << c.what;
    }
    // Beyond the light's height the stretch stays finite.
    for (const float d : {40.0f, 50.0f, 1000.0f}) {
        const ShadowPlacement p = PlaceShadow({d, 1, 0}, light);
        EXPECT_TRUE(std::isfinite(p.stretch) && p.stretch > 1.0f) << d;
        EXPECT_TRUE(std::isfinite(p.position.x)) << d;
    }
}

TEST_F(SceneFixture, ShadowDrawBlendsWithTheTextureAlphaAndRestoresColourModulation)
{
    ShadowSprite shadow;
    ASSERT_EQ(shadow.Create(device.get(), ShadowBallRadius + 0.4f), ResultOk);
    // The caller's colour operation is add before the draw. Afterwards it reads modulate, so the
    // draw leaves modulation in place rather than restoring the caller's add.
    device->SetTextureStageState(0, TSS_COLOROP, TOP_ADD);
    // No texture is passed, and the draw still issues one quad of two triangles.
    shadow.DrawShadow(device.get(), nullptr, Material{}, {5, 1, 0}, {0, 40, 0});
    ASSERT_EQ(recorder->draws.size(), 1u);
    const DeviceState& during = recorder->draws[0].state;
    // During the draw, blending uses source alpha and its inverse, and the alpha operation takes
    // its first argument alone.
    EXPECT_EQ(during.renderStates[RS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(during.renderStates[RS_SRCBLEND], static_cast<std::uint32_t>(BLEND_SRCALPHA));
    EXPECT_EQ(during.renderStates[RS_DESTBLEND], static_cast<std::uint32_t>(BLEND_INVSRCALPHA));
    EXPECT_EQ(during.stageStates[0][TSS_ALPHAOP], static_cast<std::uint32_t>(TOP_SELECTARG1));
    EXPECT_EQ(during.vertexFormat, SceneVertexFvf);
    EXPECT_EQ(recorder->draws[0].call.primitiveCount, 2u);
    std::uint32_t value = 0;
    // Blending is off again after the draw.
    device->GetRenderState(RS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
    device->GetTextureStageState(0, TSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<std::uint32_t>(TOP_MODULATE));
    // A second Release must be tolerated, and a released sprite draws nothing.
    shadow.Release();
    shadow.Release();
    shadow.DrawShadow(device.get(), nullptr, Material{}, {5, 1, 0}, {0, 40, 0});
    EXPECT_EQ(recorder->draws.size(), 1u);
}

TEST_F(SceneFixture, CueMovesEaseOverTwentyOneFramesAndRestartFromTheReachedOrientation)
{
    CueStick cue;
    // A set orientation takes effect at once and holds over idle frames.
    cue.SetOrientation(0, 0.5f, 0);
    for (int frame = 0; frame < 3; ++frame) {
        cue.AnimateAndRender(device.get());
        ExpectMatrixNear(cue.rotation, RotationY(0.5f), "idle");
    }
    // A queued move returns 1 and spreads the yaw change over 21 frames. Frame k shows 0.5 + k ×
    // (1.5 - 0.5) / 20, starting at 0.5 and ending at 1.5.
    EXPECT_EQ(cue.QueueOrientation(0, 1.5f, 0), 1);
    for (int k = 0; k <= 20; ++k) {
        cue.AnimateAndRender(device.get());
        ExpectMatrixNear(cue.rotation, RotationY(0.5f + k * 0.05f), "moving");
    }
    // After the last frame the step counter is back to 0 and current holds the target yaw.
    EXPECT_EQ(cue.step, 0);
    EXPECT_NEAR(cue.current[1], 1.5f, 1e-6f);

    // Eleven frames into a move from 1.5 to 2.5, the cue shows 1.5 + 10 × 0.05 = 2.0.
    cue.QueueOrientation(0, 2.5f, 0);
    for (int k = 0; k <= 10; ++k)
        cue.AnimateAndRender(device.get());
    ExpectMatrixNear(cue.rotation, RotationY(2.0f), "half way");
    // The new move is queued half way through. Its first frame shows 1.5, the yaw the first move
    // ended at, not the 2.0 on screen.
    cue.QueueOrientation(0, 0.0f, 0);
    cue.AnimateAndRender(device.get());
    ExpectMatrixNear(cue.rotation, RotationY(1.5f), "restarted from the reached orientation");
    // The composed world of the last frame reached the device.
    Matrix world;
    device->GetTransform(TS_WORLD, &world);
    ExpectMatrixNear(world, RotationY(1.5f), "world");
}

TEST(SceneObjectTransforms, WorldIsScaleThenRotationThenTranslation)
{
    SceneObject object;
    object.SetScale(2, 1, 1);
    object.SetRotation(0, std::numbers::pi_v<float> / 2, 0);
    object.SetPosition(10, 0, 0);
    object.ComposeWorld();
    // (1, 0, 0) scaled to (2, 0, 0), turned about y to (0, 0, -2), moved to (10, 0, -2).
    const Vector3 moved = TransformCoord({1, 0, 0}, object.world);
    EXPECT_NEAR(moved.x, 10.0f, 1e-5f);
    EXPECT_NEAR(moved.z, -2.0f, 1e-5f);
    // ResetWorld puts the identity back into world.
    object.ResetWorld();
    ExpectMatrixNear(object.world, Identity(), "reset");
}
