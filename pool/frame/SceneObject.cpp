/*
 * Builds each scene object's world matrix from separately kept scale, rotation and translation,
 * then draws the cue, table, room and ball shadows with it. The setters change only their own
 * matrix. ComposeWorld multiplies them, and each Render calls it before setting the device's world
 * transform, so a setter takes effect at the next draw. The three mesh holders share one life
 * cycle: Create loads the mesh, RestoreDeviceObjects and InvalidateDeviceObjects follow the
 * device, and DeleteDeviceObjects destroys it. The cue also works through queued orientation
 * moves, one step per AnimateAndRender call.
 */
#include "SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform;

void SceneObject::SetPosition(float x, float y, float z)
{
    position = {x, y, z};
    translation = Translation(x, y, z);
}

void SceneObject::SetScale(float x, float y, float z)
{
    scale = Scaling(x, y, z);
}

void SceneObject::SetRotation(float a, float b, float c)
{
    // The factors are multiplied in the order X, Y, Z after the identity; reordering them gives a
    // different rotation for the same angles.
    rotation = Multiply(Multiply(Multiply(Identity(), RotationX(a)), RotationY(b)), RotationZ(c));
}

void SceneObject::ComposeWorld()
{
    world = Multiply(Multiply(scale, rotation), translation);
}

void SceneObject::ResetWorld()
{
    world = Identity();
}

namespace {

HResult LoadFrameworkMesh(Device* device, std::string_view file,
                          std::unique_ptr<FrameworkMesh>& mesh)
{
    // The mesh is replaced even when loading fails, so a failed Create leaves a non-null mesh that
    // Render still draws with; every failure is reported as FrameworkMediaNotFound.
    mesh = std::make_unique<FrameworkMesh>("CD3DFile_Mesh");
    return Failed(mesh->Create(device, file)) ? FrameworkMediaNotFound : ResultOk;
}

} // namespace

HResult CueStick::Create(Device* device, std::string_view file)
{
    return LoadFrameworkMesh(device, file, mesh);
}

HResult CueStick::RestoreDeviceObjects(Device* device)
{
    // With no mesh, restore fails while invalidate and delete below succeed, so teardown can run
    // on an object that was never loaded.
    return mesh ? mesh->RestoreDeviceObjects(device) : ResultFail;
}

HResult CueStick::InvalidateDeviceObjects()
{
    return mesh ? mesh->InvalidateDeviceObjects() : ResultOk;
}

HResult CueStick::DeleteDeviceObjects()
{
    return mesh ? mesh->Destroy() : ResultOk;
}

void CueStick::Render(Device* device)
{
    ComposeWorld();
    device->SetTransform(TS_WORLD, world);
    if (mesh)
        mesh->Render(device, true, true);
}

void CueStick::SetOrientation(float a, float b, float c)
{
    current = {a, b, c};
    SetRotation(a, b, c);
}

int CueStick::QueueOrientation(float a, float b, float c)
{
    pending.push_back({a, b, c});
    // Resetting step drops the move under way; current still holds where that move began, so the
    // next move starts from there.
    step = 0;
    return static_cast<int>(pending.size());
}

void CueStick::AnimateAndRender(Device* device)
{
    // Step 0 lets a new move begin with the next queued target; with none queued, the last
    // rotation is drawn unchanged.
    if (step == 0) {
        if (pending.empty()) {
            Render(device);
            return;
        }
        target = pending.front();
        pending.pop_front();
    }
    const int k = step;
    step = k + 1;
    std::array<float, 3> value{};
    for (int i = 0; i < 3; ++i)
        value[i] = current[i] + static_cast<float>(k) * (target[i] - current[i]) * 0.05f;
    // The last step lands exactly on target, which becomes the start of the next move; step 0
    // makes the next call take the next queue entry.
    if (k == MoveSteps) {
        current = value;
        step = 0;
    }
    SetRotation(value[0], value[1], value[2]);
    Render(device);
}

HResult TableModel::Create(Device* device, std::string_view file)
{
    return LoadFrameworkMesh(device, file, mesh);
}

HResult TableModel::RestoreDeviceObjects(Device* device)
{
    return mesh ? mesh->RestoreDeviceObjects(device) : ResultFail;
}

HResult TableModel::InvalidateDeviceObjects()
{
    return mesh ? mesh->InvalidateDeviceObjects() : ResultOk;
}

HResult TableModel::DeleteDeviceObjects()
{
    return mesh ? mesh->Destroy() : ResultOk;
}

void TableModel::Render(Device* device)
{
    ComposeWorld();
    device->SetTransform(TS_WORLD, world);
    if (mesh)
        mesh->Render(device, true, true);
}

HResult RoomModel::Create(Device* device, std::string_view geometryFile,
                          std::string_view lightMapFile)
{
    // Geometry and light map are loaded together; any failure is reported as
    // FrameworkMediaNotFound.
    mesh = std::make_unique<CD3DFile_Mesh>();
    return Failed(mesh->Load(device, geometryFile, lightMapFile)) ? FrameworkMediaNotFound
                                                                  : ResultOk;
}

