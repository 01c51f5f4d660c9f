#pragma once
// One frame as the back ends see it: the camera, the light, the 3D scene grouped by mesh and material, and
// the 2D layer on top.

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

#include <cstdint>
#include <vector>

namespace engine {

class DrawList2D;
class Material;
class Mesh;

// One directional light and an ambient term; lit colour = base x (ambient + light x max(0, n . -direction)).
struct Lighting {
    // The way the light travels: from above, in front and to the left of the wall.
    Vec3 Direction = Vec3{0.35f, -0.55f, -0.76f}.Normalized();
    Color LightColor{0.55f, 0.55f, 0.55f, 1};
    Color Ambient{0.5f, 0.5f, 0.5f, 1};
};

// What one drawn object contributes to its group's instanced draw.
struct InstanceData {
    // Column-major model matrix.
    float Model[16];
    engine::Color Color;
};

// Every visible renderer with the same mesh and material, drawn in one instanced call.
struct DrawGroup {
    const engine::Mesh* Mesh = nullptr;
    const engine::Material* Material = nullptr;
    uint32_t FirstInstance = 0;
    uint32_t InstanceCount = 0;
};

struct RenderFrame {
    bool HasCamera = false;
    CameraView View;
    engine::Color ClearColor = engine::Color::Black();
    Lighting Light;
    std::vector<DrawGroup> Groups;
    std::vector<InstanceData> Instances;
    const DrawList2D* Overlay = nullptr;
};

struct RenderStats {
    // Draw calls of the last frame, 3D and 2D together.
    int DrawCalls = 0;
    // Objects drawn in the 3D scene.
    int Instances = 0;
    // Instanced draws of the 3D scene alone.
    int SceneDrawCalls = 0;
};

} // namespace engine
