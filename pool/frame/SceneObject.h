// The 3D things of the pool room apart from text: a small transform base (position, scale,
// rotation composed into a world matrix), the cue with its eased orientation moves, the table and
// the room models, and the flat shadow quad under each ball. The sphere every ball is drawn with
// is BallMesh. All device work goes through the device the caller passes.
#pragma once

#include "CD3DFile_Mesh.h"
#include "FrameworkMesh.h"
#include "ResultCodes.h"

#include "D3DMath.h"
#include "Device.h"

#include <array>
#include <deque>
#include <memory>
#include <string_view>

// Radius of a ball, shared with the ball physics.
inline constexpr float ShadowBallRadius = 0.89f;

// Vertex of the sphere and the quads: position, normal, one coordinate pair (format 0x112).
struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
inline constexpr std::uint32_t SceneVertexFvf = 0x112;

class SceneObject {
public:
    virtual ~SceneObject() = default;
    // Draws the object; the base draws nothing. Called once per frame by the renderer.
    virtual void Render(platform::Device*) {}

    void SetPosition(float x, float y, float z);
    void SetScale(float x, float y, float z);
    // rotation = Rx(a) * Ry(b) * Rz(c), radians.
    void SetRotation(float a, float b, float c);
    // world = scale * rotation * translation.
    void ComposeWorld();
    void ResetWorld();

    platform::Vector3 position{0.0f};
    platform::Matrix world;
    platform::Matrix translation;
    platform::Matrix scale;
    platform::Matrix rotation;
};

class CueStick : public SceneObject {
public:
    static constexpr int MoveSteps = 20; // a move shows steps 0..20

    HResult Create(platform::Device* device, std::string_view file);
    HResult RestoreDeviceObjects(platform::Device* device);
    HResult InvalidateDeviceObjects();
    HResult DeleteDeviceObjects();
    void Render(platform::Device* device) override;

    // Orientation at once; a move under way goes on from it.
    void SetOrientation(float a, float b, float c);
    // Queues a move and abandons the one under way; returns the queue length.
    int QueueOrientation(float a, float b, float c);
    // One step of the eased move (if any), then Render.
    void AnimateAndRender(platform::Device* device);

    std::unique_ptr<FrameworkMesh> mesh;
    std::deque<std::array<float, 3>> pending;
    std::array<float, 3> current{};
    std::array<float, 3> target{};
    int step = 0; // 0 = no move, else the next step 1..20
};

class TableModel : public SceneObject {
public:
    HResult Create(platform::Device* device, std::string_view file);
    HResult RestoreDeviceObjects(platform::Device* device);
    HResult InvalidateDeviceObjects();
    HResult DeleteDeviceObjects();
    void Render(platform::Device* device) override;

    std::unique_ptr<FrameworkMesh> mesh;
};

class RoomModel : public SceneObject {
public:
    HResult Create(platform::Device* device, std::string_view geometryFile,
                   std::string_view lightMapFile);
    HResult RestoreDeviceObjects(platform::Device* device);
    HResult InvalidateDeviceObjects();
    HResult DeleteDeviceObjects();
    void DeleteMesh();
    // Light-mapped draw.
    void Render(platform::Device* device) override;
    void RenderPlain(platform::Device* device);

    std::unique_ptr<CD3DFile_Mesh> mesh;
};

class ShadowSprite : public SceneObject {
public:
    HResult Create(platform::Device* device, float halfSize);
    void Release();
    // Places the quad under the ball, stretched away from the light, and draws it blended.
    void DrawShadow(platform::Device* device, const std::shared_ptr<platform::Texture>& texture,
                    const platform::Material& material, const platform::Vector3& ball,
                    const platform::Vector3& light);

    std::shared_ptr<platform::VertexBuffer> vertexBuffer;
    std::shared_ptr<platform::IndexBuffer> indexBuffer;
};

// Where and how stretched the shadow of a ball at ball lies for a light at light: the scale along
// the quad's x axis, the position, and the turn about y. A ball farther out than the light's
// height is treated as just inside it, so the stretch stays finite.
struct ShadowPlacement {
    float stretch = 1.0f;
    platform::Vector3 position{0.0f};
    float turn = 0.0f;
};
ShadowPlacement PlaceShadow(const platform::Vector3& ball, const platform::Vector3& light);
