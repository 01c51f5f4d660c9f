#pragma once
// The world's rendering: the cameras and renderers on active objects, the light, the 2D layer, and the back
// end that draws them. Reached as world.System<RenderSystem>(); a world starts with the null renderer.

#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class VirtualCamera;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    // Early, so cameras know the window's size before the UI lays itself out against it.
    int Order() const override { return -100; }
    void LateFrame() override;
    // Draws the 3D scene, then the 2D layer, then empties the 2D layer for the next frame.
    void Present() override;

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *_backend; }
    int ViewportWidth() const { return _backend->Width(); }
    int ViewportHeight() const { return _backend->Height(); }

    // Submit 2D drawing here any time before Present; it shows over this frame's scene.
    DrawList2D& Overlay() { return _overlay; }
    Lighting& Light() { return _light; }
    // Figures of the last frame presented.
    const RenderStats& Stats() const { return _stats; }
    // Wall-clock time the last Present took, gathering the frame and drawing it.
    double PresentMilliseconds() const { return _presentMs; }
    // Writes the last frame presented to a PNG; false (and a log line) when the back end has no pixels.
    bool SaveScreenshot(const std::string& file);
    // The same, with the reason in `error` instead of the log.
    bool SaveScreenshot(const std::string& file, std::string& error);

    // The first enabled camera on an active object.
    Camera* MainCamera() const;
    const std::vector<VirtualCamera*>& VirtualCameras() const { return _virtualCameras; }
    const std::vector<MeshRenderer*>& ActiveRenderers() const { return _renderers; }
    // Gathers what Present would draw now, grouped by mesh and material.
    const RenderFrame& BuildFrame();

private:
    friend class Camera;
    friend class MeshRenderer;
    friend class VirtualCamera;
    double _presentMs = 0;
    void AddRenderer(MeshRenderer* renderer);
    void RemoveRenderer(MeshRenderer* renderer);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddVirtualCamera(VirtualCamera* camera);
    void RemoveVirtualCamera(VirtualCamera* camera);
    uint64_t NextActivationOrder() { return ++_activations; }
    void SyncCameraSizes();
    uint32_t GroupOf(const MeshRenderer& renderer);
    void CountGroups();
    void FillInstances();

    std::unique_ptr<RenderBackend> _backend;
    std::vector<MeshRenderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _virtualCameras;
    uint64_t _activations = 0;
    DrawList2D _overlay;
    Lighting _light;
    RenderStats _stats;
    RenderFrame _frame;

    struct GroupKey {
        const void* mesh;
        const void* material;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        size_t operator()(const GroupKey& k) const {
            return std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material);
        }
    };
    std::unordered_map<GroupKey, uint32_t, GroupKeyHash> _groupIndex;
    static constexpr uint32_t NoGroup = UINT32_MAX;
    std::vector<uint32_t> _groupOfRenderer;
};

} // namespace engine
