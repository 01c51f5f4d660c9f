#pragma once
// GPU copies of engine textures, uploaded on first use and again whenever a texture's pixels change (a glyph
// atlas gaining glyphs); copies of textures that no longer exist are let go once a frame.

#include "engine/core/Texture.h"

#include <GLES3/gl3.h>
#include <memory>
#include <unordered_map>

namespace engine {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL name for `texture`; plain white for null, so untextured drawing runs the same shader.
    GLuint Get(const std::shared_ptr<const Texture>& texture);
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<const Texture> texture;
        GLuint id = 0;
        uint32_t version = 0;
    };
    std::unordered_map<const Texture*, Entry> _entries;
    GLuint _white = 0;
};

} // namespace engine