HResult RoomModel::RestoreDeviceObjects(Device* device)
{
    return mesh ? mesh->RestoreDeviceObjects(device) : ResultFail;
}

HResult RoomModel::InvalidateDeviceObjects()
{
    return mesh ? mesh->InvalidateDeviceObjects() : ResultOk;
}

HResult RoomModel::DeleteDeviceObjects()
{
    return mesh ? mesh->Destroy() : ResultOk;
}

void RoomModel::DeleteMesh()
{
    // After this, both Render paths still set the world transform but draw nothing, and
    // RestoreDeviceObjects fails.
    mesh.reset();
}

void RoomModel::Render(Device* device)
{
    ComposeWorld();
    device->SetTransform(TS_WORLD, world);
    if (mesh)
        mesh->RenderLightMapped(device, true, true);
}

void RoomModel::RenderPlain(Device* device)
{
    ComposeWorld();
    device->SetTransform(TS_WORLD, world);
    if (mesh)
        mesh->RenderPlain(device, true, true);
}

HResult ShadowSprite::Create(Device* device, float h)
{
    // A square of side 2h in the y=0 plane, centred on the origin, with texture coordinates 0..1
    // at its corners.
    const SceneVertex quad[4] = {{h, 0, -h, 0, 0, 0, 1, 0},
                                 {-h, 0, -h, 0, 0, 0, 0, 0},
                                 {-h, 0, h, 0, 0, 0, 0, 1},
                                 {h, 0, h, 0, 0, 0, 1, 1}};
    // Two triangles sharing the 0-2 diagonal cover the square.
    const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    if (Failed(device->CreateVertexBuffer(sizeof quad, SceneVertexFvf, &vertexBuffer)) ||
        Failed(device->CreateIndexBuffer(sizeof order, FMT_INDEX16, &indexBuffer)))
        return ResultFail;
    std::uint8_t* data = nullptr;
    vertexBuffer->Lock(0, 0, &data, 0);
    std::memcpy(data, quad, sizeof quad);
    vertexBuffer->Unlock();
    indexBuffer->Lock(0, 0, &data, 0);
    std::memcpy(data, order, sizeof order);
    indexBuffer->Unlock();
    return ResultOk;
}

void ShadowSprite::Release()
{
    vertexBuffer.reset();
    indexBuffer.reset();
}

ShadowPlacement PlaceShadow(const Vector3& ball, const Vector3& light)
{
    const float dx = ball.x - light.x;
    const float dz = ball.z - light.z;
    float d = std::sqrt(dx * dx + dz * dz);
    // Keeps the divisions below finite when the ball is straight under the light.
    if (d < 0.0001f)
        d = 0.0001f;
    // Beyond the light's height the arcsine has no value: stay just inside it.
    const float ratio = std::min(d / light.y, 0.999f);
    // Example: d = 3 with the light 6 high gives ratio 0.5 and angle about 0.524. That yields a
    // stretch of about 1.155 and moves the shadow 0.445 away from the light.
    const float angle = std::asin(ratio);
    ShadowPlacement placement;
    placement.stretch = 1.0f / std::cos(angle);
    const Vector3 n = Normalize({dx, 0.0f, dz});
    const float s = std::sin(angle) * ShadowBallRadius;
    // The y position is one ball radius below the ball's centre.
    placement.position = {ball.x + n.x * s, ball.y - ShadowBallRadius, ball.z + n.z * s};
    // acos covers only 0..π, so the sign of dz picks the half turn; dx = 3 with dz = 0 gives turn
    // 0. The clamp stops rounding from pushing the argument outside acos's domain.
    const float across = std::acos(std::clamp(dx / d, -1.0f, 1.0f));
    placement.turn = dz / d <= 0.0f ? across : 6.2831855f - across;
    return placement;
}

void ShadowSprite::DrawShadow(Device* device, const std::shared_ptr<Texture>& texture,
                              const Material& material, const Vector3& ball, const Vector3& light)
{
    // Without the buffers, before Create or after Release, nothing is drawn.
    if (!vertexBuffer || !indexBuffer)
        return;
    const ShadowPlacement placement = PlaceShadow(ball, light);
    // All three transforms are set afresh on each call, so nothing from a previous shadow carries
    // over.
    SetScale(placement.stretch, 1.0f, 1.0f);
    SetPosition(placement.position.x, placement.position.y, placement.position.z);
    SetRotation(0.0f, placement.turn, 0.0f);
    ComposeWorld();
    device->SetTransform(TS_WORLD, world);
    device->SetTexture(0, texture);
    device->SetMaterial(material);
    device->SetVertexShader(SceneVertexFvf);
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device->SetStreamSource(0, vertexBuffer, sizeof(SceneVertex));
    device->SetIndices(indexBuffer, 0);
    // Four vertices and two triangles, starting at index 0.
    device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 4, 0, 2);
    // Blending is switched off again and stage 0's colour operation is set to modulate, so later
    // draws do not inherit the shadow's states.
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
}
