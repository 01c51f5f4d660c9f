#pragma once
// The 3D scene: one instanced draw per mesh and material group, each instance with its own model matrix and
// colour, lit by one directional light and an ambient term.

#include "engine/render/GlProgram.h"
#include "engine/render/GlStreamBuffer.h"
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
    // A program and where its uniforms are.
    struct Variant {
        GlProgram program;
        GLint viewProjection = -1, uvTransform = -1, toLight = -1, lightColor = -1, ambient = -1, unlit = -1;
        bool Build(bool textured, std::string& error);
        void SetFrame(const RenderFrame& frame) const;
    };
    const GpuMesh& MeshFor(const Mesh& mesh);
    void BeginFrame(const RenderFrame& frame);
    void DrawGroup(const engine::DrawGroup& group, GlTextureCache& textures);

    Variant _plain, _textured;
    GlStreamBuffer _instances{GL_ARRAY_BUFFER};
    GLuint _sampler = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
};

} // namespace engine
