/*
 * Keeps one GL texture per engine texture, keyed by address, and uploads pixels again when the
 * version recorded in the entry differs from the texture's. Entries hold weak references, so the
 * cache does not keep a texture alive; Sweep finds the expired ones and frees their GL names. A GL
 * context must be current from construction through destruction.
 */
#include "engine/render/GlTextureCache.h"

#include "engine/render/GlDriverAllocations.h"

namespace engine {
namespace {
void Upload(GLuint id, const Texture& texture) {
    [[maybe_unused]] GlDriverAllocations driver;
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are stored bottom first, which is where GL puts texture coordinate 0.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
}
} // namespace

GlTextureCache::GlTextureCache() {
    glGenTextures(1, &_white);
    Upload(_white, Texture(1, 1, {255, 255, 255, 255}));
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : _entries) {
        glDeleteTextures(1, &entry.id);
    }
    glDeleteTextures(1, &_white);
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return _white;
    }
    // A new entry starts with id 0 and version 0, so it gets a GL name below and, for a nonzero
    // Version(), its first upload.
    Entry& entry = _entries[texture.get()];
    // A texture freed and another made at the same address must not inherit the old pixels.
    if (entry.id && (entry.texture.expired() || entry.texture.lock() != texture)) {
        entry.version = 0;
    }
    if (!entry.id) {
        glGenTextures(1, &entry.id);
    }
    // An upload leaves this texture bound to the active unit, while a hit binds nothing, so
    // callers must bind the returned name themselves.
    if (entry.version != texture->Version()) {
        Upload(entry.id, *texture);
        entry.texture = texture;
        entry.version = texture->Version();
    }
    return entry.id;
}

void GlTextureCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            // Erasing invalidates the iterator, so the walk continues from the one erase returns.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
