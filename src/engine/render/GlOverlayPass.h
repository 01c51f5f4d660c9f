#pragma once
// The 2D layer over the scene: the draw list's triangles in pixel coordinates, blended, one draw per batch.

#include "engine/render/DrawList2D.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlStreamBuffer.h"
#include "engine/render/GlTextureCache.h"

#include <GLES3/gl3.h>
#include <string>

namespace engine {

class GlOverlayPass {
public:
    GlOverlayPass() = default;
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    bool Init(std::string& error);
    // Returns the number of draw calls.
    int Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures);

private:
    GlProgram _program;
    GLint _viewport = -1;
    GLuint _vao = 0, _sampler = 0;
    GlStreamBuffer _vertices{GL_ARRAY_BUFFER};
    // Bound while the vertex array is, so the array keeps it.
    GlStreamBuffer _indices{GL_ELEMENT_ARRAY_BUFFER};
};

} // namespace engine
