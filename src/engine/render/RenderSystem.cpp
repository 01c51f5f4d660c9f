/*
 * Keeps lists of the renderers and cameras and turns them into one frame for the back end. Present
 * brings the camera sizes up to date, has BuildFrame gather the scene, hands the result to the
 * back end, copies its figures and then empties the overlay. The lists hold plain pointers and own
 * nothing, so an object has to be taken out before it goes away. The frame and its grouping tables
 * are members that are refilled on each build.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {
namespace {
// What a renderer without a material is drawn with.
const Material& DefaultMaterial() {
    // One shared instance with a fixed address, so renderers without a material get equal group
    // keys and are drawn together.
    static const Material material;
    return material;
}
} // namespace

RenderSystem::RenderSystem(World&) : _backend(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // The back end is never left null, which is why the other methods use it without a check.
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderer>();
    SyncCameraSizes();
}

void RenderSystem::AddRenderer(MeshRenderer* renderer) {
    // `_slot` is the renderer's index in `_renderers`, or NotListed. It makes a second add
    // harmless and lets removal skip the search.
    if (renderer->_slot != MeshRenderer::NotListed) {
        return;
    }
    renderer->_slot = _renderers.size();
    _renderers.push_back(renderer);
}

void RenderSystem::RemoveRenderer(MeshRenderer* renderer) {
    size_t slot = renderer->_slot;
    if (slot == MeshRenderer::NotListed) {
        return;
    }
    // Swap with the last: thousands of cubes come and go from the pool every run.
    _renderers[slot] = _renderers.back();
    // Removing A from A, B, C leaves C, B, so list order is not kept. When the renderer is itself
    // the last, this line writes its own slot, so NotListed must be set afterwards.
    _renderers[slot]->_slot = slot;
    _renderers.pop_back();
    renderer->_slot = MeshRenderer::NotListed;
}

void RenderSystem::AddCamera(Camera* camera) {
    _cameras.push_back(camera);
    // Gives a new camera its size at once, without waiting for the next sync.
    camera->SetPixelSize(_backend->Width(), _backend->Height());
}

void RenderSystem::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
}

void RenderSystem::AddVirtualCamera(VirtualCamera* camera) {
    _virtualCameras.push_back(camera);
}

void RenderSystem::RemoveVirtualCamera(VirtualCamera* camera) {
    std::erase(_virtualCameras, camera);
}

Camera* RenderSystem::MainCamera() const {
    // Cameras stay in the order they were added, so the earliest usable one wins.
    for (Camera* c : _cameras) {
        if (c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

void RenderSystem::SyncCameraSizes() {
    for (Camera* c : _cameras) {
        c->SetPixelSize(_backend->Width(), _backend->Height());
    }
}

void RenderSystem::LateFrame() {
    SyncCameraSizes();
}

uint32_t RenderSystem::GroupOf(const MeshRenderer& renderer) {
    const Material* material = renderer._material ? renderer._material.get() : &DefaultMaterial();
    GroupKey key{renderer._mesh.get(), material};
    // The index offered is the one a new group would get; if the key is already known, the stored
    // index is kept and nothing is appended.
    auto [it, added] = _groupIndex.try_emplace(key, static_cast<uint32_t>(_frame.Groups.size()));
    if (added) {
        _frame.Groups.push_back({renderer._mesh.get(), material, 0, 0});
    }
    return it->second;
}

void RenderSystem::CountGroups() {
    _frame.Groups.clear();
    // The map holds indices into Groups, so both have to be emptied together.
    _groupIndex.clear();
    // Renderers that are disabled or have no mesh keep NoGroup, which tells FillInstances to pass
    // over them.
    _groupOfRenderer.assign(_renderers.size(), NoGroup);
    GroupKey lastKey{nullptr, nullptr};
    uint32_t lastGroup = 0;
    for (size_t i = 0; i < _renderers.size(); ++i) {
        const MeshRenderer& r = *_renderers[i];
        if (!r._enabled || !r._mesh) {
            continue;
        }
        // Neighbours in the list are mostly the same kind (a picture's cubes), so the last group usually
        // fits.
        GroupKey key{r._mesh.get(), r._material ? r._material.get() : &DefaultMaterial()};
        uint32_t group = key == lastKey && !_frame.Groups.empty() ? lastGroup : GroupOf(r);
        lastKey = key;
        lastGroup = group;
        _groupOfRenderer[i] = group;
        ++_frame.Groups[group].InstanceCount;
    }
}

void RenderSystem::FillInstances() {
    uint32_t offset = 0;
    for (DrawGroup& g : _frame.Groups) {
        g.FirstInstance = offset;
        offset += g.InstanceCount;
        // Counts of 3 and 2 give first instances 0 and 3 and a total of 5. The count then restarts
        // at zero to serve as the write position, and is back at its full value once the group's
        // renderers are written.
        g.InstanceCount = 0;
    }
    _frame.Instances.resize(offset);
    for (size_t i = 0; i < _renderers.size(); ++i) {
        uint32_t group = _groupOfRenderer[i];
        if (group == NoGroup) {
            continue;
        }
        DrawGroup& g = _frame.Groups[group];
        InstanceData& instance = _frame.Instances[g.FirstInstance + g.InstanceCount++];
        const MeshRenderer& r = *_renderers[i];
        // Copies all 16 floats in one go, which relies on the matrix storing them contiguously in
        // the column-major order InstanceData expects.
        std::memcpy(instance.Model, &r.GetTransform().LocalToWorld().m[0][0], sizeof(instance.Model));
        instance.Color = r.DrawColor();
    }
}

const RenderFrame& RenderSystem::BuildFrame() {
    Camera* camera = MainCamera();
    // Without a camera, View keeps what an earlier build left there, so HasCamera has to be
    // checked before it is used.
    _frame.HasCamera = camera != nullptr;
    if (camera) {
        _frame.View = camera->View();
        _frame.ClearColor = camera->ClearColor;
    } else {
        _frame.ClearColor = Color::Black();
    }
    _frame.Light = _light;
    // The frame only points at the overlay, so its 2D content lasts until Present clears it.
    _frame.Overlay = &_overlay;
    // Two passes: count each group's members, then write each instance straight into its group's range.
    CountGroups();
    FillInstances();
    // The reference is to the reused member; the next build overwrites it.
    return _frame;
}

void RenderSystem::Present() {
    const auto start = std::chrono::steady_clock::now();
    // The back end's size may have changed since LateFrame, and the view has to match what is
    // drawn into.
    SyncCameraSizes();
    _backend->Render(BuildFrame());
    _stats = _backend->LastStats();
    // Must follow Render, which reads the overlay through the frame.
    _overlay.Clear();
    _presentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool RenderSystem::SaveScreenshot(const std::string& file) {
    std::string error;
    if (!SaveScreenshot(file, error)) {
        Log::Error("Screenshot: " + error);
        return false;
    }
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& file, std::string& error) {
    std::shared_ptr<Texture> frame = _backend->ReadLastFrame();
    // The null renderer has no pixels to give, so a screenshot ends here in a headless run.
    if (!frame) {
        error = "no rendered frame to save to " + file;
        return false;
    }
    return frame->SavePng(file, error);
}

} // namespace engine
