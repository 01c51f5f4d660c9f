#pragma once
// The 3D scene: one instanced draw per mesh and material group, each instance with its own model matrix and
// colour, lit by one directional light and an ambient term.

#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/RenderFrame.h"

#include <GLES3/gl3.h>
#include <string>
#include <unordered_map>

namespace engine {

class GlScenePass {
public:
    GlScenePass() = default;
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool Init(std::string& error);
    // Draws every group of the frame; returns the number of draw calls.
    int Draw(const RenderFrame& frame, GlTextureCache& textures);

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    const GpuMesh& MeshFor(const Mesh& mesh);

    GlProgram _program;
    GLint _viewProjection = -1, _uvTransform = -1, _toLight = -1, _lightColor = -1, _ambient = -1,
          _unlit = -1;
    GLuint _instances = 0;
    GLuint _sampler = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
};

} // namespace engine
